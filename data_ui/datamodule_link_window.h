// TfrmDmLink ("Datamodule link setup"): the datamodules a report links, and the open
// datamodules it does not. ">" moves the selected links out, "<" links the selected
// datamodules. OK gives the datamodules the report is to link; the caller makes the
// difference one undoable edit.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TVelDataModule;
class TfrmVelDesign;

class TfrmDmLink : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1056;
    explicit TfrmDmLink(const TfrmVelDesign& report, QWidget* parent = nullptr);

    // The datamodules linked as the window shows them, in list order.
    QList<TVelDataModule*> linked() const;

    QListWidget* reportList() const { return m_report; }
    QListWidget* dataModuleList() const { return m_dataModules; }
    QPushButton* toDataModules() const { return m_toApp; }
    QPushButton* toReport() const { return m_toForm; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void move(QListWidget* from);
    void enableButtons();

    QList<TVelDataModule*> m_linked;
    QListWidget* m_report = nullptr;
    QListWidget* m_dataModules = nullptr;
    QPushButton* m_toApp = nullptr;
    QPushButton* m_toForm = nullptr;
};
