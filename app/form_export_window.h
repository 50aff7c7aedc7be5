// TfrmFormExport: the window that asks where a report is exported as a Delphi form (a
// DFM file and its PAS unit) and which form class the exported form inherits from.
#pragma once

#include <QDialog>

class QLineEdit;
class QUndoCommand;
class TfrmVelDesign;
class QPushButton;
class QRadioButton;

class TfrmFormExport : public QDialog {
    Q_OBJECT
public:
    // `typeName` is shown for information; `fileName` and `loaderForm` are the presets.
    TfrmFormExport(const QString& typeName, const QString& fileName, bool loaderForm, QWidget* parent = nullptr);

    QString fileName() const;
    // True for the second style, a form with the loader's extra functionality.
    bool loaderForm() const;

signals:
    void helpRequested(int context);

private:
    void browse();

    QLineEdit* m_typeName = nullptr;
    QLineEdit* m_fileName = nullptr;
    QRadioButton* m_basicForm = nullptr;
    QRadioButton* m_loaderForm = nullptr;
    QPushButton* m_ok = nullptr;
};

// The undoable edit that stores the chosen style in the document root's Tag; null when
// the document holds that style already.
QUndoCommand* formExportStyleCommand(TfrmVelDesign& document, bool loaderForm);
