// Opening the component settings dialog from the designer and applying its result as
// one undo step: from the control menu (and the Edit menu) the lock flags, a band's
// print condition and the position and size reach every selected control; from the
// report inspector the dialog's own component takes the sizes.
#pragma once

class TComponent;
class TControl;
class TVelDesignWindow;

namespace componentsettings {

// The settings of `component`, copied after OK to every control selected in the window.
void editSelection(TVelDesignWindow* window, TControl* component);
// The settings of one component, as the report inspector opens them.
void editComponent(TVelDesignWindow* window, TComponent* component);
// Makes the control menu's "&Properties" open the dialog for the right-clicked control.
void installInDesigner();

} // namespace componentsettings
