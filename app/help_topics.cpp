/*
 * Two lookup tables drive help: one maps window classes to help contexts, and the other maps
 * contexts to page files. contextForWidget starts at the focused widget and walks outward through
 * its parents until it finds a class in the first table. pageForContext then turns that context,
 * or any other context, into a page and falls back to the contents page. velhelp uses both
 * functions to pick the page that F1 or a Help button opens.
 */
#include "app/help_topics.h"

#include "app/configuration_window.h"
#include "app/form_export_window.h"
#include "app/main_window.h"
#include "app/window_list_window.h"
#include "data_ui/ado_connection_window.h"
#include "data_ui/datamodule_link_window.h"
#include "data_ui/dataset_edit_panel.h"
#include "data_ui/db_manager.h"
#include "data_ui/ib_alias_window.h"
#include "data_ui/lookup_field_window.h"
#include "data_ui/master_detail_window.h"
#include "design/design_window.h"
#include "labels_ui/etik_config_window.h"
#include "labels_ui/etik_manager_window.h"
#include "labels_ui/etiket_start_window.h"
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

// Pairs a window class, through its meta-object, with the context F1 reports for it.
struct WindowContext {
    const QMetaObject* window;
    int context;
};

// The windows F1 opens a page for, innermost first: a design window lies inside the main
// window's area, so it is matched before the main window, and a dataset editor panel
// before the database manager that shows it.
const QList<WindowContext>& windowContexts()
{
    // Built once, on first use.
    static const QList<WindowContext> contexts = {
        {&TfrmSelectWindow::staticMetaObject, TfrmSelectWindow::kHelpContext},
        {&TfrmConfiguration::staticMetaObject, TfrmConfiguration::kHelpContext},
        {&TfrmFormExport::staticMetaObject, kFormExportContext},
        {&TfrmSpeedBarEditor::staticMetaObject, TfrmSpeedBarEditor::kHelpContext},
        {&TfrmVCLConfig::staticMetaObject, TfrmVCLConfig::kHelpContext},
        {&TfrmReportSetUp::staticMetaObject, TfrmReportSetUp::kHelpContext},
        {&TfrmReportWizard::staticMetaObject, TfrmReportWizard::kHelpContext},
        {&TfrmParamSet::staticMetaObject, TfrmParamSet::kHelpContext},
        {&TfrmReportManager::staticMetaObject, TfrmReportManager::kHelpContext},
        {&TDataSetEditPanel::staticMetaObject, TDataSetEditPanel::kHelpContext},
        {&TfrmDbManager::staticMetaObject, TfrmDbManager::kHelpContext},
        {&TfrmVelIBAlias::staticMetaObject, TfrmVelIBAlias::kHelpContext},
        {&TfrmADOConnectionSetup::staticMetaObject, TfrmADOConnectionSetup::kHelpContext},
        {&TfrmMasterDetail::staticMetaObject, TfrmMasterDetail::kHelpContext},
        {&TfrmLookUp::staticMetaObject, TfrmLookUp::kHelpContext},
        {&TfrmDmLink::staticMetaObject, TfrmDmLink::kHelpContext},
        {&TfrmVelEtikManager::staticMetaObject, TfrmVelEtikManager::kHelpContext},
        {&TfrmEtikConf::staticMetaObject, TfrmEtikConf::kHelpContext},
        {&TfrmEtiket::staticMetaObject, TfrmEtiket::kHelpContext},
        {&TVelComponentPalette::staticMetaObject, TVelComponentPalette::kHelpContext},
        {&TVelDesignWindow::staticMetaObject, TVelDesignWindow::kHelpContext},
        {&TfrmVelmor::staticMetaObject, TfrmVelmor::kHelpContext},
    };
    return contexts;
}

} // namespace

const QList<Topic>& topics()
{
    // Each context appears once; a context that is not listed here shows the contents page.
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
        {TfrmDbManager::kHelpContext, "database_manager.html", "The database manager"},
        {TDataSetEditPanel::kHelpContext, "dataset_panels.html", "Dataset editor panels"},
        {TfrmVelIBAlias::kHelpContext, "interbase_aliases.html", "The InterBase alias manager"},
        {TfrmADOConnectionSetup::kHelpContext, "ado_connection.html", "ADO connection setup"},
        {TfrmMasterDetail::kHelpContext, "master_detail.html", "Master-detail links"},
        {TfrmLookUp::kHelpContext, "lookup_field.html", "Adding a lookup field"},
        {TfrmDmLink::kHelpContext, "datamodule_links.html", "Datamodule links"},
        {TfrmVelEtikManager::kHelpContext, "label_manager.html", "The label manager"},
        {TfrmEtikConf::kHelpContext, "label_definition.html", "Label sheet definitions"},
        {TfrmEtiket::kHelpContext, "label_start.html", "Starting a label run"},
    };
    return list;
}

QString contentsPage()
{
    return QStringLiteral("index.html");
}

QString pageForContext(int context)
{
    // Linear search: for example, context 0 or any unlisted context falls through to index.html.
    for (const Topic& topic : topics()) {
        if (topic.context == context)
            return QString::fromLatin1(topic.page);
    }
    return contentsPage();
}

int contextForWidget(const QWidget* widget)
{
    // The walk goes outward one parent at a time and tries every entry at each level, so the
    // nearest matching ancestor wins. The list's order matters only when several entries match the
    // same widget.
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        for (const WindowContext& entry : windowContexts()) {
            // cast returns non-null when the widget is an instance of the class or of a subclass.
            if (entry.window->cast(const_cast<QWidget*>(current)))
                return entry.context;
        }
    }
    // Zero means that no known window contains the widget; THelpKey then uses its fallback
    // context.
    return 0;
}

} // namespace helptopics
