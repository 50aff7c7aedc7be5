/*
 * Holds the state that every control editor shares, including the loading flag, the change
 * callback and the refusal display.
 */
#include "properties/prop_editor.h"

TVelPropEditor::TVelPropEditor(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(width(), kDefaultHeight);
}

void TVelPropEditor::changed()
{
    // Changes raised while loading are dropped, as are changes when no callback is set.
    if (!m_loading && m_onChanged)
        m_onChanged(this);
}

void TVelPropEditor::showRefusal(const QString& message)
{
    m_refusal = message;
    setToolTip(message);
    setStyleSheet(QStringLiteral("TVelPropEditor { border: 1px solid red; }"));
    setFrameShape(QFrame::Box);
}

void TVelPropEditor::clearRefusal()
{
    // With no refusal showing there is nothing to undo, so a load does not touch the styling.
    if (m_refusal.isEmpty())
        return;
    m_refusal.clear();
    setToolTip(QString());
    setStyleSheet(QString());
    setFrameShape(QFrame::NoFrame);
}

TVelPropEditor* TVelPropEditor::of(QObject* widget)
{
    // Starts at the widget itself, so passing an editor returns that editor.
    for (QObject* object = widget; object; object = object->parent()) {
        if (auto* editor = qobject_cast<TVelPropEditor*>(object))
            return editor;
    }
    return nullptr;
}
