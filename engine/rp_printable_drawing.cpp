#include "engine/rp_printable_drawing.h"

#include "core/font.h"
#include "engine/rp_bands.h"
#include "engine/rp_print_context.h"
#include "engine/sink/rp_printer.h"

#include <QPaintEngine>
#include <QPainter>

namespace rpdraw {

QPainter* painter(TRpPrintContext& context)
{
    TRpPrinter* sink = context.sink();
    return context.finalPass() && sink ? sink->painter() : nullptr;
}

double screenPixelScale(TRpPrintContext& context)
{
    TRpPrinter* sink = context.sink();
    return sink ? sink->factorX() * kNativePerInch / screen::pixelsPerInch() : 1.0;
}

Qt::Alignment toQtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void drawShape(QPainter& painter, TRpShapeType shape, const QRectF& r)
{
    switch (shape) {
    case TRpShapeType::rpsRectangle:
        painter.drawRect(r);
        break;
    case TRpShapeType::rpsCircle:
        painter.drawEllipse(r);
        break;
    case TRpShapeType::rpsVertLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case TRpShapeType::rpsHorLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case TRpShapeType::rpsTopAndBottom:
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        break;
    case TRpShapeType::rpsRightAndLeft:
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topRight(), r.bottomRight());
        break;
    }
}

namespace {

// Page recordings and PDF pages take every state change as it comes; raster devices fill
// rectangles their own way, which is left to them.
bool keepsStateChanges(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && (engine->type() == QPaintEngine::Picture || engine->type() == QPaintEngine::Pdf);
}

// QPainter::fillRect changes pen and brush for the fill and puts both back: four state
// changes for the background of every text, which a page recording keeps, each more bytes
// than the text itself. Here the brush stays the fill colour's, so the backgrounds of a
// page set it once, and only the pen is put back. Whatever draws an area on a page
// afterwards sets the brush it fills with.
void fillLeavingBrush(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const QBrush& brush = painter.brush();
    if (brush.style() != Qt::SolidPattern || brush.color() != colour || !brush.transform().isIdentity())
        painter.setBrush(colour);
    const QPen pen = painter.pen();
    painter.setPen(Qt::NoPen);
    painter.drawRect(rect);
    painter.setPen(pen);
}

// Lines that end this close below the area's bottom still count as fitting.
constexpr double kFitTolerance = 1e-6;

} // namespace

StretchArea::StretchArea(TRpPrintContext& context, TRpCustomBand* band, bool stretch, const QRectF& area,
                         const QColor& fill)
    : m_context(context), m_band(stretch ? band : nullptr), m_painter(painter(context)), m_area(area), m_fill(fill),
      m_bottom(area.bottom())
{
    this->fill(area);
}

bool StretchArea::reach(double bottom)
{
    if (bottom <= m_bottom + kFitTolerance)
        return true;
    if (!m_band)
        return false;
    const double extra = bottom - m_bottom;
    if (!m_context.requestExpansion(m_band, extra))
        return false;
    fill(QRectF(m_area.left(), m_bottom, m_area.width(), extra));
    m_bottom += extra;
    return true;
}

void StretchArea::fill(const QRectF& area) const
{
    if (!m_painter || !m_fill.isValid())
        return;
    const QRectF rect = m_context.sink()->toDevice(area);
    if (keepsStateChanges(*m_painter))
        fillLeavingBrush(*m_painter, rect, m_fill);
    else
        m_painter->fillRect(rect, m_fill);
}

} // namespace rpdraw
