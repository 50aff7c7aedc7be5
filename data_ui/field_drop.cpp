/*
 * Turns fields dragged from the Fields page into report controls. encode and decode carry each
 * field as a triple of dataset path, field name and caption in a private format. findTarget walks
 * from the control under the mouse up to its band, moving the point into band coordinates, and
 * acceptsFieldsOf checks where the fields come from. dropFields resolves every dataset, lets
 * placeField lay each field out left to right, and hands all new controls to the window's
 * insertControls as one named step.
 */
#include "data_ui/field_drop.h"

#include "core/font.h"
#include "core/property_access.h"
#include "data/dataset.h"
#include "data/unique_name.h"
#include "design/design_window.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace fielddrop {
namespace {

// The gap between a caption and its text control, and above a band's bottom edge.
constexpr int kLeftGap = 2;
// kTopGap separates a Top caption from the text below it; kBottomGap is the space left under a
// caption in the band above, and under the lowest text when a band grows.
constexpr int kTopGap = 5;
constexpr int kBottomGap = 2;
// The gap between fields dropped side by side.
constexpr int kColumnGap = 8;

// The control is owned by the window's document, takes the document's design state and sits under
// parent; the caller sets its bounds.
template <class T>
T* newControl(TVelDesignWindow* window, TControl* parent, const QString& nameText)
{
    TfrmVelDesign* document = window->document();
    auto* control = new T(document);
    componentnames::UniqueComponentName(control, nameText);
    control->setDesigning(document->isDesigning());
    control->setParentControl(parent);
    return control;
}

TRpLabel* newCaption(TVelDesignWindow* window, TControl* parent, const DraggedField& field, const QString& text)
{
    auto* label = newControl<TRpLabel>(window, parent, QStringLiteral("lb") + field.fieldName);
    label->setCaption(text);
    label->font()->setStyle(label->font()->style() | TFontStyle::fsBold);
    const QSize size = window->captionSizeOf(*label);
    label->setBounds(0, 0, size.width(), size.height());
    return label;
}

// The band of the report whose bottom edge is the band's top edge.
TRpCustomBand* bandAbove(const TRpCustomBand* band)
{
    TReport* report = band->report();
    if (!report)
        return nullptr;
    // Looks for a band whose bottom edge equals this band's top exactly, e.g. top 80 and height 40
    // above a band at top 120. The first match wins, and even a one-pixel gap means there is no
    // band above.
    for (TControl* control : report->controls()) {
        auto* above = qobject_cast<TRpCustomBand*>(control);
        if (above && above != band && above->top() + above->height() == band->top())
            return above;
    }
    return nullptr;
}

} // namespace

// Writes the fields as consecutive triples in list order, and the field names joined by spaces as
// the plain text. The caller owns the returned object.
QMimeData* encode(const QList<DraggedField>& fields)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    QStringList names;
    for (const DraggedField& field : fields) {
        stream << field.dataSetPath << field.fieldName << field.caption;
        names.append(field.fieldName);
    }
    auto* data = new QMimeData;
    data->setData(QLatin1String(kMimeType), bytes);
    data->setText(names.join(QLatin1Char(' ')));
    return data;
}

QList<DraggedField> decode(const QMimeData* data)
{
    if (!data || !data->hasFormat(QLatin1String(kMimeType)))
        return {};
    QDataStream stream(data->data(QLatin1String(kMimeType)));
    QList<DraggedField> fields;
    // A stream error, such as a truncated last triple, or an empty field name rejects the whole
    // payload, so a damaged drag drops nothing rather than part of it.
    while (!stream.atEnd()) {
        DraggedField field;
        stream >> field.dataSetPath >> field.fieldName >> field.caption;
        if (stream.status() != QDataStream::Ok || field.fieldName.isEmpty())
            return {};
        fields.append(field);
    }
    return fields;
}

std::optional<Target> findTarget(TControl* control, QPoint at)
{
    // Reaching a report before any band means the point is on the report but outside every band.
    // Each control passed adds its left and top; the band's own offset is not added, so `at` ends
    // in band coordinates. E.g. (3,4) inside a text at (10,5) on a band gives (13,9).
    for (TControl* c = control; c; c = c->parentControl()) {
        if (qobject_cast<TReport*>(c))
            return std::nullopt;
        if (auto* band = qobject_cast<TRpCustomBand*>(c))
            return Target{band, at};
        at += QPoint(c->left(), c->top());
    }
    return std::nullopt;
}

bool acceptsFieldsOf(const TVelDesignWindow* window, const TComponent* targetRoot)
{
    const TfrmVelDesign* document = window ? window->document() : nullptr;
    if (!document || !targetRoot)
        return false;
    if (targetRoot == document)
        return true;
    for (const TVelDataModuleLink* link : document->dataModuleLinks()) {
        if (link->dataModule() == targetRoot)
            return true;
    }
    return false;
}

namespace {

bool isHeader(const TRpCustomBand* band)
{
    return band && (band->bandType() == TRpBandType::rbColumnHeader || band->bandType() == TRpBandType::rbPageHeader);
}

// One field's controls at `at` on the band, added to `added`; answers the text control and
// moves `at` past the controls for the next field.
TRpDBText* placeField(TVelDesignWindow* window, TRpCustomBand* band, TDataSet* dataSet, const DraggedField& field,
                      Caption caption, QPoint& at, QList<TControl*>& added)
{
    // `right` tracks the rightmost edge of this field's controls, so the next field starts
    // kColumnGap past whichever of caption and text reaches further, on the row this field
    // started.
    const QPoint start = at;
    int right = at.x();
    QPoint textAt = at;
    switch (caption) {
    case Caption::None:
        break;
    case Caption::TopBand:
        // With no band directly above, the caption is skipped and only the text is made.
        if (TRpCustomBand* above = bandAbove(band)) {
            TRpLabel* label = newCaption(window, above, field, field.caption);
            label->setBounds(at.x(), above->height() - label->height() - kBottomGap, label->width(), label->height());
            right = std::max(right, label->left() + label->width());
            added.append(label);
        }
        break;
    case Caption::LeftSide: {
        TRpLabel* label = newCaption(window, band, field, field.caption + QStringLiteral(" : "));
        label->setBounds(at.x(), at.y(), label->width(), label->height());
        // The text moves right past the caption, e.g. at x 10 with a caption 40 wide the text
        // starts at 52. The caption then lies left of the text, so `right` needs only the text.
        textAt.setX(label->left() + label->width() + kLeftGap);
        added.append(label);
        break;
    }
    case Caption::Top: {
        TRpLabel* label = newCaption(window, band, field, field.caption);
        label->setBounds(at.x(), at.y(), label->width(), label->height());
        textAt.setY(label->top() + label->height() + kTopGap);
        right = std::max(right, label->left() + label->width());
        added.append(label);
        break;
    }
    }
    auto* text = newControl<TRpDBText>(window, band, QStringLiteral("db") + field.fieldName);
    text->setDataSet(dataSet);
    text->setDataField(field.fieldName);
    const QSize size = window->captionSizeOf(*text);
    text->setBounds(textAt.x(), textAt.y(), size.width(), size.height());
    added.append(text);
    right = std::max(right, text->left() + text->width());
    // E.g. a text ending at x 100 makes the next field start at (108, start y).
    at = QPoint(right + kColumnGap, start.y());
    return text;
}

} // namespace

QList<TRpDBText*> dropFields(TVelDesignWindow* window, const Target& target, const QList<DraggedField>& fields,
                             Caption caption)
{
    TRpCustomBand* band = target.band;
    if (!band || fields.isEmpty())
        return {};
    QList<TDataSet*> dataSets;
    // Every dataset path is resolved against the window's document before any control is made; one
    // that is not found ends the drop with nothing created.
    for (const DraggedField& field : fields) {
        auto* dataSet = qobject_cast<TDataSet*>(props::findReference(field.dataSetPath, window->document()));
        if (!dataSet)
            return {};
        dataSets.append(dataSet);
    }
    // Several fields under a column or page header are captioned there, as a list is.
    if (fields.size() > 1 && isHeader(bandAbove(band)))
        caption = Caption::TopBand;
    QPoint at = target.at;
    QList<TControl*> added;
    QList<TRpDBText*> texts;
    int bottom = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        TRpDBText* text = placeField(window, band, dataSets[i], fields[i], caption, at, added);
        texts.append(text);
        bottom = std::max(bottom, text->top() + text->height());
    }
    // Growth applies to Top captions only: the band becomes as tall as the lowest text plus
    // kBottomGap, e.g. a 30-high band with text ending at 42 becomes 44 high.
    const bool grow = caption == Caption::Top && band->height() < bottom;
    const QString step = QCoreApplication::translate("TfrmDbManager", "Drop %1")
                             .arg(fields.size() == 1 ? fields.first().fieldName
                                                     : QCoreApplication::translate("TfrmDbManager", "%n fields", nullptr,
                                                                                   int(fields.size())));
    // The band is passed along with its resize so that the insertion and the growth form one step,
    // named after the single field or the count of fields.
    if (grow) {
        window->insertControls(step, added, {band},
                               [band, bottom] { band->setBounds(band->left(), band->top(), band->width(), bottom + kBottomGap); });
    } else {
        window->insertControls(step, added);
    }
    return texts;
}

} // namespace fielddrop
