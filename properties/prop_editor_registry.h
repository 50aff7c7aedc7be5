// The control editor registry: one ordered, program-wide list of (class "." property,
// editor) entries, and the routines that lay the editors of a control's class out in
// the Control Editors panel, load their values and store edits back.
#pragma once

#include "properties/prop_editor.h"

#include <QString>

class QWidget;
class TComponent;
class TVelPropWrites;

namespace propeditors {

// Appends the entry "ClassName.Property" with the editor; the class need not be linked
// into the program, it is matched by name.
void registerPropEditor(const QString& className, const QString& property, TVelPropEditor* editor);
// One entry per editor, under its DefProperty; the order is the order in the panel.
void registerPropEditors(const QString& className, const QList<TVelPropEditor*>& editors);

// The property the editor is registered under for the component's class (the first
// entry whose editor is `editor` and whose class part matches, without regard to case).
bool findEditorProperty(const TComponent* component, const TVelPropEditor* editor, QString& property);

// The editors registered for a class, in registry order.
QList<TVelPropEditor*> editorsForClass(const QString& className);

// Shows the editors of the control's class in the panel (none: empties it), laid out
// in rows from (2, 2), and loads their values from the control. Keeps the editors in
// place when the class is the same as last time.
void showPropEditors(TComponent* control, QWidget* panel, const TVelPropEditor::ChangeHandler& changeHandler);
// Loads the values of the editors in the panel from the control, except `except`.
void loadEditors(TComponent* control, QWidget* panel, const TVelPropEditor* except = nullptr);
// The component whose editors the panel shows, or null.
TComponent* lastShownComponent();

// The control editors placed in the panel, in child order.
QList<TVelPropEditor*> editorsIn(const QWidget* panel);

// Stores the editor's value into the component (beeps while loading or without a store
// handler); loads the component's value into the editor.
void storeEditor(TVelPropEditor* editor, TComponent* component, const QString& property, TVelPropWrites& writes);
void loadEditor(TVelPropEditor* editor, TComponent* component, const QString& property);

// Empties the registry (program end, tests).
void clearRegistry();

} // namespace propeditors
