// TADOTablePanel: the editor panel of an ADO table (TADOTable) over ODBC: the connection
// string, the table, an index offered for reading, and the master data source.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TADOTablePanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TADOTablePanel(QWidget* parent = nullptr);

private:
    bool edits(const TDataSet* dataSet) const override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void fillTableNames();
    void fillIndexNames();

    QLineEdit* edConnectionStr;
    QComboBox* cbTableName;
    QComboBox* cbIndex;
    QPushButton* btnMasterDetail;
    QString m_connection;
    QString m_table;
    bool m_tablesLoaded = false;
};
