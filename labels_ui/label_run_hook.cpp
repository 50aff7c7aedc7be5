#include "labels_ui/label_run_hook.h"

#include "engine/generation/rp_report_run.h"
#include "engine/rp_report.h"
#include "labels/label_run.h"
#include "labels_ui/etiket_start_window.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace {

QHash<const TReport*, std::shared_ptr<TLabelRun>>& labelRuns()
{
    static QHash<const TReport*, std::shared_ptr<TLabelRun>> runs;
    return runs;
}

QPointer<QWidget>& parentWindow()
{
    static QPointer<QWidget> parent;
    return parent;
}

} // namespace

void labelrunhook::install(QWidget* parent)
{
    parentWindow() = parent;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    TRpRunHook hook;
    // Cancel in the start window ends the run without printing; OK sets up the label run
    // and lets the preview or print go on.
    hook.runLabels = [](TReport& report, TRpRunMode) {
        TfrmEtiket window(report, parentWindow());
        if (window.exec() != QDialog::Accepted)
            return true;
        labelRuns().insert(&report, std::make_shared<TLabelRun>(report, window.startLabel(), window.copies()));
        return false;
    };
    hook.afterRun = [](TReport& report, TRpRunMode) { labelRuns().remove(&report); };
    rprunhooks::add(std::move(hook));
}
