/*
 * Edits an ADO query. loadFrom copies the query's common settings, connection string and SQL text
 * into the panel. storeInto closes the query and writes back only what differs. createIn makes a
 * new query that takes the connection string of the first ADO dataset already in the owner.
 * openConnection and the parameter button work on the panel's current text and shown dataset, so
 * they follow edits not yet stored.
 */
#include "data_ui/ado_query_panel.h"

#include "core/strings.h"
#include "data/engine_connections.h"
#include "data/odbc/ado_dataset.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "data_ui/dataset_panel_actions.h"

#include <QLineEdit>
#include <QPushButton>

TADOQueryPanel::TADOQueryPanel(QWidget* parent)
    : TDataSetEditPanel(QStringLiteral("TADOQueryPanel"), "DataSource", parent)
{
    edConnectionString = control<QLineEdit>("edConnectionString");
    btnParams = control<QPushButton>("btnParams");
    // Parameters are edited on whatever dataset the panel shows at click time; nothing happens
    // when that is not a TADOQuery.
    connect(btnParams, &QPushButton::clicked, this, [this] {
        if (auto* shown = qobject_cast<TADOQuery*>(dataSet()))
            datasetpanelactions::editParameters(*shown, shown->parameters(), this);
    });
    setUpSqlEditor();
    watchText(edConnectionString, m_connection);
    connect(control<QPushButton>("btnConnection"), &QPushButton::clicked, this,
            [this] { chooseConnectionString(edConnectionString); });
}

bool TADOQueryPanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TADOQuery*>(dataSet);
}

void TADOQueryPanel::loadFrom(TDataSet* dataSet)
{
    auto* query = static_cast<TADOQuery*>(dataSet);
    loadCommon(query);
    m_connection = query->connectionString();
    edConnectionString->setText(m_connection);
    loadSql(query->sql()->text());
    // This starts from the stored parameters; sqlChanged later recomputes it from the parameter
    // names parsed out of the statement as typed.
    btnParams->setEnabled(query->parameters()->count() > 0);
}

void TADOQueryPanel::storeInto(TDataSet* dataSet)
{
    auto* query = static_cast<TADOQuery*>(dataSet);
    query->close();
    storeName(query, false);
    if (query->connectionString() != edConnectionString->text())
        query->setConnectionString(edConnectionString->text());
    if (query->sql()->text() != sqlText())
        query->sql()->setText(sqlText());
    storeMaster(query, true);
}

TDataSet* TADOQueryPanel::createIn(TComponent* owner)
{
    TCustomADODataSet* first = firstOf<TCustomADODataSet>(owner);
    auto* query = newDataSet<TADOQuery>(owner, QStringLiteral("ADOSQL"));
    // When the owner holds no ADO dataset, the new query starts with an empty connection string.
    if (first)
        query->setConnectionString(first->connectionString());
    return query;
}

std::shared_ptr<TLocalDatabase> TADOQueryPanel::openConnection()
{
    return engineconnections::openOdbc(edConnectionString->text());
}

void TADOQueryPanel::sqlChanged()
{
    btnParams->setEnabled(!sqlparams::parse(sqlText()).names.isEmpty());
}
