#include "data/field_format.h"

#include "core/number_mask.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <optional>

namespace fieldformat {

namespace {

QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString shortDateFormatOf(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// A piece of a date format: a day ('d'), month ('M') or year ('y') number of `width`
// digits (a width of 1 shows no leading zero), a month ('N') or weekday ('W') name, or
// literal text.
struct DatePiece {
    char field = 0;
    int width = 0;
    QString literal;
    QStringList names; // of the months from January, or of the weekdays from Monday
};

// The names the locale writes for a run of three or four letters: the months of a year,
// or the days of the week from Monday (3 January 2000 was one).
QStringList namesOf(const QLocale& locale, QChar letter, qsizetype run)
{
    const QString token(run, letter);
    QStringList names;
    if (letter == u'M') {
        for (int month = 1; month <= 12; ++month)
            names.append(locale.toString(QDate(2000, month, 1), token));
    } else {
        for (int day = 3; day <= 9; ++day)
            names.append(locale.toString(QDate(2000, 1, day), token));
    }
    return names;
}

// The pieces of a format made only of day and month numbers or names, four-digit years
// and separators, in a locale that writes digits as ASCII; nothing for any other format.
std::optional<QList<DatePiece>> simpleDatePieces(const QString& format, const QLocale& locale)
{
    if (locale.zeroDigit() != QLatin1String("0"))
        return std::nullopt;
    QList<DatePiece> pieces;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        const bool dayOrMonth = c == u'd' || c == u'M';
        if (dayOrMonth && run <= 2) {
            pieces.append({char(c.unicode()), int(run), {}, {}});
        } else if (dayOrMonth && run <= 4) {
            pieces.append({c == u'M' ? 'N' : 'W', 0, {}, namesOf(locale, c, run)});
        } else if (c == u'y' && run == 4) {
            pieces.append({'y', 4, {}, {}});
        } else if (c.isLetter() || c == u'\'' || c.isDigit()) {
            return std::nullopt;
        } else if (!pieces.isEmpty() && pieces.last().field == 0) {
            pieces.last().literal += format.mid(i, run);
        } else {
            pieces.append({0, 0, format.mid(i, run), {}});
        }
        i += run;
    }
    return pieces;
}

void appendNumber(QString& text, int value, int width)
{
    if (width == 2 && value < 10)
        text += u'0';
    text += QString::number(value);
}

QString simpleDateText(const QList<DatePiece>& pieces, const QDate& date)
{
    QString text;
    text.reserve(16);
    for (const DatePiece& piece : pieces) {
        switch (piece.field) {
        case 'd':
            appendNumber(text, date.day(), piece.width);
            break;
        case 'M':
            appendNumber(text, date.month(), piece.width);
            break;
        case 'y':
            text += QString::number(date.year()).rightJustified(4, u'0');
            break;
        case 'N':
            text += piece.names.at(date.month() - 1);
            break;
        case 'W':
            text += piece.names.at(date.dayOfWeek() - 1);
            break;
        default:
            text += piece.literal;
        }
    }
    return text;
}

// The default locale's short date format, and its pieces when dates can be written
// without the locale. Asking the locale for its format costs more than formatting a
// date, so both are kept for as long as the default locale stays the same.
struct ShortDateFormat {
    QLocale locale;
    QString format;
    std::optional<QList<DatePiece>> simplePieces;
    // The texts of the dates written last, by Julian day: a report shows the same dates
    // on many records.
    QHash<qint64, QString> recentDates;
};

ShortDateFormat& shortDateFormat(const QLocale& locale)
{
    thread_local std::optional<ShortDateFormat> known;
    if (!known || known->locale != locale) {
        const QString format = shortDateFormatOf(locale);
        known = ShortDateFormat{locale, format, simpleDatePieces(format, locale), {}};
    }
    return *known;
}

QString timeFormatWithSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains(u's'))
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return format;
}

} // namespace

QString floatText(double value, int precision)
{
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    return plainLocale().toString(value, 'g', precision > 0 ? std::min(precision, 17) : 15);
}

QString dateText(const QDate& date)
{
    const QLocale locale;
    ShortDateFormat& format = shortDateFormat(locale);
    if (!date.isValid())
        return locale.toString(date, format.format);
    if (const auto found = format.recentDates.constFind(date.toJulianDay()); found != format.recentDates.cend())
        return *found;
    // Years beyond four digits and before year 1 are left to the locale.
    const QString text = format.simplePieces && date.year() >= 1 && date.year() <= 9999
                             ? simpleDateText(*format.simplePieces, date)
                             : locale.toString(date, format.format);
    // Dates seen once must not fill the memory; a full one starts over.
    constexpr qsizetype kKeptDates = 4096;
    if (format.recentDates.size() >= kKeptDates)
        format.recentDates.clear();
    format.recentDates.insert(date.toJulianDay(), text);
    return text;
}

QString timeText(const QTime& time)
{
    return QLocale().toString(time, timeFormatWithSeconds());
}

QString dateTimeText(const QDateTime& dateTime)
{
    // A date-time at midnight shows its date alone.
    if (dateTime.time() == QTime(0, 0))
        return dateText(dateTime.date());
    return dateText(dateTime.date()) + u' ' + timeText(dateTime.time());
}

QString plainText(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return floatText(value.toDouble(), 15);
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

QString formatFloat(double value, const QString& format)
{
    if (format.isEmpty())
        return floatText(value, 15);
    if (const std::optional<QString> text = formatNumberMask(format, value))
        return *text;
    return floatText(value, 15);
}

namespace {

// The run of the same letter (case-insensitive) starting at `i`.
qsizetype runLength(const QString& format, qsizetype i)
{
    qsizetype n = 1;
    while (i + n < format.size() && format[i + n].toLower() == format[i].toLower())
        ++n;
    return n;
}

} // namespace

QString formatDateTime(const QDateTime& value, const QString& format)
{
    if (!value.isValid())
        return {};
    if (format.isEmpty())
        return dateTimeText(value);
    const QLocale locale;
    const QDate date = value.date();
    const QTime time = value.time();
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const qsizetype n = lower.isLetter() ? runLength(format, i) : 1;
        if (lower == u'y') {
            afterHour = false;
            out += n <= 2 ? QString::number(date.year() % 100).rightJustified(2, u'0') : QString::number(date.year());
        } else if (lower == u'm' && (afterHour || lower == u'n')) {
            out += n >= 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
            afterHour = false;
        } else if (lower == u'n') {
            out += n >= 2 ? QString::number(time.minute()).rightJustified(2, u'0') : QString::number(time.minute());
        } else if (lower == u'm') {
            if (n >= 4)
                out += locale.monthName(date.month(), QLocale::LongFormat);
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(date.month()).rightJustified(2, u'0') : QString::number(date.month());
        } else if (lower == u'd') {
            afterHour = false;
            if (n >= 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += n == 2 ? QString::number(date.day()).rightJustified(2, u'0') : QString::number(date.day());
        } else if (lower == u'h') {
            int hour = time.hour();
            if (twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            out += n >= 2 ? QString::number(hour).rightJustified(2, u'0') : QString::number(hour);
            afterHour = true;
        } else if (lower == u's') {
            out += n >= 2 ? QString::number(time.second()).rightJustified(2, u'0') : QString::number(time.second());
        } else if (lower == u'z') {
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, u'0') : QString::number(time.msec());
        } else if (c == u'/') {
            out += u'/';
        } else {
            out += QStringView(format).mid(i, n);
        }
        i += n;
    }
    return out;
}

QString displayFormatError(const QString& format, bool numeric)
{
    QChar openQuote;
    int sections = 1;
    for (const QChar c : format) {
        if (!openQuote.isNull()) {
            if (c == openQuote)
                openQuote = QChar();
        } else if (c == u'"' || c == u'\'') {
            openQuote = c;
        } else if (c == u';' && numeric) {
            ++sections;
        }
    }
    if (!openQuote.isNull())
        return QStringLiteral("The display format \"%1\" has a quoted text that is not closed").arg(format);
    if (sections > 3)
        return QStringLiteral("The display format \"%1\" has %2 sections; a number format has at most three, "
                              "for positive and negative values and zero")
            .arg(format)
            .arg(sections);
    return {};
}

} // namespace fieldformat
