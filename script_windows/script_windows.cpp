/*
 * Enters the dialog and its four control classes in the class registry and gives the dialog its
 * invoker, doing both only on the first call.
 */
#include "script_windows/script_windows.h"

#include "core/class_registry.h"
#include "script_windows/ok_cancel_window.h"
#include "script_windows/script_dialog_controls.h"

namespace scriptwindows {

void registerClasses()
{
    static const bool registered = [] {
        TClassRegistry::instance().registerClasses<TfrmVelOkCancel, TCheckBox, TEdit, TLabel, TRadioGroup>(QString());
        invokers::registerInvoker<TfrmVelOkCancel, TfrmVelOkCancelInvoke>();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace scriptwindows
