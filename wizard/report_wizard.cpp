/*
 * Runs a step-by-step dialog that collects the choices for a new report and then builds that
 * report in a fresh design window. The start page picks a simple report or mailing labels, and a
 * table or a query as the data. Next and Prev walk a fixed list of steps from steps(); m_step is
 * the position in that list, and a negative step means the start page is showing. Before each step
 * is left, leaveStep checks and stores what the step set, and enterStep refreshes the step that
 * comes up. The table dataset m_tblM and the query m_sqlM are shared by the data pages, the fields
 * page and generate(), which gathers choices() and metrics() and passes them to
 * wizardgen::generate.
 */
#include "wizard/report_wizard.h"

#include "core/error.h"
#include "core/strings.h"
#include "core/strings/ui_strings.h"
#include "data/dataset.h"
#include "data/field_types.h"
#include "data/local/local_database.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data/params.h"
#include "design/design_window.h"
#include "document/vel_design.h"
#include "editor/vel_mw_edit.h"
#include "wizard/wizard_font_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexes m_margins, the defaults array in the constructor and the captions array in
// buildLayoutPage, so the order Top, Bottom, Left, Right must agree in all three.
enum Side { Top, Bottom, Left, Right };

// The texts of the wizard in the string table, caption and hint pairs where they have one.
enum WizardText {
    // Each name after kCaption takes the next number, so the order of names must follow the string
    // table; inserting a name shifts every id after it.
    kCaption = 33508, kStartQuestion, kReportOptions, kSimpleReport, kMailingLabels, kMainDataset,
    kAsTable, kAsQuery, kTableIntro, kDatabase, kTableName, kIndex, kQueryIntro, kSqlStatements, kParams,
    kFieldsIntro, kAvailable, kToPrint, kArrange, kHorizontal, kVertical, kExtraBands, kSummaryBand,
    kPageFooterBand, kFontsIntro, kLayoutIntro, kColumnsGroup, kColumns, kSpace, kMarginsGroup, kTopMargin,
    kBottomMargin, kLeftMargin, kRightMargin, kOrientation, kSettingsIntro, kReportTitle, kReportFrame,
    kFinalText, kPrev, kPrevHint, kNext, kNextHint, kCreate
};

// Short form for UI strings; the intro texts are loaded through LoadMessageString instead, in
// introLabel.
QString text(int id)
{
    return LoadUiString(id);
}

QLabel* introLabel(int id, QWidget* parent)
{
    // Gives each page its bold, word-wrapped heading.
    auto* label = new QLabel(LoadMessageString(id), parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString primaryIndexEntry()
{
    // The first entry of the index list stands for the primary index; leaveStep turns this entry
    // into an empty index name.
    return QStringLiteral("[ %1 ]").arg(LoadUiString(33029));
}

// The text of a number edit as a number; empty or invalid text gives 0.
double numberOf(const QLineEdit* edit)
{
    bool ok = false;
    // Uses the default locale, the same one whose decimal point numberEdit's validator allows, so
    // in a comma locale "2,5" gives 2.5.
    const double value = QLocale().toDouble(edit->text().trimmed(), &ok);
    return ok ? value : 0.0;
}

bool tryOpen(TDataSet& dataSet)
{
    // A dataset that fails to open is reported as false, not thrown, so each caller decides
    // whether the wizard stays on its step.
    try {
        dataSet.open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TfrmReportWizard::TfrmReportWizard(std::function<TVelDesignWindow*()> newReport,
                                   const DefaultReportSettings& defaults, QWidget* parent)
    : QDialog(parent), m_newReport(std::move(newReport)), m_tblM(std::make_unique<TTable>()),
      m_sqlM(std::make_unique<TQuery>())
{
    setObjectName(QStringLiteral("frmReportWizard"));
    setWindowTitle(text(kCaption));
    m_tblM->setNameUnchecked(QStringLiteral("TblM"));
    m_sqlM->setNameUnchecked(QStringLiteral("SqlM"));

    // Pages are added in the order of the Page values, because showPage and currentPage use a Page
    // directly as the stack index.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildStartPage());
    m_pages->addWidget(buildTablePage());
    m_pages->addWidget(buildQueryPage());
    m_pages->addWidget(buildFieldsPage());
    m_pages->addWidget(buildFontsPage());
    m_pages->addWidget(buildLayoutPage());
    // Keeps the index numbering of the pages after it in step with the Page values.
    m_pages->addWidget(new QWidget(this));   // master-detail: never shown
    m_pages->addWidget(buildSettingsPage());
    m_pages->addWidget(new QWidget(this));   // measuring: the fonts are measured directly
    m_pages->addWidget(buildFinalPage());

    m_prev = new QPushButton(text(kPrev), this);
    m_prev->setToolTip(text(kPrevHint));
    m_next = new QPushButton(text(kNext), this);
    m_next->setToolTip(text(kNextHint));
    // Enter finishes the typing of a database or table name; it does not move on.
    for (QPushButton* button : {m_prev, m_next})
        button->setAutoDefault(false);
    auto* help = new QPushButton(text(33268), this);
    auto* cancel = new QPushButton(text(33266), this);
    connect(m_prev, &QPushButton::clicked, this, &TfrmReportWizard::goPrev);
    connect(m_next, &QPushButton::clicked, this, &TfrmReportWizard::goNext);
    // The dialog only raises helpRequested with its context; showing help is left to whoever
    // receives the signal.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    help->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // Must run after the pages are built, because the margin edits, m_space and the units labels
    // are created by buildLayoutPage.
    const QString margins[] = {defaults.top, defaults.bottom, defaults.left, defaults.right};
    for (int side = Top; side <= Right; ++side)
        m_margins[side]->setText(margins[side]);
    m_space->setText(defaults.space);
    // Finds every label made by unitsLabel in buildLayoutPage, one per number edit, through their
    // shared object name.
    for (QLabel* units : findChildren<QLabel*>(QStringLiteral("units")))
        units->setText(defaults.units);
    // If the databases cannot be listed, both lists stay empty instead of the dialog failing to
    // open.
    const QStringList databases = [] {
        try {
            return localdatabases::databaseNames();
        } catch (const std::exception&) {
            return QStringList();
        }
    }();
    m_tableDatabase->addItems(databases);
    m_queryDatabase->addItems(databases);
    // Clears the selection that addItems leaves on the first entry, so no database counts as
    // chosen until the user picks or types one.
    m_tableDatabase->setCurrentIndex(-1);
    m_queryDatabase->setCurrentIndex(-1);
    resize(640, 480);
    // Starts on the start page, where Prev is disabled.
    showPage(StartPage);
}

TfrmReportWizard::~TfrmReportWizard() = default;

void TfrmReportWizard::setParamsEditor(std::function<void(TQuery&)> editor)
{
    m_paramsEditor = std::move(editor);
    // The button is shown only when an editor is set; whether it is enabled follows the query's
    // parameter count in storeSql and enterStep.
    m_params->setVisible(bool(m_paramsEditor));
}

// ---- Pages ------------------------------------------------------------------------

QWidget* TfrmReportWizard::buildStartPage()
{
    auto* page = new QWidget(this);
    auto* options = new QGroupBox(text(kReportOptions), page);
    m_simple = new QRadioButton(text(kSimpleReport), options);
    m_labels = new QRadioButton(text(kMailingLabels), options);
    m_simple->setChecked(true);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_simple);
    optionsLayout->addWidget(m_labels);
    auto* dataset = new QGroupBox(text(kMainDataset), page);
    m_tableOption = new QRadioButton(text(kAsTable), dataset);
    m_query = new QRadioButton(text(kAsQuery), dataset);
    m_tableOption->setChecked(true);
    auto* datasetLayout = new QVBoxLayout(dataset);
    datasetLayout->addWidget(m_tableOption);
    datasetLayout->addWidget(m_query);
    // The two option buttons are exclusive within their group box, so a switch either way toggles
    // m_labels and reaches optionChanged.
    connect(m_labels, &QRadioButton::toggled, this, &TfrmReportWizard::optionChanged);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kStartQuestion, page));
    layout->addWidget(options);
    layout->addWidget(dataset);
    layout->addStretch();
    return page;
}

// A list with a button beside it that picks a database file or folder in a file dialog.
QWidget* TfrmReportWizard::browseRow(QComboBox* list, bool folders)
{
    // The row takes the list's parent, and adding the list to the row's layout moves the list into
    // the row.
    auto* row = new QWidget(list->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list, 1);
    auto* file = new QToolButton(row);
    file->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    file->setToolTip(tr("Choose an SQLite database file"));
    layout->addWidget(file);
    // A picked file is put into the list's text, and textActivated is raised by hand so the table
    // list runs the same slot as a choice from its entries; the query list follows
    // currentTextChanged, which setCurrentText already raises.
    connect(file, &QToolButton::clicked, this, [this, list] {
        const QString name = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          tr("SQLite databases (*.db *.sqlite *.sqlite3);;All files (*)"));
        if (!name.isEmpty()) {
            list->setCurrentText(name);
            emit list->textActivated(name);
        }
    });
    if (folders) {
        auto* folder = new QToolButton(row);
        folder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        folder->setToolTip(tr("Choose a folder of table files"));
        layout->addWidget(folder);
        connect(folder, &QToolButton::clicked, this, [this, list] {
            // A folder name takes the same path into the list as a file name does.
            const QString name = QFileDialog::getExistingDirectory(this);
            if (!name.isEmpty()) {
                list->setCurrentText(name);
                emit list->textActivated(name);
            }
        });
    }
    return row;
}

QWidget* TfrmReportWizard::buildTablePage()
{
    auto* page = new QWidget(this);
    m_tableDatabase = new QComboBox(page);
    // Editable, so a path that is not in the list can be typed in.
    m_tableDatabase->setEditable(true);
    m_table = new QComboBox(page);
    m_table->setEditable(true);
    m_index = new QComboBox(page);
    auto* form = new QFormLayout;
    form->addRow(text(kDatabase), browseRow(m_tableDatabase, true));
    form->addRow(text(kTableName), m_table);
    form->addRow(text(kIndex), m_index);
    // A database is taken when it is chosen from the list or its name has been typed in
    // (not at every keystroke: a partly typed folder would be searched for tables).
    connect(m_tableDatabase, &QComboBox::textActivated, this, &TfrmReportWizard::tableDatabaseChosen);
    // Fires on Enter or when focus leaves; the early return in tableDatabaseChosen keeps a repeat
    // of the same name from reloading the tables.
    connect(m_tableDatabase->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { tableDatabaseChosen(m_tableDatabase->currentText()); });
    // Every change of the table text, typed or picked, reloads the index list and proposes a
    // title.
    connect(m_table, &QComboBox::currentTextChanged, this, &TfrmReportWizard::tableChosen);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kTableIntro, page));
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::buildQueryPage()
{
    auto* page = new QWidget(this);
    m_queryDatabase = new QComboBox(page);
    m_queryDatabase->setEditable(true);
    m_sql = new TVelMWEdit(page);
    m_sql->setHighlighter(QStringLiteral("SQL"));
    // Each edit is copied into the query at once, so the Params button follows the text.
    m_sql->setOnChange([this] { storeSql(); });
    m_params = new QPushButton(text(kParams), page);
    // Disabled until the query has parameters, and hidden until setParamsEditor supplies an
    // editor.
    m_params->setEnabled(false);
    m_params->setVisible(false);
    // Only closes the query and stores the name; the query is opened when the step is left.
    connect(m_queryDatabase, &QComboBox::currentTextChanged, this, &TfrmReportWizard::queryDatabaseChosen);
    connect(m_params, &QPushButton::clicked, this, [this] {
        if (m_paramsEditor)
            m_paramsEditor(*m_sqlM);
    });
    auto* form = new QFormLayout;
    form->addRow(text(kDatabase), browseRow(m_queryDatabase, true));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kQueryIntro, page));
    layout->addLayout(form);
    auto* sqlLabel = new QLabel(text(kSqlStatements), page);
    sqlLabel->setBuddy(m_sql);
    layout->addWidget(sqlLabel);
    layout->addWidget(m_sql, 1);
    layout->addWidget(m_params, 0, Qt::AlignRight);
    return page;
}

QWidget* TfrmReportWizard::buildFieldsPage()
{
    auto* page = new QWidget(this);
    m_available = new QListWidget(page);
    // Several fields can be selected at once and moved together by moveFields.
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_print = new QListWidget(page);
    m_print->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [page](const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setMaximumWidth(40);
        return b;
    };
    QPushButton* moveOne = button(QStringLiteral(">"));
    m_moveAll = button(QStringLiteral(">>"));
    QPushButton* backOne = button(QStringLiteral("<"));
    QPushButton* backAll = button(QStringLiteral("<<"));
    QPushButton* up = button(QString(QChar(0x2191)));
    QPushButton* down = button(QString(QChar(0x2193)));
    connect(moveOne, &QPushButton::clicked, this, [this] { moveFields(m_available, m_print, false); });
    connect(m_moveAll, &QPushButton::clicked, this, [this] { moveFields(m_available, m_print, true); });
    connect(backOne, &QPushButton::clicked, this, [this] { moveFields(m_print, m_available, false); });
    connect(backAll, &QPushButton::clicked, this, [this] { moveFields(m_print, m_available, true); });
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    // A double click selects the item first, so moving the selected items moves the clicked one.
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { moveFields(m_available, m_print, false); });
    connect(m_print, &QListWidget::itemDoubleClicked, this, [this] { moveFields(m_print, m_available, false); });

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {moveOne, m_moveAll, backOne, backAll})
        middle->addWidget(b);
    middle->addStretch();
    auto* order = new QVBoxLayout;
    order->addStretch();
    order->addWidget(up);
    order->addWidget(down);
    order->addStretch();

    auto* arrange = new QGroupBox(text(kArrange), page);
    // Kept so that optionChanged can disable the arrangement choice for mailing labels.
    m_arrangeGroup = arrange;
    m_horizontal = new QRadioButton(text(kHorizontal), arrange);
    m_vertical = new QRadioButton(text(kVertical), arrange);
    m_horizontal->setChecked(true);
    auto* arrangeLayout = new QHBoxLayout(arrange);
    arrangeLayout->addWidget(m_horizontal);
    arrangeLayout->addWidget(m_vertical);
    auto* extra = new QGroupBox(text(kExtraBands), page);
    // Kept so that enterStep can hide these bands for mailing labels.
    m_extraBands = extra;
    auto* extraLayout = new QHBoxLayout(extra);
    extraLayout->addWidget(new QCheckBox(text(kSummaryBand), extra));
    extraLayout->addWidget(new QCheckBox(text(kPageFooterBand), extra));

    // Column 0 holds the available fields, column 1 the move buttons, column 2 the fields to print
    // and column 3 the up and down buttons.
    auto* lists = new QGridLayout;
    auto* availableLabel = new QLabel(text(kAvailable), page);
    availableLabel->setBuddy(m_available);
    auto* printLabel = new QLabel(text(kToPrint), page);
    printLabel->setBuddy(m_print);
    lists->addWidget(availableLabel, 0, 0);
    lists->addWidget(printLabel, 0, 2);
    lists->addWidget(m_available, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(m_print, 1, 2);
    lists->addLayout(order, 1, 3);
    auto* options = new QHBoxLayout;
    options->addWidget(arrange);
    options->addWidget(extra);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kFieldsIntro, page));
    layout->addLayout(lists, 1);
    layout->addLayout(options);
    layout->addWidget(buildGroupingBox(page));
    return page;
}

// A list report may group its records by one field and sum a numeric field per group.
QWidget* TfrmReportWizard::buildGroupingBox(QWidget* page)
{
    auto* box = new QGroupBox(tr("Grouping"), page);
    m_grouping = box;
    m_groupField = new QComboBox(box);
    m_sumField = new QComboBox(box);
    for (QComboBox* list : {m_groupField, m_sumField})
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* groupLabel = new QLabel(tr("&Group by"), box);
    groupLabel->setBuddy(m_groupField);
    auto* sumLabel = new QLabel(tr("&Sum in the group footer"), box);
    sumLabel->setBuddy(m_sumField);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(groupLabel);
    layout->addWidget(m_groupField, 1);
    layout->addSpacing(12);
    layout->addWidget(sumLabel);
    layout->addWidget(m_sumField, 1);
    // A sum without a group has no footer to stand in.
    connect(m_groupField, &QComboBox::currentIndexChanged, this,
            [this] { m_sumField->setEnabled(m_groupField->currentIndex() > 0); });
    // Starts disabled because the group list starts on no field.
    m_sumField->setEnabled(false);
    return box;
}

QWidget* TfrmReportWizard::buildFontsPage()
{
    auto* page = new QWidget(this);
    TWizardFont caption;
    // The caption font starts bold; the fields font starts with the defaults of TWizardFont.
    caption.bold = true;
    m_captionFont = new TWizardFontBox(tr("Caption"), caption, page);
    m_fieldsFont = new TWizardFontBox(tr("Fields"), TWizardFont(), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kFontsIntro, page));
    layout->addWidget(m_captionFont);
    layout->addWidget(m_fieldsFont);
    layout->addStretch();
    return page;
}

// Only digits and the locale's decimal separator can be typed; leaving a non-empty edit
// (or Enter) shows its number with two decimals.
QLineEdit* TfrmReportWizard::numberEdit(const QString& initial)
{
    auto* edit = new QLineEdit(initial, this);
    // The separator is escaped because "." has a meaning of its own in a regular expression.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    // The validator matches the whole text, so up to 9 digits may be followed by the separator and
    // up to 6 more digits; "12.5" is accepted, while "1e3" and "-2" cannot be typed, and an empty
    // text is allowed.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}(%1\\d{0,6})?").arg(separator)), edit));
    // Tied to the edit itself, so the connection ends with the edit; an empty edit stays empty,
    // and numberOf reads it as 0.
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        if (!edit->text().isEmpty())
            edit->setText(formatMargin(numberOf(edit)));
    });
    return edit;
}

QWidget* TfrmReportWizard::buildLayoutPage()
{
    auto* page = new QWidget(this);
    auto unitsLabel = [page] {
        auto* label = new QLabel(page);
        label->setObjectName(QStringLiteral("units"));
        return label;
    };
    auto* columns = new QGroupBox(text(kColumnsGroup), page);
    m_columns = new QSpinBox(columns);
    // Between 1 and 99 columns.
    m_columns->setRange(1, 99);
    m_space = numberEdit(QString());
    auto* columnsLayout = new QFormLayout(columns);
    columnsLayout->addRow(text(kColumns), m_columns);
    auto* spaceRow = new QHBoxLayout;
    spaceRow->addWidget(m_space);
    spaceRow->addWidget(unitsLabel());
    columnsLayout->addRow(text(kSpace), spaceRow);

    auto* margins = new QGroupBox(text(kMarginsGroup), page);
    auto* marginsLayout = new QFormLayout(margins);
    const int captions[] = {kTopMargin, kBottomMargin, kLeftMargin, kRightMargin};
    for (int side = Top; side <= Right; ++side) {
        // Stored by side, so the constructor can fill each edit and choices() can read it back.
        m_margins[side] = numberEdit(QString());
        auto* row = new QHBoxLayout;
        row->addWidget(m_margins[side]);
        row->addWidget(unitsLabel());
        marginsLayout->addRow(text(captions[side]), row);
    }

    auto* orientation = new QGroupBox(text(kOrientation), page);
    m_portrait = new QRadioButton(tr("Portrait"), orientation);
    auto* landscape = new QRadioButton(tr("Landscape"), orientation);
    m_portrait->setChecked(true);
    auto* orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(landscape);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kLayoutIntro, page));
    auto* row = new QHBoxLayout;
    row->addWidget(columns);
    row->addWidget(margins);
    layout->addLayout(row);
    layout->addWidget(orientation);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::buildSettingsPage()
{
    auto* page = new QWidget(this);
    m_title = new QLineEdit(page);
    auto* frame = new QGroupBox(text(kReportFrame), page);
    // Kept so that optionChanged can hide the frame choice for mailing labels.
    m_frameGroup = frame;
    m_framed = new QRadioButton(tr("Framed"), frame);
    m_unframed = new QRadioButton(tr("Unframed"), frame);
    m_framed->setChecked(true);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(m_framed);
    frameLayout->addWidget(m_unframed);
    auto* form = new QFormLayout;
    form->addRow(text(kReportTitle), m_title);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kSettingsIntro, page));
    layout->addLayout(form);
    layout->addWidget(frame);
    layout->addStretch();
    return page;
}

QWidget* TfrmReportWizard::buildFinalPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(introLabel(kFinalText, page));
    layout->addStretch();
    return page;
}

// ---- Moving through the steps -----------------------------------------------------

TfrmReportWizard::Page TfrmReportWizard::currentPage() const
{
    // Valid because the constructor adds the pages in the order of the Page values.
    return Page(m_pages->currentIndex());
}

QList<TfrmReportWizard::Page> TfrmReportWizard::steps() const
{
    // Read from the start page at each call; those buttons can only be used while the step is
    // negative, so the list cannot change while a step is running.
    const Page data = m_query->isChecked() ? QueryPage : TablePage;
    // The settings step comes before the layout step here, which is not the order of the pages in
    // the stack.
    return {data, FieldsPage, FontsPage, SettingsPage, LayoutPage, FinalPage};
}

void TfrmReportWizard::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
    // Prev is disabled only on the start page.
    m_prev->setEnabled(page != StartPage);
    const bool last = page == FinalPage;
    m_next->setText(last ? text(kCreate) : text(kNext));
    m_next->setToolTip(last ? tr("Create the report") : text(kNextHint));
}

void TfrmReportWizard::goNext()
{
    // A step that refuses to be left keeps the wizard where it is, for example when the table does
    // not open.
    if (m_step >= 0 && !leaveStep(true))
        return;
    // On the last entry, index 5 of the six steps (the final page), Next creates the report
    // instead of moving on.
    if (m_step == steps().size() - 1) {
        generate();
        return;
    }
    // From the start page the step goes from negative to 0, the data page.
    ++m_step;
    enterStep(steps().at(m_step));
}

void TfrmReportWizard::goPrev()
{
    if (m_step < 0)
        return;
    // Going back is never blocked, but the step's settings are still stored, so they are kept on
    // return.
    leaveStep(false);
    --m_step;
    // Going back from step 0 returns to the start page.
    if (m_step < 0) {
        showPage(StartPage);
        return;
    }
    enterStep(steps().at(m_step));
}

// The checks and remembering before a step is left; false keeps the wizard on the step.
bool TfrmReportWizard::leaveStep(bool forward)
{
    switch (steps().at(m_step)) {
    case TablePage: {
        // The table is closed first and then set from the three lists, so an open table never
        // keeps older settings.
        m_tblM->close();
        m_tblM->setDatabaseName(m_tableDatabase->currentText());
        // Index 0 is the primary entry and an empty list gives -1; both leave the index name
        // empty.
        const bool primary = m_index->currentIndex() <= 0 || m_index->currentText().isEmpty();
        m_tblM->setIndexName(primary ? QString() : m_index->currentText());
        m_tblM->setTableName(m_table->currentText());
        // Moving forward needs the table to open; moving back always succeeds, even when it does
        // not open.
        return tryOpen(*m_tblM) || !forward;
    }
    case QueryPage:
        // Copies the editor text into the query before it is reopened.
        storeSql();
        m_sqlM->close();
        return tryOpen(*m_sqlM) || !forward;
    case FieldsPage:
        // Only these stored values reach choices(); the widgets of the fields page are not read
        // again when the report is built.
        m_chosenVertical = m_vertical->isChecked();
        m_chosenGroup = m_groupField->currentData().toString();
        m_chosenSum = m_sumField->currentData().toString();
        m_chosenFields.clear();
        for (int i = 0; i < m_print->count(); ++i)
            m_chosenFields << m_print->item(i)->text();
        return true;
    default:
        return true;
    }
}

void TfrmReportWizard::enterStep(Page page)
{
    showPage(page);
    switch (page) {
    case TablePage: {
        // m_table's signals are held while the database text is set back to the table's own
        // database, so any change to the table list does not reach tableChosen.
        m_tblM->close();
        const QSignalBlocker block(m_table);
        if (m_tableDatabase->currentText() != m_tblM->databaseName())
            m_tableDatabase->setCurrentText(m_tblM->databaseName());
        break;
    }
    case QueryPage:
        // The query is closed again here, so leaving the step reopens it with the SQL and
        // parameters as they are then.
        m_params->setEnabled(m_sqlM->params()->count() > 0);
        m_sqlM->close();
        break;
    case FieldsPage:
        // Mailing labels have no extra bands and no grouping, and are always arranged vertically.
        m_extraBands->setVisible(!m_labels->isChecked());
        m_grouping->setVisible(!m_labels->isChecked());
        (m_chosenVertical || m_labels->isChecked() ? m_vertical : m_horizontal)->setChecked(true);
        // Reopens the dataset when needed and rebuilds both field lists, keeping earlier choices.
        fillFields();
        break;
    default:
        break;
    }
}

void TfrmReportWizard::optionChanged()
{
    const bool labels = m_labels->isChecked();
    // Horizontal is not set back when labels are switched off; enterStep picks the arrangement
    // from the stored choice.
    if (labels)
        m_vertical->setChecked(true);
    m_arrangeGroup->setEnabled(!labels);
    m_frameGroup->setVisible(!labels);
}

// ---- Table and query pages --------------------------------------------------------

void TfrmReportWizard::tableDatabaseChosen(const QString& name)
{
    // The same database with tables already listed is not reloaded, so an editingFinished that
    // follows textActivated keeps the table the user chose.
    if (name == m_tblM->databaseName() && m_table->count() > 0)
        return;
    m_tblM->close();
    m_tblM->setDatabaseName(name);
    // Held so that clearing and refilling the list does not send a table name to tableChosen; the
    // list is then left with no table chosen.
    const QSignalBlocker blockTable(m_table);
    m_table->clear();
    m_index->clear();
    try {
        m_table->addItems(localdatabases::tableNames(name));
    } catch (const std::exception&) {
        // A database whose tables cannot be listed leaves the table list empty.
        m_table->clear();
    }
    m_table->setCurrentIndex(-1);
}

void TfrmReportWizard::tableChosen(const QString& name)
{
    if (name.isEmpty())
        return;
    m_tblM->close();
    m_tblM->setTableName(name);
    // Sets a title made from the table name, replacing whatever the title field held.
    m_title->setText(wizardgen::titleForTable(name));
    m_index->clear();
    try {
        const QStringList indexes = localdatabases::indexNames(m_tblM->databaseName(), name);
        // The primary entry is added only when the indexes can be listed; on failure the list
        // stays empty, which leaveStep also reads as the primary index.
        m_index->addItem(primaryIndexEntry());
        m_index->addItems(indexes);
    } catch (const std::exception&) {
        m_index->clear();
    }
}

void TfrmReportWizard::queryDatabaseChosen(const QString& name)
{
    m_sqlM->close();
    // Only closes the query and names the database; whether it opens is tested when the step is
    // left.
    m_sqlM->setDatabaseName(name);
}

void TfrmReportWizard::storeSql()
{
    const QString sql = m_sql->getText();
    // The query is closed and its SQL replaced only when the text really differs, so an open query
    // never keeps older statements.
    if (m_sqlM->sql()->text() != sql) {
        m_sqlM->close();
        m_sqlM->sql()->setText(sql);
    }
    // The button is enabled from the parameter count after the text has been stored.
    m_params->setEnabled(m_sqlM->params()->count() > 0);
}

// ---- Fields page ------------------------------------------------------------------

void TfrmReportWizard::fillFields()
{
    // Uses the table or the query, whichever the start page chose.
    TDataSet& browse = m_query->isChecked() ? static_cast<TDataSet&>(*m_sqlM) : *m_tblM;
    QStringList available;
    try {
        if (!browse.active())
            browse.open();
        for (const TFieldDef& def : browse.fieldDefs())
            available << def.name;
    } catch (const std::exception&) {
        // If the dataset fails to open, the wizard beeps and the available list stays empty, so
        // the earlier choices are dropped below.
        QApplication::beep();
    }
    m_browseFields = available;
    fillGrouping(browse);
    QStringList chosen;
    // Earlier choices are kept in their own order while the dataset still has them; with [Name,
    // City, Zip] chosen and a dataset holding only Name and Zip, the print list becomes Name, Zip.
    for (const QString& name : std::as_const(m_chosenFields))
        if (available.contains(name))
            chosen << name;
    m_chosenFields = chosen;
    m_print->clear();
    m_print->addItems(chosen);
    m_available->clear();
    for (const QString& name : std::as_const(available))
        if (!chosen.contains(name))
            m_available->addItem(name);
}

// The group field may be any field; only numeric fields can be summed. A choice made
// before stays while the dataset still has that field.
void TfrmReportWizard::fillGrouping(const TDataSet& browse)
{
    // Held so that clearing and filling the group list does not run its enable handler halfway
    // through; the sum list is enabled explicitly at the end.
    const QSignalBlocker blockGroup(m_groupField);
    m_groupField->clear();
    m_sumField->clear();
    m_groupField->addItem(tr("(none)"), QString());
    m_sumField->addItem(tr("(none)"), QString());
    for (const TFieldDef& def : browse.fieldDefs()) {
        m_groupField->addItem(def.name, def.name);
        if (fieldtypes::isNumeric(def.dataType))
            m_sumField->addItem(def.name, def.name);
    }
    // findData gives -1 for a field the dataset no longer has, and max turns that into 0, the
    // "(none)" entry.
    m_groupField->setCurrentIndex(std::max(0, m_groupField->findData(m_chosenGroup)));
    m_sumField->setCurrentIndex(std::max(0, m_sumField->findData(m_chosenSum)));
    m_sumField->setEnabled(m_groupField->currentIndex() > 0);
}

void TfrmReportWizard::moveFields(QListWidget* from, QListWidget* to, bool all)
{
    // After takeItem the next item moves into position i, so i grows only when an item stays;
    // moved items keep their order and are added at the end of the target list.
    for (int i = 0; i < from->count();) {
        if (all || from->item(i)->isSelected())
            to->addItem(from->takeItem(i));
        else
            ++i;
    }
}

void TfrmReportWizard::moveSelected(int by)
{
    // Moves the current row one place; from row 0 going up the target is -1, so nothing moves.
    const int row = m_print->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_print->count())
        return;
    QListWidgetItem* item = m_print->takeItem(row);
    m_print->insertItem(target, item);
    m_print->setCurrentRow(target);
}

// ---- Generation -------------------------------------------------------------------

TWizardChoices TfrmReportWizard::choices() const
{
    // Built from the datasets and the values stored by leaveStep, not from the fields page
    // widgets.
    TWizardChoices c;
    c.mailingLabels = m_labels->isChecked();
    c.useQuery = m_query->isChecked();
    c.databaseName = c.useQuery ? m_sqlM->databaseName() : m_tblM->databaseName();
    c.tableName = m_tblM->tableName();
    c.indexName = m_tblM->indexName();
    // Index fields are read only from an open table.
    if (!c.useQuery && m_tblM->active())
        c.indexFields = m_tblM->currentIndexFields();
    c.sql = m_sqlM->sql()->text();
    c.fields = m_chosenFields;
    // Mailing labels are always vertical.
    c.vertical = m_chosenVertical || c.mailingLabels;
    // Grouping applies only to a list report with a group field chosen; the sum field is passed
    // along even when it is empty.
    if (!c.mailingLabels && !m_chosenGroup.isEmpty()) {
        c.groupField = m_chosenGroup;
        // The position counts from 1 in the dataset's field list; a group field third in the
        // dataset gives 3, and a field not found gives 0.
        c.groupColumn = int(m_browseFields.indexOf(m_chosenGroup)) + 1;
        c.sumField = m_chosenSum;
    }
    c.captionFont = m_captionFont->font();
    c.fieldsFont = m_fieldsFont->font();
    c.title = m_title->text();
    c.framed = m_framed->isChecked();
    c.columns = m_columns->value();
    // Empty or invalid margin texts come through as 0.
    c.topMargin = numberOf(m_margins[Top]);
    c.bottomMargin = numberOf(m_margins[Bottom]);
    c.leftMargin = numberOf(m_margins[Left]);
    c.rightMargin = numberOf(m_margins[Right]);
    c.columnSpace = numberOf(m_space);
    c.portrait = m_portrait->isChecked();
    return c;
}

TWizardMetrics TfrmReportWizard::metrics() const
{
    // Sizes are measured with Qt font metrics for this widget: the width of "X" stands for a
    // character, and the title uses the caption font at size 18.
    const QFontMetrics fields(wizardfonts::toQFont(m_fieldsFont->font()), this);
    const QFontMetrics caption(wizardfonts::toQFont(m_captionFont->font()), this);
    TWizardFont titleFont = m_captionFont->font();
    titleFont.size = 18;
    TWizardMetrics m;
    m.charWidth = fields.horizontalAdvance(u'X');
    m.textHeight = fields.height();
    m.captionCharWidth = caption.horizontalAdvance(u'X');
    m.captionHeight = caption.height();
    m.titleHeight = QFontMetrics(wizardfonts::toQFont(titleFont), this).height();
    return m;
}

void TfrmReportWizard::generate()
{
    TDataSet& browse = m_query->isChecked() ? static_cast<TDataSet&>(*m_sqlM) : *m_tblM;
    QHash<QString, int> sizes;
    // Text field sizes are read only if the dataset is open or can be opened; otherwise the report
    // is still created without them.
    if (browse.active() || tryOpen(browse))
        sizes = wizardgen::stringFieldSizes(browse);
    TVelDesignWindow* window = m_newReport();
    // With no window the dialog stays open and nothing is created.
    if (!window)
        return;
    TfrmVelDesign& document = *window->document();
    // The query is passed on only when the report is built from a query.
    wizardgen::generate(document, choices(), metrics(), sizes, m_query->isChecked() ? m_sqlM.get() : nullptr);
    document.completeAfterLoad();
    document.documentReady();
    // The generated document is marked as modified before its caption is updated and the view
    // refreshed.
    document.markModified();
    document.updateCaption();
    window->refreshView();
    // The created window is recorded before accept() closes the dialog.
    m_created = window;
    accept();
}
