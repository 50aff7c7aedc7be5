/*
 * Runs a paged wizard for writing an evaluator expression. The main page has the text box,
 * operator buttons and validation, and further pages pick a dataset field, a function and its
 * arguments, or a variable; each of these pages returns to the main page and inserts its pick at
 * the caret. Datasets and their fields come once from the component's designer into m_dataSets,
 * which the field page and validation both read. Validation evaluates the text against those
 * datasets and the environment, preparing and unpreparing them around the try. openBuilder runs
 * the dialog modally, and the argument boxes reuse it for nested expressions.
 */
#include "properties/expression_builder.h"

#include "data/dataset.h"
#include "data/statement_cancel.h"
#include "data/temporarily_open.h"
#include "engine/ev_dataset.h"
#include "design/designer_interface.h"
#include "engine/expr/expr_environment.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_exception.h"
#include "engine/expr/expr_function_library.h"
#include "properties/dialog_button.h"
#include "properties/variable_editor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Row order matters: showFunctions compares an entry's category with the selected row, so row 0,
// All, lists every function and row 5, Logical, lists entries whose category is 5.
const QStringList kCategories = {"All", "Date & time", "Math & trig", "Statistical", "Database", "Logical",
                                 "Information", "Other"};
// Thirteen operators laid out seven to a row under the insert buttons; each goes in with a space
// on both sides, so <> inserts " <> ".
const QStringList kOperators = {"+", "-", "*", "/", "=", "<", ">", "<>", "<=", ">=", "Not", "And", "Or"};

// The button row at the bottom of a page: a stretch, then the accepting button and Cancel.
std::pair<QPushButton*, QPushButton*> addPageButtons(QWidget* page, QVBoxLayout* layout, const QString& accept,
                                                     const char* acceptName, const char* cancelName)
{
    // The stretch pushes both buttons to the right; callers connect the returned pair, with the
    // accepting button first.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = dialogButton(accept, QString::fromLatin1(acceptName), page);
    QPushButton* cancel = dialogButton(QStringLiteral("Cancel"), QString::fromLatin1(cancelName), page);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    return {ok, cancel};
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The kind letter is matched without regard to case, so n and N both give the numeric label; any
// letter other than B, N or S gets the plain value label.
QString argumentLabel(QChar kind, int number)
{
    switch (kind.toUpper().unicode()) {
    case 'B':
        return QStringLiteral("Argument %1 - logical value").arg(number);
    case 'N':
        return QStringLiteral("Argument %1 - numeric value").arg(number);
    case 'S':
        return QStringLiteral("Argument %1 - text Value").arg(number);
    default:
        return QStringLiteral("Argument %1 - value").arg(number);
    }
}

// Floats keep 15 significant digits, so 0.1 + 0.2 shows as 0.3 instead of its long binary tail. An
// Error result gives an empty string, which validate takes as a failure.
QString resultText(const TRpEvResult& result)
{
    switch (result.kind()) {
    case TRpEvKind::Integer:
        return QString::number(result.integerValue());
    case TRpEvKind::Float:
        return QString::number(result.floatValue(), 'g', 15);
    case TRpEvKind::String:
        return result.text();
    case TRpEvKind::Boolean:
        return result.booleanValue() ? QStringLiteral("True") : QStringLiteral("False");
    case TRpEvKind::Error:
        break;
    }
    return {};
}

} // namespace

// collectDataSets runs before the pages are built because the field page fills its list from
// m_dataSets. The pages are added in the order of the page index constants passed to
// setCurrentIndex, so reordering them changes which page each button opens. The text is set only
// after createMainPage has created m_expression, and it is selected so that typing replaces it.
TfrmExprBuilder::TfrmExprBuilder(const QString& headingText, const QString& expression, TComponent* component,
                                 TRpEvEnvironment* environment, QWidget* parent)
    : QDialog(parent), m_component(component), m_environment(environment)
{
    setObjectName(QStringLiteral("frmExprBuilder"));
    setWindowTitle(QStringLiteral("Expression Wizard"));
    collectDataSets(component);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(createMainPage(headingText));
    m_pages->addWidget(createFieldPage());
    m_pages->addWidget(createFunctionPage());
    m_pages->addWidget(createArgumentPage());
    m_pages->addWidget(createVariablePage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    m_expression->setPlainText(expression);
    m_expression->selectAll();
    m_expression->setFocus();
}

TfrmExprBuilder::~TfrmExprBuilder() = default;

QWidget* TfrmExprBuilder::createMainPage(const QString& headingText)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // An empty heading falls back to the generic prompt; nested argument builders pass their own
    // heading.
    layout->addWidget(heading(headingText.isEmpty() ? QStringLiteral("Enter expression:") : headingText, page));
    m_expression = new QPlainTextEdit(page);
    m_expression->setObjectName(QStringLiteral("memExpression"));
    m_expression->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_expression->setMinimumSize(341, 91);
    layout->addWidget(m_expression);

    auto* insert = new QGroupBox(QStringLiteral("Insert at cursor position"), page);
    auto* grid = new QGridLayout(insert);
    QPushButton* field = dialogButton(QStringLiteral("&Database field"), QStringLiteral("btnField"), insert);
    QPushButton* function = dialogButton(QStringLiteral("&Function"), QStringLiteral("btnFunction"), insert);
    QPushButton* variable = dialogButton(QStringLiteral("&Variable"), QStringLiteral("btnVariable"), insert);
    // The three insert buttons each span three of the nine grid columns above the operator rows.
    grid->addWidget(field, 0, 0, 1, 3);
    grid->addWidget(function, 0, 3, 1, 3);
    grid->addWidget(variable, 0, 6, 1, 3);
    for (int i = 0; i < kOperators.size(); ++i) {
        QPushButton* op = dialogButton(kOperators[i], QStringLiteral("btnOp") + QString::number(i), insert);
        op->setMinimumWidth(36);
        // Index i goes to row 1 + i / 7 and column i % 7, so the first seven operators fill row 1
        // and the rest fill row 2; for example, Not at index 10 sits in row 2, column 3.
        grid->addWidget(op, 1 + i / 7, i % 7);
        connect(op, &QPushButton::clicked, this,
                [this, text = kOperators[i]] { insertText(QLatin1Char(' ') + text + QLatin1Char(' ')); });
    }
    layout->addWidget(insert);
    // Selecting the first dataset when none is current fires currentRowChanged, which fills the
    // field list; with no datasets both lists stay empty.
    connect(field, &QPushButton::clicked, this, [this] {
        m_pages->setCurrentIndex(kFieldPage);
        if (m_dataSetList->count() && !m_dataSetList->currentItem())
            m_dataSetList->setCurrentRow(0);
    });
    // Selecting row 0, All, fires showFunctions, so the list is filled on the first visit.
    connect(function, &QPushButton::clicked, this, [this] {
        m_pages->setCurrentIndex(kFunctionPage);
        if (!m_categories->currentItem())
            m_categories->setCurrentRow(0);
    });
    connect(variable, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(kVariablePage); });

    m_result = new QLabel(page);
    m_result->setObjectName(QStringLiteral("lblResult"));
    m_result->setWordWrap(true);
    layout->addWidget(m_result);
    auto* buttons = new QHBoxLayout;
    QPushButton* validateButton = dialogButton(QStringLiteral("Valida&te"), QStringLiteral("btnValidate"), page);
    QPushButton* clear = dialogButton(QStringLiteral("&Clear"), QStringLiteral("btnClear"), page);
    QPushButton* ok = dialogButton(QStringLiteral("OK"), QStringLiteral("btnOk"), page);
    QPushButton* cancel = dialogButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), page);
    buttons->addWidget(validateButton);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(validateButton, &QPushButton::clicked, this, &TfrmExprBuilder::validate);
    // Clear empties only the box; the result label keeps the last validation message.
    connect(clear, &QPushButton::clicked, m_expression, &QPlainTextEdit::clear);
    // OK accepts without validating; openBuilder then reads the cleaned text through expression().
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TfrmExprBuilder::createFieldPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Insert database field in expression"), page));
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Select dataset"), page), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Available fields"), page), 0, 1);
    m_dataSetList = new QListWidget(page);
    m_dataSetList->setObjectName(QStringLiteral("lbDataSets"));
    m_fieldList = new QListWidget(page);
    m_fieldList->setObjectName(QStringLiteral("lbFields"));
    lists->addWidget(m_dataSetList, 1, 0);
    lists->addWidget(m_fieldList, 1, 1);
    layout->addLayout(lists);
    // The list rows follow m_dataSets one to one, which showFields and insertField rely on when
    // they index it by the current row.
    for (const OfferedDataSet& offered : std::as_const(m_dataSets))
        m_dataSetList->addItem(offered.name);
    connect(m_dataSetList, &QListWidget::currentRowChanged, this, &TfrmExprBuilder::showFields);
    // Inserts the dataset's name, a dot and the field name stored under Qt::UserRole, not the
    // shown caption, for example ORDERS.ID. With no dataset or field selected it only goes back to
    // the main page.
    const auto insertField = [this] {
        const int set = m_dataSetList->currentRow();
        QListWidgetItem* item = m_fieldList->currentItem();
        backToMain(set >= 0 && item ? m_dataSets[set].name + QLatin1Char('.') + item->data(Qt::UserRole).toString()
                                    : QString());
    };
    connect(m_fieldList, &QListWidget::itemDoubleClicked, this, insertField);
    const auto [ok, cancel] = addPageButtons(page, layout, QStringLiteral("OK"), "btnFieldOk", "btnFieldCancel");
    connect(ok, &QPushButton::clicked, this, insertField);
    connect(cancel, &QPushButton::clicked, this, [this] { backToMain(); });
    return page;
}

QWidget* TfrmExprBuilder::createFunctionPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Select function"), page));
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Category"), page), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Available functions"), page), 0, 1);
    m_categories = new QListWidget(page);
    m_categories->setObjectName(QStringLiteral("lbCategories"));
    m_categories->addItems(kCategories);
    m_functions = new QListWidget(page);
    m_functions->setObjectName(QStringLiteral("lbFunctions"));
    lists->addWidget(m_categories, 1, 0);
    lists->addWidget(m_functions, 1, 1);
    layout->addLayout(lists);
    m_signature = new QLabel(page);
    m_signature->setObjectName(QStringLiteral("lblSignature"));
    m_help = new QLabel(page);
    m_help->setObjectName(QStringLiteral("lblHelp"));
    m_help->setWordWrap(true);
    layout->addWidget(m_signature);
    layout->addWidget(m_help);
    connect(m_categories, &QListWidget::currentRowChanged, this, &TfrmExprBuilder::showFunctions);
    connect(m_functions, &QListWidget::currentRowChanged, this, &TfrmExprBuilder::showFunctionDetails);
    connect(m_functions, &QListWidget::itemDoubleClicked, this, &TfrmExprBuilder::continueWithFunction);
    // Continue and a double-click both lead to continueWithFunction, which either inserts at once
    // or opens the argument page.
    const auto [next, cancel] = addPageButtons(page, layout, QStringLiteral("Continue"), "btnContinue", "btnFunctionCancel");
    connect(next, &QPushButton::clicked, this, &TfrmExprBuilder::continueWithFunction);
    connect(cancel, &QPushButton::clicked, this, [this] { backToMain(); });
    return page;
}

QWidget* TfrmExprBuilder::createArgumentPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Enter parameters for function"), page));
    m_argumentSignature = new QLabel(page);
    m_argumentSignature->setWordWrap(true);
    layout->addWidget(m_argumentSignature);
    m_argumentArea = new QScrollArea(page);
    m_argumentArea->setWidgetResizable(true);
    layout->addWidget(m_argumentArea, 1);
    const auto [ok, cancel] = addPageButtons(page, layout, QStringLiteral("OK"), "btnArgumentsOk", "btnArgumentsCancel");
    // Cancel also goes through finishFunction, which then returns to the main page without
    // inserting anything.
    connect(ok, &QPushButton::clicked, this, [this] { finishFunction(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finishFunction(false); });
    return page;
}

QWidget* TfrmExprBuilder::createVariablePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Select variable"), page));
    m_variables = new QListWidget(page);
    m_variables->setObjectName(QStringLiteral("lbVariables"));
    // Local names come first and global ones after; showVariableValue depends on this order to
    // tell a local variable from a global one of the same name.
    if (m_environment)
        m_variables->addItems(m_environment->names());
    m_variables->addItems(TRpEvEnvironment::global().names());
    layout->addWidget(m_variables, 1);
    m_variableValue = new QLabel(QStringLiteral("Value :"), page);
    m_variableValue->setObjectName(QStringLiteral("lblValue"));
    layout->addWidget(m_variableValue);
    connect(m_variables, &QListWidget::currentRowChanged, this, &TfrmExprBuilder::showVariableValue);
    const auto insertVariable = [this] {
        QListWidgetItem* item = m_variables->currentItem();
        backToMain(item ? item->text() : QString());
    };
    connect(m_variables, &QListWidget::itemDoubleClicked, this, insertVariable);
    const auto [ok, cancel] = addPageButtons(page, layout, QStringLiteral("OK"), "btnVariableOk", "btnVariableCancel");
    connect(ok, &QPushButton::clicked, this, insertVariable);
    connect(cancel, &QPushButton::clicked, this, [this] { backToMain(); });
    QPushButton* modify = dialogButton(QStringLiteral("&Modify variables"), QStringLiteral("btnModifyVariables"), page);
    layout->addWidget(modify, 0, Qt::AlignLeft);
    // After the editor closes, the list is rebuilt in the same local-then-global order, so added,
    // renamed or removed variables show up.
    connect(modify, &QPushButton::clicked, this, [this] {
        TfrmVarEditor::openVariableEditor(m_environment, true, this, m_component);
        m_variables->clear();
        if (m_environment)
            m_variables->addItems(m_environment->names());
        m_variables->addItems(TRpEvEnvironment::global().names());
    });
    return page;
}

void TfrmExprBuilder::collectDataSets(TComponent* component)
{
    // Without a designer no datasets are offered, so the field page stays empty and validate
    // passes no datasets.
    IVelDesigner* designer = velDesignerOf(component);
    if (!designer)
        return;
    // Entries without a dataset are skipped. Each dataset is added once, on its first entry, and
    // its name is the part before the last dot, or the dataset's own name when there is no dot.
    // For example, ORDERS.ID gives set ORDERS and field ID, while a bare ID gives the dataset's
    // name and field ID.
    for (const TFieldDescEntry& entry : designer->getFieldNames()) {
        if (!entry.dataSet)
            continue;
        // A caption from the field description file is shown; the field's name is inserted.
        const QString value = entry.value();
        const qsizetype dot = value.lastIndexOf(QLatin1Char('.'));
        const QString setName = dot < 0 ? entry.dataSet->name() : value.left(dot);
        auto found = std::find_if(m_dataSets.begin(), m_dataSets.end(),
                                  [&](const OfferedDataSet& offered) { return offered.dataSet == entry.dataSet; });
        // found is reset to the new last element because append may move the list's storage, which
        // would leave the old iterator invalid.
        if (found == m_dataSets.end()) {
            m_dataSets.append({entry.dataSet, setName, {}});
            found = m_dataSets.end() - 1;
        }
        const QString fieldName = value.mid(dot + 1);
        // When the entry's caption equals its text, the field name is shown; otherwise the caption
        // is shown. The field name is stored either way.
        found->fields.append({entry.caption() == entry.text ? fieldName : entry.caption(), fieldName});
    }
}

void TfrmExprBuilder::showFields()
{
    m_fieldList->clear();
    const int set = m_dataSetList->currentRow();
    // A row of -1, as after a clear or with no selection, leaves the field list empty.
    if (set < 0 || set >= m_dataSets.size())
        return;
    for (const OfferedField& field : std::as_const(m_dataSets[set].fields)) {
        auto* item = new QListWidgetItem(field.caption, m_fieldList);
        item->setData(Qt::UserRole, field.name);
    }
}

void TfrmExprBuilder::showFunctions()
{
    m_functions->clear();
    const int category = m_categories->currentRow();
    // A current row of 0 or -1 shows every function; any other row keeps only the entries whose
    // category number equals that row.
    for (const TRpEvFunctionEntry* entry : TRpEvFunctionLibrary::instance().entries()) {
        if (category <= 0 || entry->category() == category)
            m_functions->addItem(entry->name);
    }
    // The signature and help are refreshed for whatever item is current after the refill, or
    // cleared if there is none.
    showFunctionDetails();
}

const TRpEvFunctionEntry* TfrmExprBuilder::selectedFunction() const
{
    QListWidgetItem* item = m_functions->currentItem();
    // The function is looked up again by its shown name, so the library entry is the source of
    // truth; a name the library does not know gives null.
    return item ? TRpEvFunctionLibrary::instance().find(item->text()) : nullptr;
}

void TfrmExprBuilder::showFunctionDetails()
{
    const TRpEvFunctionEntry* entry = selectedFunction();
    m_signature->setText(entry ? entry->signature() : QString());
    m_help->setText(entry ? entry->help() : QString());
}

void TfrmExprBuilder::continueWithFunction()
{
    const TRpEvFunctionEntry* entry = selectedFunction();
    if (!entry)
        return;
    // Each character of the kinds string stands for one argument; a function with none is inserted
    // as its bare name, without parentheses.
    const QString kinds = entry->argumentKinds();
    if (kinds.isEmpty())
        return backToMain(entry->name);
    m_argumentSignature->setText(entry->signature() + QLatin1Char('\n') + entry->help());
    // A fresh row widget is built on each visit, and setWidget below replaces and destroys the
    // previous one, which is why m_arguments is cleared first.
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setVerticalSpacing(16);
    m_arguments.clear();
    for (int i = 0; i < kinds.size(); ++i) {
        grid->addWidget(new QLabel(argumentLabel(kinds[i], i + 1), rows), i, 0);
        auto* box = new QLineEdit(rows);
        box->setObjectName(QStringLiteral("edArgument") + QString::number(i + 1));
        grid->addWidget(box, i, 1);
        QPushButton* more = dialogButton(QStringLiteral("..."), QStringLiteral("btnArgument") + QString::number(i + 1), rows);
        grid->addWidget(more, i, 2);
        // The ... button opens a nested builder for that one argument. The box changes only when
        // the nested builder is accepted, since openBuilder empties the text on cancel.
        connect(more, &QPushButton::clicked, this, [this, box, i, name = entry->name] {
            QString text = box->text();
            if (openBuilder(QStringLiteral("Enter %1. parameter for %2").arg(i + 1).arg(name), text, m_component,
                            m_environment, nullptr))
                box->setText(text);
        });
        m_arguments.append(box);
    }
    // The stretch row after the last argument keeps the rows packed at the top of the scroll area.
    grid->setRowStretch(int(kinds.size()), 1);
    m_argumentArea->setWidget(rows);
    m_pages->setCurrentIndex(kArgumentPage);
}

void TfrmExprBuilder::finishFunction(bool accepted)
{
    const TRpEvFunctionEntry* entry = selectedFunction();
    // Cancel, or no function still selected, returns without inserting anything.
    if (!accepted || !entry)
        return backToMain();
    QStringList texts;
    for (const QLineEdit* box : std::as_const(m_arguments))
        texts.append(box->text());
    // Arguments are joined by commas in box order, empty ones included; for example, F with the
    // boxes a, empty and 1 gives F(a,,1).
    backToMain(entry->name + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')'));
}

void TfrmExprBuilder::showVariableValue()
{
    QListWidgetItem* item = m_variables->currentItem();
    QString value;
    if (item) {
        // The row decides which list a name came from, since rows below the local count are local.
        // If X is local row 1 and also global, row 1 reads the local expression and X's later row
        // reads the global one.
        const int local = m_environment ? m_environment->indexOf(item->text()) : -1;
        if (local >= 0 && m_variables->currentRow() < m_environment->count())
            value = m_environment->expression(local);
        else if (const int global = TRpEvEnvironment::global().indexOf(item->text()); global >= 0)
            value = TRpEvEnvironment::global().expression(global);
    }
    m_variableValue->setText(QStringLiteral("Value : ") + value);
}

void TfrmExprBuilder::backToMain(const QString& inserted)
{
    // An empty text only switches pages; this is how every Cancel and every empty selection comes
    // back.
    m_pages->setCurrentIndex(kMainPage);
    if (!inserted.isEmpty())
        insertText(inserted);
    m_expression->setFocus();
}

// The caret stays in the expression box, so that typing goes on where the text went in
// even after a click on one of the operator buttons.
void TfrmExprBuilder::insertText(const QString& text)
{
    m_expression->textCursor().insertText(text);
    m_expression->setFocus();
}

QString TfrmExprBuilder::expression() const
{
    // A carriage return and the character after it are what the wrapping box adds.
    QString text = m_expression->toPlainText();
    // The search restarts at the same index because remove shifts the rest of the text left; for
    // example, a\r\nb becomes ab.
    for (qsizetype at = text.indexOf(QLatin1Char('\r')); at >= 0; at = text.indexOf(QLatin1Char('\r'), at))
        text.remove(at, 2);
    return text;
}

int TfrmExprBuilder::currentPage() const
{
    return m_pages->currentIndex();
}

QString TfrmExprBuilder::validate()
{
    // adapters owns the evaluator wrappers and is declared first, so it outlives every use below,
    // including the pointers lent to the environment, which are cleared before it is destroyed.
    std::vector<std::unique_ptr<TEvDataSet>> adapters;
    QList<IRpEvDataSet*> dataSets;
    QList<TDataSet*> offeredDataSets;
    for (const OfferedDataSet& offered : std::as_const(m_dataSets)) {
        if (!offered.dataSet)
            continue;
        offeredDataSets.append(offered.dataSet);
        adapters.push_back(std::make_unique<TEvDataSet>(offered.dataSet));
        dataSets.append(adapters.back().get());
    }
    // Closed datasets are open for the time of the try, as a run opens them.
    const TTemporarilyOpen open(offeredDataSets);
    // Variables that name fields find them among the offered datasets, as they would in
    // the report; an environment that already has datasets keeps them.
    const bool lendDataSets = m_environment && !m_environment->isPrepared() && m_environment->dataSets().isEmpty();
    // Only an unprepared environment without datasets of its own borrows them, and only in that
    // case are they taken away again at the end.
    if (lendDataSets)
        m_environment->setDataSets(dataSets);
    // Global and then local variables are prepared before evaluation and unprepared in the reverse
    // order afterwards, whether the try succeeded or threw.
    TRpEvEnvironment::global().prepare();
    if (m_environment)
        m_environment->prepare();
    QString message;
    try {
        TRpEvaluator evaluator;
        evaluator.setDataSets(dataSets);
        evaluator.setEnvironment(m_environment);
        // The evaluator gets the text with each carriage return removed, and it sees both the
        // datasets and the environment, so field and variable names resolve as in a run.
        evaluator.prepare(QString(m_expression->toPlainText()).remove(QLatin1Char('\r')));
        const TRpEvResult result = evaluator.value();
        const QString text = resultText(result);
        // An empty result text means an Error result, so that result's own text is shown after
        // ERROR: instead.
        message = text.isEmpty() ? QStringLiteral("ERROR: ") + result.text()
                                 : QStringLiteral("There are no errors. The result is : ") + text;
    } catch (const std::exception& error) {
        // Parse and evaluation failures arrive as std::exception, and their message becomes the
        // result line; exceptions of other types pass through.
        message = QStringLiteral("ERROR: ") + QString::fromUtf8(error.what());
    }
    // Stopped while a dataset opened, the try says so rather than what the missing data
    // made of it.
    if (statementcancel::workStopped())
        message = QStringLiteral("Cancelled: the datasets were not opened.");
    if (m_environment)
        m_environment->unprepare();
    TRpEvEnvironment::global().unprepare();
    if (lendDataSets)
        m_environment->setDataSets({});
    // The message is shown under the box and also returned, so callers can read the outcome
    // without the label.
    m_result->setText(message);
    return message;
}

// Runs the dialog modally. On anything but OK the caller's text is emptied and false is returned,
// so a caller that wants the old text back must keep its own copy.
bool TfrmExprBuilder::openBuilder(const QString& headingText, QString& expression, TComponent* component,
                                  TRpEvEnvironment* environment, QWidget* parent)
{
    TfrmExprBuilder builder(headingText, expression, component, environment, parent);
    if (builder.exec() != QDialog::Accepted) {
        expression.clear();
        return false;
    }
    expression = builder.expression();
    return true;
}
