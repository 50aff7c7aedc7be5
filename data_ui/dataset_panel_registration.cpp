#include "data_ui/dataset_panel_registration.h"

#include "data/client/client_dataset.h"
#include "data/engine_connections.h"
#include "data/firebird/ib_dataset.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data/odbc/ado_dataset.h"
#include "data_ui/ado_query_panel.h"
#include "data_ui/ado_table_panel.h"
#include "data_ui/client_data_set_panel.h"
#include "data_ui/ib_query_panel.h"
#include "data_ui/query_panel.h"
#include "data_ui/table_panel.h"
#include "design/edit_manager.h"

void registerDataSetPanels()
{
    // The panels' layouts are a resource of this library; a static build links them only
    // when they are asked for by name.
    Q_INIT_RESOURCE(panel_layouts);
    TVelEditManager& manager = TVelEditManager::instance();
    if (!manager.entries().isEmpty())
        return;
    manager.registerEditor<TTable, TTablePanel>();
    manager.registerEditor<TQuery, TQueryPanel>();
    if (engineconnections::firebirdClientLoads())
        manager.registerEditor<TIBQuery, TIBQueryPanel>();
    manager.registerEditor<TADOQuery, TADOQueryPanel>();
    manager.registerEditor<TADOTable, TADOTablePanel>();
    manager.registerEditor<TClientDataSet, TClientDataSetPanel>();
}
