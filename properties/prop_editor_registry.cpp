/*
 * Keeps one program-wide, ordered list of "Class.Property" keys with their editors, and moves the
 * editors of the selected control's class between their home parents and the Control Editors
 * panel. showPropEditors is the entry point: when the class changes, it sends the panel's editors
 * home and lays out the new class's editors in rows. loadEditors then fills each editor through
 * its load handler inside a LoadingScope. storeEditor and loadEditor call the editor's own
 * handlers, and a store during a load is refused with a beep. The registry and the last shown
 * component are function-local statics shared by every call.
 */
#include "properties/prop_editor_registry.h"

#include "core/component.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace propeditors {
namespace {

struct Entry {
    QString key;
    // A QPointer, so an editor destroyed elsewhere leaves an empty entry that the lookups skip
    // instead of a dangling pointer.
    QPointer<TVelPropEditor> editor;
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> entries;
    return entries;
}

QPointer<TComponent>& lastShown()
{
    static QPointer<TComponent> component;
    return component;
}

QStringView classPart(const QString& key)
{
    // The class part is the text before the first dot: "TLabel.Caption" gives "TLabel", and a key
    // without a dot is all class.
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    return dot < 0 ? QStringView(key) : QStringView(key).left(dot);
}

bool sameClass(const QString& key, const QString& className)
{
    return classPart(key).compare(className, Qt::CaseInsensitive) == 0;
}

// Sets the Loading flag for a scope and gives it back its value on every way out. A load
// may start inside another one of the same editor (the windows answer while a field list
// waits for the database); the outer load still must not count as an edit.
class LoadingScope {
public:
    // The earlier value is read before the flag is set, so a nested scope restores true and only
    // the outermost one clears it.
    explicit LoadingScope(TVelPropEditor* editor) : m_editor(editor), m_wasLoading(editor->isLoading())
    {
        m_editor->setLoading(true);
    }
    ~LoadingScope() { m_editor->setLoading(m_wasLoading); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    TVelPropEditor* m_editor;
    bool m_wasLoading;
};

void returnEditorsHome(QWidget* panel)
{
    QList<TVelPropEditor*> editors = editorsIn(panel);
    // Each editor is hidden, sent back to the parent it had before its first layout, and loses its
    // change handler, so it reports nothing while off the panel.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        TVelPropEditor* editor = *it;
        editor->hide();
        editor->setParent(editor->homeParent());
        editor->setOnChanged({});
    }
}

void layOutEditors(const QString& className, QWidget* panel, const TVelPropEditor::ChangeHandler& changeHandler)
{
    // Editors flow from (2, 2). With a panel 100 wide and editors 60 wide, the first goes to x 2,
    // and the second, at 62, would end at 122, so it moves to x 2 on the next row, the row's
    // tallest height plus 1 lower.
    int x = 2;
    int y = 2;
    int rowHeight = 0;
    int bottom = 0;
    int panelHeight = panel->height();
    for (const Entry& entry : registry()) {
        TVelPropEditor* editor = entry.editor;
        if (!editor || !sameClass(entry.key, className))
            continue;
        editor->setOnChanged(changeHandler);
        // The parent from before the first layout is remembered only once, so returnEditorsHome
        // sends the editor back there and not to an earlier panel.
        if (!editor->homeParent())
            editor->setHomeParent(editor->parentWidget());
        {
            // The reparenting runs as a load, so whatever it sets off in the editor does not count
            // as an edit.
            const LoadingScope loading(editor);
            editor->setParent(panel);
        }
        editor->move(x, y);
        rowHeight = std::max(rowHeight, editor->height());
        x += editor->width();
        if (x > panel->width()) {
            y += rowHeight + 1;
            editor->move(2, y);
            x = 2 + editor->width();
            rowHeight = editor->height();
        }
        editor->show();
        bottom = editor->y() + editor->height();
        // The panel grows to fit any editor that passes its bottom. After the loop it is set to 2
        // pixels below the last editor placed; with no editors, bottom stays 0 and the panel
        // becomes 2 high.
        if (bottom > panelHeight)
            panelHeight = bottom + 2;
    }
    if (bottom < panelHeight)
        panelHeight = bottom + 2;
    panel->resize(panel->width(), panelHeight);
}

} // namespace

void registerPropEditor(const QString& className, const QString& property, TVelPropEditor* editor)
{
    // Duplicate keys are kept; lookups go in registry order and take the first match.
    registry().push_back({className + QLatin1Char('.') + property, editor});
}

void registerPropEditors(const QString& className, const QList<TVelPropEditor*>& editors)
{
    for (TVelPropEditor* editor : editors)
        registerPropEditor(className, editor->defProperty(), editor);
}

bool findEditorProperty(const TComponent* component, const TVelPropEditor* editor, QString& property)
{
    if (!component || !editor)
        return false;
    const QString className = component->className();
    for (const Entry& entry : registry()) {
        if (entry.editor != editor || !sameClass(entry.key, className))
            continue;
        const qsizetype dot = entry.key.indexOf(QLatin1Char('.'));
        property = dot < 0 ? QString() : entry.key.mid(dot + 1);
        return true;
    }
    return false;
}

QList<TVelPropEditor*> editorsForClass(const QString& className)
{
    QList<TVelPropEditor*> editors;
    for (const Entry& entry : registry()) {
        if (entry.editor && sameClass(entry.key, className))
            editors.append(entry.editor);
    }
    return editors;
}

void showPropEditors(TComponent* control, QWidget* panel, const TVelPropEditor::ChangeHandler& changeHandler)
{
    // The control last shown may have been deleted, which empties the pointer to it: an
    // empty selection takes the editors back whatever the pointer says.
    if (!control) {
        returnEditorsHome(panel);
        lastShown() = nullptr;
        return;
    }
    // Another control of the same class (the same meta object) keeps the layout and is only
    // reloaded; so is the same control shown again.
    if (control != lastShown().data()) {
        const TComponent* last = lastShown();
        if (!last || control->metaObject() != last->metaObject()) {
            returnEditorsHome(panel);
            layOutEditors(control->className(), panel, changeHandler);
        }
    }
    lastShown() = control;
    loadEditors(control, panel);
}

void loadEditors(TComponent* control, QWidget* panel, const TVelPropEditor* except)
{
    for (TVelPropEditor* editor : editorsIn(panel)) {
        if (editor == except)
            continue;
        // Every panel editor is loaded inside its own scope. One with no entry for the control's
        // class has its refusal cleared and is not loaded.
        const LoadingScope loading(editor);
        editor->clearRefusal();
        QString property;
        if (findEditorProperty(control, editor, property))
            loadEditor(editor, control, property);
    }
}

TComponent* lastShownComponent()
{
    return lastShown();
}

QList<TVelPropEditor*> editorsIn(const QWidget* panel)
{
    QList<TVelPropEditor*> editors;
    if (!panel)
        return editors;
    // Only direct children of the panel count, which are the editors that layOutEditors reparented
    // there.
    for (QObject* child : panel->children()) {
        if (auto* editor = qobject_cast<TVelPropEditor*>(child))
            editors.append(editor);
    }
    return editors;
}

void storeEditor(TVelPropEditor* editor, TComponent* component, const QString& property, TVelPropWrites& writes)
{
    // A store from a load handler, such as a signal raised while filling a list, is refused, so
    // loading never writes back into the component.
    if (editor->isLoading() || !editor->onEdToComp()) {
        QApplication::beep();
        return;
    }
    editor->onEdToComp()(*editor, *component, property, writes);
}

void loadEditor(TVelPropEditor* editor, TComponent* component, const QString& property)
{
    if (editor->onCompToEd())
        editor->onCompToEd()(*editor, *component, property);
}

void clearRegistry()
{
    // Only the entries are dropped; clearing the QPointers deletes no editor.
    registry().clear();
    lastShown() = nullptr;
}

} // namespace propeditors
