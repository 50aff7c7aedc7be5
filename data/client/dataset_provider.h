// TDataSetProvider: hands the records of its DataSet to the client datasets that name it.
// A client's command text takes the place of the dataset's statement (a query's SQL, a
// table's TableName) for that client alone: the provider reads through a copy of the
// dataset that runs the command text, and the dataset itself stays as it was.
#pragma once

#include "core/component.h"
#include "data/local/file_table.h"

#include <memory>

class TDataSet;
class TParams;
Q_MOC_INCLUDE("data/dataset.h")

class TDataSetProvider : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TDataSet* DataSet READ dataSet WRITE setDataSet)
public:
    explicit TDataSetProvider(TComponent* owner = nullptr);

    TDataSet* dataSet() const;
    void setDataSet(TDataSet* dataSet);

    // Every record of the dataset, read from its first; the parameters of the dataset
    // take the values of the client's parameters of the same names first. A dataset
    // that was closed is opened for this and closed again. With a command text the
    // records are those the command text selects. Raises EVelError.
    std::shared_ptr<TFileTable> data(const TParams* clientParams, const QString& commandText = QString());

private:
    TComponentRef<TDataSet> m_dataSet;
};
