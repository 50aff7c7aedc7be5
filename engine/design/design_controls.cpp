/*
 * Draws printable controls on the design surface. drawControl skips anything outside the exposed
 * area, fills opaque controls white, adds corner marks and frame strips, then hands the box to a
 * content painter chosen by the control's meta-object class. ContentPainters is one shared
 * registry seeded with the text, shape, image and rich-text painters; a lookup walks the
 * superclass chain and caches its answer per class. Transparency is also decided once per class
 * and cached. shownPicture decodes pictures at the device pixel ratio and writes the decoding
 * problem in red when there is no image.
 */
#include "engine/design/design_controls.h"

#include "core/picture.h"
#include "engine/design/design_context.h"
#include "engine/design/design_frame.h"
#include "engine/design/design_rich_text.h"
#include "engine/design/design_text.h"
#include "engine/rp_printable.h"
#include "engine/rp_printable_drawing.h"

#include <QHash>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPainter>

#include <cmath>

namespace rpdesign {

namespace {

void drawShape(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& shape = static_cast<const TRpShape&>(control);
    QPen pen = shape.pen()->toQPen();
    // The pen width follows the zoom, rounded and never under one pixel: width 3 at 150% gives
    // round(4.5) = 5, and width 0 gives 1.
    pen.setWidthF(std::max(1.0, std::round(pen.widthF() * context.zoom() / 100.0)));
    // The outline lies inside the control, as its strokes are centred on the rectangle.
    const double inset = pen.style() == Qt::NoPen ? 0 : pen.widthF() / 2;
    const QRectF r = QRectF(area).adjusted(inset, inset, -inset, -inset);
    QPainter& painter = context.painter();
    painter.setPen(pen);
    painter.setBrush(shape.brush()->toQBrush());
    rpdraw::drawShape(painter, shape.shape(), r);
    // The brush is reset so that lines drawn later with this shared painter are not filled.
    painter.setBrush(Qt::NoBrush);
}

// Stretched pictures fill the control; others keep their size (picture pixels taken as
// screen pixels) at the zoom, centred or at the top-left, clipped to the control.
void drawImage(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& image = static_cast<const TRpImage&>(control);
    const double scale = context.zoom() / 100.0;
    const QSize size = image.picture()->size();
    // The picture's own size at the zoom, from the control's top-left: 200×100 at 150% gives
    // 300×150.
    QRectF natural(area.topLeft(), QSizeF(size.width() * scale, size.height() * scale));
    const QSizeF shown = image.stretch() ? QSizeF(area.size()) : natural.size();
    // A null picture means shownPicture has already written the reason in the box, so nothing else
    // is drawn.
    const QImage picture = shownPicture(context, *image.picture(), shown, area);
    if (picture.isNull())
        return;
    QPainter& painter = context.painter();
    if (image.stretch()) {
        painter.drawImage(area, picture);
        return;
    }
    if (image.center())
        natural.moveCenter(QRectF(area).center());
    painter.save();
    // Unstretched pictures larger than the control would spill over its edges without this clip.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawImage(natural, picture);
    painter.restore();
}

void drawText(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& label = static_cast<const TRpCustomLabel&>(control);
    drawControlText(context, label, area, designCaption(label));
}

// Content painters keyed by the address of each class's QMetaObject, with a cache of resolved
// lookups beside them.
class ContentPainters {
public:
    static ContentPainters& instance()
    {
        // A function-local static, built on first use; its constructor registers the built-in
        // painters.
        static ContentPainters painters;
        return painters;
    }

    void add(const QMetaObject& controlClass, TDesignContentPainter painter)
    {
        if (painter)
            m_byClass.insert(&controlClass, std::move(painter));
        else
            m_byClass.remove(&controlClass);
        // Any change can alter which ancestor a cached class resolves to, and cached pointers
        // point into m_byClass, so the whole cache is dropped.
        m_resolved.clear();
    }

    // The painter of the class or of its nearest registered ancestor; null when none.
    const TDesignContentPainter* find(const QMetaObject* controlClass)
    {
        // Null results are cached too, so classes without a painter are not walked again.
        auto known = m_resolved.constFind(controlClass);
        if (known != m_resolved.cend())
            return known.value();
        const TDesignContentPainter* found = nullptr;
        // A class derived from TRpShape, for example, finds nothing under itself and then
        // drawShape under TRpShape.
        for (const QMetaObject* cls = controlClass; cls && !found; cls = cls->superClass()) {
            auto it = m_byClass.constFind(cls);
            if (it != m_byClass.cend())
                found = &it.value();
        }
        m_resolved.insert(controlClass, found);
        return found;
    }

private:
    ContentPainters()
    {
        add(TRpCustomLabel::staticMetaObject, drawText);
        add(TRpShape::staticMetaObject, drawShape);
        add(TRpImage::staticMetaObject, drawImage);
        add(TRpCustomRichText::staticMetaObject, drawRichText);
    }

    QHash<const QMetaObject*, TDesignContentPainter> m_byClass;
    QHash<const QMetaObject*, const TDesignContentPainter*> m_resolved;
};

// Kept apart from -1, which indexOfProperty returns when there is no such property and which then
// means opaque.
constexpr int kAlwaysTransparent = -2;

// Text controls answer for themselves; other classes may publish "Transparent", or
// declare themselves see-through on the design surface with the class info
// "designTransparent" (their content painter draws all they show).
bool isTransparent(const TRpPrintable& control)
{
    if (auto* label = qobject_cast<const TRpCustomLabel*>(&control))
        return label->transparent();
    // Per class: kAlwaysTransparent, -1 for opaque, or the index of the "Transparent" property.
    static QHash<const QMetaObject*, int> propertyIndex;
    const QMetaObject* cls = control.metaObject();
    auto it = propertyIndex.constFind(cls);
    if (it == propertyIndex.cend()) {
        const int index = cls->indexOfClassInfo("designTransparent") >= 0 ? kAlwaysTransparent
                                                                         : cls->indexOfProperty("Transparent");
        it = propertyIndex.insert(cls, index);
    }
    if (it.value() == kAlwaysTransparent)
        return true;
    return it.value() >= 0 && cls->property(it.value()).read(&control).toBool();
}

} // namespace

QImage shownPicture(TDesignPaintContext& context, const TPicture& picture, const QSizeF& shown, const QRect& area)
{
    if (picture.isEmpty())
        return {};
    QPainter& painter = context.painter();
    // Decoding at physical pixels keeps pictures sharp: 300×150 on a display with ratio 2 asks for
    // 600×300.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage image = picture.image((shown * ratio).toSize());
    if (!image.isNull())
        return image;
    QString why = picture.problem();
    // Only the first letter is raised, as problem texts may start in lower case.
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(Qt::red);
    painter.drawText(QRectF(area).adjusted(2, 2, -2, -2), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, why);
    painter.restore();
    return {};
}

void registerContentPainter(const QMetaObject& controlClass, TDesignContentPainter painter)
{
    ContentPainters::instance().add(controlClass, std::move(painter));
}

void drawControl(TDesignPaintContext& context, const TRpPrintable& control, const QPoint& parentOrigin)
{
    const QRect area = control.bounds().translated(parentOrigin);
    // Hidden, empty or unexposed controls leave no trace, not even their frame.
    if (!control.visible() || area.isEmpty() || !area.intersects(context.exposed()))
        return;
    QPainter& painter = context.painter();
    // Order matters: the white fill comes first so marks, frame and content lie on top of it.
    if (!isTransparent(control))
        painter.fillRect(area, Qt::white);
    drawCornerMarks(painter, area);
    drawFrameStrips(painter, *control.frame(), area,
                    frameStripThickness(control.frame()->width(), context.pixelsPerInch(), context.zoom()));
    // Looked up by the control's dynamic class, so descendants of registered classes share their
    // ancestor's painter.
    if (const TDesignContentPainter* content = ContentPainters::instance().find(control.metaObject()))
        (*content)(context, control, area);
}

} // namespace rpdesign
