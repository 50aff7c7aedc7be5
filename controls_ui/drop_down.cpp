/*
 * The panel keeps the chosen index and the edit box's text in step both ways. A choice made by the
 * program goes through setItemIndex and showText, which mark the text change as the widget's own.
 * Typed text goes through chooseTyped instead. One event filter serves both the edit box and the
 * open list: on the edit box it turns Up and Down into steps and Alt+Down into opening the list;
 * on the list it closes it on confirming keys or when it hides. The pop-up list is built on each
 * open and deleted after it closes. Its row changes feed setItemIndex, so headings are skipped
 * there too.
 */
#include "controls_ui/drop_down.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kLongestValue = 255;
constexpr int kMinimumBorder = 2;
constexpr int kShortList = 5;  // rows below which a fitted list is made ...
constexpr int kLongList = 10;  // ... this many rows high, as are unfitted lists
constexpr int kListGap = 2;    // between the widget's bottom and the list
// This is added to the width of the widest item (measured with one "X" appended) when sizing the
// list.
constexpr int kExtraListWidth = 20;

// The pop-up list. Gaining the focus leaves its current row as the widget chose it:
// a list view otherwise makes its first row current, which would choose that item.
class DropList : public QListWidget {
public:
    explicit DropList(QWidget* parent) : QListWidget(parent) {}

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const int chosen = currentRow();
        // Signals are blocked while the base class moves the current row, so the widget never sees
        // that passing choice. The row saved before is then put back.
        const QSignalBlocker blocker(this);
        QListWidget::focusInEvent(event);
        setCurrentRow(chosen);
    }
};

} // namespace

TDropDown::TDropDown(QWidget* parent) : QFrame(parent), m_edit(new QLineEdit(this))
{
    // The frame never takes the focus. Clicks hand it to the edit box, so the edit box's focus
    // events drive entered, exited and the raised edge.
    setFocusPolicy(Qt::NoFocus);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    // Typed text matches against the items again. Text set through showText skips that, because
    // the index is already set. changed fires in both cases.
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (!m_showingItem)
            chooseTyped();
        emit changed();
    });
    // Resizing a widget that is not yet shown defers its resize event, so the edit box is placed
    // now as well.
    resize(kDefaultWidth, kDefaultHeight);
    layoutEdit();
}

TDropDown::~TDropDown() = default;

QString TDropDown::displayPart(const QString& item)
{
    // Only the first bar splits the item. For example, "Red|R" gives display "Red" and value "R",
    // and "a|b|c" gives display "a" and value "b|c".
    const qsizetype bar = item.indexOf(QLatin1Char('|'));
    return bar < 0 ? item : item.left(bar);
}

QString TDropDown::valuePart(const QString& item)
{
    const qsizetype bar = item.indexOf(QLatin1Char('|'));
    return bar < 0 ? item : item.mid(bar + 1, kLongestValue);
}

QString TDropDown::text() const
{
    return m_edit->text();
}

void TDropDown::setText(const QString& text)
{
    // Setting the same text sends no textChanged, so the item is matched here directly, for
    // example after setItems has changed the list.
    if (m_edit->text() == text) {
        chooseTyped();
        return;
    }
    m_edit->setText(text); // the change looks for the item
}

void TDropDown::chooseTyped()
{
    const QString shown = m_edit->text();
    // When several items share a display part, the first is chosen. With no match the index is -1
    // and the typed text stays as it is.
    m_itemIndex = -1;
    for (int index = 0; index < m_items.size(); ++index) {
        if (displayPart(m_items[index]).compare(shown, Qt::CaseInsensitive) == 0) {
            m_itemIndex = index;
            break;
        }
    }
}

void TDropDown::setItems(const QStringList& items)
{
    m_items = items;
    // An index that still fits is kept, pointing at whatever item now sits there. The shown text
    // is not refreshed.
    if (m_itemIndex >= m_items.size())
        m_itemIndex = -1;
}

bool TDropDown::isHeading(int index) const
{
    // Headings exist only with Lines on. An index out of range is never a heading, which is what
    // ends the skipping loop in setItemIndex.
    return m_lines && index >= 0 && index < m_items.size() && m_items[index].startsWith(QLatin1Char('-'));
}

void TDropDown::setItemIndex(int index)
{
    if (index == m_itemIndex || index >= m_items.size())
        return;
    // A heading passes the choice on: upwards while moving up and not at the top,
    // otherwise downwards.
    bool upwards = index < m_itemIndex;
    // Example with items A, -H, B and A chosen: choosing 1 moves down and lands on B. From B,
    // choosing 1 moves up and lands on A. A heading at the top turns the search downwards, and a
    // heading at the bottom walks past the end.
    while (isHeading(index)) {
        if (upwards && index > 0) {
            --index;
        } else {
            upwards = false;
            ++index;
        }
    }
    // The skip can land on the current item or past the end. Either way the choice stays as it
    // was.
    if (index == m_itemIndex || index >= m_items.size())
        return;
    m_itemIndex = index;
    // Going through showText keeps chooseTyped from matching the text again. Matching again could
    // pick an earlier item with the same display part.
    showText(index < 0 ? QString() : displayPart(m_items[index]));
    if (index >= 0)
        m_edit->selectAll();
    if (m_list) {
        // The blocker keeps the list's currentRowChanged from calling back into setItemIndex.
        const QSignalBlocker blocker(m_list);
        m_list->setCurrentRow(m_itemIndex);
    }
}

void TDropDown::showText(const QString& text)
{
    m_showingItem = true;
    m_edit->setText(text);
    m_showingItem = false;
}

void TDropDown::setBorderWidth(int width)
{
    // A smaller width is dropped without any change; it is not raised to the minimum.
    if (width < kMinimumBorder)
        return;
    m_borderWidth = width;
    layoutEdit();
    update();
}

void TDropDown::setButtonWidth(int width)
{
    m_buttonWidth = qMax(0, width);
    layoutEdit();
    update();
}

void TDropDown::setDropDownCount(int count)
{
    // Any value other than -1 is stored, but listGeometry then uses the ten-row height for all of
    // them.
    if (count >= -1)
        m_dropDownCount = count;
}

void TDropDown::setLines(bool lines)
{
    m_lines = lines;
}

void TDropDown::selectByValue(const QString& value)
{
    for (int index = 0; index < m_items.size(); ++index) {
        // The search compares value parts, so "Red|R" is found by "r". If the matched item is a
        // heading, setItemIndex still skips it.
        if (valuePart(m_items[index]).compare(value, Qt::CaseInsensitive) == 0) {
            setItemIndex(index);
            return;
        }
    }
}

QString TDropDown::selectedValue() const
{
    return m_itemIndex >= 0 && m_itemIndex < m_items.size() ? valuePart(m_items[m_itemIndex]) : QString();
}

void TDropDown::step(int direction)
{
    const int target = m_itemIndex + direction;
    // A step off either end beeps and leaves the choice alone. With nothing chosen (-1), Down goes
    // to item 0 and Up beeps.
    if (target < 0 || target >= m_items.size()) {
        QApplication::beep();
        return;
    }
    setItemIndex(target);
}

bool TDropDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return handleEditKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            m_edit->selectAll();
            update();
            emit entered();
            break;
        case QEvent::FocusOut:
            update();
            emit exited();
            break;
        default:
            break;
        }
    } else if (watched == m_list) {
        if (event->type() == QEvent::KeyPress)
            return handleListKey(static_cast<QKeyEvent*>(event));
        // A popup hides itself on a click outside it, and this turns that into closeList.
        // closeList removes the filter before hiding the list, so its own hide does not come back
        // here.
        if (event->type() == QEvent::Hide)
            closeList();
    }
    return QFrame::eventFilter(watched, event);
}

bool TDropDown::handleEditKey(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Down:
        if (alt)
            openList();
        else
            step(1);
        return true;
    case Qt::Key_Up:
        // Alt+Up is consumed and does nothing while the list is shut.
        if (!alt)
            step(-1);
        return true;
    default:
        return false;
    }
}

bool TDropDown::handleListKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        // Moving through the list has already chosen each row it passed. So Return, Space and
        // Escape all keep the current choice, and Escape does not restore the earlier one.
        closeList();
        return true;
    case Qt::Key_Up:
        if (event->modifiers() & Qt::AltModifier) {
            closeList();
            return true;
        }
        // Other keys, plain arrows included, reach the list. The list's row changes then feed
        // setItemIndex.
        return false;
    default:
        return false;
    }
}

void TDropDown::mousePressEvent(QMouseEvent* event)
{
    m_edit->setFocus(Qt::MouseFocusReason);
    // Only clicks from the button's left edge to the right border open the list. For example, with
    // width 100, button 9 and border 2, that means x >= 89.
    if (event->position().x() >= width() - m_buttonWidth - m_borderWidth)
        openList();
    QFrame::mousePressEvent(event);
}

QRect TDropDown::listGeometry() const
{
    const QFontMetrics metrics(font());
    int listWidth = width();
    // Whole item texts are measured, value parts included.
    for (const QString& item : m_items)
        listWidth = qMax(listWidth, metrics.horizontalAdvance(item + QLatin1Char('X')) + kExtraListWidth);
    // The row height is the width of "qPf" in the font. openList gives each row this same height,
    // so the rows exactly fill the rectangle.
    const int rowHeight = qMax(1, metrics.horizontalAdvance(QStringLiteral("qPf")));
    QPoint topLeft = mapToGlobal(QPoint(0, height() + kListGap));
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    int rows = kLongList;
    if (m_dropDownCount == -1) {
        // In fitted mode the row count is the item count, capped by the whole rows that fit below
        // the widget. For example, 30 items, 200 pixels of room and rows 16 high give min(30, 12)
        // = 12. A result below 5 falls back to 10, so 3 items get a ten-row list.
        rows = qMin(int(m_items.size()), qMax(0, (available.bottom() - topLeft.y()) / rowHeight));
        if (rows < kShortList)
            rows = kLongList;
    }
    // A list that would run past the screen's right edge is shifted left, but never past the left
    // edge. It is not moved above the widget when there is little room below.
    if (topLeft.x() + listWidth > available.right())
        topLeft.setX(qMax(available.left(), available.right() - listWidth));
    return QRect(topLeft, QSize(listWidth, rows * rowHeight));
}

void TDropDown::openList()
{
    // Only one list is open at a time.
    if (m_list)
        return;
    emit droppingDown();
    auto* list = new DropList(this);
    // As a Qt::Popup, the list takes the input and hides when the user clicks outside it.
    list->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    list->setFont(font());
    list->setUniformItemSizes(true);
    const int rowHeight = qMax(1, QFontMetrics(font()).horizontalAdvance(QStringLiteral("qPf")));
    QFont heading = font();
    heading.setBold(true);
    for (int index = 0; index < m_items.size(); ++index) {
        auto* row = new QListWidgetItem(displayPart(m_items[index]), list);
        row->setSizeHint(QSize(0, rowHeight));
        if (isHeading(index))
            row->setFont(heading);
    }
    // The current row is set before the signal is connected, so opening the list chooses nothing.
    list->setCurrentRow(m_itemIndex);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        // setItemIndex may refuse this row (a heading, or an end) or move past it. The list is
        // then put back on the chosen item under a blocker, so this handler does not run again.
        setItemIndex(row);
        if (m_list && m_list->currentRow() != m_itemIndex) {
            const QSignalBlocker blocker(m_list);
            m_list->setCurrentRow(m_itemIndex);
        }
    });
    connect(list, &QListWidget::itemClicked, this, [this] { closeList(); });
    list->installEventFilter(this);
    QRect geometry = listGeometry();
    geometry.setHeight(geometry.height() + 2 * list->frameWidth()); // whole rows inside the frame
    list->setGeometry(geometry);
    m_list = list;
    list->show();
    list->setFocus(Qt::PopupFocusReason);
}

void TDropDown::closeList()
{
    if (!m_list)
        return;
    QListWidget* list = m_list;
    // m_list is cleared first, so anything reached while the list hides sees no list, and the
    // guard above stops re-entry.
    m_list = nullptr;
    list->removeEventFilter(this);
    list->hide();
    // deleteLater is used because closeList runs from inside the list's own key, click and hide
    // handling.
    list->deleteLater();
    m_edit->setFocus(Qt::PopupFocusReason);
}

void TDropDown::layoutEdit()
{
    // Example: a widget 100×17 with border 2 and button 9 places the edit box at (4, 3), 83×11.
    m_edit->setGeometry(m_borderWidth + 2, m_borderWidth + 1, width() - 2 * m_borderWidth - m_buttonWidth - 4,
                        height() - 2 * m_borderWidth - 2);
}

void TDropDown::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    layoutEdit();
}

void TDropDown::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    update();
    QFrame::enterEvent(event);
}

void TDropDown::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QFrame::leaveEvent(event);
}

// A flat face that raises its edge while the mouse is over it or the edit box has the
// focus; the drop button shows a small arrow.
void TDropDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Base));
    const bool raised = m_hot || m_edit->hasFocus();
    painter.setPen(raised ? colours.color(QPalette::Dark) : colours.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The button's left edge is the same as the edge of the click area in mousePressEvent.
    const QRect button(width() - m_buttonWidth - m_borderWidth, m_borderWidth, m_buttonWidth,
                       height() - 2 * m_borderWidth);
    painter.fillRect(button, colours.color(QPalette::Button));
    const QPoint centre = button.center();
    const QPoint arrow[] = {centre + QPoint(-2, -1), centre + QPoint(2, -1), centre + QPoint(0, 1)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? colours.color(QPalette::ButtonText) : colours.color(QPalette::Mid));
    painter.drawPolygon(arrow, 3);
}
