/*
 * Draws the report into a cached image and paints that image on the widget, with the selection's
 * grab handles and the dotted outlines drawn on top. invalidate() drops the whole picture and
 * sizes the widget to the report. invalidateArea() collects stale report rectangles, and
 * paintEvent redraws them into the image before copying the exposed part to the screen. Mouse
 * input goes to the designer singleton together with this window, keys go to the window, and drags
 * go to the drag hooks with the object under the mouse and the point in that object's coordinates.
 */
#include "design/design_surface.h"

#include "design/design_geometry.h"
#include "design/design_window.h"
#include "design/designer.h"
#include "design/drag_hooks.h"
#include "design/selection_list.h"
#include "engine/design/design_paint.h"
#include "engine/rp_report.h"

#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

TDesignSurface::TDesignSurface(TVelDesignWindow* window) : QWidget(nullptr), m_window(window)
{
    setObjectName(QStringLiteral("DesignSurface"));
    // Tracking delivers move events with no button held, which updateCursor needs to switch the
    // cursor over handles.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every exposed pixel, either with the image or with the dark fill, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("PositionHint"));
    m_hint->setMaximumWidth(200);
    // Drawn like a hint window whatever the widget style's tool tip colours are.
    m_hint->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676;"
                                         " padding: 1px 3px; }"));
    m_hint->hide();
}

int TDesignSurface::pixelsPerInch() const
{
    return m_window->selection().pixelsPerInch();
}

void TDesignSurface::invalidate()
{
    m_pictureValid = false;
    if (TReport* report = m_window->report()) {
        // The surface takes the report's size so that the scroll area scrolls over the whole
        // report.
        if (size() != report->bounds().size())
            resize(report->bounds().size());
    }
    update();
}

void TDesignSurface::invalidateArea(const QRect& area)
{
    TReport* report = m_window->report();
    // A partial redraw needs a picture of the widget's and the report's size; after a size change,
    // or before the first render, the whole picture is renewed instead.
    if (!report || size() != report->bounds().size() || m_picture.size() != size()) {
        invalidate();
        return;
    }
    // Rectangles accumulate until the next paint, which redraws each of them into the picture.
    m_staleArea += area;
    // The rest of the widget is a copy of the picture (and the handles that moved).
    update();
}

void TDesignSurface::updateOverlay()
{
    update();
}

void TDesignSurface::setOutlines(const QList<QRect>& outlines)
{
    QRegion dirty;
    for (const QRect& r : std::as_const(m_outlines))
        dirty += r.adjusted(-2, -2, 2, 2);
    m_outlines = outlines;
    for (const QRect& r : std::as_const(m_outlines))
        dirty += r.adjusted(-2, -2, 2, 2);
    update(dirty);
}

void TDesignSurface::setPositionHint(const QString& text, QPoint at)
{
    if (text.isEmpty()) {
        m_hint->hide();
        return;
    }
    // The label is resized only when its text changes, not on every move with the same text.
    if (m_hint->text() != text) {
        m_hint->setText(text);
        m_hint->adjustSize();
    }
    m_hint->move(at);
    m_hint->show();
    m_hint->raise();
}

QString TDesignSurface::positionHint() const
{
    return m_hint->isVisible() ? m_hint->text() : QString();
}

void TDesignSurface::renderReport()
{
    TReport* report = m_window->report();
    const QSize size = report ? report->bounds().size() : QSize();
    if (m_picture.size() != size)
        m_picture = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_picture.fill(palette().color(QPalette::Dark));
    if (report) {
        QPainter painter(&m_picture);
        rpdesign::paintReport(painter, *report, QRect(QPoint(), size), pixelsPerInch());
    }
    m_pictureValid = true;
    // A full render covers every pending area, so those areas are discarded.
    m_staleArea = QRegion();
}

void TDesignSurface::renderArea(const QRect& area)
{
    TReport* report = m_window->report();
    if (!report)
        return;
    QPainter painter(&m_picture);
    // The clip keeps both the background fill and paintReport inside the stale rectangle, so the
    // rest of the picture stays as it was.
    painter.setClipRect(area);
    painter.fillRect(area, palette().color(QPalette::Dark));
    rpdesign::paintReport(painter, *report, area, pixelsPerInch());
}

void TDesignSurface::paintEvent(QPaintEvent* event)
{
    if (!m_pictureValid) {
        renderReport();
    } else if (!m_staleArea.isEmpty()) {
        for (const QRect& area : std::as_const(m_staleArea))
            renderArea(area);
        m_staleArea = QRegion();
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    // Only the exposed part of the cached image is copied; the report itself is not painted here.
    painter.drawImage(exposed.topLeft(), m_picture, exposed);
    // Parts of the widget that lie beyond the image get the dark fill, because the opaque widget
    // would otherwise show leftover pixels there.
    for (const QRect& outside : QRegion(exposed).subtracted(QRegion(m_picture.rect())))
        painter.fillRect(outside, palette().color(QPalette::Dark));
    // Handles and outlines go onto the widget, never into the image, so changing them needs no new
    // render of the report.
    paintHandles(painter, exposed);
    paintOutlines(painter);
}

void TDesignSurface::paintHandles(QPainter& painter, const QRect& exposed)
{
    const TVelSelList& selection = m_window->selection();
    if (!selection.isVisible())
        return;
    for (const auto& entry : selection.entries()) {
        for (const TGrabHandle& handle : entry->handles()) {
            if (!handle.rect().intersects(exposed))
                continue;
            painter.fillRect(handle.rect(), handle.fillColor());
            painter.setPen(handle.outlineColor());
            // A rectangle stroked with a one-pixel pen is one pixel wider and higher than the
            // QRect, hence the shrink to stay inside the handle.
            painter.drawRect(handle.rect().adjusted(0, 0, -1, -1));
        }
    }
}

void TDesignSurface::paintOutlines(QPainter& painter)
{
    if (m_outlines.isEmpty())
        return;
    // A two-pixel dotted frame, black on white so it shows on every band colour.
    QPen white(Qt::white, 1);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setBrush(Qt::NoBrush);
    for (const QRect& r : std::as_const(m_outlines)) {
        // Two nested frames one pixel apart make the two-pixel border; each is drawn solid white
        // and then dotted black over it, so the gaps between the dots show white.
        for (const QRect& frame : {r.adjusted(0, 0, -1, -1), r.adjusted(1, 1, -2, -2)}) {
            painter.setPen(white);
            painter.drawRect(frame);
            painter.setPen(dotted);
            painter.drawRect(frame);
        }
    }
}

void TDesignSurface::updateCursor(QPoint point)
{
    const TGrabHandle* handle = TVelDesigner::instance().handleAt(m_window, point);
    setCursor(handle ? handle->cursorShape() : Qt::ArrowCursor);
}

void TDesignSurface::mousePressEvent(QMouseEvent* event)
{
    // Clicking takes the keyboard focus, so arrows and Delete reach the window's handleKey.
    setFocus(Qt::MouseFocusReason);
    TVelDesigner::instance().mousePress(m_window, event->position().toPoint(), event->button(), event->modifiers(),
                                        event->globalPosition().toPoint());
}

void TDesignSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The cursor follows the handles only while no button is held, so it stays the same during a
    // drag.
    if (event->buttons() == Qt::NoButton)
        updateCursor(point);
    TVelDesigner::instance().mouseMove(m_window, point, event->buttons());
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent* event)
{
    TVelDesigner::instance().mouseRelease(m_window, event->position().toPoint(), event->button());
    updateCursor(event->position().toPoint());
}

void TDesignSurface::keyPressEvent(QKeyEvent* event)
{
    // Keys the window does not take go to QWidget's handler, which ignores them so they pass on to
    // the parent.
    if (!m_window->handleKey(event))
        QWidget::keyPressEvent(event);
}

void TDesignSurface::contextMenuEvent(QContextMenuEvent* event)
{
    // The designer opens the control menu on the right button press.
    event->accept();
}

// The object under the mouse and the point in its own coordinates, as the hooks take them.
static std::pair<TControl*, QPoint> dropPlace(TVelDesignWindow* window, QPoint point)
{
    // The target's offset in the report is subtracted to make the point local to it; with nothing
    // under the mouse, the report point is kept.
    TControl* target = designgeometry::objectAt(window->report(), point);
    return {target, target ? point - designgeometry::offsetInReport(target) : point};
}

bool TDesignSurface::acceptsDrag(const QDropEvent* event) const
{
    const auto [target, at] = dropPlace(m_window, event->position().toPoint());
    return draghooks::dragOver(m_window, target, event->mimeData(), at);
}

void TDesignSurface::dragEnterEvent(QDragEnterEvent* event)
{
    // The drag may enter beside a band and move onto one: the enter is accepted for
    // every drag the hooks take at all, each move decides.
    if (draghooks::dragOver(m_window, nullptr, event->mimeData(), QPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDesignSurface::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrag(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDesignSurface::dropEvent(QDropEvent* event)
{
    // Each drop is checked again at its own position, so a drop where the hook refuses it is
    // ignored.
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    const auto [target, at] = dropPlace(m_window, event->position().toPoint());
    event->acceptProposedAction();
    draghooks::drop(m_window, target, event->mimeData(), at);
}
