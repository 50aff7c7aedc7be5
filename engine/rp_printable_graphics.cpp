// Printing of shapes and pictures.
#include "engine/rp_printable.h"

#include "core/control_problems.h"
#include "core/font.h"
#include "core/picture.h"
#include "engine/expr/expr_dataset.h"
#include "engine/rp_print_context.h"
#include "engine/rp_printable_drawing.h"
#include "engine/sink/rp_printer.h"

#include <QPainter>

#include <exception>

namespace rpdraw {

// Stretched pictures fill the area; others keep their natural size (their pixels taken
// as screen pixels), optionally centred, and are clipped to the area.
void drawPicture(TRpPrintContext& context, const QRectF& area, const QImage& image, bool stretch, bool center)
{
    // A null painter means a counting pass or no page, so nothing is drawn; a null image is
    // skipped the same way.
    QPainter* painter = rpdraw::painter(context);
    if (!painter || image.isNull())
        return;
    const TRpPrinter& sink = *context.sink();
    const QRectF device = sink.toDevice(area);
    if (stretch) {
        // The image is scaled to the device rectangle, so its aspect ratio follows the area's, not
        // the image's.
        painter->drawImage(device, image);
        return;
    }
    // This converts screen pixels to native units: at 96 pixels per inch, a 96-pixel-wide image
    // becomes 254 native units, one inch.
    const double nativePerPixel = rpdraw::kNativePerInch / screen::pixelsPerInch();
    QRectF natural(area.topLeft(), QSizeF(image.width() * nativePerPixel, image.height() * nativePerPixel));
    // Centring can move the image above or left of the area; the clip below trims whatever
    // overhangs.
    if (center)
        natural.moveCenter(area.center());
    // Saving and restoring the painter keeps the clip from limiting whatever draws after this
    // picture.
    painter->save();
    painter->setClipRect(device, Qt::IntersectClip);
    painter->drawImage(sink.toDevice(natural), image);
    painter->restore();
}

void drawPictureOf(TRpPrintContext& context, const TComponent& control, const QRectF& area, const TPicture& picture,
                   bool stretch, bool center, bool& told)
{
    // The painter is checked first, so counting passes never decode the picture.
    if (!painter(context) || picture.isEmpty())
        return;
    const QImage image = picture.image();
    // A null image means decoding failed, and picture.problem() gives the reason.
    if (image.isNull())
        tellPictureProblem(control, picture.problem() + QStringLiteral("; the picture is not printed"), told);
    else
        drawPicture(context, area, image, stretch, center);
}

void tellPictureProblem(const TComponent& control, const QString& why, bool& told)
{
    // Only the first failure in a pass is reported; prepare clears the flag for the next pass.
    if (told)
        return;
    told = true;
    rpcontrols::reportProblem(control, why);
}

} // namespace rpdraw

void TRpShape::printContents(TRpPrintContext& context, const QRectF& area)
{
    QPainter* painter = rpdraw::painter(context);
    if (!painter)
        return;
    painter->save();
    // The pen is built with the sink's device-pixels-per-screen-pixel scale, and restore puts the
    // previous pen and brush back.
    painter->setPen(m_pen->toQPen(rpdraw::screenPixelScale(context)));
    painter->setBrush(m_brush->toQBrush());
    rpdraw::drawShape(*painter, m_shape, context.sink()->toDevice(area));
    painter->restore();
}

void TRpImage::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    // This resets the report flag so a new pass can report a bad picture again.
    m_problemTold = false;
}

void TRpImage::printContents(TRpPrintContext& context, const QRectF& area)
{
    rpdraw::drawPictureOf(context, *this, area, *m_picture, m_stretch, m_center, m_problemTold);
}

void TRpDBImage::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    // The dataset and field are resolved once per pass; a field index of -1 marks a missing
    // dataset or field, and fieldBytes then yields no bytes.
    m_evDataSet = m_dataSet ? context.evaluatorDataSet(m_dataSet) : nullptr;
    m_fieldIndex = m_evDataSet ? m_evDataSet->fieldIndex(m_dataField) : -1;
    m_problemTold = false;
}

void TRpDBImage::unprepare()
{
    TRpPrintable::unprepare();
    m_evDataSet = nullptr;
    // Clearing these makes fieldBytes return empty once the print is over, instead of reading a
    // dataset from a finished pass.
    m_fieldIndex = -1;
}

QByteArray TRpDBImage::fieldBytes() const
{
    if (!m_evDataSet || m_fieldIndex < 0)
        return {};
    // A failing field read becomes empty bytes, so that record prints no picture and reports
    // nothing.
    try {
        const IRpEvField* field = m_evDataSet->field(m_fieldIndex);
        return field ? field->value().toByteArray() : QByteArray();
    } catch (const std::exception&) {
        return {};
    }
}

// A graphic field holds a picture file's bytes, or a picture in the stored form of
// report files (graphic class name, then its data). Each record's picture is decoded for
// its drawing only.
void TRpDBImage::printContents(TRpPrintContext& context, const QRectF& area)
{
    if (!rpdraw::painter(context))
        return;
    const QByteArray bytes = fieldBytes();
    if (bytes.isEmpty())
        return;
    // Raw picture-file bytes are tried first; only if they fail is the report-file stored form
    // tried.
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) {
        TPicture picture;
        if (picture.fromStoredData(bytes))
            image = picture.image();
    }
    // The report names the field and the byte count so the bad record's data can be traced.
    if (image.isNull())
        rpdraw::tellPictureProblem(*this,
                                   QStringLiteral("its field %1 holds %2 bytes that do not decode as a picture; "
                                                  "the picture is not printed")
                                       .arg(m_dataField)
                                       .arg(bytes.size()),
                                   m_problemTold);
    else
        rpdraw::drawPicture(context, area, image, m_stretch, m_center);
}
