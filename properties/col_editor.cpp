/*
 * Holds the base of the collection item editors and a registry that maps an item class to a
 * factory for its editor. The registry is a function-local static hash keyed by "TVelColEditor_"
 * plus the item class name, preloaded with the TParam and TParameter editors. registerEditor adds
 * or replaces an entry, and create looks one up and builds the editor on a host panel. Editors
 * report each change through changed(), which forwards it to the handler the collection editor
 * set.
 */
#include "properties/col_editor.h"

#include "core/error.h"
#include "properties/col_editor_param.h"
#include "properties/col_editor_parameter.h"

#include <QHash>

namespace {

QString editorClassName(const QString& itemClassName)
{
    return QStringLiteral("TVelColEditor_") + itemClassName;
}

// The editors of query parameters (TParam) and ADO parameters (TParameter) are there
// from the start.
QHash<QString, coleditors::Factory>& editorClasses()
{
    // Built on first use; QHash::insert overwrites, so registering TParam or TParameter again
    // replaces the built-in factory.
    static QHash<QString, coleditors::Factory> classes{
        {editorClassName(QStringLiteral("TParam")), [](QWidget* host) -> TVelColEditor* { return new TVelColEditor_TParam(host); }},
        {editorClassName(QStringLiteral("TParameter")),
         [](QWidget* host) -> TVelColEditor* { return new TVelColEditor_TParameter(host); }},
    };
    return classes;
}

} // namespace

TVelColEditor::TVelColEditor(QWidget* host) : QWidget(host)
{
    if (host) {
        move(1, 1);
        show();
    }
}

void TVelColEditor::fitToControls()
{
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (controls.isEmpty())
        return;
    int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
    for (const QWidget* control : controls) {
        const QRect box = control->geometry();
        left = std::min(left, box.left());
        top = std::min(top, box.top());
        // QRect::right() and bottom() are one less than the far edge, hence the +1.
        right = std::max(right, box.right() + 1);
        bottom = std::max(bottom, box.bottom() + 1);
    }
    // Adding left and top mirrors the near margins on the far side: controls spanning x 8 to 305
    // and y 4 to 170 give a size of 313 by 174.
    resize(right + left, bottom + top);
}

void TVelColEditor::changed(QObject* sender)
{
    // With no handler set, the change is dropped.
    if (m_onItemChanged)
        m_onItemChanged(sender);
}

namespace coleditors {

void registerEditor(const QString& itemClassName, Factory factory)
{
    editorClasses().insert(editorClassName(itemClassName), std::move(factory));
}

TVelColEditor* create(const QString& itemClassName, QWidget* host)
{
    const QString name = editorClassName(itemClassName);
    const auto found = editorClasses().constFind(name);
    if (found == editorClasses().constEnd())
        throw EVelError(QStringLiteral("Class %1 not found").arg(name));
    return (*found)(host);
}

} // namespace coleditors
