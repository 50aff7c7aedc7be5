// TIBQueryPanel: the editor panel of an InterBase query (TIBQuery) over Firebird: the
// shared database it reads through (or one of its own document), the statement in the
// code editor, and the master data source.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TIBDatabase;

class TIBQueryPanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TIBQueryPanel(QWidget* parent = nullptr);

private:
    bool edits(const TDataSet* dataSet) const override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void sqlChanged() override;
    // The shared databases as "*<name>", then the databases of the query's own document.
    void fillDatabases();
    TIBDatabase* chosenDatabase() const;

    QComboBox* cbDataBases;
    QPushButton* btnParams;
};
