// Controls whose notifications a script can hook through the control's invoker:
// TClickableControl tells a click and a double click (OnClickEvent, OnDblClickEvent);
// TWinControl, a control that can take the keyboard focus, also tells when the focus
// enters and leaves it (OnEnterEvent, OnExitEvent). The controls of script dialogs
// derive from them.
#pragma once

#include "core/control.h"

class TClickableControl : public TControl {
    Q_OBJECT
public:
    using TControl::TControl;

signals:
    void click();
    void dblClick();
};

class TWinControl : public TClickableControl {
    Q_OBJECT
public:
    using TClickableControl::TClickableControl;

signals:
    void enter();
    void exit();
};
