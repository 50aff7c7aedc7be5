/*
 * Edits an ADO table: its connection string, table name, index choice and master source. The table
 * and index lists are filled lazily when their combo boxes are entered. They are discarded when
 * what they depend on changes: a new connection string marks the table list stale, and a new table
 * name empties the index list. loadFrom resets both lists, and storeInto closes the table before
 * writing back.
 */
#include "data_ui/ado_table_panel.h"

#include "core/error.h"
#include "data/engine_connections.h"
#include "data/local/local_database.h"
#include "data/odbc/ado_dataset.h"
#include "data_ui/dataset_panel_actions.h"
#include "data_ui/table_panel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TADOTablePanel::TADOTablePanel(QWidget* parent)
    : TDataSetEditPanel(QStringLiteral("TADOTablePanel"), "MasterSource", parent)
{
    edConnectionStr = control<QLineEdit>("edConnectionStr");
    cbTableName = control<QComboBox>("cbTableName");
    cbIndex = control<QComboBox>("cbIndex");
    btnMasterDetail = control<QPushButton>("btnMasterDetail");
    // Changing the connection text only marks the table list stale; fillTableNames reloads it on
    // the next entry.
    watchText(edConnectionStr, m_connection, [this] { m_tablesLoaded = false; });
    watchCombo(cbTableName, m_table, [this] { cbIndex->clear(); });
    onEnter(cbTableName, [this] { fillTableNames(); });
    onEnter(cbIndex, [this] { fillIndexNames(); });
    connect(control<QPushButton>("btnConnection"), &QPushButton::clicked, this,
            [this] { chooseConnectionString(edConnectionStr); });
    connect(btnMasterDetail, &QPushButton::clicked, this, [this] {
        if (auto* table = qobject_cast<TADOTable*>(dataSet()))
            datasetpanelactions::editMasterDetail(*table, this);
    });
    // Master-detail editing is offered only while an entry past the first one in the master list
    // is chosen.
    connect(cbMaster, &QComboBox::currentIndexChanged, this,
            [this](int index) { btnMasterDetail->setEnabled(index > 0); });
}

bool TADOTablePanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TADOTable*>(dataSet);
}

void TADOTablePanel::loadFrom(TDataSet* dataSet)
{
    auto* table = static_cast<TADOTable*>(dataSet);
    loadCommon(table);
    m_connection = table->connectionString();
    edConnectionStr->setText(m_connection);
    m_table = table->tableName();
    cbTableName->clear();
    cbTableName->setEditText(m_table);
    m_tablesLoaded = false;
    cbIndex->clear();
    btnMasterDetail->setEnabled(cbMaster->currentIndex() > 0);
}

void TADOTablePanel::storeInto(TDataSet* dataSet)
{
    auto* table = static_cast<TADOTable*>(dataSet);
    table->close();
    storeName(table, true);
    if (table->connectionString() != edConnectionStr->text())
        table->setConnectionString(edConnectionStr->text());
    table->setTableName(cbTableName->currentText());
    storeMaster(table, true);
}

TDataSet* TADOTablePanel::createIn(TComponent* owner)
{
    // A new table takes the connection string of the first ADO dataset in the owner, if there is
    // one.
    TCustomADODataSet* first = firstOf<TCustomADODataSet>(owner);
    auto* table = newDataSet<TADOTable>(owner, QStringLiteral("ADOTable"));
    if (first)
        table->setConnectionString(first->connectionString());
    if (cbTableName->hasFocus())
        edConnectionStr->setFocus();
    return table;
}

std::shared_ptr<TLocalDatabase> TADOTablePanel::openConnection()
{
    return engineconnections::openOdbc(edConnectionStr->text());
}

void TADOTablePanel::fillTableNames()
{
    // Tables are fetched once per connection string. The flag stays false after a failure, so a
    // later entry tries again.
    if (m_tablesLoaded)
        return;
    // The typed text is kept across clear() and put back afterwards, so a failed fetch still
    // leaves the name as it was.
    const QString text = cbTableName->currentText();
    cbTableName->clear();
    try {
        cbTableName->addItems(engineconnections::odbcTableNames(edConnectionStr->text()));
        m_tablesLoaded = true;
    } catch (const EVelError&) {
        // The next entry tries again.
    }
    cbTableName->setEditText(text);
}

void TADOTablePanel::fillIndexNames()
{
    // A non-empty list was filled for the current table; the table watcher clears it when the name
    // changes.
    if (cbIndex->count() > 0)
        return;
    cbIndex->addItem(TTablePanel::primaryEntry());
    try {
        const auto defs = openConnection()->indexDefs(cbTableName->currentText());
        if (!defs.isEmpty())
            cbIndex->addItems(localdatabases::indexFields(defs, QString()));
    } catch (const EVelError&) {
        // Only the primary entry is offered.
    }
}
