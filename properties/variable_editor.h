// TfrmVarEditor: lists the named variables of an expression environment (the report's,
// "Local defines", or the program's, "Global defines") in a name and expression grid,
// and edits, adds and renames them.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class TComponent;
class TRpEvEnvironment;

class TfrmVarEditor : public QDialog {
    Q_OBJECT
public:
    // Without a local environment only the global set is shown; without `allowGlobal`
    // the global set cannot be chosen. The builders it opens for expressions offer the
    // datasets of `component`'s document, when given.
    TfrmVarEditor(TRpEvEnvironment* local, bool allowGlobal, QWidget* parent = nullptr, TComponent* component = nullptr);

    static void openVariableEditor(TRpEvEnvironment* local, bool allowGlobal, QWidget* parent = nullptr,
                                   TComponent* component = nullptr);

    // The environment shown now.
    TRpEvEnvironment* shownEnvironment() const;
    void refreshGrid();

private:
    void cellEdited(int row, int column);
    void editCurrentRow();
    void addEntry();

    TRpEvEnvironment* m_local;
    TComponent* m_component;
    QTableWidget* m_grid = nullptr;
    QRadioButton* m_localButton = nullptr;
    QRadioButton* m_globalButton = nullptr;
    QGroupBox* m_newEntry = nullptr;
    QLineEdit* m_newName = nullptr;
    QLineEdit* m_newExpression = nullptr;
    bool m_filling = false;
};
