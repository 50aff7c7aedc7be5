// Editors that open a value window: the report script in the memo window in script
// mode, a memo's lines, and a shape's brush and pen dialogs.
#include "editor_fixture.h"

#include "editor/vel_mw_edit.h"
#include "properties/memo_editor_window.h"

#include "core/strings.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

TComponent* scriptHolder(TVelDesignWindow* window)
{
    // The script is held by a document component named VELSCRIPTMEMO and is found by that name on
    // each call.
    return window->document()->findComponent(u"VELSCRIPTMEMO");
}

QStringList linesOf(QObject* object, const char* property)
{
    auto* strings = qvariant_cast<TStrings*>(props::get(object, QString::fromLatin1(property)));
    // A missing or non-string property gives a marker line, so a comparison fails visibly instead
    // of reading through null.
    return strings ? strings->lines() : QStringList{QStringLiteral("<no lines>")};
}

// Answers the memo window: checks its mode, replaces the text and presses a button.
void answerMemo(const QString& expectedTitle, const QString& newText, const char* buttonName)
{
    // The answer is queued on the event loop, so it runs while the memo window is open and modal;
    // the window is found as the active modal widget.
    QTimer::singleShot(0, [=] {
        auto* memo = qobject_cast<TfrmVelMemo*>(QApplication::activeModalWidget());
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->windowTitle(), expectedTitle);
        // setText replaces the whole text of the memo.
        memo->textEditor()->setText(newText);
        QTest::mouseClick(memo->findChild<QPushButton*>(QString::fromLatin1(buttonName)), Qt::LeftButton);
    });
}

} // namespace

TEST_F(EditorTest, TheScriptButtonEditsTheReportScriptInScriptMode)
{
    ASSERT_TRUE(scriptHolder(window));
    window->selectControl(window->report());
    // The "VB Script" title marks the window's script mode; the first pass cancels and the second
    // pass confirms.
    answerMemo(QStringLiteral("VB Script"), QStringLiteral("Function InitializeReport\nEnd Function"), "btnCancel");
    clickButton("PropScript", "Script");
    EXPECT_TRUE(linesOf(scriptHolder(window), "Memo").isEmpty()) << "cancel changes nothing";
    EXPECT_FALSE(window->isModified());

    answerMemo(QStringLiteral("VB Script"), QStringLiteral("Function InitializeReport\nEnd Function"), "btnOk");
    clickButton("PropScript", "Script");
    // The newline in the typed text splits it into two stored lines.
    EXPECT_EQ(linesOf(scriptHolder(window), "Memo"), (QStringList{"Function InitializeReport", "End Function"}));
    // Undo clears the script lines that OK wrote.
    window->undoStack()->undo();
    EXPECT_TRUE(linesOf(scriptHolder(window), "Memo").isEmpty());
}

TEST_F(EditorTest, TheMemoButtonReplacesTheLinesOfEverySelectedMemo)
{
    auto* m1 = add<TRpMemo>(QStringLiteral("M1"), {10, 10, 60, 40});
    auto* m2 = add<TRpMemo>(QStringLiteral("M2"), {100, 10, 60, 40});
    select({m1, m2});
    // One OK writes the same two lines into every selected memo.
    answerMemo(QStringLiteral("Memo editor"), QStringLiteral("first\nsecond"), "btnOk");
    clickButton("propMemo", "memo");
    EXPECT_EQ(linesOf(m1, "Lines"), (QStringList{"first", "second"}));
    EXPECT_EQ(linesOf(m2, "Lines"), (QStringList{"first", "second"}));
}

TEST_F(EditorTest, BrushAndPenDialogsChangeTheShapeOnOk)
{
    auto* shape = add<TRpShape>(QStringLiteral("S"), {10, 10, 60, 40});
    click(shape);
    whenModalOpens([](QWidget* dialog) {
        auto* styles = dialog->findChild<QComboBox*>(QStringLiteral("cbStyle"));
        ASSERT_TRUE(styles);
        // The brush style is chosen by its text, so the test does not depend on where that style
        // sits in the list.
        chooseItem(styles, styles->findText(QStringLiteral("bsCross")));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    clickButton("propBrush", "Brush");
    EXPECT_EQ(text(shape, "Brush.Style"), QStringLiteral("bsCross"));

    whenModalOpens([](QWidget* dialog) {
        auto* styles = dialog->findChild<QComboBox*>(QStringLiteral("cbStyle"));
        ASSERT_TRUE(styles);
        chooseItem(styles, styles->findText(QStringLiteral("psDot")));
        // The dialog is closed without OK, so the chosen style must be dropped.
        dialog->close();
    });
    clickButton("propPen", "Pen");
    // psSolid is the pen style the shape had when it was added, because only the brush was
    // changed.
    EXPECT_EQ(text(shape, "Pen.Style"), QStringLiteral("psSolid")) << "closing without OK changes nothing";
}

TEST_F(EditorTest, ThePenDialogGivesTheOtherSelectedControlsOnlyItsStyleAndColour)
{
    auto* first = add<TRpShape>(QStringLiteral("First"), {10, 10, 60, 40});
    auto* other = add<TRpShape>(QStringLiteral("Other"), {100, 10, 60, 40});
    // The other shape gets a width and a mode that differ from what the dialog sets, so the test
    // can tell which fields are copied to it.
    props::setText(other, u"Pen.Width", QStringLiteral("3"));
    props::setText(other, u"Pen.Mode", QStringLiteral("pmXor"));
    select({first, other});
    whenModalOpens([](QWidget* dialog) {
        auto* styles = dialog->findChild<QComboBox*>(QStringLiteral("cbStyle"));
        auto* modes = dialog->findChild<QComboBox*>(QStringLiteral("cbMode"));
        auto* width = dialog->findChild<QSpinBox*>(QStringLiteral("udWidth"));
        ASSERT_TRUE(styles && modes && width);
        chooseItem(styles, styles->findText(QStringLiteral("psDot")));
        chooseItem(modes, modes->findText(QStringLiteral("pmNot")));
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("5"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    clickButton("propPen", "Pen");
    // The shape whose pen the dialog showed takes the style, mode and width.
    EXPECT_EQ(text(first, "Pen.Style"), QStringLiteral("psDot"));
    EXPECT_EQ(text(first, "Pen.Mode"), QStringLiteral("pmNot"));
    EXPECT_EQ(text(first, "Pen.Width"), QStringLiteral("5"));
    // The other selected shape takes only the style; its mode and width keep their own values.
    EXPECT_EQ(text(other, "Pen.Style"), QStringLiteral("psDot"));
    EXPECT_EQ(text(other, "Pen.Mode"), QStringLiteral("pmXor"));
    EXPECT_EQ(text(other, "Pen.Width"), QStringLiteral("3"));
}
