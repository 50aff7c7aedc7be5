/*
 * A modal dialog that shows one TRpEvEnvironment's names and expressions in a two-column grid,
 * with radio buttons that switch between the local environment and the global one. refreshGrid
 * rebuilds the grid from the shown environment. Cells edited in place go back through cellEdited,
 * and m_filling keeps the grid's own writes from being taken as edits. Expressions can also be
 * edited in the expression builder, either for the current row or for a new entry. New entries use
 * a hidden group box that Add shows and addEntry commits.
 */
#include "properties/variable_editor.h"

#include "engine/expr/expr_environment.h"
#include "properties/dialog_button.h"
#include "properties/expression_builder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmVarEditor::TfrmVarEditor(TRpEvEnvironment* local, bool allowGlobal, QWidget* parent, TComponent* component)
    : QDialog(parent), m_local(local), m_component(component)
{
    setObjectName(QStringLiteral("frmVarEditor"));
    setWindowTitle(QStringLiteral("User Defined Functions Edtor"));
    auto* available = new QGroupBox(QStringLiteral("Available User Defined Functions"), this);
    m_grid = new QTableWidget(0, 2, available);
    m_grid->setObjectName(QStringLiteral("grdVariables"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Expression")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* availableLayout = new QVBoxLayout(available);
    availableLayout->addWidget(m_grid);
    m_localButton = new QRadioButton(QStringLiteral("&Local defines"), this);
    m_localButton->setObjectName(QStringLiteral("rbLocal"));
    m_globalButton = new QRadioButton(QStringLiteral("&Global defines"), this);
    m_globalButton->setObjectName(QStringLiteral("rbGlobal"));
    m_localButton->setEnabled(local != nullptr);
    // Local can be chosen only when a local environment exists. Global is offered when it is
    // allowed or when there is no local environment to fall back on. The local button starts
    // checked when there is one, otherwise the global button.
    m_globalButton->setEnabled(allowGlobal || !local);
    (local ? m_localButton : m_globalButton)->setChecked(true);

    m_newEntry = new QGroupBox(QStringLiteral("New entry"), this);
    m_newName = new QLineEdit(m_newEntry);
    m_newName->setObjectName(QStringLiteral("edNewName"));
    m_newExpression = new QLineEdit(m_newEntry);
    m_newExpression->setObjectName(QStringLiteral("edNewExpression"));
    QPushButton* build = dialogButton(QStringLiteral("..."), QStringLiteral("btnNewBuilder"), m_newEntry);
    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(m_newExpression, 1);
    expressionRow->addWidget(build);
    QPushButton* addOk = dialogButton(QStringLiteral("&OK"), QStringLiteral("btnNewOk"), m_newEntry);
    QPushButton* addCancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("btnNewCancel"), m_newEntry);
    auto* newButtons = new QHBoxLayout;
    newButtons->addStretch();
    newButtons->addWidget(addOk);
    newButtons->addWidget(addCancel);
    auto* form = new QFormLayout(m_newEntry);
    form->addRow(QStringLiteral("Name :"), m_newName);
    form->addRow(QStringLiteral("Expression :"), expressionRow);
    form->addRow(newButtons);
    m_newEntry->hide();

    QPushButton* edit = dialogButton(QStringLiteral("&Edit"), QStringLiteral("btnEdit"), this);
    QPushButton* add = dialogButton(QStringLiteral("&Add"), QStringLiteral("btnAdd"), this);
    QPushButton* remove = dialogButton(QStringLiteral("&Delete"), QStringLiteral("btnDelete"), this);
    QPushButton* close = dialogButton(QStringLiteral("Close"), QStringLiteral("btnClose"), this);
    auto* side = new QVBoxLayout;
    side->addWidget(m_localButton);
    side->addWidget(m_globalButton);
    side->addSpacing(12);
    side->addWidget(edit);
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    side->addWidget(close);
    auto* top = new QHBoxLayout;
    top->addWidget(available, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_newEntry);
    resize(520, 360);

    // Only the local button is connected, because toggled fires both when it is checked and when
    // it is unchecked, so switching either way refreshes the grid.
    connect(m_localButton, &QRadioButton::toggled, this, &TfrmVarEditor::refreshGrid);
    // cellChanged also fires for the grid's own setItem and setText calls; cellEdited tells those
    // apart through m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, &TfrmVarEditor::cellEdited);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TfrmVarEditor::editCurrentRow);
    connect(edit, &QPushButton::clicked, this, &TfrmVarEditor::editCurrentRow);
    // Add only clears and shows the new-entry box; nothing reaches the environment until its OK
    // runs addEntry.
    connect(add, &QPushButton::clicked, this, [this] {
        m_newName->clear();
        m_newExpression->clear();
        m_newEntry->show();
        m_newName->setFocus();
    });
    connect(addOk, &QPushButton::clicked, this, &TfrmVarEditor::addEntry);
    connect(addCancel, &QPushButton::clicked, m_newEntry, &QWidget::hide);
    connect(build, &QPushButton::clicked, this, [this] {
        QString text = m_newExpression->text();
        // The builder gets the shown environment and no parent; the field takes the edited text
        // only when openBuilder returns true.
        if (TfrmExprBuilder::openBuilder(m_newName->text(), text, m_component, shownEnvironment(), nullptr))
            m_newExpression->setText(text);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The grid is filled once for the radio button checked above.
    refreshGrid();
}

TRpEvEnvironment* TfrmVarEditor::shownEnvironment() const
{
    // The local environment is used only when its button is checked and one exists; otherwise the
    // global environment is used.
    return m_localButton->isChecked() && m_local ? m_local : &TRpEvEnvironment::global();
}

void TfrmVarEditor::refreshGrid()
{
    TRpEvEnvironment* environment = shownEnvironment();
    // Each setItem below emits cellChanged, and m_filling makes cellEdited ignore those signals.
    m_filling = true;
    // setRowCount drops surplus rows or adds empty ones, so the grid matches the environment's
    // count before the cells are set.
    m_grid->setRowCount(environment->count());
    for (int row = 0; row < environment->count(); ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem(environment->name(row)));
        m_grid->setItem(row, 1, new QTableWidgetItem(environment->expression(row)));
    }
    m_grid->resizeColumnToContents(0);
    m_filling = false;
}

void TfrmVarEditor::cellEdited(int row, int column)
{
    if (m_filling)
        return;
    TRpEvEnvironment* environment = shownEnvironment();
    QTableWidgetItem* item = m_grid->item(row, column);
    // A cell without an item, or a row beyond the environment's count, is ignored.
    if (!item || row >= environment->count())
        return;
    // The setText calls below emit cellChanged again, and without this guard cellEdited would
    // re-enter itself.
    m_filling = true;
    if (column == 0) {
        // The name is renamed upper-cased, and the cell then shows the name the environment kept,
        // so typing "total" shows "TOTAL".
        environment->rename(row, item->text().toUpper());
        item->setText(environment->name(row));
        m_grid->resizeColumnToContents(0);
    } else if (environment->isPrepared()) {
        // A prepared environment's expressions are in use and stay as they are.
        item->setText(environment->expression(row));
    } else {
        // The expression is set by the row's name rather than by its index.
        environment->setExpression(environment->name(row), item->text());
    }
    m_filling = false;
}

void TfrmVarEditor::editCurrentRow()
{
    const int row = m_grid->currentRow();
    TRpEvEnvironment* environment = shownEnvironment();
    // When there is no current row (-1) or the row is stale, nothing opens.
    if (row < 0 || row >= environment->count())
        return;
    QString text = environment->expression(row);
    if (!TfrmExprBuilder::openBuilder(environment->name(row), text, m_component, environment, this))
        return;
    // This setText emits cellChanged while m_filling is false, so cellEdited writes the edited
    // expression into the environment, or restores the old one if the environment is prepared.
    m_grid->item(row, 1)->setText(text);
}

void TfrmVarEditor::addEntry()
{
    // The name is trimmed and upper-cased; when it is empty, the box stays open and nothing is
    // added.
    const QString name = m_newName->text().trimmed().toUpper();
    if (name.isEmpty())
        return;
    shownEnvironment()->add(name, m_newExpression->text());
    m_newEntry->hide();
    // The grid is rebuilt so that the new entry appears.
    refreshGrid();
}

void TfrmVarEditor::openVariableEditor(TRpEvEnvironment* local, bool allowGlobal, QWidget* parent,
                                       TComponent* component)
{
    // The dialog lives on the stack for as long as exec runs; Close accepts it, and the result is
    // not used.
    TfrmVarEditor editor(local, allowGlobal, parent, component);
    editor.exec();
}
