/*
 * Implements the shared base of the printable controls and the construction and loading of the
 * standard controls. TRpPrintable keeps its geometry in native units in a TRpPrintableSize and
 * mirrors it to the control's pixel bounds. updateBounds pushes the size out to pixels, and
 * setBounds pushes changed pixel values back into the size. While a file loads, its pixel bounds
 * are held until loaded, which adopts the report's units and then lets those bounds fill size
 * values left at zero. Object-valued setters assign into the instance the control owns, so the
 * owned pointer never changes.
 */
#include "engine/rp_printable.h"

#include "core/property_access.h"
#include "data/data_source.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/rp_bands.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QPainter>

TRpPrintable::TRpPrintable(TComponent* owner)
    : TControl(owner), m_frame(new TRpFrame(this)), m_size(new TRpPrintableSize(this))
{
    setColor(clWhite);
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
    // Every native-value change recomputes the pixel bounds through this callback.
    m_size->setOnChange([this] { updateBounds(); });
}

TRpPrintable::~TRpPrintable()
{
    beginDestroy();
    // Clears the callback so that no size change made during teardown calls updateBounds on this
    // control.
    m_size->setOnChange({});
}

void TRpPrintable::setInitialPixelSize(int width, int height)
{
    // Left and top are left untouched. The constructor calls this before it installs the change
    // callback, so the bounds are recomputed explicitly below.
    m_size->setNativeValue(TRpPrintableSize::WidthValue, m_size->fromPixels(width));
    m_size->setNativeValue(TRpPrintableSize::HeightValue, m_size->fromPixels(height));
    updateBounds();
}

void TRpPrintable::setFrame(TRpFrame* frame)
{
    // A null frame, or the control's own frame, is ignored.
    if (frame && frame != m_frame)
        m_frame->assign(*frame);
}

void TRpPrintable::setSize(TRpPrintableSize* size)
{
    if (size && size != m_size)
        m_size->assign(*size);
}

TReport* TRpPrintable::report() const
{
    TControl* parent = parentControl();
    if (auto* band = qobject_cast<TRpCustomBand*>(parent))
        return band->report();
    // Null when the parent is neither a band nor a report.
    return qobject_cast<TReport*>(parent);
}

void TRpPrintable::updateBounds()
{
    // While set, setBounds does not turn the pixels back into native values, so a round trip
    // through whole pixels cannot alter the stored size.
    m_updatingBounds = true;
    TControl::setBounds(m_size->toPixels(m_size->nativeValue(TRpPrintableSize::LeftValue)),
                        m_size->toPixels(m_size->nativeValue(TRpPrintableSize::TopValue)),
                        m_size->toPixels(m_size->nativeValue(TRpPrintableSize::WidthValue)),
                        m_size->toPixels(m_size->nativeValue(TRpPrintableSize::HeightValue)));
    m_updatingBounds = false;
}

void TRpPrintable::setBounds(int left, int top, int width, int height)
{
    // While loading, the pixel bounds are only held, because the size may not yet have the
    // report's units; loaded applies them.
    if (isLoading()) {
        m_loadedBounds = QRect(left, top, width, height);
        m_hasLoadedBounds = true;
        return;
    }
    // Only the components that changed are converted. Moving a control from x 10 to x 20 rewrites
    // LeftValue alone and leaves the native width exact, with no pixel rounding.
    if (!m_updatingBounds) {
        const QRect old = bounds();
        auto update = [this](int value, int previous, int index) {
            if (value != previous)
                m_size->setNativeValue(index, m_size->fromPixels(value));
        };
        m_updatingBounds = true;
        update(left, old.x(), TRpPrintableSize::LeftValue);
        update(top, old.y(), TRpPrintableSize::TopValue);
        update(width, old.width(), TRpPrintableSize::WidthValue);
        update(height, old.height(), TRpPrintableSize::HeightValue);
        m_updatingBounds = false;
    }
    TControl::setBounds(left, top, width, height);
}

void TRpPrintable::loaded()
{
    TControl::loaded();
    // The size takes the report's units before the bounds are recomputed from it.
    if (TReport* owningReport = report())
        owningReport->adoptUnits(m_size);
    updateBounds();
    if (m_hasLoadedBounds) {
        // Bounds given in the file fill the ones the stored size left at zero.
        const QRect current = bounds();
        const int values[] = {m_loadedBounds.x(), m_loadedBounds.y(), m_loadedBounds.width(), m_loadedBounds.height()};
        const int now[] = {current.x(), current.y(), current.width(), current.height()};
        const int indices[] = {TRpPrintableSize::LeftValue, TRpPrintableSize::TopValue, TRpPrintableSize::WidthValue,
                               TRpPrintableSize::HeightValue};
        for (int i = 0; i < 4; ++i) {
            // For example, a stored width of 0 with a file width of 65 takes its width from 65
            // pixels. A non-zero stored value wins over the file's bounds.
            if (values[i] != 0 && now[i] == 0)
                m_size->setNativeValue(indices[i], m_size->fromPixels(values[i]));
        }
        // Cleared so that a later loaded call does not apply the same bounds again.
        m_hasLoadedBounds = false;
        updateBounds();
    }
}

void TRpPrintable::parentChanged()
{
    // A new parent may belong to another report, so that report's units are adopted again.
    if (TReport* owningReport = report())
        owningReport->adoptUnits(m_size);
    updateBounds();
}

void TRpPrintable::prepare(TRpPrintContext&)
{
    // The base control prints everything in one go, so it is always finished.
    m_finished = true;
}

void TRpPrintable::print(TRpPrintContext& context, double x, double y)
{
    // A disabled control draws neither its contents nor its frame, and its finished state is not
    // touched.
    if (!enabled())
        return;
    const QRectF area = nativeRect(x, y);
    printContents(context, area);
    drawFrame(context, area);
}

void TRpPrintable::printContents(TRpPrintContext&, const QRectF&) {}

TRpCustomBand* TRpPrintable::band() const
{
    return qobject_cast<TRpCustomBand*>(parentControl());
}

QRectF TRpPrintable::nativeRect(double x, double y) const
{
    // For example, a band offset of (100, 200) with Left 5 and Top 10 gives a rectangle at (105,
    // 210) with the native width and height.
    return {x + m_size->nativeValue(TRpPrintableSize::LeftValue), y + m_size->nativeValue(TRpPrintableSize::TopValue),
            m_size->nativeValue(TRpPrintableSize::WidthValue), m_size->nativeValue(TRpPrintableSize::HeightValue)};
}

double TRpPrintable::frameLineWidth() const
{
    return m_frame->width() * rpdraw::kNativePerPoint;
}

// Frame lines lie inside the rectangle, so that their width never reaches neighbours.
void TRpPrintable::drawFrame(TRpPrintContext& context, const QRectF& area) const
{
    QPainter* painter = rpdraw::painter(context);
    // Nothing is drawn without a painter, when no side is enabled, or when the pen style is clear.
    if (!painter || !m_frame->drawsAnything() || m_frame->style() == TPenStyle::psClear)
        return;
    const TRpPrinter& sink = *context.sink();
    const QRectF device = sink.toDevice(area);
    // The width is at least one device unit, so a hairline frame still shows. factorX scales lines
    // in both directions.
    const double width = std::max(frameLineWidth() * sink.factorX(), 1.0);
    // Each line is inset by half its width. With a width of 4, the top line is centred at top+2
    // and its stroke covers top to top+4.
    const double half = width / 2;
    // FlatCap keeps the line ends from reaching past the rectangle's corners.
    QPen pen(m_frame->color().toQColor(), width, toQtPenStyle(m_frame->style()), Qt::FlatCap);
    // Saving and restoring keeps this pen from reaching whatever draws next.
    painter->save();
    painter->setPen(pen);
    if (m_frame->drawTop())
        painter->drawLine(QPointF(device.left(), device.top() + half), QPointF(device.right(), device.top() + half));
    if (m_frame->drawBottom())
        painter->drawLine(QPointF(device.left(), device.bottom() - half), QPointF(device.right(), device.bottom() - half));
    if (m_frame->drawLeft())
        painter->drawLine(QPointF(device.left() + half, device.top()), QPointF(device.left() + half, device.bottom()));
    if (m_frame->drawRight())
        painter->drawLine(QPointF(device.right() - half, device.top()), QPointF(device.right() - half, device.bottom()));
    painter->restore();
}

void TRpPrintable::unprepare()
{
    // A control cut off in the middle of a pass does not stay unfinished into the next one.
    m_finished = true;
}

TRpCustomLabel::TRpCustomLabel(TComponent* owner) : TRpPrintable(owner) {}

void TRpCustomLabel::setBiDiMode(TBiDiMode mode)
{
    m_biDiMode = mode;
    // A stored BiDiMode is read before ParentBiDiMode; reading it must not undo the default.
    if (!isLoading())
        m_parentBiDiMode = false;
}

void TRpCustomLabel::defineProperties(TPropertyDefiner& definer)
{
    // The stored size is only held while reading, and the font size is written out. loaded applies
    // the held value.
    definer.defineProperty(
        QStringLiteral("FontSize"), [this](const TStreamValue& value) { m_loadedFontSize = int(value.toInteger()); },
        [this]() { return TStreamValue::integer(font()->size()); }, true);
}

void TRpCustomLabel::loaded()
{
    TRpPrintable::loaded();
    if (m_loadedFontSize > 0) {
        // ParentFont is read first and restored afterwards, in case setting the size turns it off.
        const bool inherited = parentFont();
        font()->setSize(m_loadedFontSize);
        if (inherited)
            setParentFont(true);
    }
    // Reset so that a later load does not apply an old size again.
    m_loadedFontSize = 0;
}

TRpLabel::TRpLabel(TComponent* owner) : TRpCustomLabel(owner) {}

TRpMemo::TRpMemo(TComponent* owner) : TRpCustomLabel(owner), m_lines(new TStrings(this)) {}

void TRpMemo::setLines(TStrings* lines)
{
    // Copies the text into the owned list; the given list is not kept.
    if (lines && lines != m_lines)
        m_lines->setLines(lines->lines());
}

TRpDBText::TRpDBText(TComponent* owner) : TRpCustomLabel(owner) {}

void TRpDBText::defineProperties(TPropertyDefiner& definer)
{
    TRpCustomLabel::defineProperties(definer);
    // The name is only ever read, because the writer yields an empty value. It is held as text
    // until loaded resolves it.
    definer.defineProperty(
        QStringLiteral("DataSource"), [this](const TStreamValue& value) { m_legacyDataSource = value.text(); },
        [] { return TStreamValue(); }, false);
}

void TRpDBText::loaded()
{
    TRpCustomLabel::loaded();
    if (m_legacyDataSource.isEmpty())
        return;
    // The name is looked up relative to this control. When it is not found or is not a data
    // source, the dataset is left unchanged, and the name is cleared either way.
    if (auto* source = qobject_cast<TDataSource*>(props::findReference(m_legacyDataSource, this)))
        m_dataSet = source->dataSet();
    m_legacyDataSource.clear();
}

TRpExpr::TRpExpr(TComponent* owner) : TRpCustomLabel(owner) {}

TRpSysData::TRpSysData(TComponent* owner) : TRpCustomLabel(owner) {}

TRpExprMemo::TRpExprMemo(TComponent* owner) : TRpCustomLabel(owner), m_lines(new TStrings(this)) {}

void TRpExprMemo::setLines(TStrings* lines)
{
    if (lines && lines != m_lines)
        m_lines->setLines(lines->lines());
}

TRpShape::TRpShape(TComponent* owner) : TRpPrintable(owner), m_pen(new TPen(this)), m_brush(new TBrush(this))
{
    // The shape's own kNewSizePixels (65) hides the base's 10, so this call overwrites the 10 by
    // 10 size that the base constructor set.
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
}

void TRpShape::setPen(TPen* pen)
{
    if (pen && pen != m_pen)
        m_pen->assign(*pen);
}

void TRpShape::setBrush(TBrush* brush)
{
    if (brush && brush != m_brush)
        m_brush->assign(*brush);
}

TRpImage::TRpImage(TComponent* owner) : TRpPrintable(owner), m_picture(new TPicture(this))
{
    // Uses TRpImage's 105 pixels in place of the base's 10.
    setInitialPixelSize(kNewSizePixels, kNewSizePixels);
}

void TRpImage::setPicture(TPicture* picture)
{
    if (picture && picture != m_picture)
        m_picture->assign(*picture);
}

TRpDBImage::TRpDBImage(TComponent* owner) : TRpPrintable(owner)
{
    // TRpDBImage derives from TRpPrintable directly, so it names TRpImage's size of 105 pixels
    // explicitly.
    setInitialPixelSize(TRpImage::kNewSizePixels, TRpImage::kNewSizePixels);
}

TRpRichText::TRpRichText(TComponent* owner) : TRpCustomRichText(owner), m_lines(new TStrings(this)) {}

void TRpRichText::setLines(TStrings* lines)
{
    if (lines && lines != m_lines)
        m_lines->setLines(lines->lines());
}

TRpDBRichText::TRpDBRichText(TComponent* owner) : TRpCustomRichText(owner) {}

// The tag starts in grey Arial of 10 points; the design surface picks the colour that
// stands out against its band when it paints.
TRpName::TRpName(TComponent* owner) : TControl(owner)
{
    font()->setName(QStringLiteral("Arial"));
    font()->setSize(10);
    font()->setColor(TColor::fromQColor(QColor(128, 128, 128)));
}
