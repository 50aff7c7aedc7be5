/*
 * Keeps a list of (widget, role, string id) entries. caption and hint add an entry and show its
 * text at once, and apply shows every entry again. show chooses where the text goes from the role
 * and from the kind of widget.
 */
#include "properties/window_texts.h"

#include "core/strings/ui_strings.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

void TWindowTexts::caption(QWidget* widget, int id)
{
    add(widget, Role::Caption, id);
}

void TWindowTexts::hint(QWidget* widget, int id)
{
    add(widget, Role::Hint, id);
}

void TWindowTexts::apply() const
{
    for (const Entry& entry : m_entries)
        show(entry);
}

// A widget keeps one text of each role: naming it again replaces the id.
void TWindowTexts::add(QWidget* widget, Role role, int id)
{
    auto same = [&](const Entry& entry) { return entry.widget == widget && entry.role == role; };
    // Removing the earlier entry for the same widget and role keeps one entry per pair, so apply
    // never sets a replaced text.
    m_entries.removeIf(same);
    m_entries.append({widget, role, id});
    show(m_entries.constLast());
}

void TWindowTexts::show(const Entry& entry)
{
    QWidget* widget = entry.widget;
    // The QPointer becomes null once the widget is destroyed; its entry stays in the list but is
    // skipped.
    if (!widget)
        return;
    const QString text = LoadUiString(entry.id);
    if (entry.role == Role::Hint)
        widget->setToolTip(text);
    else if (widget->isWindow())
        widget->setWindowTitle(QString(text).remove(u'&'));
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(QString(text).remove(u'&'));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
}
