// TClientDataSetPanel: the editor panel of a client dataset (TClientDataSet): the remote
// server's computer and server names, the provider, the command text in the code editor
// and the master data source.
#pragma once

#include "data_ui/dataset_edit_panel.h"

class TClientDataSetPanel : public TDataSetEditPanel {
    Q_OBJECT
public:
    explicit TClientDataSetPanel(QWidget* parent = nullptr);

private:
    bool edits(const TDataSet* dataSet) const override;
    void loadFrom(TDataSet* dataSet) override;
    void storeInto(TDataSet* dataSet) override;
    TDataSet* createIn(TComponent* owner) override;
    void deleteObject(TComponent* object, bool& deleted) override;
    std::shared_ptr<TLocalDatabase> openConnection() override;
    void fillProviderNames();

    QLineEdit* edComputerName;
    QComboBox* cbServerName;
    QComboBox* cbProviderName;
    QPushButton* btnParams;
};
