#include "engine/text/text_formatter.h"

namespace {

bool endsWord(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\r');
}

// A word ends after (and including) a blank or a hyphen; answers where the word starting
// at `from` ends.
qsizetype wordEnd(QStringView paragraph, qsizetype from)
{
    while (from < paragraph.size() && !endsWord(paragraph[from]))
        ++from;
    return from < paragraph.size() ? from + 1 : from;
}

// Trailing blanks do not count when a line is fitted; they are not printed either.
QStringView withoutTrailingBlanks(QStringView line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.first(end);
}

// Lays out the words of paragraphs into lines. Texts are looked at through views, so a
// long paragraph is never copied word by word, and a word wider than the line is cut by
// searching for the longest start that fits instead of trying every length.
class ParagraphBreaker {
public:
    ParagraphBreaker(const TRpTextLayoutOptions& options, const TRpTextWidth& measure, QStringList& lines)
        : m_options(options), m_measure(measure), m_lines(lines) {}

    void run(const QString& paragraph)
    {
        m_stopped = full();
        if (!m_stopped && fitsWhole(paragraph)) {
            // The paragraph itself is the line, shared rather than copied, unless blanks end it.
            const QStringView line = withoutTrailingBlanks(paragraph);
            m_lines.append(line.size() == paragraph.size() ? paragraph : line.toString());
            return;
        }
        const QStringView words(paragraph);
        for (qsizetype from = 0; from < words.size() && !m_stopped;) {
            const qsizetype end = wordEnd(words, from);
            place(words.sliced(from, end - from));
            from = end;
        }
        if (!m_stopped && (!m_line.isEmpty() || paragraph.isEmpty()))
            m_lines.append(withoutTrailingBlanks(m_line).toString());
    }

private:
    double width(QStringView text) const { return m_measure(withoutTrailingBlanks(text).toString()); }

    // Whether the line so far and word fit. When the start of a long candidate is already
    // too wide, the whole is, so a huge word is never measured whole.
    bool fits(QStringView word) const
    {
        const qsizetype room = qMax<qsizetype>(0, kLongestMeasured - m_line.size());
        if (word.size() > room && width(lineWith(word.first(room))) > m_options.width)
            return false;
        return width(lineWith(word)) <= m_options.width;
    }

    // A paragraph that fits on one line is that line: word by word, every candidate line
    // is a start of it and no wider than it. Most texts of a report are such paragraphs,
    // and this measures them once instead of once per word.
    bool fitsWhole(const QString& paragraph) const
    {
        if (paragraph.isEmpty() || paragraph.size() > kLongestMeasured)
            return false;
        const QStringView line = withoutTrailingBlanks(paragraph);
        const double lineWidth = line.size() == paragraph.size() ? m_measure(paragraph) : m_measure(line.toString());
        return lineWidth <= m_options.width;
    }

    QString lineWith(QStringView word) const
    {
        QString candidate;
        candidate.reserve(m_line.size() + word.size());
        candidate.append(m_line).append(word);
        return candidate;
    }

    // The longest start of word that fits on an empty line; may be empty. Widths grow with
    // the length, so the search doubles the length while it fits and then halves the gap.
    qsizetype fittingPrefixLength(QStringView word) const
    {
        const auto fitsAlone = [&](qsizetype length) { return width(word.first(length)) <= m_options.width; };
        qsizetype fitting = 0;
        qsizetype tried = 1;
        while (tried <= word.size() && fitsAlone(tried)) {
            fitting = tried;
            tried = tried * 2;
        }
        qsizetype tooLong = qMin(tried, word.size() + 1);
        while (tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            (fitsAlone(middle) ? fitting : tooLong) = middle;
        }
        return fitting;
    }

    void breakLine()
    {
        m_lines.append(withoutTrailingBlanks(m_line).toString());
        m_line.clear();
        if (!m_options.wordWrap || full())
            m_stopped = true;
    }

    bool full() const { return m_options.maxLines >= 0 && m_lines.size() >= m_options.maxLines; }

    void place(QStringView word)
    {
        while (!m_stopped && !word.isEmpty()) {
            if (fits(word)) {
                m_line += word;
                return;
            }
            if (!m_line.isEmpty()) {
                breakLine();
                continue;
            }
            // A word wider than the whole line keeps the part that fits; the rest goes on
            // the next line. When not even one character fits, the word is dropped.
            const qsizetype kept = fittingPrefixLength(word);
            if (kept == 0)
                return;
            m_line = word.first(kept).toString();
            word = word.sliced(kept);
            if (!word.isEmpty())
                breakLine();
        }
    }

    // A candidate line longer than this is first measured by its start alone.
    static constexpr qsizetype kLongestMeasured = 4096;

    const TRpTextLayoutOptions& m_options;
    const TRpTextWidth& m_measure;
    QStringList& m_lines;
    QString m_line;
    bool m_stopped = false;
};

} // namespace

namespace {

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QStringList formatParagraphs(const QString* first, const QString* last, const TRpTextLayoutOptions& options,
                             const TRpTextWidth& measure)
{
    if (options.autoSize) {
        if (options.maxLines >= 0 && last - first > options.maxLines)
            last = first + options.maxLines;
        return QStringList(first, last);
    }
    QStringList lines;
    for (const QString* paragraph = first; paragraph != last; ++paragraph) {
        ParagraphBreaker(options, measure, lines).run(*paragraph);
        if (options.maxLines >= 0 && lines.size() >= options.maxLines)
            break;
    }
    return lines;
}

} // namespace

QStringList rpTextParagraphs(const QString& text)
{
    if (!hasLineBreak(text))
        return {text};
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalised.split(QLatin1Char('\n'));
}

QStringList rpFormatText(const QString& text, const TRpTextLayoutOptions& options, const TRpTextWidth& measure)
{
    // Most texts are one paragraph, broken without making a list of paragraphs first.
    if (!hasLineBreak(text))
        return formatParagraphs(&text, &text + 1, options, measure);
    const QStringList paragraphs = rpTextParagraphs(text);
    return formatParagraphs(paragraphs.constData(), paragraphs.constData() + paragraphs.size(), options, measure);
}
