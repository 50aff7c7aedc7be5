/*
 * Prints a barcode control. prepare binds the dataset field once per pass and clears the set of
 * problems already reported. printText picks the field's padded text or the Text property for the
 * current record. print turns the control's native rectangle into device pixels and a resolution,
 * plans the symbol on that canvas and paints it. A plan that cannot be drawn is reported once for
 * each distinct problem text until the next prepare or unprepare.
 */
#include "controls/rp_barcode.h"

#include "controls/barcode_painter.h"
#include "core/control_problems.h"
#include "engine/expr/expr_dataset.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/sink/rp_printer.h"

#include <QPainter>

#include <cmath>
#include <exception>

TRpBarcode::TRpBarcode(TComponent* owner) : TRpPrintable(owner)
{
    setColor(clWhite);
    setInitialPixelSize(kNewWidthPixels, kNewHeightPixels);
}

barcode::Plan TRpBarcode::plan(const QString& text, const barcode::Canvas& canvas) const
{
    return barcode::planSymbol(m_type, text, m_clearZone, canvas);
}

void TRpBarcode::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    m_evDataSet = m_dataSet ? context.evaluatorDataSet(m_dataSet) : nullptr;
    // The index stays -1 when no evaluator dataset was found or DataField is empty, and then
    // printText falls back to the Text property.
    m_fieldIndex = m_evDataSet && !m_dataField.isEmpty() ? m_evDataSet->fieldIndex(m_dataField) : -1;
    m_reported.clear();
}

void TRpBarcode::unprepare()
{
    TRpPrintable::unprepare();
    m_evDataSet = nullptr;
    m_fieldIndex = -1;
    m_reported.clear();
}

QString TRpBarcode::printText() const
{
    if (!m_evDataSet || m_fieldIndex < 0)
        return m_text;
    // Any std::exception raised while reading the field gives the Text property instead, so the
    // exception does not propagate out of print.
    try {
        const IRpEvField* field = m_evDataSet->field(m_fieldIndex);
        return field ? barcode::paddedFieldText(m_type, field->displayText()) : m_text;
    } catch (const std::exception&) {
        return m_text;
    }
}

void TRpBarcode::print(TRpPrintContext& context, double x, double y)
{
    QPainter* painter = rpdraw::painter(context);
    if (!enabled() || !painter)
        return;
    const TRpPrinter& sink = *context.sink();
    const QRectF area = nativeRect(x, y);
    // Width and height below are differences of the rounded device edges, so the canvas ends
    // exactly where the rounded right and bottom edges fall; for example left 10.4 rounds to 10
    // and right 50.6 rounds to 51, giving a width of 41.
    const int left = int(std::lround(sink.toDeviceX(area.left())));
    const int top = int(std::lround(sink.toDeviceY(area.top())));
    barcode::Canvas canvas;
    canvas.width = int(std::lround(sink.toDeviceX(area.right()))) - left;
    canvas.height = int(std::lround(sink.toDeviceY(area.bottom()))) - top;
    // Device pixels per native unit times native units per inch gives the device's pixels per inch
    // that the planner works with.
    canvas.dpiX = int(std::lround(sink.factorX() * rpdraw::kNativePerInch));
    canvas.dpiY = int(std::lround(sink.factorY() * rpdraw::kNativePerInch));
    const QString text = printText();
    const barcode::Plan symbol = plan(text, canvas);
    if (!symbol.drawable()) {
        // The set is keyed on the problem text, so the same problem on many records is reported
        // once, while a different problem is reported when it first appears.
        if (!m_reported.contains(symbol.problem)) {
            m_reported.insert(symbol.problem);
            rpcontrols::reportProblem(*this, symbol.problem + QStringLiteral("; no barcode printed"));
        }
        return;
    }
    barcode::paintPlan(*painter, symbol, QPoint(left, top), m_barColor.toQColor(), color().toQColor(),
                       context.sink()->glyphPainter());
}
