// The RTF reader: one pass over the bytes with a stack of group states. Text collects in
// a run until the formatting changes; paragraph properties are applied when the
// paragraph ends, as RTF gives them for the paragraph as a whole.
#include "engine/text/rtf_reader.h"

#include "core/hex_digit.h"
#include "engine/text/rtf_common.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Deeper groups are read as if they were not opened, so that nesting costs no memory.
constexpr int kMaxGroupDepth = 256;
// A longer word keeps this many plus one letters, which matches no table entry while keeping the
// key small.
constexpr int kMaxWordLength = 32;
// Digits past this many are still consumed, so they cannot be read as text, but add nothing to the
// value.
constexpr int kMaxParameterDigits = 10;
// Caps the value at each step so that it, and its negation, fit an int; "\fs99999999999" reads as
// this limit.
constexpr int kParameterLimit = 1'000'000'000;
// Lengths beyond 22 inches are cut to it.
constexpr int kLengthLimit = 31680;
// As \fs counts half-points, any \fs above twice this ends at this size.
constexpr double kMaxPointSize = 1638;
constexpr int kMaxUnicodeSkip = 16;
// Tab stops beyond this many in one paragraph are dropped.
constexpr int kMaxTabStops = 64;

// Where the bytes of the current group go: Text into the document, FontTable into font names,
// ColorTable counts ';' entries, Numbering reads a \pn list kind, and Skip drops everything.
enum class Destination { Text, FontTable, ColorTable, Numbering, Skip };

using Paragraph = TRpRtfParagraph;

struct GroupState {
    Destination destination = Destination::Text;
    QTextCharFormat chars;
    Paragraph paragraph;
    int unicodeSkip = 1;
    int codePage = 0; // 0: the document's
};

// A font table entry; codePage is the one from its own \fcharset, 0 when it gave none.
struct Font {
    QString name;
    int codePage = 0;
};

enum class Word {
    Rtf, AnsiCodePage, DefaultFont, FontTable, ColorTable, Destination, Numbering, BulletLevel, Decimal, LowerAlpha,
    UpperAlpha, LowerRoman, UpperRoman, Font, Charset, Red, Green, Blue, ParagraphDefault, Paragraph, Plain, Bold, Italic,
    Underline, UnderlineNone, Strike, FontSize, ForeColor, BackColor, Super, Sub, NoSuperSub, AlignLeft, AlignRight,
    AlignCenter, AlignJustify, LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, TabStop, Tab, Line,
    Cell, Unicode, UnicodeSkip, Binary, Character
};

// character is used only for Word::Character.
struct WordInfo {
    Word word;
    char16_t character = 0; // for Word::Character
};

// Built once on the first call. Several names share one kind: \par, \page, \row and \sect all end
// a paragraph, and every underline variant sets plain underline.
const QHash<QByteArray, WordInfo>& words()
{
    static const QHash<QByteArray, WordInfo> table = [] {
        QHash<QByteArray, WordInfo> t;
        const std::pair<const char*, Word> plain[] = {
            {"rtf", Word::Rtf},           {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},   {"pn", Word::Numbering},
            {"pnlvlblt", Word::BulletLevel}, {"pndec", Word::Decimal},     {"pnlcltr", Word::LowerAlpha},
            {"pnucltr", Word::UpperAlpha}, {"pnlcrm", Word::LowerRoman},   {"pnucrm", Word::UpperRoman},
            {"f", Word::Font},            {"fcharset", Word::Charset},     {"red", Word::Red},
            {"green", Word::Green},       {"blue", Word::Blue},            {"pard", Word::ParagraphDefault},
            {"par", Word::Paragraph},     {"page", Word::Paragraph},       {"row", Word::Paragraph},
            {"sect", Word::Paragraph},    {"plain", Word::Plain},          {"b", Word::Bold},
            {"i", Word::Italic},          {"ul", Word::Underline},         {"uld", Word::Underline},
            {"uldb", Word::Underline},    {"ulw", Word::Underline},        {"ulth", Word::Underline},
            {"ulnone", Word::UnderlineNone}, {"strike", Word::Strike},     {"fs", Word::FontSize},
            {"cf", Word::ForeColor},      {"highlight", Word::BackColor},  {"cb", Word::BackColor},
            {"super", Word::Super},       {"sub", Word::Sub},              {"nosupersub", Word::NoSuperSub},
            {"ql", Word::AlignLeft},      {"qr", Word::AlignRight},        {"qc", Word::AlignCenter},
            {"qj", Word::AlignJustify},   {"li", Word::LeftIndent},        {"ri", Word::RightIndent},
            {"fi", Word::FirstIndent},    {"sb", Word::SpaceBefore},       {"sa", Word::SpaceAfter},
            {"tx", Word::TabStop},        {"tab", Word::Tab},              {"line", Word::Line},
            {"cell", Word::Cell},         {"u", Word::Unicode},            {"uc", Word::UnicodeSkip},
            {"bin", Word::Binary},
        };
        for (const auto& [name, word] : plain)
            t.insert(name, {word});
        const std::pair<const char*, char16_t> characters[] = {
            {"emdash", 0x2014},  {"endash", 0x2013},  {"bullet", 0x2022},    {"lquote", 0x2018},
            {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
            {"enspace", 0x2002}, {"qmspace", 0x2005},
        };
        // Named characters insert a fixed UTF-16 character in place of the word.
        for (const auto& [name, character] : characters)
            t.insert(name, {Word::Character, character});
        // Groups whose content is not text of the document.
        const char* const skipped[] = {
            "stylesheet", "info",     "pict",      "object",   "header",     "headerl",   "headerr",
            "headerf",    "footer",   "footerl",   "footerr",  "footerf",    "footnote",  "pntext",
            "pntxta",     "pntxtb",   "listtable", "listoverridetable",      "listtext",  "fldinst",
            "themedata",  "colorschememapping",    "latentstyles", "datastore", "xmlnstbl", "rsidtbl",
            "generator",  "revtbl",   "filetbl",   "bkmkstart", "bkmkend",   "shppict",   "nonshppict",
        };
        // Each of these sends its whole group to Destination::Skip.
        for (const char* name : skipped)
            t.insert(name, {Word::Destination});
        return t;
    }();
    return table;
}

// Keeps an indent within the limit either way, e.g. \li40000 gives 31680 and \fi-40000 gives
// -31680.
int clampLength(int twips)
{
    return std::clamp(twips, -kLengthLimit, kLengthLimit);
}

// Reads the RTF bytes once from start to end and feeds the target in order: text pieces with their
// character format, then at each paragraph end paragraph() for the paragraph just read followed by
// newParagraph(). At the end it either drops the last empty paragraph or sends the properties of
// the last one.
class RtfParser {
public:
    RtfParser(const QByteArray& rtf, IRpRtfTarget& target) : m_data(rtf), m_target(target) {}

    void run()
    {
        while (m_pos < m_data.size()) {
            const char c = m_data.at(m_pos++);
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlSequence();
                break;
            // Bare line breaks in RTF are layout of the source, not text.
            case '\r':
            case '\n':
                break;
            default:
                if (m_skip == 0 && m_state.destination == Destination::Text)
                    textBytes();
                else
                    textByte(c);
            }
        }
        finish();
    }

private:
    // --- groups ---
    void openGroup()
    {
        // Text read so far is sent with the format of the group it was read in, before the new
        // group can change it.
        flushText();
        m_skip = 0;
        m_ignorable = false;
        // The count pairs each unopened '{' with its '}', so the stack below stays aligned.
        if (m_stack.size() >= kMaxGroupDepth) {
            ++m_unopened;
            return;
        }
        m_stack.push_back(m_state);
    }

    void closeGroup()
    {
        m_skip = 0;
        m_ignorable = false;
        if (m_unopened > 0) {
            --m_unopened;
            return;
        }
        if (m_stack.empty())
            return; // a "}" without its "{"
        flushText();
        // Closing a font table group commits its last entry even without a ';'; a committed entry
        // resets m_tableFont, so a second commit adds nothing.
        const Destination closing = m_state.destination;
        if (closing == Destination::FontTable)
            commitFont();
        m_state = m_stack.back();
        m_stack.pop_back();
        // The numbering group tells the paragraph around it what kind of list it is in.
        if (closing == Destination::Numbering && m_state.destination != Destination::Numbering)
            m_state.paragraph.list = m_numbering;
    }

    // --- control words and symbols ---
    void controlSequence()
    {
        // A backslash as the last byte is ignored.
        if (m_pos >= m_data.size())
            return;
        const char c = m_data.at(m_pos);
        // A letter starts a control word; anything else is a one-character control symbol.
        if (std::isalpha(static_cast<unsigned char>(c)))
            controlWord();
        else
            controlSymbol(m_data.at(m_pos++));
    }

    void controlWord()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && std::isalpha(static_cast<unsigned char>(m_data.at(m_pos))))
            ++m_pos;
        const qsizetype length = m_pos - start;
        const QByteArray name = m_data.mid(start, std::min<qsizetype>(length, kMaxWordLength + 1));
        bool negative = false;
        if (m_pos < m_data.size() && m_data.at(m_pos) == '-') {
            negative = true;
            ++m_pos;
        }
        bool hasParameter = false;
        qint64 value = 0;
        int digits = 0;
        while (m_pos < m_data.size() && std::isdigit(static_cast<unsigned char>(m_data.at(m_pos)))) {
            if (digits++ < kMaxParameterDigits)
                value = std::min<qint64>(value * 10 + (m_data.at(m_pos) - '0'), kParameterLimit);
            hasParameter = true;
            ++m_pos;
        }
        // One space after a word delimits it and belongs to it, not to the text.
        if (m_pos < m_data.size() && m_data.at(m_pos) == ' ')
            ++m_pos;
        const int parameter = int(negative ? -value : value);
        if (m_skip > 0) {
            // A \bin's bytes are skipped even when the word itself stands for a fallback.
            --m_skip;
            if (name == "bin")
                skipBinary(parameter);
            return;
        }
        // \* marks only the word right after it: an unknown marked word skips its group, while a
        // known one is handled as usual.
        const bool ignorable = std::exchange(m_ignorable, false);
        const auto found = words().constFind(name);
        if (found == words().cend()) {
            if (ignorable)
                m_state.destination = Destination::Skip;
            // An unknown word without \* is ignored, and its group's text is still read.
            return;
        }
        handleWord(found.value(), hasParameter, parameter);
    }

    void controlSymbol(char symbol)
    {
        switch (symbol) {
        // A hex escape goes through textByte, which itself counts it as one skipped fallback
        // character.
        case '\'':
            hexByte();
            return;
        case '*':
            // Set even during a fallback skip; it does not use up a skipped character.
            m_ignorable = true;
            return;
        case '\\':
        case '{':
        case '}':
            textByte(symbol);
            return;
        default:
            break;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (symbol) {
        case '~':
            character(0x00A0);
            break;
        case '-':
            character(0x00AD);
            break;
        case '_':
            character(0x2011);
            break;
        case '\t':
            character(u'\t');
            break;
        case '\r':
        // A backslash before a line break ends a paragraph, as \par does.
        case '\n':
            endParagraph();
            break;
        default:
            break;
        }
    }

    // "\'e9" adds the byte 0xE9 to the text bytes; an escape with fewer than two hex digits adds
    // nothing, and a single digit it did read is consumed.
    void hexByte()
    {
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_data.size()) {
            const int digit = hexDigitValue(m_data.at(m_pos));
            if (digit < 0)
                break;
            value = value * 16 + digit;
            ++digits;
            ++m_pos;
        }
        if (digits == 2)
            textByte(char(value));
    }

    void skipBinary(int count)
    {
        // A negative count skips nothing, and the skip stops at the end of the data.
        m_pos = std::min<qsizetype>(m_data.size(), m_pos + std::max(count, 0));
    }

    void handleWord(const WordInfo& info, bool hasParameter, int parameter)
    {
        // A toggle with no parameter or a non-zero one turns on: \b and \b1 set bold, \b0 clears
        // it.
        const bool on = !hasParameter || parameter != 0;
        QTextCharFormat& chars = m_state.chars;
        Paragraph& paragraph = m_state.paragraph;
        switch (info.word) {
        case Word::Rtf:
            break;
        case Word::AnsiCodePage:
            // The document's code page decodes text whose font names no character set.
            m_codePage = parameter;
            break;
        case Word::DefaultFont:
            m_defaultFont = parameter;
            break;
        case Word::FontTable:
            m_state.destination = Destination::FontTable;
            break;
        case Word::ColorTable:
            m_state.destination = Destination::ColorTable;
            break;
        case Word::Destination:
            m_state.destination = Destination::Skip;
            break;
        case Word::Numbering:
            m_state.destination = Destination::Numbering;
            // A \pn group counts as a bullet list until a level word inside it names another kind.
            m_numbering = QTextListFormat::ListDisc;
            break;
        case Word::BulletLevel:
            setNumbering(QTextListFormat::ListDisc);
            break;
        case Word::Decimal:
            setNumbering(QTextListFormat::ListDecimal);
            break;
        case Word::LowerAlpha:
            setNumbering(QTextListFormat::ListLowerAlpha);
            break;
        case Word::UpperAlpha:
            setNumbering(QTextListFormat::ListUpperAlpha);
            break;
        case Word::LowerRoman:
            setNumbering(QTextListFormat::ListLowerRoman);
            break;
        case Word::UpperRoman:
            setNumbering(QTextListFormat::ListUpperRoman);
            break;
        case Word::Font:
            // Inside the font table \fN starts a new entry after committing the one before;
            // elsewhere it selects font N for the text that follows.
            if (m_state.destination == Destination::FontTable) {
                commitFont();
                m_tableFont = parameter;
            } else {
                flushText();
                selectFont(parameter);
            }
            break;
        case Word::Charset:
            if (m_state.destination == Destination::FontTable)
                m_tableCodePage = rtf::codePageOfCharset(parameter);
            break;
        case Word::Red:
            // Components gather until the ';' that ends the colour entry in textByte.
            m_red = std::clamp(parameter, 0, 255);
            m_colorGiven = true;
            break;
        case Word::Green:
            m_green = std::clamp(parameter, 0, 255);
            m_colorGiven = true;
            break;
        case Word::Blue:
            m_blue = std::clamp(parameter, 0, 255);
            m_colorGiven = true;
            break;
        case Word::ParagraphDefault:
            // \pard resets every paragraph property, its list kind and tab stops included.
            paragraph = Paragraph();
            break;
        case Word::Paragraph:
            endParagraph();
            break;
        case Word::Plain:
            // \plain resets the character format and then applies the \deff font again.
            flushText();
            chars = QTextCharFormat();
            selectFont(m_defaultFont);
            break;
        case Word::Bold:
            flushText();
            chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case Word::Italic:
            flushText();
            chars.setFontItalic(on);
            break;
        case Word::Underline:
            flushText();
            chars.setFontUnderline(on);
            break;
        case Word::UnderlineNone:
            flushText();
            chars.setFontUnderline(false);
            break;
        case Word::Strike:
            flushText();
            chars.setFontStrikeOut(on);
            break;
        case Word::FontSize:
            flushText();
            // \fs counts half-points, so \fs24 gives 12 pt; without a parameter it gives 12 pt.
            chars.setFontPointSize(std::clamp(hasParameter ? parameter / 2.0 : 12.0, 1.0, kMaxPointSize));
            break;
        case Word::ForeColor:
            flushText();
            // An index outside the table, or an entry with no components, clears the colour
            // instead of setting one.
            if (const QColor color = tableColor(parameter); color.isValid())
                chars.setForeground(color);
            else
                chars.clearForeground();
            break;
        case Word::BackColor:
            flushText();
            if (const QColor color = tableColor(parameter); color.isValid())
                chars.setBackground(color);
            else
                chars.clearBackground();
            break;
        case Word::Super:
            flushText();
            chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            break;
        case Word::Sub:
            flushText();
            chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            break;
        case Word::NoSuperSub:
            flushText();
            chars.setVerticalAlignment(QTextCharFormat::AlignNormal);
            break;
        case Word::AlignLeft:
            paragraph.alignment = Qt::AlignLeft;
            break;
        case Word::AlignRight:
            paragraph.alignment = Qt::AlignRight;
            break;
        case Word::AlignCenter:
            paragraph.alignment = Qt::AlignHCenter;
            break;
        case Word::AlignJustify:
            paragraph.alignment = Qt::AlignJustify;
            break;
        case Word::LeftIndent:
            paragraph.left = clampLength(parameter);
            break;
        case Word::RightIndent:
            paragraph.right = clampLength(parameter);
            break;
        case Word::FirstIndent:
            paragraph.first = clampLength(parameter);
            break;
        case Word::SpaceBefore:
            // Negative spacing is read as 0.
            paragraph.before = std::clamp(parameter, 0, kLengthLimit);
            break;
        case Word::SpaceAfter:
            paragraph.after = std::clamp(parameter, 0, kLengthLimit);
            break;
        case Word::TabStop:
            // Stops are kept in the order read, without sorting.
            if (paragraph.tabs.size() < kMaxTabStops)
                paragraph.tabs.append(std::clamp(parameter, 0, kLengthLimit));
            break;
        case Word::Tab:
        // Table cells end in a tab, so a row reads as tab-separated text and \row ends it as a
        // paragraph.
        case Word::Cell:
            character(u'\t');
            break;
        case Word::Line:
            character(QChar::LineSeparator);
            break;
        case Word::Character:
            character(info.character);
            break;
        case Word::Unicode:
            character(char16_t(parameter < 0 ? parameter + 65536 : parameter));
            m_skip = m_state.unicodeSkip;
            break;
        case Word::UnicodeSkip:
            m_state.unicodeSkip = std::clamp(parameter, 0, kMaxUnicodeSkip);
            break;
        case Word::Binary:
            skipBinary(parameter);
            break;
        }
    }

    // Level words count only inside a \pn group; elsewhere they change nothing.
    void setNumbering(QTextListFormat::Style style)
    {
        if (m_state.destination == Destination::Numbering)
            m_numbering = style;
    }

    // --- fonts and colours ---
    void selectFont(int number)
    {
        // An unknown font number is ignored; a font with an empty name keeps the family but still
        // sets its code page.
        const auto found = m_fonts.constFind(number);
        if (found == m_fonts.cend())
            return;
        if (!found->name.isEmpty())
            m_state.chars.setFontFamilies(QStringList{found->name});
        m_state.codePage = found->codePage;
    }

    void commitFont()
    {
        if (m_tableFont >= 0) {
            // The collected bytes include the ending ';', cut here before decoding.
            QByteArray name = m_fontName.trimmed();
            if (name.endsWith(';'))
                name.chop(1);
            // The name is decoded with the font's own code page or else the document's; the entry
            // stores only the font's own, so text in it later follows a later \ansicpg. A repeated
            // font number replaces the earlier entry.
            const int codePage = m_tableCodePage ? m_tableCodePage : m_codePage;
            m_fonts.insert(m_tableFont, {rtf::codecOfCodePage(codePage)->toUnicode(name).trimmed(), m_tableCodePage});
        }
        m_tableFont = -1;
        m_tableCodePage = 0;
        m_fontName.clear();
    }

    void commitColor()
    {
        // An entry without any component, such as a leading ';', is stored as an invalid colour,
        // so indexes stay in step with the table.
        m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorGiven = false;
    }

    QColor tableColor(int index) const
    {
        return index >= 0 && index < m_colors.size() ? m_colors.at(index) : QColor();
    }

    // --- text ---
    void textByte(char c)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Text:
            m_bytes.append(c);
            break;
        case Destination::FontTable:
            m_fontName.append(c);
            if (c == ';')
                commitFont();
            break;
        case Destination::ColorTable:
            if (c == ';')
                commitColor();
            break;
        default:
            break;
        }
    }

    // The text from the byte just read up to the next byte of RTF syntax, in one piece.
    void textBytes()
    {
        // run() has already consumed the first byte, so the run starts one position back.
        const qsizetype start = m_pos - 1;
        while (m_pos < m_data.size() && !isSyntax(m_data.at(m_pos)))
            ++m_pos;
        // No fallback check is needed: run() calls this only when no skip is pending.
        m_bytes.append(m_data.constData() + start, m_pos - start);
    }

    static bool isSyntax(char c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n'; }

    void character(char16_t c)
    {
        if (m_state.destination != Destination::Text)
            return;
        // Pending bytes are decoded first so that the text keeps its order.
        flushBytes();
        m_text.append(QChar(c));
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // Bytes wait until a format change or a character, so a multi-byte character split over
        // two \'hh escapes is decoded as one, in the current font's code page or else the
        // document's.
        const int codePage = m_state.codePage ? m_state.codePage : m_codePage;
        m_text.append(rtf::codecOfCodePage(codePage)->toUnicode(m_bytes));
        m_bytes.clear();
    }

    void flushText()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        // Sent with the current format; since every format change calls this first, each piece
        // carries the format it was read under.
        m_target.text(m_text, m_state.chars);
        m_text.clear();
        // Text after a paragraph mark means the last paragraph is not empty.
        m_endedWithParagraph = false;
    }

    // --- paragraphs ---
    void endParagraph()
    {
        // Paragraph marks inside tables or skipped groups do not split the document.
        if (m_state.destination != Destination::Text)
            return;
        flushText();
        // Properties go out at the end, since RTF may set them anywhere in the paragraph; the
        // target applies them before the next paragraph opens.
        m_target.paragraph(m_state.paragraph, m_state.chars);
        m_target.newParagraph();
        m_endedWithParagraph = true;
    }

    void finish()
    {
        flushText();
        // In every other case the last paragraph still gets its properties here.
        if (m_endedWithParagraph) // the last paragraph mark opens no new paragraph
            m_target.dropLastParagraph();
        else
            m_target.paragraph(m_state.paragraph, m_state.chars);
    }

    // Held by reference: the bytes must outlive the parser.
    const QByteArray& m_data;
    IRpRtfTarget& m_target;
    qsizetype m_pos = 0;

    GroupState m_state;
    std::vector<GroupState> m_stack;
    // Group openings beyond the depth limit whose '}' has not yet come.
    int m_unopened = 0;
    int m_skip = 0;
    // Set by \* and cleared by the next control word or group boundary.
    bool m_ignorable = false;

    // Used until \ansicpg names another page.
    int m_codePage = 1252;
    int m_defaultFont = 0;
    QMap<int, Font> m_fonts;
    // Number of the font table entry being read, -1 between entries.
    int m_tableFont = -1;
    int m_tableCodePage = 0;
    QByteArray m_fontName;
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;
    // The list kind read in the last \pn group.
    QTextListFormat::Style m_numbering = QTextListFormat::ListDisc;

    // Text bytes not yet decoded.
    QByteArray m_bytes;
    // Decoded text not yet sent to the target.
    QString m_text;
    bool m_endedWithParagraph = false;
};

// Writes what the parser reads into a QTextDocument through a cursor.
class DocumentTarget final : public IRpRtfTarget {
public:
    explicit DocumentTarget(QTextDocument& document) : m_document(document), m_cursor(&document) {}

    void text(const QString& text, const QTextCharFormat& format) override { m_cursor.insertText(text, format); }
    // Opens a new block; the cursor stays at its end for the text that follows.
    void newParagraph() override { m_cursor.insertBlock(); }
    void dropLastParagraph() override
    {
        // With a single block there is no paragraph mark to remove.
        if (m_document.blockCount() < 2)
            return;
        m_cursor.movePosition(QTextCursor::End);
        // Removing the last block separator folds the empty last block into the one before it.
        m_cursor.deletePreviousChar();
    }
    void paragraph(const Paragraph& paragraph, const QTextCharFormat& chars) override;

private:
    QTextDocument& m_document;
    QTextCursor m_cursor;
    QTextList* m_list = nullptr;
    int m_listBlock = -1;
};

// Formats the block the cursor is in, which is the paragraph just read, since the parser sends
// this before newParagraph opens the next block.
void DocumentTarget::paragraph(const Paragraph& paragraph, const QTextCharFormat& chars)
{
    QTextBlockFormat format;
    format.setAlignment(paragraph.alignment);
    format.setRightMargin(rtf::twipsToPixels(paragraph.right));
    format.setTopMargin(rtf::twipsToPixels(paragraph.before));
    format.setBottomMargin(rtf::twipsToPixels(paragraph.after));
    QList<QTextOption::Tab> tabs;
    for (int tab : paragraph.tabs)
        tabs.append(QTextOption::Tab(rtf::twipsToPixels(tab), QTextOption::LeftTab));
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    // A paragraph counts as listed when its group held a \pn numbering group.
    const bool listed = paragraph.list != QTextListFormat::ListStyleUndefined;
    if (listed) {
        // The bullet hangs in the list's indent; the text starts at the paragraph's.
        const double indent = m_document.indentWidth();
        // Creating the list adds the document's indent width back, so it is taken off here, never
        // below 0.
        format.setLeftMargin(std::max(0.0, rtf::twipsToPixels(paragraph.left) - indent));
        // The raw twips are kept so that the list's indents survive as they were read.
        format.setProperty(rtf::kListLeftIndentProperty, paragraph.left);
        format.setProperty(rtf::kListFirstIndentProperty, paragraph.first);
    } else {
        format.setLeftMargin(rtf::twipsToPixels(paragraph.left));
        format.setTextIndent(rtf::twipsToPixels(paragraph.first));
    }
    m_cursor.setBlockFormat(format);
    m_cursor.setBlockCharFormat(chars);
    const QTextBlock block = m_cursor.block();
    // A paragraph outside a list ends the current list, so a later listed paragraph starts a new
    // one.
    if (!listed) {
        m_list = nullptr;
        return;
    }
    // A paragraph joins the current list only with the same style and right after the list's last
    // block: decimal blocks 3 and 4 form one list, while a bullet block 5 after them starts
    // another.
    if (m_list && m_list->format().style() == paragraph.list && m_listBlock == block.blockNumber() - 1) {
        m_list->add(block);
    } else {
        QTextListFormat listFormat;
        listFormat.setStyle(paragraph.list);
        listFormat.setIndent(1);
        // Makes the current block the first item of a new list with one level of indent.
        m_list = m_cursor.createList(listFormat);
    }
    m_listBlock = block.blockNumber();
}

// Passes on what is read up to the end of the paragraph at the limit, and nothing after.
class LimitedTarget final : public IRpRtfTarget {
public:
    // A limit of 3 passes three paragraphs: the third newParagraph cuts, after the third
    // paragraph's properties were already passed.
    LimitedTarget(IRpRtfTarget& target, qint64 paragraphLimit) : m_target(target), m_left(paragraphLimit) {}

    bool cut() const { return m_cut; }

    void text(const QString& text, const QTextCharFormat& format) override
    {
        if (!m_cut)
            m_target.text(text, format);
    }
    void paragraph(const Paragraph& paragraph, const QTextCharFormat& chars) override
    {
        if (!m_cut)
            m_target.paragraph(paragraph, chars);
    }
    void newParagraph() override
    {
        // With a limit of 0 or less the first paragraph end cuts, and only the text before it gets
        // through.
        if (m_cut || --m_left <= 0)
            m_cut = true;
        else
            m_target.newParagraph();
    }
    void dropLastParagraph() override
    {
        // After a cut the new block was never opened in the target, so nothing is dropped.
        if (!m_cut)
            m_target.dropLastParagraph();
    }

private:
    IRpRtfTarget& m_target;
    qint64 m_left;
    bool m_cut = false;
};

} // namespace

bool rpIsRtf(const QByteArray& bytes)
{
    // Leading whitespace before the RTF header is allowed.
    return bytes.trimmed().startsWith("{\\rtf");
}

void rpReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    // With no real limit the result is never a cut, so it is not returned.
    rpReadRtf(rtf, document, std::numeric_limits<qint64>::max());
}

bool rpReadRtf(const QByteArray& rtf, QTextDocument& document, qint64 paragraphLimit)
{
    bool cut = false;
    // Undo is turned off while loading, so the inserted text leaves no undo steps, and restored
    // afterwards.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        // One edit block: a document with a layout is laid out once when the block ends,
        // not again after every piece of text inserted.
        QTextCursor batch(&document);
        batch.beginEditBlock();
        DocumentTarget target(document);
        LimitedTarget limited(target, paragraphLimit);
        RtfParser(rtf, limited).run();
        cut = limited.cut();
        batch.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
    // False when the paragraph limit cut the text short.
    return !cut;
}

void rpReadRtf(const QByteArray& rtf, IRpRtfTarget& target)
{
    // Feeds the caller's target directly, with no paragraph limit and no edit block.
    RtfParser(rtf, target).run();
}
