/*
 * A single stored finder, empty until setUndoStackFinder gives one, maps a dataset's owner to its
 * undo stack. Each action asks it for that stack and, when there is none, still makes its edit
 * without undo. The master-detail helpers turn the dialog's optional result into one property
 * command on that stack.
 */
#include "data_ui/dataset_panel_actions.h"

#include "data/data_source.h"
#include "data/engine_connections.h"
#include "data/local/table.h"
#include "data/odbc/ado_dataset.h"
#include "data_ui/master_detail_window.h"
#include "design/commands/property_command.h"
#include "properties/collection_editor_window.h"

#include <QUndoStack>

#include <memory>

namespace datasetpanelactions {

namespace {

// A function-local static, so the finder exists before the first setUndoStackFinder call and stays
// empty until one is given.
UndoStackFinder& finder()
{
    static UndoStackFinder undoStackOf;
    return undoStackOf;
}

QUndoStack* undoStackOf(TComponent* root)
{
    // Null when no finder is set or the dataset has no owner; callers then edit without an undo
    // stack of the document.
    return finder() && root ? finder()(root) : nullptr;
}

} // namespace

void setUndoStackFinder(UndoStackFinder undoStackFinder)
{
    finder() = std::move(undoStackFinder);
}

void editParameters(TDataSet& dataSet, TCollection* parameters, QWidget* parent)
{
    // The collection editor always needs a stack. Without the document's stack, the edits go onto
    // this local one: they take effect but cannot be undone once it is gone.
    QUndoStack scratch;
    QUndoStack* stack = undoStackOf(dataSet.owner());
    EditCollection(parameters, stack ? stack : &scratch, parent, dataSet.name() + QStringLiteral(".Params"));
}

namespace {

// Writes the link chosen into the table (any class with the table's link properties) as
// one undoable edit of its document.
template <class Table>
void applyMasterDetail(Table& table, const std::optional<TMasterDetailLink>& link)
{
    // A dismissed dialog gives no link and changes nothing.
    if (!link)
        return;
    // The link is expressed through IndexName and MasterFields, so the table is closed and any
    // IndexFieldNames cleared before they are set.
    const auto change = [&table, link] {
        table.close();
        table.setIndexFieldNames(QString());
        table.setIndexName(link->indexName);
        table.setMasterFields(link->masterFields);
    };
    QUndoStack* stack = undoStackOf(table.owner());
    if (!stack) {
        change();
        return;
    }
    auto command = std::make_unique<TPropertyCommand>(QObject::tr("Master detail link of %1").arg(table.name()),
                                                      table.owner(), QList<TComponent*>{&table}, change);
    // A choice that leaves every property as it was makes an empty command, which is dropped
    // instead of pushed.
    if (!command->isEmpty())
        stack->push(command.release());
}

TDataSet* masterOf(const TDataSource* source)
{
    return source ? source->dataSet() : nullptr;
}

} // namespace

void editMasterDetail(TTable& table, QWidget* parent)
{
    applyMasterDetail(table, ::editMasterDetail(masterOf(table.masterSource()), &table, parent));
}

void editMasterDetail(TADOTable& table, QWidget* parent)
{
    TDataSet* master = masterOf(table.masterSource());
    // Starts with no indexes and the table's current master fields and index name as the described
    // entry.
    TMasterDetailTable described{{}, {table.masterFields(), table.indexName()}};
    if (master) {
        try {
            described.indexes = engineconnections::openOdbc(table.connectionString())->indexDefs(table.tableName());
        } catch (const std::exception&) {
            // Only the primary entry is offered.
        }
    }
    // Without a master source the dialog gets no table description.
    applyMasterDetail(table, ::editMasterDetail(master, master ? &described : nullptr, parent));
}

} // namespace datasetpanelactions
