// TfrmConfiguration: the configuration window. Three tabs edit the main preferences:
// designer behaviour and grid, the printer set-up questions, and the character set of
// new reports. OK copies the controls to the preferences; the character set is taken as
// soon as it is chosen.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TLanguage;

class TfrmConfiguration : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1029;

    explicit TfrmConfiguration(QWidget* parent = nullptr);

    QCheckBox* autoHide() const { return m_autoHide; }
    QCheckBox* keepInParent() const { return m_keepInParent; }
    QCheckBox* showBandNames() const { return m_showBandNames; }
    QCheckBox* snapToGrid() const { return m_snapToGrid; }
    QSpinBox* gridX() const { return m_gridX; }
    QSpinBox* gridY() const { return m_gridY; }
    QCheckBox* setUpPreview() const { return m_setUpPreview; }
    QCheckBox* setUpPrint() const { return m_setUpPrint; }
    QComboBox* characterSets() const { return m_characterSets; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QTabWidget* tabs() const { return m_tabs; }

signals:
    // OK changed the auto hide preference.
    void autoHideChanged();
    void helpRequested(int context);

private:
    QWidget* createMainPage();
    QWidget* createPrinterPage();
    QWidget* createCharsetPage();
    void relabel();
    void loadValues();
    void acceptValues();

    TLanguage* m_language = nullptr;
    QTabWidget* m_tabs = nullptr;
    QGroupBox* m_mainGroup = nullptr;
    QGroupBox* m_printerGroup = nullptr;
    QGroupBox* m_charsetGroup = nullptr;
    QCheckBox* m_autoHide = nullptr;
    QCheckBox* m_keepInParent = nullptr;
    QCheckBox* m_showBandNames = nullptr;
    QCheckBox* m_snapToGrid = nullptr;
    QLabel* m_gridXLabel = nullptr;
    QLabel* m_gridYLabel = nullptr;
    QSpinBox* m_gridX = nullptr;
    QSpinBox* m_gridY = nullptr;
    QCheckBox* m_setUpPreview = nullptr;
    QCheckBox* m_setUpPrint = nullptr;
    QComboBox* m_characterSets = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
};
