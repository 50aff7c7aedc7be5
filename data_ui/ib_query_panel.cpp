/*
 * Edits an InterBase query in the shared dataset panel: the constructor wires the Params button,
 * the database list and the alias manager button. loadFrom fills the database list and selects the
 * query's own database, storeInto closes the query and writes back what changed, and createIn
 * makes a new query on the database of the owner's first InterBase dataset. Each database list
 * entry carries its TIBDatabase object as item data, so the chosen database is found by object,
 * not by its text.
 */
#include "data_ui/ib_query_panel.h"

#include "core/error.h"
#include "core/strings.h"
#include "data/firebird/ib_alias.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/params.h"
#include "data_ui/ib_alias_window.h"
#include "data_ui/dataset_panel_actions.h"

#include <QComboBox>
#include <QPushButton>

TIBQueryPanel::TIBQueryPanel(QWidget* parent) : TDataSetEditPanel(QStringLiteral("TIBQueryPanel"), "DataSource", parent)
{
    cbDataBases = control<QComboBox>("cbDataBases");
    btnParams = control<QPushButton>("btnParams");
    connect(btnParams, &QPushButton::clicked, this, [this] {
        if (auto* shown = qobject_cast<TIBQuery*>(dataSet()))
            datasetpanelactions::editParameters(*shown, shown->params(), this);
    });
    setUpSqlEditor();
    // Refilling on entry picks up aliases added in the alias manager since the panel was loaded;
    // while loading it is skipped, since loadFrom refills the list itself.
    onEnter(cbDataBases, [this] {
        if (!isLoading())
            fillDatabases();
    });
    connect(cbDataBases, &QComboBox::currentIndexChanged, this, [this] { reportModified(); });
    connect(control<QPushButton>("btnAliases"), &QPushButton::clicked, this, [] { ShowIBAliasManager(); });
}

bool TIBQueryPanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TIBQuery*>(dataSet);
}

void TIBQueryPanel::fillDatabases()
{
    // The selection is kept by text across the refill; if that text is no longer listed, findText
    // gives -1 and nothing is chosen.
    const QString chosen = cbDataBases->currentText();
    cbDataBases->clear();
    for (const auto& [text, database] : ibaliases::ListSharedIBDatabases())
        cbDataBases->addItem(text, QVariant::fromValue<QObject*>(database));
    if (dataSet()) {
        for (TComponent* component : dataSet()->root()->components()) {
            if (auto* database = qobject_cast<TIBDatabase*>(component))
                cbDataBases->addItem(database->name(), QVariant::fromValue<QObject*>(database));
        }
    }
    cbDataBases->setCurrentIndex(cbDataBases->findText(chosen));
}

TIBDatabase* TIBQueryPanel::chosenDatabase() const
{
    return qobject_cast<TIBDatabase*>(cbDataBases->currentData().value<QObject*>());
}

void TIBQueryPanel::loadFrom(TDataSet* dataSet)
{
    auto* query = static_cast<TIBQuery*>(dataSet);
    loadCommon(query);
    fillDatabases();
    // Matching by object tells apart a shared and a document database with the same name; a query
    // with no database, or one not listed, leaves the index at -1.
    cbDataBases->setCurrentIndex(cbDataBases->findData(QVariant::fromValue<QObject*>(query->database())));
    loadSql(query->sql()->text());
    btnParams->setEnabled(query->params()->count() > 0);
}

void TIBQueryPanel::storeInto(TDataSet* dataSet)
{
    auto* query = static_cast<TIBQuery*>(dataSet);
    // The query is closed before its name, database or statement are changed.
    query->close();
    storeName(query, false);
    // Only a different database or statement is written, so an unchanged value is not set again.
    if (query->database() != chosenDatabase())
        query->setDatabase(chosenDatabase());
    if (query->sql()->text() != sqlText())
        query->sql()->setText(sqlText());
    storeMaster(query, true);
}

TDataSet* TIBQueryPanel::createIn(TComponent* owner)
{
    TIBCustomDataSet* first = firstOf<TIBCustomDataSet>(owner);
    auto* query = newDataSet<TIBQuery>(owner, QStringLiteral("IBSQL"));
    if (first)
        query->setDatabase(first->database());
    return query;
}

std::shared_ptr<TLocalDatabase> TIBQueryPanel::openConnection()
{
    TIBDatabase* database = chosenDatabase();
    // Without a chosen database there is nothing to connect to, so the caller gets an error rather
    // than a null connection.
    if (!database)
        throw EVelError(tr("No database is chosen."));
    return database->connection();
}

void TIBQueryPanel::sqlChanged()
{
    // Params is offered as soon as the statement names at least one parameter, for example ":ID"
    // in "where ID = :ID".
    btnParams->setEnabled(!sqlparams::parse(sqlText()).names.isEmpty());
}
