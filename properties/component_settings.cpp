/*
 * Opens the component settings dialog for a designer component and records its effect as one undo
 * command. runDialog wraps the dialog inside a TComponentSettingsCommand, whose constructor
 * captures state before and after the dialog runs. After OK, the dialog component's lock flags and
 * band condition are copied to the other targets, and typed sizes go to every target. A command
 * that changed nothing is dropped; otherwise it gets a view refresh and is pushed onto the window.
 */
#include "properties/component_settings.h"

#include "core/property_access.h"
#include "design/design_window.h"
#include "design/designer.h"
#include "design/selection_list.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "properties/component_settings_command.h"
#include "properties/component_settings_window.h"

namespace componentsettings {

namespace {

// The three lock flags within a component's tag. copySettings replaces only these bits, so the
// target's other tag bits are kept.
constexpr int kLockBits = TfrmProperties::kCantDelete | TfrmProperties::kCantEdit | TfrmProperties::kCantMove;

// An empty optional, meaning a box left unedited or text that does not parse, leaves the property
// as it is.
void setSize(TComponent* target, const char* path, std::optional<double> value)
{
    if (value)
        props::set(target, QString::fromLatin1(path), *value);
}

// Sizes typed into the dialog: a band takes only its height; a printable control its
// width and height, and its place unless it cannot be moved.
void applySizes(const TfrmProperties& dialog, TComponent* target)
{
    if (qobject_cast<TRpCustomBand*>(target)) {
        setSize(target, "Size.Height", dialog.changedSize(TfrmProperties::HeightBox));
        return;
    }
    if (!qobject_cast<TRpPrintable*>(target))
        return;
    // This reads the target's tag after copySettings has run, so a copied can't-move flag already
    // keeps the target in place.
    if ((target->tag() & TfrmProperties::kCantMove) == 0) {
        setSize(target, "Size.Top", dialog.changedSize(TfrmProperties::TopBox));
        setSize(target, "Size.Left", dialog.changedSize(TfrmProperties::LeftBox));
    }
    setSize(target, "Size.Width", dialog.changedSize(TfrmProperties::WidthBox));
    setSize(target, "Size.Height", dialog.changedSize(TfrmProperties::HeightBox));
}

// The lock flags, and for a band its print condition, of the dialog's component.
void copySettings(const TComponent* from, TComponent* to)
{
    to->setTag((to->tag() & ~kLockBits) | (from->tag() & kLockBits));
    // The condition, held in Hint, is copied only from a band to a band.
    if (qobject_cast<const TRpCustomBand*>(from) && qobject_cast<TRpCustomBand*>(to))
        to->setProperty("Hint", from->property("Hint"));
}

void runDialog(TVelDesignWindow* window, TComponent* component, const QList<TComponent*>& targets)
{
    // Every target plus the dialog component is recorded, since the dialog itself changes the
    // component's name, tag and Hint while it is open.
    QList<TComponent*> recorded = targets;
    if (!recorded.contains(component))
        recorded.prepend(component);
    // The lambda runs inside the command's constructor, before it returns. While the dialog is
    // open it writes the name, lock flags and condition straight to the component, so those reach
    // the command even without OK. Copying and sizes wait for OK.
    auto* command = new TComponentSettingsCommand(window->document(), recorded, [&] {
        TfrmProperties dialog(component, window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Copying comes first, so applySizes sees the lock bits copied from the dialog component.
        for (TComponent* target : targets) {
            if (target != component)
                copySettings(component, target);
        }
        for (TComponent* target : targets)
            applySizes(dialog, target);
    });
    // Nothing changed, so no undo step is pushed.
    if (command->isEmpty()) {
        delete command;
        return;
    }
    // The refresh is used on later undo and redo. The command's first redo does nothing, so the
    // view is refreshed directly for the change that has already been made.
    command->setRefresh([window] { window->refreshView(); });
    window->pushCommand(command);
    window->refreshView();
}

} // namespace

// The targets are the window's selected controls, plus the clicked control put first if it was not
// selected.
void editSelection(TVelDesignWindow* window, TControl* component)
{
    if (!window || !component)
        return;
    QList<TComponent*> targets;
    for (TControl* control : window->selection().controls())
        targets.append(control);
    if (!targets.contains(component))
        targets.prepend(component);
    runDialog(window, component, targets);
}

void editComponent(TVelDesignWindow* window, TComponent* component)
{
    if (window && component)
        runDialog(window, component, {component});
}

void installInDesigner()
{
    TVelDesigner::instance().setPropertiesCommand(
        [](TVelDesignWindow* window, TControl* control) { editSelection(window, control); });
}

} // namespace componentsettings
