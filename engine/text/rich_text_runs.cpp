#include "engine/text/rich_text_runs.h"

#include "engine/text/rtf_reader.h"

#include <QHash>
#include <QTextCharFormat>

#include <algorithm>
#include <limits>

// Found by QHash through the type's namespace.
static size_t qHash(const TRpRichTextRuns::Style& style, size_t seed = 0)
{
    return qHashMulti(seed, int(style.alignment), style.left, style.right, style.first, style.before, style.after,
                      style.endFont);
}

static size_t qHash(const QColor& color, size_t seed = 0)
{
    return qHashMulti(seed, quint64(color.rgba64()), int(color.spec()));
}

namespace {

using Runs = TRpRichTextRuns;

// Indexes of the distinct values of a table: the first few are found by looking through
// them, which most texts need no more than; more by hash.
template <class T>
class TableIndex {
public:
    // The index of `value` in `table`, where it is added when missing.
    qint32 of(std::vector<T>& table, const T& value)
    {
        if (table.size() <= kLookedThrough) {
            for (size_t i = table.size(); i-- > 0;) {
                if (table[i] == value)
                    return qint32(i);
            }
        } else if (const auto found = m_hash.constFind(value); found != m_hash.cend()) {
            return *found;
        }
        table.push_back(value);
        if (table.size() > kLookedThrough + 1) {
            m_hash.insert(value, qint32(table.size() - 1));
        } else if (table.size() == kLookedThrough + 1) {
            for (size_t i = 0; i < table.size(); ++i)
                m_hash.insert(table[i], qint32(i));
        }
        return qint32(table.size() - 1);
    }

private:
    static constexpr size_t kLookedThrough = 8;
    QHash<T, qint32> m_hash;
};

// Frees the room a vector grew beyond its values, where that is much.
template <class T>
void trim(std::vector<T>& values)
{
    if (values.capacity() > values.size() + values.size() / 4 + 64)
        values.shrink_to_fit();
}

// Formats the glyph lines draw exactly as the document does.
bool plainFormat(const QTextCharFormat& format)
{
    return !format.fontUnderline() && !format.fontStrikeOut() && !format.fontOverline()
        && !format.hasProperty(QTextFormat::BackgroundBrush)
        && format.verticalAlignment() == QTextCharFormat::AlignNormal;
}

// Takes what the RTF reader reads into the runs. A paragraph is open from the start;
// it is added when the next one opens or the text ends.
class RunCollector final : public IRpRtfTarget {
public:
    RunCollector(Runs& runs, const QFont& defaultFont) : m_runs(runs), m_defaultFont(defaultFont) {}

    bool failed() const { return m_failed; }

    void text(const QString& text, const QTextCharFormat& format) override
    {
        if (m_failed)
            return;
        if (m_runs.text.size() + text.size() > std::numeric_limits<qint32>::max() || !plainFormat(format))
            return fail();
        // Runs split where the reader's format changes, whatever the font it resolves to:
        // each run is laid out on its own, as the document shapes it.
        if (!m_runOpen || !(m_runFormat == format)) {
            const qint32 font = fontOf(format);
            const QFont& resolved = m_runs.fonts[size_t(font)];
            if (resolved.underline() || resolved.strikeOut() || resolved.overline())
                return fail(); // decorated through the default font
            m_runs.runs.push_back({qint32(m_runs.text.size()), font, colorOf(format)});
            m_runFormat = format;
            m_runOpen = true;
        }
        m_runs.text += text;
    }

    void paragraph(const TRpRtfParagraph& format, const QTextCharFormat& chars) override
    {
        if (m_failed)
            return;
        if (format.list != QTextListFormat::ListStyleUndefined || (format.alignment & Qt::AlignJustify)
            || !plainFormat(chars))
            return fail();
        m_style = {format.alignment, format.left, format.right, format.first, format.before, format.after, fontOf(chars)};
    }

    void newParagraph() override
    {
        closeParagraph();
        m_open = true;
    }

    void dropLastParagraph() override
    {
        if (!m_runs.paragraphs.empty())
            m_open = false;
    }

    // Adds the paragraph still open.
    void finish()
    {
        closeParagraph();
        if (m_runs.text.capacity() > m_runs.text.size() + m_runs.text.size() / 4 + 64)
            m_runs.text.squeeze();
        trim(m_runs.runs);
        trim(m_runs.paragraphs);
    }

private:
    void fail()
    {
        m_failed = true;
        m_runs = Runs();
    }

    void closeParagraph()
    {
        if (m_failed || !m_open)
            return;
        if (m_style.endFont < 0)
            m_style.endFont = fontOf(QTextCharFormat());
        m_runs.paragraphs.push_back({qint32(m_paragraphStart), styleOf(m_style)});
        m_paragraphStart = m_runs.text.size();
        m_style = Runs::Style{Qt::AlignLeft, 0, 0, 0, 0, 0, -1};
        m_runOpen = false;
    }

    qint32 fontOf(const QTextCharFormat& format)
    {
        if (m_lastFontIndex >= 0 && format == m_lastFontFormat)
            return m_lastFontIndex;
        m_lastFontIndex = m_fontIndexes.of(m_runs.fonts, format.font().resolve(m_defaultFont));
        m_lastFontFormat = format;
        return m_lastFontIndex;
    }

    qint32 colorOf(const QTextCharFormat& format)
    {
        if (!format.hasProperty(QTextFormat::ForegroundBrush))
            return -1;
        return m_colorIndexes.of(m_runs.colors, format.foreground().color());
    }

    qint32 styleOf(const Runs::Style& style)
    {
        // Paragraphs mostly take the style of the one before.
        if (m_lastStyle >= 0 && m_runs.styles[size_t(m_lastStyle)] == style)
            return m_lastStyle;
        m_lastStyle = m_styleIndexes.of(m_runs.styles, style);
        return m_lastStyle;
    }

    Runs& m_runs;
    const QFont& m_defaultFont;
    bool m_failed = false;
    bool m_open = true;
    qsizetype m_paragraphStart = 0;
    Runs::Style m_style{Qt::AlignLeft, 0, 0, 0, 0, 0, -1};
    bool m_runOpen = false;
    QTextCharFormat m_runFormat;
    QTextCharFormat m_lastFontFormat;
    qint32 m_lastFontIndex = -1;
    qint32 m_lastStyle = -1;
    TableIndex<QFont> m_fontIndexes;
    TableIndex<QColor> m_colorIndexes;
    TableIndex<Runs::Style> m_styleIndexes;
};

// Plain text: a paragraph per line, lines ending in CR LF, CR or LF. Each line is decoded
// on its own (line ends never fall inside a UTF-8 sequence), so the text is not held
// twice.
void readPlain(const QByteArray& source, Qt::Alignment alignment, RunCollector& collector)
{
    TRpRtfParagraph format;
    format.alignment = alignment;
    const char* const data = source.constData();
    const qsizetype size = source.size();
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end > start)
            collector.text(QString::fromUtf8(data + start, end - start), QTextCharFormat());
        collector.paragraph(format, QTextCharFormat());
        if (end >= size || collector.failed())
            return;
        start = end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1);
        collector.newParagraph();
    }
}

} // namespace

size_t TRpRichTextRuns::firstRun(size_t paragraph) const
{
    const qint32 start = paragraphs[paragraph].textStart;
    if (textEnd(paragraph) <= start)
        return runs.size();
    const auto found = std::lower_bound(runs.begin(), runs.end(), start,
                                        [](const Run& run, qint32 at) { return run.start < at; });
    return size_t(found - runs.begin());
}

size_t TRpRichTextRuns::heldBytes() const
{
    return sizeof(*this) + size_t(text.capacity()) * sizeof(QChar) + runs.capacity() * sizeof(Run)
        + fonts.capacity() * sizeof(QFont) + colors.capacity() * sizeof(QColor) + styles.capacity() * sizeof(Style)
        + paragraphs.capacity() * sizeof(Paragraph);
}

bool rpReadRichTextRuns(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment,
                        TRpRichTextRuns& runs)
{
    runs = TRpRichTextRuns();
    RunCollector collector(runs, defaultFont);
    if (rpIsRtf(source))
        rpReadRtf(source, collector);
    else
        readPlain(source, plainAlignment, collector);
    collector.finish();
    return !collector.failed();
}
