// What the dataset panels' Parameters and Master Detail buttons do to the dataset shown:
// the collection editor over its parameters, and the master-detail dialog for a table.
// Each edit goes onto the undo stack of the document that owns the dataset, which the
// program tells through setUndoStackFinder (without one the edits are made directly).
#pragma once

#include <functional>

class QUndoStack;
class QWidget;
class TCollection;
class TComponent;
class TDataSet;
class TADOTable;
class TTable;

namespace datasetpanelactions {

using UndoStackFinder = std::function<QUndoStack*(TComponent* documentRoot)>;
void setUndoStackFinder(UndoStackFinder finder);

void editParameters(TDataSet& dataSet, TCollection* parameters, QWidget* parent);
// The master-detail dialog over the table and the dataset of its master source; OK
// writes the table's MasterFields and index as one undoable edit.
void editMasterDetail(TTable& table, QWidget* parent);
// The same for a table reached through ODBC; its indexes are read over its connection.
void editMasterDetail(TADOTable& table, QWidget* parent);

} // namespace datasetpanelactions
