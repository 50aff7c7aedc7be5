// TQueryPanel: the editor panel of an SQL query of the local engine (TQuery): database
// or alias, the statement in the code editor, and the master data source whose fields
// fill the statement's parameters.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TQueryPanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TQueryPanel(QWidget* parent = nullptr);

private:
    bool edits(const TDataSet* dataSet) const override;
    void initPanel() override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void sqlChanged() override;

    QComboBox* cbDataBase;
    QPushButton* btnParams;
    QString m_database;
};
