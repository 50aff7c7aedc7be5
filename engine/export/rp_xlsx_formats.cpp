/*
 * Translates report display masks and the locale's date and time formats into spreadsheet
 * number-format codes. A number mask is split into ';' sections, and each section is converted
 * character by character: quoted and other literal text is escaped, and a comma before the point
 * becomes digit grouping. A date mask is read as runs of one letter, compared without case, and
 * dateCodes maps each run. The runs 'c', 't' and long 'd' expand into the locale's own formats,
 * which fromToolkitFormat translates.
 */
#include "engine/export/rp_xlsx_formats.h"

#include <QStringList>

namespace {

// Characters a spreadsheet format shows as they stand without an escape.
bool showsAsItStands(QChar c)
{
    return c == u' ' || c == u'-' || c == u'/' || c == u':' || c == u'(' || c == u')' || c == u'$' || c == u'+';
}

QString escaped(QChar c)
{
    // Any other character gets a backslash, e.g. "kg" becomes \k\g.
    return showsAsItStands(c) ? QString(c) : QStringLiteral("\\") + c;
}

QString escapedText(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += escaped(c);
    return result;
}

// The text between the quote at `at` and its closing quote; `at` moves past the closing one.
QString quotedText(const QString& mask, qsizetype& at)
{
    const QChar quote = mask.at(at);
    // An unclosed quote takes the rest of the mask, e.g. at 0 in "abc (a quote, then abc) gives
    // abc and moves `at` to the end.
    const qsizetype end = mask.indexOf(quote, at + 1);
    const QString text = mask.mid(at + 1, end < 0 ? -1 : end - at - 1);
    at = end < 0 ? mask.size() : end + 1;
    return text;
}

// The sections of a mask split at ';' outside quotes.
QStringList sectionsOf(const QString& mask)
{
    // Starting with one empty section means a mask without ';' gives one section, and a trailing
    // ';' gives an empty last section.
    QStringList sections{QString()};
    for (qsizetype at = 0; at < mask.size();) {
        const QChar c = mask.at(at);
        if (c == u'"' || c == u'\'') {
            const qsizetype from = at;
            quotedText(mask, at);
            // Quoted parts are copied with their quotes, so a ';' inside them does not split and
            // numberSection still treats them as literals.
            sections.last() += mask.mid(from, at - from);
        } else {
            if (c == u';')
                sections.append(QString());
            else
                sections.last() += c;
            ++at;
        }
    }
    return sections;
}

bool isDigitPlace(QChar c)
{
    return c == u'0' || c == u'#';
}

// Puts the grouping comma into the last run of digit places before the decimal point
// (or the exponent), widening a short run so that the comma sits between places.
QString withGrouping(const QString& format)
{
    qsizetype end = format.size();
    for (qsizetype at = 0; at < format.size(); ++at) {
        if (format.at(at) == u'.' || format.at(at) == u'E') {
            end = at;
            break;
        }
    }
    // The run is found by first stepping back over non-digit characters before the point, then
    // over the digit places. E.g. "#0.00": the point is at 2, the run is "#0", it is padded to
    // "###0" and the comma goes in at 1, giving "#,##0.00".
    qsizetype runEnd = end;
    while (runEnd > 0 && !isDigitPlace(format.at(runEnd - 1)))
        --runEnd;
    qsizetype runStart = runEnd;
    while (runStart > 0 && isDigitPlace(format.at(runStart - 1)))
        --runStart;
    // Without any digit place before the point the format is left as it is.
    if (runStart == runEnd)
        return format;
    QString run = format.mid(runStart, runEnd - runStart);
    while (run.size() < 4)
        run.prepend(u'#');
    // One comma goes three places from the right, however long the run is, e.g. "000000" becomes
    // "000,000".
    run.insert(run.size() - 3, u',');
    return format.left(runStart) + run + format.mid(runEnd);
}

QString numberSection(const QString& section)
{
    // An empty section, e.g. the middle one of "0;;0", becomes General.
    if (section.isEmpty())
        return QStringLiteral("General");
    QString format;
    bool grouping = false;
    bool pastPoint = false;
    for (qsizetype at = 0; at < section.size();) {
        const QChar c = section.at(at);
        if (c == u'"' || c == u'\'') {
            format += escapedText(quotedText(section, at));
            continue;
        }
        const QChar next = at + 1 < section.size() ? section.at(at + 1) : QChar();
        // An exponent is written as E+ or E-, and from then on a later '.' is escaped and a comma
        // is dropped, as after the point.
        if ((c == u'E' || c == u'e') && (next == u'+' || next == u'-')) {
            format += u'E';
            format += next;
            pastPoint = true;
            at += 2;
            continue;
        }
        if (isDigitPlace(c))
            format += c;
        else if (c == u'.' && !pastPoint) {
            format += c;
            pastPoint = true;
        } else if (c == u',')
            grouping = grouping || !pastPoint; // a comma after the point is dropped
        else
            format += escaped(c);
        ++at;
    }
    // E.g. "#,##0.00": the comma before the point sets grouping, the rest gives "###0.00", and
    // withGrouping restores "#,##0.00".
    return grouping ? withGrouping(format) : format;
}

// Runs of one letter in a date mask, compared without regard to case.
qsizetype runLength(const QString& mask, qsizetype at)
{
    // Letters are compared without case, so "Mm" is one run of two.
    const QChar c = mask.at(at).toLower();
    qsizetype end = at;
    while (end < mask.size() && mask.at(end).toLower() == c)
        ++end;
    return end - at;
}

bool startsAt(const QString& mask, qsizetype at, QLatin1StringView word)
{
    // mid is cut short at the end of the mask, so a word that does not fit simply does not match.
    return mask.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

QString repeated(QChar c, qsizetype count)
{
    return QString(count, c);
}

// Converts a date or time format of the toolkit (d, M, y, h, H, m, s, z, AP, t) into
// spreadsheet codes.
QString fromToolkitFormat(const QString& format)
{
    QString result;
    for (qsizetype at = 0; at < format.size();) {
        const QChar c = format.at(at);
        // Only a single quote opens literal text in this format.
        if (c == u'\'') {
            result += escapedText(quotedText(format, at));
            continue;
        }
        const qsizetype run = runLength(format, at);
        switch (c.unicode()) {
        case 'd':
        case 'y':
        case 's':
            result += repeated(c, run);
            break;
        // Both month and minute letters become m; the spreadsheet decides which one is meant.
        case 'M':
        case 'm':
            result += repeated(u'm', run);
            break;
        case 'h':
        case 'H':
            result += repeated(u'h', qMin<qsizetype>(run, 2));
            break;
        case 'z':
            result += QStringLiteral("000");
            break;
        case 'A':
        case 'a':
            result += QStringLiteral("AM/PM");
            // For AP or ap the following P is skipped too, e.g. "h:mm AP" becomes "h:mm AM/PM".
            if (at + run < format.size() && format.at(at + run).toLower() == u'p')
                ++at;
            break;
        case 't': // the time zone has no code; it is left out with the blank before it
            if (result.endsWith(u' '))
                result.chop(1);
            break;
        default:
            result += escaped(c);
            // A character with no code is escaped and only that one character is consumed, not its
            // whole run.
            at += 1;
            continue;
        }
        at += run;
    }
    // Trimming removes a blank that ends up at either end, e.g. one left in front when 't' comes
    // first.
    return result.trimmed();
}

QString shortTimeFormat(const QLocale& locale)
{
    return fromToolkitFormat(locale.timeFormat(QLocale::ShortFormat));
}

QString longTimeFormat(const QLocale& locale)
{
    return fromToolkitFormat(locale.timeFormat(QLocale::LongFormat));
}

QString longDateFormat(const QLocale& locale)
{
    return fromToolkitFormat(locale.dateFormat(QLocale::LongFormat));
}

// The spreadsheet codes for one run of a date mask's letter; `afterHour` tells whether the
// last code was an hour, after which "m" means minutes.
QString dateCodes(QChar letter, qsizetype run, bool afterHour, const QLocale& locale)
{
    switch (letter.toLower().unicode()) {
    case 'd':
        // A run of five d's is the locale's short date, six or more the long date, and one to four
        // are copied.
        if (run == 5)
            return rpXlsxShortDateFormat(locale);
        return run >= 6 ? longDateFormat(locale) : repeated(u'd', run);
    case 'm':
        // After an hour, m is minutes (at most two); otherwise it is the month (at most four).
        return afterHour ? repeated(u'm', qMin<qsizetype>(run, 2)) : repeated(u'm', qMin<qsizetype>(run, 4));
    case 'y':
        // Three y's also give the four-digit year.
        return run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h':
        return repeated(u'h', qMin<qsizetype>(run, 2));
    case 'n':
        return repeated(u'm', qMin<qsizetype>(run, 2));
    case 's':
        return repeated(u's', qMin<qsizetype>(run, 2));
    case 'z':
        return QStringLiteral("000");
    case 't':
        // One t gives the locale's short time, two or more the long time.
        return run == 1 ? shortTimeFormat(locale) : longTimeFormat(locale);
    default:
        // An empty result tells the caller to copy the character as a literal.
        return {};
    }
}

} // namespace

QString rpXlsxNumberFormat(const QString& mask)
{
    // An empty mask gives an empty format, not General.
    if (mask.isEmpty())
        return {};
    QStringList sections = sectionsOf(mask);
    for (QString& section : sections)
        section = numberSection(section);
    // E.g. "0.00;(0.00)" keeps both sections, because the brackets show as they stand:
    // "0.00;(0.00)".
    return sections.join(u';');
}

QString rpXlsxShortDateFormat(const QLocale& locale)
{
    return fromToolkitFormat(locale.dateFormat(QLocale::ShortFormat));
}

QString rpXlsxDateTimeFormat(const QLocale& locale)
{
    // The date and time are joined by one blank, and the time is always the long format.
    return rpXlsxShortDateFormat(locale) + u' ' + longTimeFormat(locale);
}

QString rpXlsxTimeFormat(const QLocale& locale)
{
    return longTimeFormat(locale);
}

QString rpXlsxDateFormat(const QString& mask, const QLocale& locale)
{
    // An empty mask becomes the locale's date and time.
    if (mask.isEmpty())
        return rpXlsxDateTimeFormat(locale);
    QString format;
    bool afterHour = false;
    for (qsizetype at = 0; at < mask.size();) {
        const QChar c = mask.at(at);
        if (c == u'"' || c == u'\'') {
            format += escapedText(quotedText(mask, at));
            continue;
        }
        if (startsAt(mask, at, QLatin1StringView("am/pm")) || startsAt(mask, at, QLatin1StringView("ampm"))) {
            format += QStringLiteral("AM/PM");
            // "am/pm" is checked first, and the step is 4 for "ampm" or 5 for "am/pm".
            at += startsAt(mask, at, QLatin1StringView("ampm")) ? 4 : 5;
            continue;
        }
        if (startsAt(mask, at, QLatin1StringView("a/p"))) {
            format += QStringLiteral("A/P");
            at += 3;
            continue;
        }
        if (c.toLower() == u'c') {
            // A single c, in either case, is the whole date and time; it is not read as a run.
            format += rpXlsxDateTimeFormat(locale);
            ++at;
            continue;
        }
        const qsizetype run = runLength(mask, at);
        const QString codes = dateCodes(c, run, afterHour, locale);
        if (codes.isEmpty()) {
            // A point or comma stands as it is, and any other unmapped character is escaped.
            format += c == u'.' || c == u',' ? QString(c) : escaped(c);
            ++at;
            continue;
        }
        format += codes;
        // Literal characters skip this line, so afterHour survives them. E.g. in "hh:mm" the ':'
        // keeps it set and mm becomes minutes, while in "dd/mm" mm is the month.
        afterHour = c.toLower() == u'h';
        at += run;
    }
    return format;
}
