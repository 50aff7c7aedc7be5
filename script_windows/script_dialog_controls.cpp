/*
 * Qt-widget-backed controls that scripts place on the dialog: a scroll box, a check box, an edit,
 * a label and a radio group. Each constructor creates its widget, attaches it and sets a default
 * size through setBounds. TContentsExtent keeps the scroll box's contents at least as large as the
 * controls on them. TRadioGroup rebuilds its radio buttons from its strings whenever they or the
 * column count change, and keeps the checked index across the rebuild.
 */
#include "script_windows/script_dialog_controls.h"

#include <QButtonGroup>
#include <QChildEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>

#include <algorithm>

namespace {

// setColumns clamps the radio group to between 1 and this many columns.
constexpr int kMaxColumns = 16;

// Keeps the contents of a scroll box at least as large as the controls placed on it, so
// that the box scrolls to every one of them when it is smaller than they need.
class TContentsExtent : public QObject {
public:
    // The filter object is the contents' child, so it is deleted with the contents.
    explicit TContentsExtent(QWidget* contents) : QObject(contents), m_contents(contents)
    {
        contents->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // Each new widget child is watched as well, so its later moves, resizes, shows and
            // hides refit the contents.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            fit();
            break;
        case QEvent::ChildRemoved:
            static_cast<QChildEvent*>(event)->child()->removeEventFilter(this);
            fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // Only children's changes count here; the contents' own resize, which fit itself can
            // cause, is skipped.
            if (watched != m_contents)
                fit();
            break;
        default:
            break;
        }
        // Events are only observed, never consumed.
        return false;
    }

private:
    void fit()
    {
        const QRect extent = m_contents->childrenRect();
        // right()+1 and bottom()+1 give the size needed from the origin, so children reaching x
        // 199 and y 49 need 200x50; with no children, the empty rect clamps to 0.
        m_contents->setMinimumSize(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
    }

    QWidget* m_contents;
};

} // namespace

TDialogScrollBox::TDialogScrollBox(TComponent* owner) : TWidgetControl<TWinControl>(owner)
{
    m_area = new QScrollArea;
    m_area->setObjectName(QStringLiteral("ScrollBox"));
    m_area->setFrameShape(QFrame::NoFrame);
    // The resizable widget grows with the viewport, but its minimum size makes the area scroll
    // when the controls need more room.
    m_area->setWidgetResizable(true);
    m_area->setWidget(new QWidget);
    new TContentsExtent(m_area->widget());
    attach(m_area, false);
    watch(m_area->widget());
    setBounds(0, 0, 185, 41);
}

bool TDialogScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    // The dialog's layout places the box; scripts read where it put it.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    // The layout's placement is copied into the bounds through the base setBounds, so it is not
    // pushed back onto the area.
    if (watched == m_area && placed)
        TWinControl::setBounds(m_area->x(), m_area->y(), m_area->width(), m_area->height());
    return TWidgetControl<TWinControl>::eventFilter(watched, event);
}

QWidget* TDialogScrollBox::childArea() const
{
    return m_area->widget();
}

TCheckBox::TCheckBox(TComponent* owner) : TWidgetControl<TWinControl>(owner)
{
    m_box = new QCheckBox;
    // clicked fires only for a person's click or click(), not for setChecked, so scripts setting
    // Checked do not run the click.
    connect(m_box, &QCheckBox::clicked, this, &TCheckBox::click);
    attach(m_box, true);
    setBounds(0, 0, 97, 17);
}

QString TCheckBox::caption() const
{
    return m_box->text();
}

void TCheckBox::setCaption(const QString& caption)
{
    m_box->setText(caption);
}

bool TCheckBox::checked() const
{
    return m_box->isChecked();
}

void TCheckBox::setChecked(bool checked)
{
    m_box->setChecked(checked);
}

TEdit::TEdit(TComponent* owner) : TWidgetControl<TWinControl>(owner)
{
    m_edit = new QLineEdit;
    attach(m_edit, false);
    setBounds(0, 0, 121, 21);
}

QString TEdit::text() const
{
    return m_edit->text();
}

void TEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

void TEdit::setMaxLength(int length)
{
    // A negative length is stored as 0, and 0 means no limit, which QLineEdit gets as its default
    // of 32767.
    m_maxLength = qMax(0, length);
    m_edit->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

TLabel::TLabel(TComponent* owner) : TWidgetControl<TClickableControl>(owner)
{
    m_label = new QLabel;
    attach(m_label, false);
    setBounds(0, 0, 65, 13);
}

QString TLabel::caption() const
{
    return m_label->text();
}

void TLabel::setCaption(const QString& caption)
{
    m_label->setText(caption);
}

TRadioGroup::TRadioGroup(TComponent* owner) : TWidgetControl<TWinControl>(owner), m_items(new TStrings(this))
{
    m_group = new QGroupBox;
    m_buttons = new QButtonGroup(m_group);
    // idClicked passes the clicked button's item index.
    connect(m_buttons, &QButtonGroup::idClicked, this, &TRadioGroup::click);
    // Any change to the item strings rebuilds the buttons.
    m_items->setOnChange([this] { rebuildButtons(); });
    new QGridLayout(m_group);
    attach(m_group, true);
    setBounds(0, 0, 185, 105);
}

QString TRadioGroup::caption() const
{
    return m_group->title();
}

void TRadioGroup::setCaption(const QString& caption)
{
    m_group->setTitle(caption);
}

void TRadioGroup::setItems(TStrings* items)
{
    // A null list, or the group's own list, is ignored; otherwise the strings are copied into the
    // group's list.
    if (items && items != m_items)
        m_items->assign(*items);
}

int TRadioGroup::itemIndex() const
{
    // checkedId is -1 when no button is checked.
    return m_buttons->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1 or one past the end, clears the check from every button.
    if (QAbstractButton* button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // Unchecking the checked button of an exclusive group needs the group let go first.
    m_buttons->setExclusive(false);
    for (QAbstractButton* button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

void TRadioGroup::setColumns(int columns)
{
    m_columns = qBound(1, columns, kMaxColumns);
    rebuildButtons();
}

void TRadioGroup::rebuildButtons()
{
    // The checked index is taken before the buttons are deleted and is restored by index
    // afterwards; if the list has shrunk below it, nothing stays checked.
    const int checked = itemIndex();
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    auto* layout = static_cast<QGridLayout*>(m_group->layout());
    // The row count is rounded up, so 5 items in 2 columns give 3 rows.
    const int rows = (m_items->count() + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items->count(); ++i) {
        auto* button = new QRadioButton(m_items->at(i), m_group);
        watch(button);
        m_buttons->addButton(button, i);
        // Items fill the grid column by column: with 3 rows, item 3 goes to row 0, column 1.
        layout->addWidget(button, i % qMax(1, rows), i / qMax(1, rows));
    }
    setItemIndex(checked);
}
