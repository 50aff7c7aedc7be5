// The program-wide text editor class: what the memo and script window and the query
// panels create as their editing box. The plain memo until the script editor installs
// the code editor at start-up.
#pragma once

#include <functional>

class QWidget;
class IVelTextEditor;

namespace texteditors {

struct Created {
    QWidget* widget = nullptr;
    IVelTextEditor* editor = nullptr;
};
using Factory = std::function<Created(QWidget* parent)>;

void setTextEditorClass(Factory factory);
// A new editing box of the current class, owned by `parent`.
Created createTextEditor(QWidget* parent);
// Installs the code editor (TVelMWEdit) as the program's text editor class.
void installCodeEditor();

} // namespace texteditors
