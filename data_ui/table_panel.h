// TTablePanel: the editor panel of a table of the local engine (TTable): database or
// alias, table name, index and master data source.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TTablePanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TTablePanel(QWidget* parent = nullptr);

    // The text of the index entry that stands for the primary index.
    static QString primaryEntry();

private:
    bool edits(const TDataSet* dataSet) const override;
    void initPanel() override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void fillTableNames();
    void fillIndexNames();

    QComboBox* cbDataBase;
    QComboBox* cbTableName;
    QComboBox* cbIndex;
    QPushButton* btnMasterDetail;
    QString m_database;
    QString m_table;
    bool m_tablesLoaded = false;
    bool m_indexesLoaded = false;
};
