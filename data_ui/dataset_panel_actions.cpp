#include "data_ui/dataset_panel_actions.h"

#include "data/data_source.h"
#include "data/local/table.h"
#include "data_ui/master_detail_window.h"
#include "design/commands/property_command.h"
#include "properties/collection_editor_window.h"

#include <QUndoStack>

#include <memory>

namespace datasetpanelactions {

namespace {

UndoStackFinder& finder()
{
    static UndoStackFinder undoStackOf;
    return undoStackOf;
}

QUndoStack* undoStackOf(TComponent* root)
{
    return finder() && root ? finder()(root) : nullptr;
}

} // namespace

void setUndoStackFinder(UndoStackFinder undoStackFinder)
{
    finder() = std::move(undoStackFinder);
}

void editParameters(TDataSet& dataSet, TCollection* parameters, QWidget* parent)
{
    QUndoStack scratch;
    QUndoStack* stack = undoStackOf(dataSet.owner());
    EditCollection(parameters, stack ? stack : &scratch, parent, dataSet.name() + QStringLiteral(".Params"));
}

void editMasterDetail(TTable& table, QWidget* parent)
{
    TDataSet* master = table.masterSource() ? table.masterSource()->dataSet() : nullptr;
    const std::optional<TMasterDetailLink> link = ::editMasterDetail(master, &table, parent);
    if (!link)
        return;
    const auto change = [&table, &link] {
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
    if (!command->isEmpty())
        stack->push(command.release());
}

} // namespace datasetpanelactions
