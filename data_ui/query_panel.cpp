/*
 * Edits a local query in the shared dataset panel: the database is chosen by name from the local
 * databases in an editable list, the statement in the code editor. initPanel refills the names,
 * loadFrom shows the query's database name and statement, and storeInto closes the query and
 * writes them back. createIn gives a new query the database name of the owner's first database
 * dataset, and openConnection opens the database named in the list.
 */
#include "data_ui/query_panel.h"

#include "core/strings.h"
#include "data/local/local_database.h"
#include "data/local/query.h"
#include "data/params.h"
#include "data_ui/dataset_panel_actions.h"

#include <QComboBox>
#include <QPushButton>

TQueryPanel::TQueryPanel(QWidget* parent) : TDataSetEditPanel(QStringLiteral("TQueryPanel"), "DataSource", parent)
{
    cbDataBase = control<QComboBox>("cbDataBase");
    btnParams = control<QPushButton>("btnParams");
    connect(btnParams, &QPushButton::clicked, this, [this] {
        if (auto* shown = qobject_cast<TQuery*>(dataSet()))
            datasetpanelactions::editParameters(*shown, shown->params(), this);
    });
    setUpSqlEditor();
    watchCombo(cbDataBase, m_database);
}

bool TQueryPanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TQuery*>(dataSet);
}

void TQueryPanel::initPanel()
{
    cbDataBase->clear();
    // The names are refilled and the remembered name cleared before a query is loaded.
    cbDataBase->addItems(localdatabases::databaseNames());
    m_database.clear();
}

void TQueryPanel::loadFrom(TDataSet* dataSet)
{
    auto* query = static_cast<TQuery*>(dataSet);
    loadCommon(query);
    m_database = query->databaseName();
    // setEditText shows the query's database name even when it is not among the names listed.
    cbDataBase->setEditText(m_database);
    loadSql(query->sql()->text());
    btnParams->setEnabled(query->params()->count() > 0);
}

void TQueryPanel::storeInto(TDataSet* dataSet)
{
    auto* query = static_cast<TQuery*>(dataSet);
    query->close();
    storeName(query, false);
    // The database name is written every time, unlike the statement, which is written only when it
    // differs.
    query->setDatabaseName(cbDataBase->currentText());
    if (query->sql()->text() != sqlText())
        query->sql()->setText(sqlText());
    storeMaster(query, true);
}

TDataSet* TQueryPanel::createIn(TComponent* owner)
{
    TDBDataSet* first = firstOf<TDBDataSet>(owner);
    auto* query = newDataSet<TQuery>(owner, QStringLiteral("SQL"));
    if (first)
        query->setDatabaseName(first->databaseName());
    return query;
}

std::shared_ptr<TLocalDatabase> TQueryPanel::openConnection()
{
    // Opens the database by the name the list shows now, which may not yet be stored in the query.
    return localdatabases::open(cbDataBase->currentText());
}

void TQueryPanel::sqlChanged()
{
    // Params is offered as soon as the edited statement names at least one parameter, for example
    // ":ID".
    btnParams->setEnabled(!sqlparams::parse(sqlText()).names.isEmpty());
}
