/*
 * Binds the table editor's combos to a TTable. loadFrom copies the table's database, table and
 * index names into the combos, storeInto closes the table and writes them back, and createIn makes
 * a new table that takes its database from the owner's first TDBDataSet. The table and index lists
 * are filled lazily through the onEnter hooks. m_tablesLoaded and m_indexesLoaded mark a list as
 * filled, and they are cleared whenever the database or table that list depends on changes, so the
 * next fill reloads it.
 */
#include "data_ui/table_panel.h"

#include "core/error.h"
#include "data/local/local_database.h"
#include "data/local/table.h"
#include "data_ui/dataset_panel_actions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TTablePanel::TTablePanel(QWidget* parent) : TDataSetEditPanel(QStringLiteral("TTablePanel"), "MasterSource", parent)
{
    cbDataBase = control<QComboBox>("cbDataBase");
    cbTableName = control<QComboBox>("cbTableName");
    cbIndex = control<QComboBox>("cbIndex");
    btnMasterDetail = control<QPushButton>("btnMasterDetail");
    connect(btnMasterDetail, &QPushButton::clicked, this, [this] {
        if (auto* table = qobject_cast<TTable*>(dataSet()))
            datasetpanelactions::editMasterDetail(*table, this);
    });
    // A new database makes both cached lists stale and empties the table name; that in turn leaves
    // the index list unloaded.
    watchCombo(cbDataBase, m_database, [this] {
        m_tablesLoaded = m_indexesLoaded = false;
        cbTableName->setEditText(QString());
        m_table.clear();
    });
    // A new table name only stales the index list, because the table list depends on the database
    // alone.
    watchCombo(cbTableName, m_table, [this] {
        m_indexesLoaded = false;
        cbIndex->setEditText(QString());
    });
    onEnter(cbTableName, [this] { fillTableNames(); });
    onEnter(cbIndex, [this] { fillIndexNames(); });
    connect(cbIndex, &QComboBox::activated, this, [this] { reportModified(); });
    connect(cbIndex->lineEdit(), &QLineEdit::textEdited, this, [this] { reportModified(); });
    // Master-detail editing is offered only when cbMaster's current index is above 0, so the first
    // entry is treated as no master.
    connect(cbMaster, &QComboBox::currentIndexChanged, this,
            [this](int index) { btnMasterDetail->setEnabled(index > 0); });
}

QString TTablePanel::primaryEntry()
{
    return QStringLiteral("[ Primary ]");
}

bool TTablePanel::edits(const TDataSet* dataSet) const
{
    return qobject_cast<const TTable*>(dataSet);
}

void TTablePanel::initPanel()
{
    cbDataBase->clear();
    cbDataBase->addItems(localdatabases::databaseNames());
    cbTableName->clear();
    cbIndex->clear();
    m_database.clear();
    m_table.clear();
    m_tablesLoaded = m_indexesLoaded = false;
}

void TTablePanel::loadFrom(TDataSet* dataSet)
{
    auto* table = static_cast<TTable*>(dataSet);
    loadCommon(table);
    m_database = table->databaseName();
    cbDataBase->setEditText(m_database);
    m_tablesLoaded = m_indexesLoaded = false;
    m_table = table->tableName();
    cbTableName->setEditText(m_table);
    cbIndex->clear();
    // An empty index name is shown as the primary entry, so the primary index never appears as a
    // blank combo.
    cbIndex->setEditText(table->indexName().isEmpty() ? primaryEntry() : table->indexName());
    btnMasterDetail->setEnabled(cbMaster->currentIndex() > 0);
}

void TTablePanel::storeInto(TDataSet* dataSet)
{
    auto* table = static_cast<TTable*>(dataSet);
    table->close();
    storeName(table, true);
    table->setDatabaseName(cbDataBase->currentText());
    table->setTableName(cbTableName->currentText());
    const QString index = cbIndex->currentText().trimmed();
    // The comparison trims and ignores case, so " [ primary ] " typed by hand also stores an empty
    // index name, which means the primary index.
    table->setIndexName(index.compare(primaryEntry(), Qt::CaseInsensitive) == 0 ? QString() : index);
    storeMaster(table, true);
}

TDataSet* TTablePanel::createIn(TComponent* owner)
{
    // The new table inherits the database of the owner's first TDBDataSet; with none, its database
    // stays unset.
    TDBDataSet* first = firstOf<TDBDataSet>(owner);
    auto* table = newDataSet<TTable>(owner, QStringLiteral("Table"));
    if (first)
        table->setDatabaseName(first->databaseName());
    return table;
}

std::shared_ptr<TLocalDatabase> TTablePanel::openConnection()
{
    return localdatabases::open(cbDataBase->currentText());
}

void TTablePanel::fillTableNames()
{
    if (m_tablesLoaded)
        return;
    // The flag is set before loading, so a database that fails is not asked again until the
    // database changes.
    m_tablesLoaded = true;
    // The typed text is saved because clear() also empties an editable combo's text; it is put
    // back after the list is refilled.
    const QString text = cbTableName->currentText();
    cbTableName->clear();
    try {
        cbTableName->addItems(localdatabases::tableNames(m_database));
    } catch (const EVelError&) {
        // A database that cannot be opened offers no tables; the name is typed in.
    }
    cbTableName->setEditText(text);
}

void TTablePanel::fillIndexNames()
{
    if (m_indexesLoaded)
        return;
    // The flag is set first, as with the table list, so a failing lookup is not repeated until the
    // database or table changes.
    m_indexesLoaded = true;
    const QString text = cbIndex->currentText();
    cbIndex->clear();
    try {
        // Index names come first and the primary entry is then inserted at the top; on failure the
        // combo is left with no items and no current item.
        cbIndex->addItems(localdatabases::indexNames(m_database, m_table));
        cbIndex->insertItem(0, primaryEntry());
        cbIndex->setEditText(text);
    } catch (const EVelError&) {
        cbIndex->clear();
        cbIndex->setCurrentIndex(-1);
    }
}
