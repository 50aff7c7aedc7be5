/*
 * Turns mouse input on a design surface into selection, moves, resizes and placements, and builds
 * the right-button control menu. A press picks a mode: resizing when it hits a grab handle of a
 * single selection, placing when a palette class is chosen, otherwise pressed. Moves then draw
 * outlines on the surface for that mode, and the release finishes the mode's edit through the
 * design window's undoable methods before reset clears the grab, outlines and hint. The three
 * calls share m_window, m_mode, the press point and the drag rectangles, so moves and releases
 * from any other window are ignored. Name queries walk the document and the datamodules it links.
 */
#include "design/designer.h"

#include "core/settings/preferences.h"
#include "core/strings/ui_strings.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_window.h"
#include "design/design_workspace.h"
#include "design/selection_list.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Pixels the pointer must pass in x or y before a press becomes a move, or before a placing drag
// gives the new control a size; 3 pixels counts, 2 does not.
constexpr int kMoveThreshold = 2;

// Guards against handling a mouse message while another one is still being handled
// (a message box or menu runs a nested event loop); such a message is dropped.
class TReentryGuard {
public:
    // Only the outermost guard counts as entered; a nested one finds the flag already set, so it
    // neither sets nor clears it, and the outer guard clears it on leaving.
    explicit TReentryGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~TReentryGuard()
    {
        if (m_entered)
            m_flag = false;
    }
    bool entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

} // namespace

// Built on first use; the constructor is private, so this is the only instance.
TVelDesigner& TVelDesigner::instance()
{
    static TVelDesigner designer;
    return designer;
}

// The menu is built on the first call and kept, so later calls return it with whatever verb
// entries putVerbsOnMenu last inserted.
QMenu* TVelDesigner::controlMenu()
{
    if (!m_menu) {
        m_menu = new QMenu();
        m_menu->setObjectName(QStringLiteral("ControlMenu"));
        QAction* properties = m_menu->addAction(LoadUiString(33097));
        properties->setObjectName(QStringLiteral("miProperties"));
        // The component settings dialog comes with the property editors.
        properties->setEnabled(bool(m_propertiesCommand));
        // Both the window and the right-clicked control are QPointers and read null once
        // destroyed, so a menu left open over a closed window does nothing.
        connect(properties, &QAction::triggered, this, [this] {
            if (m_propertiesCommand && m_window && m_rightClicked)
                m_propertiesCommand(m_window, m_rightClicked);
        });
        // The menu's own captions; the Edit menu shows the same commands under the
        // string table's texts.
        QAction* front = m_menu->addAction(QStringLiteral("Bring to &Front"));
        front->setObjectName(QStringLiteral("miBringToFront"));
        connect(front, &QAction::triggered, this, [this] {
            if (m_window)
                m_window->bringToFront();
        });
        QAction* back = m_menu->addAction(QStringLiteral("Send to &Back"));
        back->setObjectName(QStringLiteral("miSendToBack"));
        connect(back, &QAction::triggered, this, [this] {
            if (m_window)
                m_window->sendToBack();
        });
    }
    return m_menu;
}

void TVelDesigner::setPropertiesCommand(PropertiesCommand command)
{
    m_propertiesCommand = std::move(command);
    // Calling controlMenu here also builds the menu when it does not exist yet, so the entry's
    // enabled state follows the command whenever it is set.
    if (QAction* properties = controlMenu()->findChild<QAction*>(QStringLiteral("miProperties")))
        properties->setEnabled(bool(m_propertiesCommand));
}

// Handles exist only for a single visible selection. Each handle's rectangle grows by one pixel on
// every side, so one from (10,10) to (14,14) is hit anywhere from (9,9) to (15,15).
const TGrabHandle* TVelDesigner::handleAt(TVelDesignWindow* window, QPoint point) const
{
    const TVelSelList& selection = window->selection();
    if (!selection.isVisible() || selection.count() != 1)
        return nullptr;
    for (const TGrabHandle& handle : selection.entries().front()->handles()) {
        if (handle.isActive() && handle.rect().adjusted(-1, -1, 1, 1).contains(point))
            return &handle;
    }
    return nullptr;
}

void TVelDesigner::mousePress(TVelDesignWindow* window, QPoint point, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers, QPoint globalPoint)
{
    TReentryGuard guard(m_handling);
    // A press that arrives while another mouse message is handled is dropped, as is one on a
    // window with no report.
    if (!guard.entered() || !window->report())
        return;
    // The window pressed becomes the one whose moves and release are handled from now on.
    m_window = window;
    if (button == Qt::RightButton) {
        openControlMenu(window, point, globalPoint);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    m_downPoint = point;
    m_lastOffset = QPoint();
    IVelWorkspace* workspace = velWorkspace();
    const bool placing = workspace && !workspace->chosenPaletteClass().isEmpty();
    // While a class is chosen a press always places; the handles of the control placed
    // last stay on the surface but do not resize it.
    const TGrabHandle* handle = placing ? nullptr : handleAt(window, point);
    if (handle) {
        TControl* control = window->selection().control(0);
        // A handle on the report itself starts no resize; the press falls through to ordinary
        // selection.
        if (control && !qobject_cast<TReport*>(control)) {
            m_mode = Mode::Resizing;
            m_resized = control;
            m_resizeHandle = handle->index();
            // Where in the handle the press landed; later points subtract it, so the edge follows
            // the pointer without jumping to the handle's centre.
            m_handleGrabOffset = point - handle->centre();
            m_resizeOriginal = designgeometry::rectInReport(control);
            m_resizeRect = m_resizeOriginal;
            // Grabbing keeps moves and the release coming to the surface when the pointer leaves
            // it.
            window->surface()->grabMouse();
            window->surface()->setOutlines({m_resizeRect});
            return;
        }
    }
    TControl* control = designgeometry::objectAt(window->report(), point);
    if (control)
        window->describeInStatus(control);
    // Control-press asks for a rubber band, but the band starts only once the pointer moves; while
    // placing it is never asked for.
    m_rubberRequested = (modifiers & Qt::ControlModifier) && !placing;
    m_mode = placing ? Mode::Placing : Mode::Pressed;
    // A multiple selection keeps its handles during the press so a drag shows them moving
    // together; a single one hides them until release.
    if (window->selection().count() < 2)
        window->selection().hide();
    // Selecting on press rather than release lets a drag that follows move the control just
    // clicked.
    if (!placing && !m_rubberRequested && control)
        window->selectControl(control, modifiers);
    window->surface()->updateOverlay();
}

void TVelDesigner::mouseMove(TVelDesignWindow* window, QPoint point, Qt::MouseButtons buttons)
{
    TReentryGuard guard(m_handling);
    // Only moves with the left button held, from the window pressed, are used.
    if (!guard.entered() || window != m_window || !(buttons & Qt::LeftButton))
        return;
    switch (m_mode) {
    case Mode::Resizing: {
        // Worked out from the original rectangle each time, not added up move by move, so the
        // outline tracks the pointer's absolute position.
        m_resizeRect = TGrabHandle::resizedRect(m_resizeOriginal, m_resizeHandle, point - m_handleGrabOffset);
        window->surface()->setOutlines({m_resizeRect});
        return;
    }
    case Mode::RubberBand:
        m_rubberBand.setBottomRight(point);
        window->surface()->setOutlines({m_rubberBand.normalized()});
        return;
    case Mode::Moving:
        showMove(window, point - m_downPoint);
        return;
    case Mode::Placing:
        // Dragging while placing draws the rectangle the new control will take.
        if (placingRect(point).width() > kMoveThreshold || placingRect(point).height() > kMoveThreshold)
            window->surface()->setOutlines({placingRect(point)});
        return;
    case Mode::Pressed:
        if (m_rubberRequested) {
            m_mode = Mode::RubberBand;
            if (window->selection().count() <= 1)
                window->selection().hide();
            window->surface()->grabMouse();
            // The band's far corner starts two pixels past the pointer so it is not empty at once;
            // it is kept unnormalised so dragging up or left works, and normalised only for
            // drawing and for the hit test.
            m_rubberBand = QRect(m_downPoint, point + QPoint(2, 2));
            window->surface()->setOutlines({m_rubberBand.normalized()});
            return;
        }
        // Once either coordinate is more than kMoveThreshold from the press point the move starts,
        // and the whole offset from the press point is shown, not only the part beyond the
        // threshold.
        if (std::abs(point.x() - m_downPoint.x()) > kMoveThreshold ||
            std::abs(point.y() - m_downPoint.y()) > kMoveThreshold) {
            startMove(window);
            showMove(window, point - m_downPoint);
        }
        return;
    default:
        return;
    }
}

void TVelDesigner::mouseRelease(TVelDesignWindow* window, QPoint point, Qt::MouseButton button)
{
    TReentryGuard guard(m_handling);
    if (!guard.entered() || window != m_window || button != Qt::LeftButton)
        return;
    // The mode is cleared before the finishing step, so a nested event loop opened by the edit
    // sees no drag in progress.
    const Mode mode = m_mode;
    m_mode = Mode::None;
    switch (mode) {
    case Mode::Resizing:
        finishResize(window, point);
        break;
    case Mode::RubberBand:
        finishRubberBand(window);
        break;
    case Mode::Moving:
        finishMove(window, m_lastOffset);
        break;
    case Mode::Placing:
        place(window, point);
        break;
    default:
        // A press that never became a drag only shows the handles again; the selection was already
        // made in mousePress.
        window->selection().show();
        window->surface()->updateOverlay();
        break;
    }
    // Runs after every left release, whatever the mode, releasing the grab and clearing outlines
    // and the position hint.
    reset(window);
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->refreshCommands();
}

void TVelDesigner::reset(TVelDesignWindow* window)
{
    m_rubberRequested = false;
    m_resized = nullptr;
    m_resizeHandle = -1;
    window->surface()->releaseMouse();
    window->surface()->setOutlines({});
    window->surface()->setPositionHint({}, {});
}

void TVelDesigner::startMove(TVelDesignWindow* window)
{
    m_mode = Mode::Moving;
    if (window->selection().count() <= 1)
        window->selection().hide();
    window->surface()->grabMouse();
}

QPoint TVelDesigner::limitedOffset(TVelDesignWindow* window, QPoint offset) const
{
    // Without keepInParent the offset passes unchanged. Otherwise each selected printable with a
    // parent cuts the offset so it stays inside that parent, and cuts build up: an x offset of -8
    // becomes -5 for a control at left 5, then -3 for a later one at left 3.
    if (!preferences().keepInParent)
        return offset;
    const QList<TControl*> controls = window->selectedPrintables();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const TControl* c = *it;
        const TControl* parent = c->parentControl();
        if (!parent)
            continue;
        if (offset.x() < 0 && c->left() + offset.x() < 0)
            offset.setX(-c->left());
        else if (offset.x() > 0 && c->left() + c->width() + offset.x() > parent->width())
            offset.setX(parent->width() - c->width() - c->left());
        if (offset.y() < 0 && c->top() + offset.y() < 0)
            offset.setY(-c->top());
        else if (offset.y() > 0 && c->top() + c->height() + offset.y() > parent->height())
            offset.setY(parent->height() - c->height() - c->top());
    }
    return offset;
}

void TVelDesigner::showMove(TVelDesignWindow* window, QPoint offset)
{
    offset = limitedOffset(window, offset);
    // Nothing is redrawn when the offset has not changed, unless no outlines are drawn yet, as on
    // the first move.
    if (offset == m_lastOffset && !window->surface()->outlines().isEmpty())
        return;
    m_lastOffset = offset;
    QList<QRect> outlines;
    const QList<TControl*> controls = window->selectedPrintables();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        // Controls without a parent get no outline; finishMove beeps for them.
        if ((*it)->parentControl())
            outlines.append(designgeometry::rectInReport(*it).translated(offset));
    }
    window->surface()->setOutlines(outlines);
    if (!controls.isEmpty()) {
        const QRect last = designgeometry::rectInReport(controls.last()).translated(offset);
        // The hint sits 4 pixels right of and 24 above the last selected control's moved top-left
        // corner.
        window->surface()->setPositionHint(positionHintText(window, offset), last.topLeft() + QPoint(4, -24));
    }
}

QString TVelDesigner::positionHintText(TVelDesignWindow* window, QPoint offset) const
{
    const QList<TControl*> controls = window->selectedPrintables();
    auto* printable = controls.isEmpty() ? nullptr : qobject_cast<TRpPrintable*>(controls.last());
    if (!printable)
        return {};
    TRpPrintableSize* size = printable->size();
    // Turns a pixel delta into the size's units by the ratio of stored position to pixel position:
    // left 20.0 mm at 80 pixels gives 0.25 mm per pixel, so 8 pixels right shows 22.0 mm. At pixel
    // position zero it counts one unit per pixel.
    auto moved = [](double unitValue, int pixels, int delta) {
        const double perPixel = pixels == 0 ? 1.0 : unitValue / pixels;
        return unitValue + delta * perPixel;
    };
    const double left = moved(size->left(), printable->left(), offset.x());
    const double top = moved(size->top(), printable->top(), offset.y());
    switch (size->units()) {
    case TRpUnit::MM:
        return QStringLiteral("%1 -- %2 MM").arg(left, 0, 'f', 1).arg(top, 0, 'f', 1);
    case TRpUnit::Inches:
        return QStringLiteral("%1 -- %2Inch").arg(left, 0, 'f', 2).arg(top, 0, 'f', 2);
    default:
        return QStringLiteral("%1 -- %2").arg(left, 0, 'f', 0).arg(top, 0, 'f', 0);
    }
}

void TVelDesigner::finishMove(TVelDesignWindow* window, QPoint offset)
{
    window->surface()->setOutlines({});
    // A zero offset, such as a move cut back to its start by limitedOffset, records no edit.
    if (offset != QPoint()) {
        QList<TControl*> moved;
        for (TControl* control : window->selectedPrintables()) {
            // Controls without a parent, and those locked against moving, are left out of the
            // move; the first kind also beeps.
            if (!control->parentControl())
                QApplication::beep();
            else if (!designgeometry::isLocked(control, designgeometry::TLockBit::CannotMove))
                moved.append(control);
        }
        window->moveControls(moved, offset, preferences().gridOn);
    }
    window->selection().show();
    // The view refresh and the control editors run even when nothing moved.
    window->refreshView();
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->showControlEditors(window);
}

void TVelDesigner::finishRubberBand(TVelDesignWindow* window)
{
    const QRect band = m_rubberBand.normalized();
    QList<TControl*> touched;
    // Every printable the band touches is selected, even one only partly inside; the test allows
    // one pixel past each edge, so a band from (0,0) to (10,10) takes a control whose left is 11.
    for (TControl* control : designgeometry::printableControls(window->report())) {
        const QRect r = designgeometry::rectInReport(control);
        // Both rectangles count their right and bottom edges.
        if (r.left() <= band.right() + 1 && band.left() <= r.right() + 1 && r.top() <= band.bottom() + 1 &&
            band.top() <= r.bottom() + 1)
            touched.append(control);
    }
    window->selectControls(touched);
}

void TVelDesigner::finishResize(TVelDesignWindow* window, QPoint point)
{
    TControl* control = m_resized;
    // m_resized is a QPointer, so a control destroyed during the drag makes the release do
    // nothing.
    if (!control)
        return;
    QRect rect = TGrabHandle::resizedRect(m_resizeOriginal, m_resizeHandle, point - m_handleGrabOffset);
    // Rectangles are kept in report coordinates while dragging; bounds are in the parent.
    rect.translate(-designgeometry::offsetInReport(control) + control->bounds().topLeft());
    window->setControlRect(control, rect);
}

QRect TVelDesigner::placingRect(QPoint point) const
{
    // The rectangle spans the press point and the current point in either direction: press
    // (50,40), pointer (30,60) gives top-left (30,40), size 20 by 20.
    return QRect(QPoint(std::min(m_downPoint.x(), point.x()), std::min(m_downPoint.y(), point.y())),
                 QSize(std::abs(point.x() - m_downPoint.x()), std::abs(point.y() - m_downPoint.y())));
}

// A click places the control at the point with its own size; a drag gives it the
// rectangle dragged, on the band where the drag began.
void TVelDesigner::place(TVelDesignWindow* window, QPoint point)
{
    IVelWorkspace* workspace = velWorkspace();
    const QString className = workspace ? workspace->chosenPaletteClass() : QString();
    // The parent comes from where the press began, not where it ended; pressing on a printable
    // places onto the control holding it.
    TControl* clicked = designgeometry::objectAt(window->report(), m_downPoint);
    if (className.isEmpty() || !clicked)
        return;
    TControl* parent = clicked;
    if (qobject_cast<TRpPrintable*>(clicked))
        parent = clicked->parentControl();
    const QRect dragged = placingRect(point);
    std::optional<QSize> size;
    // A drag of at most kMoveThreshold in both directions counts as a click, so the new control
    // takes its own size.
    if (dragged.width() > kMoveThreshold || dragged.height() > kMoveThreshold)
        size = dragged.size();
    // The top-left is turned from report coordinates into the parent's.
    window->placeObject(className, parent, dragged.topLeft() - designgeometry::offsetInReport(parent), size);
    // The workspace hears of a placement only when one was made; an empty class or a press on
    // nothing returns before this.
    if (workspace)
        workspace->paletteClassPlaced();
}

void TVelDesigner::openControlMenu(TVelDesignWindow* window, QPoint point, QPoint globalPoint)
{
    TControl* control = designgeometry::objectAt(window->report(), point);
    if (!control)
        return;
    m_rightClicked = control;
    // With no modifier the clicked control replaces the selection before the menu opens.
    window->selectControl(control, Qt::NoModifier);
    putVerbsOnMenu(control);
    controlMenu()->popup(globalPoint);
}

void TVelDesigner::putVerbsOnMenu(TControl* control)
{
    QMenu* menu = controlMenu();
    // The last right-click's verb entries are deleted before the editor is replaced, because their
    // handlers hold a plain pointer to that editor.
    qDeleteAll(m_verbActions);
    m_verbActions.clear();
    m_componentEditor = GetComponentEditor(control);
    if (!m_componentEditor)
        return;
    m_componentEditor->Component = control;
    const int count = m_componentEditor->GetVerbCount();
    if (count <= 0)
        return;
    // Verbs, numbered from 1, go in order above the first fixed entry and end with a separator; on
    // an empty menu value(0) is null and insertAction appends.
    QAction* first = menu->actions().value(0);
    for (int verb = 1; verb <= count; ++verb) {
        auto* action = new QAction(m_componentEditor->GetVerb(verb), menu);
        action->setData(verb);
        TVelComponentEditor* editor = m_componentEditor.get();
        connect(action, &QAction::triggered, this, [editor, verb] { editor->ExecuteVerb(verb); });
        menu->insertAction(first, action);
        m_verbActions.append(action);
    }
    auto* separator = new QAction(menu);
    separator->setSeparator(true);
    menu->insertAction(first, separator);
    m_verbActions.append(separator);
}

QString TVelDesigner::uniqueName(TVelDesignWindow* window, const QString& base)
{
    return names::uniqueName(window->document(), base);
}

QString TVelDesigner::componentName(const TComponent* component)
{
    QStringList parts;
    // Names are joined from the outermost owner below the document inward: Field1 owned by Query1
    // owned by the document gives "Query1.Field1".
    for (const TComponent* c = component; c && !qobject_cast<const TfrmVelDesign*>(c); c = c->owner())
        parts.prepend(c->name());
    return parts.join(QLatin1Char('.'));
}

namespace {

void collectNames(const TComponent* owner, const QMetaObject& metaObject, QStringList& names,
                  QList<const TComponent*>& visited)
{
    // The visited list lets each owner be walked once, even when datamodules link each other or
    // one is linked twice.
    if (!owner || visited.contains(owner))
        return;
    visited.append(owner);
    for (const TComponent* component : owner->components()) {
        if (component->metaObject()->inherits(&metaObject))
            names.append(TVelDesigner::componentName(component));
        if (auto* link = qobject_cast<const TVelDataModuleLink*>(component))
            collectNames(link->dataModule(), metaObject, names, visited);
    }
}

} // namespace

QStringList TVelDesigner::componentNames(TVelDesignWindow* window, const QMetaObject& metaObject)
{
    QStringList names;
    QList<const TComponent*> visited;
    if (window)
        collectNames(window->document(), metaObject, names, visited);
    return names;
}

QStringList TVelDesigner::fieldNames(TVelDesignWindow* window)
{
    QStringList names;
    if (!window)
        return names;
    for (const TFieldDescEntry& entry : window->fieldList()) {
        // Only entries tied to a dataset give names; the others are left out.
        if (entry.dataSet)
            names.append(entry.text);
    }
    return names;
}
