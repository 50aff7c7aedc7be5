// TfrmVelIBAlias: the InterBase alias manager ("Report Velmor Interbase Alias
// administrator"): the shared Firebird databases of "IBAlias.CFG" in a tree, one page to
// edit the chosen alias (name, database file, login prompt, connection parameters), Add,
// Delete, File › Save, and "Test connection", which connects and says what the server
// answered.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMAlias;
class TIBDatabase;

class TfrmVelIBAlias : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1052;
    // Over the program's alias datamodule unless another is given.
    explicit TfrmVelIBAlias(TDMAlias* aliases = nullptr, QWidget* parent = nullptr);

    TIBDatabase* selectedDatabase() const;
    void addAlias();
    void deleteAlias();
    // Writes the alias file; a failure is shown and the set stays modified.
    bool save();
    bool testConnection();

private:
    void createControls();
    void fillTree();
    void selectionChanged();
    void loadPage(TIBDatabase* database);
    void pageChanged();
    void browseDatabase();

    QPointer<TDMAlias> m_aliases;
    QTreeWidget* Tree;
    QTreeWidgetItem* m_root = nullptr;
    QPushButton* BtnAdd;
    QPushButton* btnDelete;
    QStackedWidget* Pages;
    QWidget* EmptyPage;
    QWidget* IBPage;
    QLineEdit* edIBName;
    QLineEdit* edIBDatabase;
    QCheckBox* cbIBLoginPrompt;
    QPlainTextEdit* IBParameters;
    QPushButton* btnTest;
    QLabel* lbAnswer;
    QAction* miSave;
    bool m_loading = false;
};

// Shows the program's alias manager, making it on first use.
void ShowIBAliasManager();
