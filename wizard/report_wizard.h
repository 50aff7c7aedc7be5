// TfrmReportWizard: builds a complete new report from a few choices: a list report or
// mailing labels over a table or a query of the local engine, the fields to print and
// their arrangement, for a list an optional group with a sum in its footer, two fonts, a
// title, a frame, columns, margins and orientation. Each path shows six steps after the
// start page; "&Create" on the last one generates the report into a new design window
// and closes the wizard.
#pragma once

#include "core/settings/default_report_settings.h"
#include "wizard/wizard_generation.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TDataSet;
class TQuery;
class TTable;
class TVelDesignWindow;
class TVelMWEdit;
class TWizardFontBox;

class TfrmReportWizard : public QDialog {
    Q_OBJECT
public:
    // The pages in storage order; the master-detail and measuring pages are never shown.
    enum Page { StartPage, TablePage, QueryPage, FieldsPage, FontsPage, LayoutPage, MasterDetailPage,
                SettingsPage, MeasuringPage, FinalPage };
    static constexpr int kHelpContext = 1040;

    // `newReport` opens a new report design window (with the defaults for new reports);
    // `defaults` gives the margins, column space and units the layout page starts with.
    TfrmReportWizard(std::function<TVelDesignWindow*()> newReport, const DefaultReportSettings& defaults,
                     QWidget* parent = nullptr);
    ~TfrmReportWizard() override;

    Page currentPage() const;
    // The window the report was generated into; null before "&Create".
    TVelDesignWindow* createdWindow() const { return m_created; }
    // What generation would use now.
    TWizardChoices choices() const;
    TWizardMetrics metrics() const;

    // The controls tests and people work with.
    QPushButton* nextButton() const { return m_next; }
    QPushButton* prevButton() const { return m_prev; }
    QRadioButton* labelsOption() const { return m_labels; }
    QRadioButton* queryOption() const { return m_query; }
    QComboBox* tableDatabaseList() const { return m_tableDatabase; }
    QComboBox* tableList() const { return m_table; }
    QComboBox* indexList() const { return m_index; }
    QComboBox* queryDatabaseList() const { return m_queryDatabase; }
    TVelMWEdit* sqlEditor() const { return m_sql; }
    QListWidget* availableList() const { return m_available; }
    QListWidget* printList() const { return m_print; }
    QPushButton* moveAllButton() const { return m_moveAll; }
    QRadioButton* verticalOption() const { return m_vertical; }
    QComboBox* groupFieldList() const { return m_groupField; }
    QComboBox* sumFieldList() const { return m_sumField; }
    QLineEdit* titleEdit() const { return m_title; }
    QSpinBox* columnsBox() const { return m_columns; }
    QLineEdit* marginEdit(int side) const { return m_margins[side]; }
    QRadioButton* unframedOption() const { return m_unframed; }
    TWizardFontBox* captionFontBox() const { return m_captionFont; }
    TWizardFontBox* fieldsFontBox() const { return m_fieldsFont; }

    // What "Params" does with the query's parameters (the collection editor); the button
    // shows only when this is set.
    void setParamsEditor(std::function<void(TQuery&)> editor);

signals:
    void helpRequested(int context);

private:
    QWidget* buildStartPage();
    QWidget* buildTablePage();
    QWidget* buildQueryPage();
    QWidget* buildFieldsPage();
    QWidget* buildGroupingBox(QWidget* page);
    QWidget* buildFontsPage();
    QWidget* buildLayoutPage();
    QWidget* buildSettingsPage();
    QWidget* buildFinalPage();
    QLineEdit* numberEdit(const QString& text);
    QWidget* browseRow(QComboBox* list, bool folders);

    QList<Page> steps() const;
    void goNext();
    void goPrev();
    bool leaveStep(bool forward);
    void enterStep(Page page);
    void showPage(Page page);
    void optionChanged();
    void tableDatabaseChosen(const QString& name);
    void tableChosen(const QString& name);
    void queryDatabaseChosen(const QString& name);
    void storeSql();
    void fillFields();
    void fillGrouping(const TDataSet& browse);
    void moveFields(QListWidget* from, QListWidget* to, bool all);
    void moveSelected(int by);
    void generate();

    std::function<TVelDesignWindow*()> m_newReport;
    std::function<void(TQuery&)> m_paramsEditor;
    std::unique_ptr<TTable> m_tblM;
    std::unique_ptr<TQuery> m_sqlM;
    TVelDesignWindow* m_created = nullptr;
    int m_step = -1;   // index in steps(); -1 on the start page
    QStringList m_chosenFields;
    QString m_chosenGroup;
    QString m_chosenSum;
    QStringList m_browseFields;   // the browse dataset's fields in their order
    bool m_chosenVertical = false;

    QStackedWidget* m_pages = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    QRadioButton* m_simple = nullptr;
    QRadioButton* m_labels = nullptr;
    QRadioButton* m_tableOption = nullptr;
    QRadioButton* m_query = nullptr;
    QComboBox* m_tableDatabase = nullptr;
    QComboBox* m_table = nullptr;
    QComboBox* m_index = nullptr;
    QComboBox* m_queryDatabase = nullptr;
    TVelMWEdit* m_sql = nullptr;
    QPushButton* m_params = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_print = nullptr;
    QPushButton* m_moveAll = nullptr;
    QWidget* m_arrangeGroup = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    QWidget* m_extraBands = nullptr;
    QWidget* m_grouping = nullptr;
    QComboBox* m_groupField = nullptr;
    QComboBox* m_sumField = nullptr;
    TWizardFontBox* m_captionFont = nullptr;
    TWizardFontBox* m_fieldsFont = nullptr;
    QSpinBox* m_columns = nullptr;
    QLineEdit* m_space = nullptr;
    QLineEdit* m_margins[4] = {};
    QRadioButton* m_portrait = nullptr;
    QLineEdit* m_title = nullptr;
    QWidget* m_frameGroup = nullptr;
    QRadioButton* m_framed = nullptr;
    QRadioButton* m_unframed = nullptr;
};
