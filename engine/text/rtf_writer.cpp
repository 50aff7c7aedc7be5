/*
 * Turns a QTextDocument into RTF. RtfWriter walks the blocks in order, appending each paragraph's
 * control words and escaped text to m_body. Meanwhile it collects each font family and colour the
 * first time a run uses it, and the \f, \cf and \highlight numbers in the body are positions in
 * those lists. Only once the body is complete does write() put the header, font table and colour
 * table in front of it, since the tables hold just what the body used.
 */
#include "engine/text/rtf_writer.h"

#include "engine/text/rtf_common.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace {

// Characters of Windows-1252 above 127, by their byte.
const QHash<char16_t, uchar>& windows1252()
{
    static const QHash<char16_t, uchar> map = [] {
        QHash<char16_t, uchar> bytes;
        QTextCodec* codec = rtf::codecOfCodePage(1252);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString text = codec->toUnicode(QByteArray(1, char(byte)));
            if (text.size() == 1 && text.at(0) != QChar::ReplacementCharacter)
                bytes.insert(text.at(0).unicode(), uchar(byte));
        }
        return bytes;
    }();
    return map;
}

// Rounds to the nearest whole number, halves away from zero, because RTF takes only integers:
// 566.9 gives "567" and -2.5 gives "-3".
QByteArray number(double value)
{
    return QByteArray::number(qint64(std::lround(value)));
}

class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document) : m_document(document) {}

    QByteArray write()
    {
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            writeBlock(block);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033";
        out += fontTable();
        out += colorTable();
        out += "\\viewkind4\\uc1";
        out += m_body;
        out += "}\r\n";
        return out;
    }

private:
    // Entry i is \fi, the i-th family in order of first use. Semicolons are taken out of the name
    // because one ends the entry.
    QByteArray fontTable() const
    {
        QByteArray table = "{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            QString name = m_fonts.at(i);
            name.remove(QLatin1Char(';'));
            table += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(name) + ";}";
        }
        return table + "}";
    }

    // No table at all when no colour was used. The lone ";" is entry 0, the automatic colour, so
    // list position i becomes entry i + 1.
    QByteArray colorTable() const
    {
        if (m_colors.isEmpty())
            return {};
        QByteArray table = "{\\colortbl ;";
        for (QRgb rgb : m_colors)
            table += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue" +
                     QByteArray::number(qBlue(rgb)) + ";";
        return table + "}\r\n";
    }

    int fontIndex(const QString& family)
    {
        qsizetype index = m_fonts.indexOf(family);
        if (index < 0) {
            index = m_fonts.size();
            m_fonts.append(family);
        }
        return int(index);
    }

    // Colour table entries count from 1; entry 0 is the automatic colour.
    int colorIndex(const QColor& color)
    {
        // Alpha is masked off, so colours differing only in transparency share an entry. The first
        // colour met gets 1, a second different one gets 2, and the first one again gets 1.
        const QRgb rgb = color.rgb() & RGB_MASK;
        qsizetype index = m_colors.indexOf(rgb);
        if (index < 0) {
            index = m_colors.size();
            m_colors.append(rgb);
        }
        return int(index) + 1;
    }

    // \pard resets paragraph properties, so nothing carries over from the block before. An empty
    // block (length 1 counts only its separator) has no fragments, so its own character format is
    // written to give the \par a font and size.
    void writeBlock(const QTextBlock& block)
    {
        m_body += "\\pard";
        writeParagraphProperties(block);
        m_body += ' ';
        if (block.length() <= 1)
            writeCharacterFormat(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            writeCharacterFormat(fragment.charFormat());
            m_body += escaped(fragment.text());
        }
        m_body += "\\par\r\n";
    }

    // In a list, indents the reader kept in the block's properties are written back as they stand,
    // taken as whole twips. Without them, the list's indent (the document's indentWidth times the
    // list level) is added to the left margin and hangs the first line: with indentWidth 40 and
    // level 2, \li grows by pixelsToTwips(80) and \fi is its negative.
    void writeParagraphProperties(const QTextBlock& block)
    {
        const QTextBlockFormat format = block.blockFormat();
        double left = rtf::pixelsToTwips(format.leftMargin());
        double first = rtf::pixelsToTwips(format.textIndent());
        if (const QTextList* list = block.textList()) {
            writeNumbering(*list, block);
            const QVariant keptLeft = format.property(rtf::kListLeftIndentProperty);
            const QVariant keptFirst = format.property(rtf::kListFirstIndentProperty);
            const double indent = rtf::pixelsToTwips(m_document.indentWidth() * list->format().indent());
            left = keptLeft.isValid() ? keptLeft.toInt() : left + indent;
            first = keptFirst.isValid() ? keptFirst.toInt() : -indent;
        }
        // Left alignment writes no word, since \pard already set it; centre wins when several bits
        // are set.
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            m_body += "\\qc";
        else if (alignment & Qt::AlignRight)
            m_body += "\\qr";
        else if (alignment & Qt::AlignJustify)
            m_body += "\\qj";
        const std::pair<const char*, double> lengths[] = {
            {"\\li", left},
            {"\\ri", rtf::pixelsToTwips(format.rightMargin())},
            {"\\fi", first},
            {"\\sb", rtf::pixelsToTwips(format.topMargin())},
            {"\\sa", rtf::pixelsToTwips(format.bottomMargin())},
        };
        // Zero lengths are left out because \pard has already reset them to zero.
        for (const auto& [word, twips] : lengths) {
            if (twips != 0)
                m_body += word + number(twips);
        }
        for (const QTextOption::Tab& tab : format.tabPositions())
            m_body += "\\tx" + QByteArray::number(rtf::pixelsToTwips(tab.position));
    }

    // The list text older readers show, then the numbering the reader takes the list from.
    void writeNumbering(const QTextList& list, const QTextBlock& block)
    {
        // Disc, circle and square all become one bullet list. Numbered lists name their kind by
        // style, with unlisted styles falling back to decimal, and always count from 1 with "."
        // after the number. \pntext holds Qt's item text for this block.
        const QTextListFormat::Style style = list.format().style();
        switch (style) {
        case QTextListFormat::ListDisc:
        case QTextListFormat::ListCircle:
        case QTextListFormat::ListSquare:
            m_body += "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}";
            return;
        default:
            break;
        }
        const char* kind = style == QTextListFormat::ListLowerAlpha   ? "\\pnlcltr"
                           : style == QTextListFormat::ListUpperAlpha ? "\\pnucltr"
                           : style == QTextListFormat::ListLowerRoman ? "\\pnlcrm"
                           : style == QTextListFormat::ListUpperRoman ? "\\pnucrm"
                                                                      : "\\pndec";
        m_body += "{\\pntext " + escaped(list.itemText(block)) + "\\tab}{\\*\\pn\\pnlvlbody" + kind +
                  "\\pnstart1\\pnindent0{\\pntxta .}}";
    }

    // Unset properties come from the document's default font. A font sized in pixels reports -1
    // points, so the size then falls back to 12. \fs counts half points: 10.25 points gives 20.5,
    // written as \fs21. \plain first clears the previous run's properties.
    void writeCharacterFormat(const QTextCharFormat& format)
    {
        const QFont font = format.font().resolve(m_document.defaultFont());
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
        m_body += "\\plain\\f" + QByteArray::number(fontIndex(font.family())) + "\\fs" + number(points * 2);
        if (font.bold())
            m_body += "\\b";
        if (font.italic())
            m_body += "\\i";
        if (font.underline())
            m_body += "\\ul";
        if (font.strikeOut())
            m_body += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            m_body += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            m_body += "\\sub";
        // A colour is written only when the format sets a brush that paints; otherwise the
        // reader's automatic colour stays.
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            m_body += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            m_body += "\\highlight" + QByteArray::number(colorIndex(format.background().color()));
        m_body += ' ';
    }

    // Works on UTF-16 code units. Control characters without a mapping above, and the object
    // replacement character, are dropped.
    static QByteArray escaped(const QString& text)
    {
        QByteArray out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            switch (unit) {
            case u'\\':
            case u'{':
            case u'}':
                out += '\\';
                out += char(unit);
                continue;
            case u'\t':
                out += "\\tab ";
                continue;
            case QChar::LineSeparator:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            default:
                break;
            }
            if (unit < 0x20 || unit == QChar::ObjectReplacementCharacter)
                continue;
            if (unit < 0x80) {
                out += char(unit);
            } else if (const auto byte = windows1252().constFind(unit); byte != windows1252().cend()) {
                // Two lowercase hex digits: é (U+00E9) gives \'e9.
                out += "\\'" + QByteArray::number(byte.value(), 16).rightJustified(2, '0');
            } else {
                out += "\\u" + QByteArray::number(qint16(unit)) + '?';
            }
        }
        return out;
    }

    // Only referenced, so the document must outlive the writer.
    const QTextDocument& m_document;
    QList<QString> m_fonts;
    QList<QRgb> m_colors;
    QByteArray m_body;
};

} // namespace

// A new writer per call, so the tables hold only this document's entries.
QByteArray rpWriteRtf(const QTextDocument& document)
{
    return RtfWriter(document).write();
}
