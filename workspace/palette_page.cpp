/*
 * Draws one palette page as a row of tool buttons: a checkable arrow, two scroll buttons and one
 * checkable button per class of the registry page. The arrow and class buttons share an exclusive
 * button group, so only one can be pressed at a time; the arrow means select mode. An event filter
 * on the class buttons records the keyboard modifiers of each press and release, which the group's
 * click handler turns into m_shiftOnClick. layoutEntries places the class buttons from m_offset to
 * the current width and reruns on every resize and scroll.
 */
#include "workspace/palette_page.h"

#include "core/class_registry.h"
#include "workspace/palette_images.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QToolButton>

TVelVCLBar::TVelVCLBar(int pageIndex, QWidget* parent) : QWidget(parent)
{
    m_pageName = TClassRegistry::instance().pageName(pageIndex);
    setObjectName(QStringLiteral("VCLBar_") + m_pageName);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    m_arrow = makeButton(QStringLiteral("Arrow"), paletteimages::arrowIcon(0), QSize(kButtonSide, kButtonSide));
    m_arrow->setCheckable(true);
    m_arrow->setToolTip(QStringLiteral("Arrow"));
    // The arrow spans x 5 to 33 and scroll-left x 34 to 50, which is why class buttons start at
    // 53.
    m_arrow->move(kArrowLeft, 0);
    m_group->addButton(m_arrow);

    m_scrollLeft = makeButton(QStringLiteral("Left"), paletteimages::arrowIcon(1), QSize(kScrollWidth, kButtonSide));
    m_scrollLeft->setToolTip(QStringLiteral("Left"));
    m_scrollLeft->move(kScrollLeftLeft, 0);
    connect(m_scrollLeft, &QToolButton::clicked, this, [this] { scrollBy(-1); });
    // Scroll-right gets its position only in layoutEntries, because it is placed relative to the
    // current width.
    m_scrollRight = makeButton(QStringLiteral("Right"), paletteimages::arrowIcon(2), QSize(kScrollWidth, kButtonSide));
    m_scrollRight->setToolTip(QStringLiteral("Right"));
    connect(m_scrollRight, &QToolButton::clicked, this, [this] { scrollBy(1); });

    addEntries(pageIndex);
    // Event filters see the release before the button handles it and emits its click, so
    // m_clickModifiers already holds that release's modifiers; the arrow has no filter, so it
    // never counts as a Shift click.
    connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
        m_shiftOnClick = button != m_arrow && (m_clickModifiers & Qt::ShiftModifier);
        emit selectionChanged();
    });
    // Checking from code emits no buttonClicked, so construction sends no selectionChanged.
    m_arrow->setChecked(true);
    layoutEntries();
}

QToolButton* TVelVCLBar::makeButton(const QString& name, const QIcon& icon, QSize size)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(size);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void TVelVCLBar::addEntries(int pageIndex)
{
    const TClassRegistry& registry = TClassRegistry::instance();
    for (int i = 0; i < registry.entryCount(pageIndex); ++i) {
        const auto entry = registry.entry(pageIndex, i);
        // Registry slots without an entry get no button, so indexes into m_entries need not match
        // registry indexes.
        if (!entry)
            continue;
        TVelPaletteButton item{entry->className(), entry->caption, nullptr};
        item.button = makeButton(QStringLiteral("VCL_") + item.className, paletteimages::classIcon(entry->imageIndex),
                                 QSize(kButtonSide, kButtonSide));
        item.button->setCheckable(true);
        item.button->setToolTip(item.caption);
        item.button->installEventFilter(this);
        m_group->addButton(item.button);
        m_entries.append(item);
    }
}

QString TVelVCLBar::selectedClassName() const
{
    // The arrow is not in m_entries, so select mode yields an empty name.
    for (const TVelPaletteButton& entry : m_entries)
        if (entry.button->isChecked())
            return entry.className;
    return {};
}

void TVelVCLBar::pressArrow()
{
    // In the exclusive group this unchecks whichever class button was pressed; no selectionChanged
    // is emitted.
    m_arrow->setChecked(true);
    m_shiftOnClick = false;
}

void TVelVCLBar::setShowHints(bool show)
{
    m_showHints = show;
    // Captions stay stored in m_entries, so turning hints off and on again restores every tooltip.
    m_arrow->setToolTip(show ? QStringLiteral("Arrow") : QString());
    m_scrollLeft->setToolTip(show ? QStringLiteral("Left") : QString());
    m_scrollRight->setToolTip(show ? QStringLiteral("Right") : QString());
    for (const TVelPaletteButton& entry : std::as_const(m_entries))
        entry.button->setToolTip(show ? entry.caption : QString());
}

QToolButton* TVelVCLBar::buttonOf(const QString& className) const
{
    for (const TVelPaletteButton& entry : m_entries)
        if (entry.className.compare(className, Qt::CaseInsensitive) == 0)
            return entry.button;
    return nullptr;
}

QSize TVelVCLBar::sizeHint() const
{
    // Ten entries give a width of 53 + 280 + 20 = 353 pixels.
    return QSize(kFirstEntryLeft + int(m_entries.size()) * kButtonSide + kScrollRightFromEdge, kButtonSide);
}

// The modifiers of the click that pressed a component button.
bool TVelVCLBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        m_clickModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

void TVelVCLBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutEntries();
}

void TVelVCLBar::scrollBy(int step)
{
    // The offset stays between 0 and the last entry: with five entries it ranges 0 to 4, and an
    // empty page stays at 0.
    m_offset = qBound(0, m_offset + step, qMax(0, int(m_entries.size()) - 1));
    layoutEntries();
}

// Entries before the offset are hidden; the rest run from x = 53 and are shown while
// their right edge stays left of the scroll-right button.
void TVelVCLBar::layoutEntries()
{
    // With width 200 the right button sits at 180; entries land at 53, 81, 109 and 137, and the
    // next one at 165 would end at 193, so it is hidden and scroll-right appears. Since x only
    // grows, once one entry misses, every later entry misses too.
    const int rightButtonLeft = width() - kScrollRightFromEdge;
    m_scrollRight->move(rightButtonLeft, 0);
    int x = kFirstEntryLeft;
    bool allFit = true;
    for (int i = 0; i < m_entries.size(); ++i) {
        QToolButton* button = m_entries[i].button;
        if (i < m_offset) {
            button->hide();
            continue;
        }
        button->move(x, 0);
        const bool fits = x + kButtonSide <= rightButtonLeft;
        button->setVisible(fits);
        allFit = allFit && fits;
        x += kButtonSide;
    }
    m_scrollLeft->setVisible(m_offset > 0);
    m_scrollLeft->setEnabled(m_offset > 0);
    m_scrollRight->setVisible(!allFit);
    m_scrollRight->setEnabled(!allFit);
}
