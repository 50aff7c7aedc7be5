// TADOQueryPanel: the editor panel of an ADO query (TADOQuery) over ODBC: the connection
// string, the statement in the code editor, and the master data source.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TADOQueryPanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TADOQueryPanel(QWidget* parent = nullptr);

private:
    bool edits(const TDataSet* dataSet) const override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void sqlChanged() override;

    QLineEdit* edConnectionString;
    QPushButton* btnParams;
    QString m_connection;
};
