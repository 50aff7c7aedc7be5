// TfrmAssociate: the file association window. Three boxes, each beside the picture of
// its document type, say which types Velmor opens from the desktop; OK installs the
// ticked ones and removes the others.
#pragma once

#include "app/file_association.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TLanguage;

class TfrmAssociate : public QDialog {
    Q_OBJECT
public:
    // The boxes start ticked for the types that are associated in the data folder.
    TfrmAssociate(const fileassociation::Paths& paths, const QString& programPath, QWidget* parent = nullptr);

    QCheckBox* textReport() const { return m_textReport; }
    QCheckBox* binaryReport() const { return m_binaryReport; }
    QCheckBox* dataModule() const { return m_dataModule; }
    QPushButton* okButton() const { return m_ok; }

    // A file that could not be written or removed is reported here; the window stays.
    using ErrorDisplay = std::function<void(const QString& message)>;
    void setErrorDisplay(ErrorDisplay display) { m_showError = std::move(display); }

signals:
    void helpRequested(int context);

private:
    QWidget* typeRow(QCheckBox* box, const QString& extension);
    void relabel();
    void applyTicked();

    fileassociation::Paths m_paths;
    QString m_programPath;
    TLanguage* m_language = nullptr;
    QCheckBox* m_textReport = nullptr;
    QCheckBox* m_binaryReport = nullptr;
    QCheckBox* m_dataModule = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    ErrorDisplay m_showError;
};
