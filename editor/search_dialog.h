// TfrmVelSearch: the find and replace window of the code editor.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVelMWEdit;

class TfrmVelSearch : public QDialog {
    Q_OBJECT
public:
    // With replace set, the replace field and its two buttons are added; the editor is held, not
    // owned.
    TfrmVelSearch(TVelMWEdit* editor, bool replace, QWidget* parent = nullptr);

    void findNext();
    void replaceOne();
    void replaceAll();

private:
    void setStatus(const QString& text);

    // Not owned; when opened from the editor, the editor is also the dialog's parent.
    TVelMWEdit* m_editor;
    QLineEdit* m_find = nullptr;
    // Stays null unless the dialog is built with replace.
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_caseSensitive = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_backward = nullptr;
    QLabel* m_status = nullptr;
};
