#include "app/help_topics.h"

#include "app/configuration_window.h"
#include "app/form_export_window.h"
#include "app/main_window.h"
#include "app/window_list_window.h"
#include "design/design_window.h"
#include "design/report_manager.h"
#include "properties/param_set_window.h"
#include "properties/report_setup_window.h"
#include "wizard/report_wizard.h"
#include "workspace/component_palette.h"
#include "workspace/speed_bar_editor.h"
#include "workspace/speed_bars.h"
#include "workspace/vcl_config_window.h"

#include <QWidget>

namespace helptopics {
namespace {

// The form export window keeps its context to itself.
constexpr int kFormExportContext = 33059;

struct WindowContext {
    const QMetaObject* window;
    int context;
};

// The windows F1 opens a page for, innermost first: a design window lies inside the main
// window's area, so it is matched before the main window.
const QList<WindowContext>& windowContexts()
{
    static const QList<WindowContext> contexts = {
        {&TfrmSelectWindow::staticMetaObject, TfrmSelectWindow::kHelpContext},
        {&TfrmConfiguration::staticMetaObject, TfrmConfiguration::kHelpContext},
        {&TfrmFormExport::staticMetaObject, kFormExportContext},
        {&TfrmSpeedBarEditor::staticMetaObject, TfrmSpeedBarEditor::kHelpContext},
        {&TfrmVCLConfig::staticMetaObject, TfrmVCLConfig::kHelpContext},
        {&TfrmReportSetUp::staticMetaObject, TfrmReportSetUp::kHelpContext},
        {&TfrmReportWizard::staticMetaObject, TfrmReportWizard::kHelpContext},
        {&TVelComponentPalette::staticMetaObject, TVelComponentPalette::kHelpContext},
        {&TVelDesignWindow::staticMetaObject, TVelDesignWindow::kHelpContext},
        {&TfrmVelmor::staticMetaObject, TfrmVelmor::kHelpContext},
    };
    return contexts;
}

} // namespace

const QList<Topic>& topics()
{
    static const QList<Topic> list = {
        {TfrmVelmor::kHelpContext, "main_window.html", "The main window"},
        {TVelSpeedBars::kHelpContext, "speed_bars.html", "Speed bars"},
        {TVelComponentPalette::kHelpContext, "component_palette.html", "The component palette"},
        {TVelDesignWindow::kHelpContext, "design_window.html", "Design windows"},
        {TfrmSelectWindow::kHelpContext, "window_list.html", "The window list"},
        {TfrmConfiguration::kHelpContext, "configuration.html", "Configuration"},
        {TfrmSpeedBarEditor::kHelpContext, "speed_bar_editor.html", "The speed bar editor"},
        {TfrmVCLConfig::kHelpContext, "palette_configuration.html", "Component configuration"},
        {TfrmReportSetUp::kHelpContext, "report_setup.html", "Report setup"},
        {TfrmReportWizard::kHelpContext, "report_wizard.html", "The report wizard"},
        {kFormExportContext, "form_export.html", "Saving a report as a form"},
        {TfrmParamSet::kHelpContext, "parameter_prompt.html", "Parameter initialization"},
        {TfrmReportManager::kHelpContext, "report_inspector.html", "The report inspector"},
    };
    return list;
}

QString contentsPage()
{
    return QStringLiteral("index.html");
}

QString pageForContext(int context)
{
    for (const Topic& topic : topics()) {
        if (topic.context == context)
            return QString::fromLatin1(topic.page);
    }
    return contentsPage();
}

int contextForWidget(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        for (const WindowContext& entry : windowContexts()) {
            if (entry.window->cast(const_cast<QWidget*>(current)))
                return entry.context;
        }
    }
    return 0;
}

} // namespace helptopics
