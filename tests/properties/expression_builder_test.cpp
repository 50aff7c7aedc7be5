// The expression builder as a person uses it: operators and functions inserted at the
// caret, function arguments row by row, test evaluation with the evaluator's own
// messages, and the answer on OK and Cancel; and the expression editor's builder button.
#include "editor_fixture.h"

#include "data/local/query.h"
#include "data_ui/data_wait_turn.h"
#include "properties/expression_builder.h"
#include "support/data_wait_support.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Looks a push button up by object name among all descendants of the window; a miss records a
// non-fatal failure naming the button and returns null, so the test goes on.
QPushButton* button(QWidget* window, const char* name)
{
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

// Clicks only when the button was found, so a missing button costs one failure message instead of
// ending the test run.
void press(QWidget* window, const char* name)
{
    if (QPushButton* found = button(window, name))
        QTest::mouseClick(found, Qt::LeftButton);
}

QPlainTextEdit* expressionBox(QWidget* window)
{
    return window->findChild<QPlainTextEdit*>(QStringLiteral("memExpression"));
}

// The ASSERTs here return only from this helper, not from the calling test; the match is exact,
// and with duplicates the first row found is chosen.
void chooseRow(QListWidget* list, const QString& text)
{
    ASSERT_TRUE(list);
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

} // namespace

TEST(ExpressionBuilder, OperatorsAndFunctionsWithArgumentsAreInsertedAtTheCaret)
{
    // The builder starts from the expression "A"; the two trailing arguments are left null, so no
    // report data is available to it.
    TfrmExprBuilder builder(QString(), QStringLiteral("A"), nullptr, nullptr);
    builder.show();
    QPlainTextEdit* box = expressionBox(&builder);
    // The caret is put after "A" first, because operator and function buttons insert at the caret
    // rather than at the end of the text.
    box->moveCursor(QTextCursor::End);
    // The operator is inserted with a space on each side: "A" becomes "A + ".
    press(&builder, "btnOp0");
    EXPECT_EQ(builder.expression(), QStringLiteral("A + "));

    press(&builder, "btnFunction");
    EXPECT_EQ(builder.currentPage(), TfrmExprBuilder::kFunctionPage);
    chooseRow(builder.findChild<QListWidget*>(QStringLiteral("lbCategories")), QStringLiteral("Logical"));
    chooseRow(builder.findChild<QListWidget*>(QStringLiteral("lbFunctions")), QStringLiteral("IF"));
    EXPECT_EQ(builder.findChild<QLabel*>(QStringLiteral("lblSignature"))->text(), QStringLiteral("IF(<Exp>, <X>, <Y>)"));
    // ASSERT rather than EXPECT, because the argument labels and edit boxes below exist only on
    // the argument page.
    press(&builder, "btnContinue");
    ASSERT_EQ(builder.currentPage(), TfrmExprBuilder::kArgumentPage);
    QStringList labels;
    // One label per argument of IF, read in the child order of the scroll area's content widget,
    // which is the order of the arguments.
    for (QLabel* label : builder.findChild<QScrollArea*>()->widget()->findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_EQ(labels, (QStringList{"Argument 1 - logical value", "Argument 2 - value", "Argument 3 - value"}));
    // Types "1", "2" and "3" into the boxes named edArgument1 to edArgument3.
    for (int i = 1; i <= 3; ++i)
        QTest::keyClicks(builder.findChild<QLineEdit*>(QStringLiteral("edArgument%1").arg(i)), QString::number(i));
    press(&builder, "btnArgumentsOk");
    EXPECT_EQ(builder.currentPage(), TfrmExprBuilder::kMainPage);
    // The arguments are joined with commas and no spaces, and the call lands at the caret after "A
    // + ", giving "A + IF(1,2,3)".
    EXPECT_EQ(builder.expression(), QStringLiteral("A + IF(1,2,3)"));
}

TEST(ExpressionBuilder, ValidationShowsTheValueOrTheEvaluatorsError)
{
    struct Case {
        QString expression;
        QString shown;
    };
    // Each case gets a new builder, so no result label is left over from an earlier case.
    const QList<Case> cases = {
        {"1+2", "There are no errors. The result is : 3"},
        {"'a'+'b'", "There are no errors. The result is : ab"},
        {"1=1", "There are no errors. The result is : True"},
        {"1/0", "ERROR: Cannot divide by 0"},
        {"(2+)*3", "ERROR: Error in expression : a value is missing at character 4"},
        {"2*", "ERROR: Error in expression : a value is missing at the end"},
    };
    for (const Case& entry : cases) {
        TfrmExprBuilder builder(QString(), entry.expression, nullptr, nullptr);
        builder.show();
        press(&builder, "btnValidate");
        EXPECT_EQ(builder.findChild<QLabel*>(QStringLiteral("lblResult"))->text(), entry.shown)
            << entry.expression.toStdString();
    }
}

TEST(ExpressionBuilder, CancelAnswersFalseAndNoTextEvenAfterTyping)
{
    QString text = QStringLiteral("1");
    // openBuilder runs a modal loop and only returns when the dialog closes, so the dialog is
    // driven from a zero-delay timer that fires once that loop is running; the ASSERT inside
    // leaves only the lambda.
    QTimer::singleShot(0, [] {
        QWidget* builder = QApplication::activeModalWidget();
        ASSERT_TRUE(builder);
        // The caret is not moved here, so where "+2" lands does not matter: Cancel must throw away
        // whatever was typed.
        QTest::keyClicks(expressionBox(builder), QStringLiteral("+2"));
        press(builder, "btnCancel");
    });
    EXPECT_FALSE(TfrmExprBuilder::openBuilder(QString(), text, nullptr, nullptr));
    // The text is passed in and out by reference; on Cancel it is emptied, not restored to "1".
    EXPECT_TRUE(text.isEmpty());

    text = QStringLiteral("1");
    QTimer::singleShot(0, [] {
        QWidget* builder = QApplication::activeModalWidget();
        ASSERT_TRUE(builder);
        // With the caret at the end, typing "+2" gives "1+2"; typed text gets no added spaces,
        // unlike the operator buttons.
        expressionBox(builder)->moveCursor(QTextCursor::End);
        QTest::keyClicks(expressionBox(builder), QStringLiteral("+2"));
        press(builder, "btnOk");
    });
    EXPECT_TRUE(TfrmExprBuilder::openBuilder(QString(), text, nullptr, nullptr));
    EXPECT_EQ(text, QStringLiteral("1+2"));
}

TEST_F(EditorTest, TheBuilderButtonStoresTheBuiltExpressionInEverySelectedControl)
{
    auto* e1 = add<TRpExpr>(QStringLiteral("E1"), {10, 10, 60, 20});
    auto* e2 = add<TRpExpr>(QStringLiteral("E2"), {100, 10, 60, 20});
    e1->setExpression(QStringLiteral("1"));
    select({e1, e2});
    // The handler is registered before the button click, because the click opens the modal builder
    // and returns only after it closes.
    whenModalOpens([](QWidget* builder) {
        // The builder opens on the first selected control's expression, "1"; E2's empty expression
        // is not shown.
        EXPECT_EQ(expressionBox(builder)->toPlainText(), QStringLiteral("1"));
        expressionBox(builder)->moveCursor(QTextCursor::End);
        // btnOp2 inserts " * ", so typing "4" after it gives "1 * 4".
        press(builder, "btnOp2");
        QTest::keyClicks(expressionBox(builder), QStringLiteral("4"));
        press(builder, "btnOk");
    });
    clickButton("propExprBuilder", "ExprBuilder");
    EXPECT_EQ(e1->expression(), QStringLiteral("1 * 4"));
    EXPECT_EQ(e2->expression(), QStringLiteral("1 * 4"));
    // The property strip's expression box is refreshed with the new value as well, not just the
    // two controls.
    EXPECT_EQ(widget<QLineEdit>("propExpression", "Expression")->text(), QStringLiteral("1 * 4"));
}

TEST(ExpressionBuilder, TypingAfterAnOperatorButtonGoesOnInTheExpression)
{
    TfrmExprBuilder builder(QString(), QStringLiteral("1"), nullptr, nullptr);
    builder.show();
    // The window has to be active, or QApplication::focusWidget() below could be null and the
    // typed keys would go nowhere.
    QApplication::setActiveWindow(&builder);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&builder));
    expressionBox(&builder)->moveCursor(QTextCursor::End);
    press(&builder, "btnOp0");
    // The keys go to whatever holds focus, not to the box directly, so this passes only if the
    // operator button hands focus back to the expression box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    press(&builder, "btnOp2");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    // "1", then " + ", "2", " * ", "3" joined in typing order: "1 + 2 * 3".
    EXPECT_EQ(builder.expression(), QStringLiteral("1 + 2 * 3")) << builder.expression().toStdString();
}

TEST_F(EditorTest, ValidatingAReportVariableThatNamesAFieldReadsTheField)
{
    auto* query = new TQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Numbers"));
    // The query returns one row with N = 7, so "Numbers.N+1" is 8, TWICE is 7*2 = 14 and "TWICE+1"
    // is 15.
    query->setDatabaseName(QStringLiteral(VELMOR_BINARY_DIR "/examples/velmor_examples.db"));
    query->sql()->setText(QStringLiteral("SELECT 7 AS N"));
    // TWICE is a report variable whose own expression reads the Numbers field, so validating it
    // has to open Numbers through the variable.
    window->report()->functions()->setExpression(QStringLiteral("TWICE"), QStringLiteral("Numbers.N*2"));
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 10, 80, 20});
    click(expression);
    QStringList shown;
    whenModalOpens([&shown](QWidget* builder) {
        // All three expressions are validated in the same open dialog, one after another, and each
        // result label is recorded before the next.
        for (const QString text : {QStringLiteral("Numbers.N+1"), QStringLiteral("TWICE"), QStringLiteral("TWICE+1")}) {
            expressionBox(builder)->setPlainText(text);
            press(builder, "btnValidate");
            shown.append(builder->findChild<QLabel*>(QStringLiteral("lblResult"))->text());
        }
        // Cancel, so Expr1 keeps its empty expression.
        press(builder, "btnCancel");
    });
    clickButton("propExprBuilder", "ExprBuilder");
    EXPECT_EQ(shown, (QStringList{"There are no errors. The result is : 8", "There are no errors. The result is : 14",
                                  "There are no errors. The result is : 15"}))
        << shown.join(QLatin1Char('\n')).toStdString();
}

// Validate opens the datasets the expression may read; one whose query the database never
// finishes brings up the waiting window, whose Cancel ends the try with a plain word and
// leaves the dataset closed. The next try runs again.
TEST_F(EditorTest, ValidatingOverAnEndlessQueryCanBeCancelled)
{
    const QString quick = QStringLiteral("SELECT 7 AS N");
    auto* query = new TQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Numbers"));
    query->setDatabaseName(QStringLiteral(VELMOR_BINARY_DIR "/examples/velmor_examples.db"));
    query->sql()->setText(quick);
    auto* expression = add<TRpExpr>(QStringLiteral("Expr1"), {10, 10, 80, 20});
    click(expression);
    // Installs the waiting window in the designer; it is taken away again only after the builder
    // has closed.
    datawait::installInDesigner();
    datawaittest::Outcome outcome;
    QStringList shown;
    // Both flags start at the opposite of what is expected, so the checks fail if the handler
    // never runs.
    bool activeAfterCancel = true;
    bool stoppedAtRest = true;
    whenModalOpens([&](QWidget* builder) {
        const auto result = [builder] { return builder->findChild<QLabel*>(QStringLiteral("lblResult"))->text(); };
        expressionBox(builder)->setPlainText(QStringLiteral("Numbers.N+1"));
        // The SQL is swapped after the builder is open; the recursive query has no stopping
        // condition, so Validate blocks until it is cancelled.
        query->sql()->setText(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                             "SELECT COUNT(*) AS N FROM r"));
        // Presses Validate and cancels from the waiting window; the outcome records whether that
        // window came up and how long the statement took to end after Cancel.
        outcome = datawaittest::cancelWhileWaiting([&] { press(builder, "btnValidate"); });
        shown.append(result());
        activeAfterCancel = query->active();
        // Waits for the cancelled work to settle before reading workStopped, so the check sees the
        // state after the wait is over.
        datawaittest::comeToRest();
        stoppedAtRest = statementcancel::workStopped();
        // With the quick SQL back, the same expression validates again to 7+1 = 8, showing a
        // cancelled try leaves no lasting state.
        query->sql()->setText(quick);
        press(builder, "btnValidate");
        shown.append(result());
        press(builder, "btnCancel");
    });
    clickButton("propExprBuilder", "ExprBuilder");
    datawait::uninstall();
    EXPECT_TRUE(outcome.waitWindowShown) << "the window to cancel from came up";
    EXPECT_LT(outcome.endedAfterCancel, 10000) << "the statement stopped when Cancel was pressed";
    EXPECT_FALSE(activeAfterCancel);
    EXPECT_FALSE(stoppedAtRest);
    EXPECT_EQ(shown, (QStringList{"Cancelled: the datasets were not opened.", "There are no errors. The result is : 8"}))
        << shown.join(QLatin1Char('\n')).toStdString();
    // Cancelling reports only through the result label; nothing is sent to the message display.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // After the builder has closed, the dataset is closed again.
    EXPECT_FALSE(query->active());
}
