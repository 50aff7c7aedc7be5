/*
 * Writes each page as an HTML table with one row per grid line and one TD per column. A cell's
 * text is escaped, and it is wrapped in a FONT tag only where its colour or point size differs
 * from the report font. A size difference becomes a relative SIZE made from rpHtmlSizeStep of both
 * sizes.
 */
#include "engine/export/rp_html_export_filter.h"

namespace {

QString colourAttribute(const QColor& colour)
{
    // Each channel becomes two upper-case hex digits, e.g. red 255, green 128, blue 0 gives
    // COLOR="#FF8000".
    return QStringLiteral("COLOR=\"#%1%2%3\"")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Cell text may hold markup characters; they are shown as text. The page carries no
// head to declare its encoding, so characters beyond ASCII are written as numeric
// references, which every reader takes the same way whatever encoding it assumes.
QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Iterating code points rather than UTF-16 units makes a character outside the basic plane one
    // reference instead of two surrogate halves; e.g. é becomes &#233;.
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint == U'&')
            result += QStringLiteral("&amp;");
        else if (codePoint == U'<')
            result += QStringLiteral("&lt;");
        else if (codePoint == U'>')
            result += QStringLiteral("&gt;");
        else if (codePoint > 0x7F)
            result += QStringLiteral("&#%1;").arg(static_cast<uint>(codePoint));
        else
            result += QChar(static_cast<char16_t>(codePoint));
    }
    return result;
}

QString sizeAttribute(int difference)
{
    // Zero and positive steps get a plus sign so they read as relative, e.g. 14 points against a
    // 10-point report gives 3 - 1, so SIZE=+2; 11 against 12 shares step 2 and gives SIZE=+0.
    return QStringLiteral(" SIZE=") + (difference >= 0 ? QStringLiteral("+") : QString()) + QString::number(difference);
}

} // namespace

int rpHtmlSizeStep(int pointSize)
{
    if (pointSize <= 8)
        return 0;
    if (pointSize <= 10)
        return 1;
    if (pointSize <= 12)
        return 2;
    if (pointSize <= 14)
        return 3;
    if (pointSize <= 18)
        return 4;
    if (pointSize <= 24)
        return 5;
    // No point size gives step 6.
    return 7;
}

QString TRpHTMLDocumentFilter::cellHtml(const Entry* entry) const
{
    // An empty slot and an empty text both give an empty TD.
    if (!entry || entry->text.isEmpty())
        return {};
    QString attributes;
    // rgb() compares colours as opaque, so a difference only in alpha adds no colour.
    if (entry->font.color.rgb() != reportFont().color.rgb())
        attributes += colourAttribute(entry->font.color);
    const int size = entry->font.font.pointSize();
    const int reportSize = reportFont().font.pointSize();
    if (size != reportSize)
        attributes += sizeAttribute(rpHtmlSizeStep(size) - rpHtmlSizeStep(reportSize));
    const QString text = escaped(entry->text);
    if (attributes.isEmpty())
        return text;
    return QStringLiteral("<FONT ") + attributes + u'>' + text + QStringLiteral("</FONT>");
}

void TRpHTMLDocumentFilter::writePageStart()
{
    write(QStringLiteral("<TABLE WIDTH=100% CELLPADDING=2 BORDER=0>"));
}

void TRpHTMLDocumentFilter::writeLine(const std::vector<const Entry*>& cells)
{
    QString row = QStringLiteral("<TR>");
    for (const Entry* entry : cells)
        row += QStringLiteral("<TD>") + cellHtml(entry) + QStringLiteral("</TD>");
    // Each row ends with CR LF.
    row += QStringLiteral("</TR>\r\n");
    write(row);
}

void TRpHTMLDocumentFilter::writePageEnd()
{
    write(QStringLiteral("</TABLE>"));
}
