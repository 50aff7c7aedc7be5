/*
 * Writes one page's PDF content stream into a TRpPdfBytes buffer, flipping y so that device
 * coordinates with y going down land in PDF's y-up space. The path and rectangle helpers format
 * several numbers into one extend()/commit() room. The set methods compare against the tracked
 * TState and write an operator only on a change. save and restore push and pop that state
 * alongside q and Q, so the tracking matches what the reader has in force. start() comes first on
 * each page, since it resets the buffer, the state and the save stack.
 */
#include "engine/pdf/rp_pdf_content.h"

#include "engine/pdf/rp_pdf_font.h"

#include <QTransform>

namespace {

// Colour components are written with three places: finer than 8-bit colour needs.
constexpr int kColourDecimals = 3;
// Matrix entries and the initial scale get more places than coordinates, since they are factors
// applied to whole coordinates.
constexpr int kMatrixDecimals = 6;

} // namespace

void TRpPdfContent::start(double pageHeight, double pointsPerUnit, int decimals)
{
    m_bytes.clear();
    m_pageHeight = pageHeight;
    m_decimals = decimals;
    // The TState defaults are PDF's initial graphics state (black fill and stroke, width 1, cap
    // and join 0, miter limit 10), so a first setter call that matches them writes nothing.
    m_state = TState();
    m_saved.clear();
    // For example, 1200 device units per inch at 72 points per inch gives 0.06, written as "0.06 0
    // 0 0.06 0 0 cm"; at 1 no matrix is needed.
    if (pointsPerUnit != 1) {
        m_bytes.appendReal(pointsPerUnit, kMatrixDecimals);
        m_bytes << " 0 0 ";
        m_bytes.appendReal(pointsPerUnit, kMatrixDecimals);
        m_bytes << " 0 0 cm\n";
    }
}

void TRpPdfContent::number(double value)
{
    // Takes room for the longest number plus its space; commit() gives back whatever putReal did
    // not use.
    char* out = m_bytes.extend(TRpPdfBytes::kMaxNumberBytes + 1);
    out = TRpPdfBytes::putReal(out, value, m_decimals);
    *out++ = ' ';
    m_bytes.commit(out);
}

void TRpPdfContent::point(double x, double y)
{
    char* out = m_bytes.extend(2 * (TRpPdfBytes::kMaxNumberBytes + 1));
    out = TRpPdfBytes::putReal(out, x, m_decimals);
    *out++ = ' ';
    // On a page 3508 units high, y = 100 is written as 3408.
    out = TRpPdfBytes::putReal(out, m_pageHeight - y, m_decimals);
    *out++ = ' ';
    m_bytes.commit(out);
}

void TRpPdfContent::moveTo(const QPointF& p)
{
    point(p);
    m_bytes << "m\n";
}

void TRpPdfContent::lineTo(const QPointF& p)
{
    point(p);
    m_bytes << "l\n";
}

void TRpPdfContent::curveTo(const QPointF& c1, const QPointF& c2, const QPointF& end)
{
    point(c1);
    point(c2);
    point(end);
    m_bytes << "c\n";
}

void TRpPdfContent::rect(const QRectF& r)
{
    // Text backgrounds and table cells: four numbers taken room for at once.
    char* out = m_bytes.extend(4 * (TRpPdfBytes::kMaxNumberBytes + 1) + 3);
    out = TRpPdfBytes::putReal(out, r.x(), m_decimals);
    *out++ = ' ';
    // The re operator takes the lower-left corner, so the flipped y is that of the bottom edge: y
    // 100 with height 50 on a page 1000 high gives 850. Width and height are written unflipped.
    out = TRpPdfBytes::putReal(out, m_pageHeight - (r.y() + r.height()), m_decimals);
    *out++ = ' ';
    out = TRpPdfBytes::putReal(out, r.width(), m_decimals);
    *out++ = ' ';
    out = TRpPdfBytes::putReal(out, r.height(), m_decimals);
    for (const char c : {' ', 'r', 'e', '\n'})
        *out++ = c;
    m_bytes.commit(out);
}

void TRpPdfContent::rect(const QRect& r)
{
    // Whole numbers are written as they are, as appendReal writes them, without rounding;
    // only the flipped y takes the page height's fraction. Barcodes are made of these.
    char* out = m_bytes.extend(4 * (TRpPdfBytes::kMaxNumberBytes + 1) + 3);
    out = TRpPdfBytes::putInt(out, r.x());
    *out++ = ' ';
    out = TRpPdfBytes::putReal(out, m_pageHeight - (double(r.y()) + r.height()), m_decimals);
    *out++ = ' ';
    out = TRpPdfBytes::putInt(out, r.width());
    *out++ = ' ';
    out = TRpPdfBytes::putInt(out, r.height());
    for (const char c : {' ', 'r', 'e', '\n'})
        *out++ = c;
    m_bytes.commit(out);
}

void TRpPdfContent::matrix(const QTransform& m)
{
    for (const double value : {m.m11(), m.m12(), m.m21(), m.m22()}) {
        m_bytes.appendReal(value, kMatrixDecimals);
        m_bytes << ' ';
    }
    // The translation goes through number() at the coordinate places; none of the six values is
    // flipped.
    number(m.dx());
    number(m.dy());
}

void TRpPdfContent::op(const char* name)
{
    m_bytes << name << '\n';
}

void TRpPdfContent::colour(QRgb colour)
{
    const int red = qRed(colour), green = qGreen(colour), blue = qBlue(colour);
    m_bytes.appendReal(red / 255.0, kColourDecimals);
    // A grey writes a single component, which the callers pair with g or G instead of rg or RG;
    // 0x808080 writes 0.502.
    if (red == green && green == blue)
        return;
    m_bytes << ' ';
    m_bytes.appendReal(green / 255.0, kColourDecimals);
    m_bytes << ' ';
    m_bytes.appendReal(blue / 255.0, kColourDecimals);
}

static bool isGrey(QRgb colour)
{
    return qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
}

void TRpPdfContent::setFill(QRgb colour)
{
    // Alpha is forced opaque, so colours that differ only in alpha compare equal in the tracked
    // state.
    colour |= 0xFF000000;
    // While a pattern is in force, the fill colour must be written again even when the stored
    // value matches.
    if (m_state.fill == colour && m_state.fillPattern.isEmpty())
        return;
    m_state.fill = colour;
    m_state.fillPattern.clear();
    // Black text on white backgrounds switches between these two on every text.
    if (colour == 0xFF000000u || colour == 0xFFFFFFFFu) {
        m_bytes << std::string_view(colour == 0xFF000000u ? "0 g\n" : "1 g\n");
        return;
    }
    this->colour(colour);
    m_bytes << (isGrey(colour) ? " g\n" : " rg\n");
}

void TRpPdfContent::setFillPattern(const QByteArray& pattern, std::optional<QRgb> colour)
{
    // A coloured pattern carries its own colour and is tracked with fill 0. An uncoloured one is
    // written in the PCS colour space, with its three components before the pattern name.
    const QRgb opaque = colour ? (*colour | 0xFF000000) : 0;
    if (m_state.fillPattern == pattern && m_state.fill == opaque)
        return;
    m_state.fillPattern = pattern;
    m_state.fill = opaque;
    if (colour) {
        m_bytes << "/PCS cs ";
        m_bytes.appendReal(qRed(opaque) / 255.0, kColourDecimals);
        m_bytes << ' ';
        m_bytes.appendReal(qGreen(opaque) / 255.0, kColourDecimals);
        m_bytes << ' ';
        m_bytes.appendReal(qBlue(opaque) / 255.0, kColourDecimals);
        m_bytes << ' ';
    } else {
        m_bytes << "/Pattern cs ";
    }
    m_bytes << '/' << pattern << " scn\n";
}

void TRpPdfContent::setStroke(QRgb colour)
{
    colour |= 0xFF000000;
    if (m_state.stroke == colour)
        return;
    m_state.stroke = colour;
    this->colour(colour);
    m_bytes << (isGrey(colour) ? " G\n" : " RG\n");
}

void TRpPdfContent::setLineWidth(double width)
{
    if (m_state.lineWidth == width)
        return;
    m_state.lineWidth = width;
    // Widths get one more place than coordinates, so thin lines keep more of their value.
    m_bytes.appendReal(width, m_decimals + 1);
    m_bytes << " w\n";
}

void TRpPdfContent::setLineCap(int cap)
{
    if (m_state.cap == cap)
        return;
    m_state.cap = cap;
    m_bytes.appendInt(cap);
    m_bytes << " J\n";
}

void TRpPdfContent::setLineJoin(int join)
{
    if (m_state.join == join)
        return;
    m_state.join = join;
    m_bytes.appendInt(join);
    m_bytes << " j\n";
}

void TRpPdfContent::setMiterLimit(double limit)
{
    if (m_state.miterLimit == limit)
        return;
    m_state.miterLimit = limit;
    m_bytes.appendReal(limit, 2);
    m_bytes << " M\n";
}

void TRpPdfContent::setDash(const QByteArray& dash)
{
    if (m_state.dash == dash)
        return;
    m_state.dash = dash;
    // An empty dash writes an empty array with phase 0, a solid line.
    m_bytes << (dash.isEmpty() ? QByteArray("[] 0") : dash) << " d\n";
}

void TRpPdfContent::setAlphaState(const QByteArray& name)
{
    if (m_state.alphaState == name)
        return;
    m_state.alphaState = name;
    // An empty name selects the resource GS0.
    m_bytes << '/' << (name.isEmpty() ? QByteArray("GS0") : name) << " gs\n";
}

void TRpPdfContent::setFont(const TRpPdfFont* font, double size)
{
    if (m_state.font == font && m_state.fontSize == size)
        return;
    m_state.font = font;
    m_state.fontSize = size;
    // font is dereferenced here, so it must not be null. The operator ends in a space rather than
    // a line break, so the text operators that follow share its line.
    m_bytes << '/' << font->resourceName() << ' ';
    m_bytes.appendReal(size, m_decimals + 1);
    m_bytes << " Tf ";
}

void TRpPdfContent::save()
{
    m_saved.push_back(m_state);
    m_bytes << "q\n";
}

void TRpPdfContent::restore()
{
    // An unmatched restore writes nothing, so q and Q stay balanced in the stream.
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
    m_bytes << "Q\n";
}
