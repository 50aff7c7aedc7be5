// The variable editor over an environment: names are stored upper-cased, expressions
// of a prepared environment stay, and adding keeps an existing variable's expression.
#include "engine/expr/expr_environment.h"
#include "properties/variable_editor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Changing an existing item's text is how these tests stand in for a person's edit; the assertions
// that follow read the environment to see that the editor took the change over. The cell must
// already hold an item, or item() gives null.
void editCell(QTableWidget* grid, int row, int column, const QString& text)
{
    grid->item(row, column)->setText(text);
}

} // namespace

TEST(VariableEditor, EditsNamesAndExpressionsOfTheLocalSet)
{
    TRpEvEnvironment local;
    local.add(QStringLiteral("TAX"), QStringLiteral("0.2"));
    // The second argument decides whether the global set can be chosen: false here leaves rbGlobal
    // disabled, while true in the next test lets it be clicked to show the global environment.
    TfrmVarEditor editor(&local, false, nullptr);
    editor.show();
    auto* grid = editor.findChild<QTableWidget*>(QStringLiteral("grdVariables"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_FALSE(editor.findChild<QRadioButton*>(QStringLiteral("rbGlobal"))->isEnabled());

    // The name is typed in lower case; both the environment and the cell itself come back as
    // "VAT", so the editor rewrites the cell after upper-casing.
    editCell(grid, 0, 0, QStringLiteral("vat"));
    EXPECT_EQ(local.name(0), QStringLiteral("VAT"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("VAT"));
    editCell(grid, 0, 1, QStringLiteral("0.19"));
    EXPECT_EQ(local.expression(0), QStringLiteral("0.19"));

    // Once the environment is prepared, an edit is refused: the expression stays "0.19" and the
    // cell is put back to the stored text rather than keeping "0.5".
    local.prepare();
    editCell(grid, 0, 1, QStringLiteral("0.5"));
    EXPECT_EQ(local.expression(0), QStringLiteral("0.19")) << "a prepared environment keeps its expression";
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("0.19"));
    // Returns the environment to its unprepared state before the test ends.
    local.unprepare();
}

TEST(VariableEditor, AddingUpperCasesTheNameAndKeepsAnExistingExpression)
{
    TRpEvEnvironment local;
    local.add(QStringLiteral("RATE"), QStringLiteral("1"));
    TfrmVarEditor editor(&local, true, nullptr);
    editor.show();
    // Each call goes through the whole add flow: btnAdd opens the entry boxes, the name and
    // expression are typed, and btnNewOk confirms.
    const auto add = [&](const QString& name, const QString& expression) {
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("btnAdd")), Qt::LeftButton);
        QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("edNewName")), name);
        QTest::keyClicks(editor.findChild<QLineEdit*>(QStringLiteral("edNewExpression")), expression);
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("btnNewOk")), Qt::LeftButton);
    };
    add(QStringLiteral("discount"), QStringLiteral("0.1"));
    // "rate" upper-cases to the existing RATE, so no row is added and its expression stays "1",
    // not "2"; new names are appended after existing ones, giving RATE then DISCOUNT.
    add(QStringLiteral("rate"), QStringLiteral("2"));
    EXPECT_EQ(local.names(), (QStringList{"RATE", "DISCOUNT"}));
    EXPECT_EQ(local.expressions(), (QStringList{"1", "0.1"}));
    EXPECT_EQ(editor.findChild<QTableWidget*>(QStringLiteral("grdVariables"))->rowCount(), 2);

    // Choosing the global set switches the grid to the global environment, whose row count then
    // matches that environment's count.
    editor.findChild<QRadioButton*>(QStringLiteral("rbGlobal"))->click();
    EXPECT_EQ(editor.shownEnvironment(), &TRpEvEnvironment::global());
    EXPECT_EQ(editor.findChild<QTableWidget*>(QStringLiteral("grdVariables"))->rowCount(),
              TRpEvEnvironment::global().count());
}

TEST(VariableEditor, EveryNameIsShownWhole)
{
    TRpEvEnvironment local;
    // The stock variables of a new report plus one long name; each name cell must be wider than
    // its text's advance in the grid font, so no name is clipped.
    local.addNewReportVariables();
    local.add(QStringLiteral("AVERAGE_ORDER_AMOUNT_PER_CITY"), QStringLiteral("1"));
    TfrmVarEditor editor(&local, true, nullptr);
    editor.show();
    auto* grid = editor.findChild<QTableWidget*>(QStringLiteral("grdVariables"));
    ASSERT_EQ(grid->rowCount(), local.count());
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString name = grid->item(row, 0)->text();
        EXPECT_GT(grid->visualItemRect(grid->item(row, 0)).width(), grid->fontMetrics().horizontalAdvance(name))
            << name.toStdString();
    }
}
