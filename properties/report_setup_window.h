// TfrmReportSetUp: the report setup window for one report: paper size and orientation,
// measuring units, margins, columns, the report font and its character set, the page
// frame, and the first-header, last-footer and starting-label options. It is filled from
// the report and, on OK, records its values as property writes for the report, so the
// caller applies them as one undoable edit.
//
// In its role for new reports the window holds the defaults every new report is given:
// it is filled from, and read back into, DefaultReportSettings, has no Cancel but a Help
// button, and gives reports the program's default character set.
#pragma once

#include "core/color.h"
#include "core/settings/default_report_settings.h"
#include "core/strings/language.h"
#include "properties/window_texts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TReport;
class TVelPropWrites;

class TfrmReportSetUp : public QDialog, public LiveLanguageComponent {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1032;

    explicit TfrmReportSetUp(QWidget* parent = nullptr);

    // Turns the window into the holder of the defaults for new reports.
    void useForNewReportDefaults();
    bool isForNewReportDefaults() const { return m_forDefaults; }
    void loadDefaults(const DefaultReportSettings& defaults);
    DefaultReportSettings defaults() const;

    void loadFromReport(TReport& report);
    // Records the window's values for the report, in the units chosen in the window.
    void applyToReport(TReport& report, TVelPropWrites& writes) const;

    // Opens the window modally on the report; on OK the report takes its values as one
    // undoable edit. Answers whether OK was pressed.
    static bool editReport(TReport& report, QWidget* caller);

    // The names of the paper sizes in paper-size order ("Default size" ... "Custom Size").
    static const QStringList& paperSizeNames();

    // The defaults window lives for the whole run and relabels itself.
    void languageChanged() override;

signals:
    void helpRequested(int context);

private:
    QWidget* buildPaperGroup();
    QWidget* buildFontGroup();
    QWidget* buildMarginsGroup();
    QWidget* buildColumnsGroup();
    QWidget* buildFrameGroup();
    QWidget* buildOtherGroup();
    QLineEdit* numberBox(const QString& name, int hintId);
    QGroupBox* group(int captionId);
    QLabel* rowLabel(int captionId, QWidget* field);
    void unitsChanged();
    void showFrameColor();
    void selectUnits(const QString& unit);
    void charsetChosen(const QString& identifier);

    QComboBox* m_paperSize = nullptr;
    QComboBox* m_orientation = nullptr;
    QComboBox* m_units = nullptr;
    QComboBox* m_charset = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_length = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_bottom = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_right = nullptr;
    QSpinBox* m_columns = nullptr;
    QLineEdit* m_space = nullptr;
    QCheckBox* m_frameTop = nullptr;
    QCheckBox* m_frameBottom = nullptr;
    QCheckBox* m_frameLeft = nullptr;
    QCheckBox* m_frameRight = nullptr;
    QToolButton* m_frameColor = nullptr;
    QSpinBox* m_frameWidth = nullptr;
    QCheckBox* m_firstHeader = nullptr;
    QCheckBox* m_lastFooter = nullptr;
    QCheckBox* m_startingLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    TColor m_color;
    QString m_previousUnit;
    // A paper size text of the defaults that names no entry of the list; kept as it is.
    QString m_unlistedPaperSize;
    bool m_forDefaults = false;
    TWindowTexts m_texts;
};
