// The code editor behind the text editor interface: highlighting by name, search and
// replace, bookmarks by key and gutter; the plain memo's selection limit; the memo
// window in script mode.
#include "editor/search_dialog.h"
#include "editor/standard_memo.h"
#include "editor/text_editor_class.h"
#include "editor/vel_mw_edit.h"
#include "properties/memo_editor_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kScript = QStringLiteral("Sub Detail_BeforePrint\n"
                                       "  total = total + 1\n"
                                       "End Sub\n"
                                       "Function InitializeReport\n"
                                       "  Total = 0\n"
                                       "End Function\n");

} // namespace

// The name is matched without regard to case and read back in the highlighter's own spelling. A
// name with no highlighter falls back to "Not assigned yet". The gutter is shown with VBScript and
// hidden with SQL.
TEST(CodeEditor, HighlightingIsChosenByNameAndTheGutterFollowsIt)
{
    TVelMWEdit edit;
    IVelTextEditor& editor = edit;
    EXPECT_EQ(editor.getHighlighter(), QStringLiteral("Not assigned yet"));
    editor.setHighlighter(QStringLiteral("vbscript"));
    EXPECT_EQ(editor.getHighlighter(), QStringLiteral("VBScript"));
    // The lexer is read from Scintilla itself, so a matching name alone does not pass.
    EXPECT_EQ(edit.SendScintilla(QsciScintillaBase::SCI_GETLEXER), QsciScintillaBase::SCLEX_VBSCRIPT);
    EXPECT_TRUE(edit.gutterVisible());
    editor.setHighlighter(QStringLiteral("SQL"));
    EXPECT_EQ(editor.getHighlighter(), QStringLiteral("SQL"));
    EXPECT_FALSE(edit.gutterVisible()) << "SQL is edited without gutter";
    editor.setHighlighter(QStringLiteral("Pascal"));
    EXPECT_EQ(editor.getHighlighter(), QStringLiteral("Not assigned yet"));
}

TEST(CodeEditor, VBScriptKeywordsAndCommentsAreStyled)
{
    TVelMWEdit edit;
    edit.setHighlighter(QStringLiteral("VBScript"));
    edit.setText(QStringLiteral("Dim x ' note\n"));
    // Styles the whole text at once (0 to -1), because the widget is never shown and
    // SCI_GETSTYLEAT reads the styling done so far.
    edit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, -1l);
    const auto styleAt = [&](int position) {
        return int(edit.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    };
    // In "Dim x ' note", position 0 is inside "Dim", 4 is "x" and 7 is the space after the quote
    // mark. Styles 3 and 1 are Scintilla's VBScript keyword and comment styles.
    EXPECT_EQ(styleAt(0), 3) << "Dim is a keyword";
    EXPECT_EQ(styleAt(7), 1) << "text after ' is a comment";
    EXPECT_NE(styleAt(4), styleAt(0)) << "x is no keyword";
}

TEST(CodeEditor, SearchWrapsAndReplaceAllCountsEveryMatch)
{
    TVelMWEdit edit;
    edit.setText(kScript);
    ASSERT_TRUE(edit.find(QStringLiteral("total"), {false, false, true}));
    int line = 0;
    int index = 0;
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("total"));
    QTest::keyClick(&edit, Qt::Key_F3);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1) << "the second match is on the same line";
    QTest::keyClick(&edit, Qt::Key_F3);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);
    QTest::keyClick(&edit, Qt::Key_F3);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1) << "the search wraps around the end";
    edit.setCursorPosition(0, 0);
    ASSERT_TRUE(edit.find(QStringLiteral("Total"), {true, false, true}));
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4) << "a case-sensitive search passes the lower-case matches";

    EXPECT_EQ(edit.replaceAll(QStringLiteral("Total"), QStringLiteral("sum_total"), {true, true, true}), 1);
    EXPECT_TRUE(edit.text().contains(QStringLiteral("  sum_total = 0")));
    EXPECT_EQ(edit.replaceAll(QStringLiteral("total"), QStringLiteral("totals"), {false, false, true}), 3)
        << "a replacement holding the text is not replaced again";
    // Default options with a text that occurs nowhere: find returns false rather than moving the
    // cursor.
    EXPECT_FALSE(edit.find(QStringLiteral("nothing here"), {}));
}

TEST(CodeEditor, TheFindWindowSearchesTheEditor)
{
    TVelMWEdit edit;
    edit.setText(kScript);
    edit.show();
    QTest::keyClick(&edit, Qt::Key_R, Qt::ControlModifier);
    TfrmVelSearch* search = edit.searchWindow();
    ASSERT_TRUE(search);
    search->findChild<QLineEdit*>(QStringLiteral("edFind"))->setText(QStringLiteral("End"));
    search->findChild<QLineEdit*>(QStringLiteral("edReplace"))->setText(QStringLiteral("END"));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("btnReplaceAll")), Qt::LeftButton);
    EXPECT_EQ(edit.text().count(QStringLiteral("END ")), 2);
}

TEST(CodeEditor, BookmarksAreSetByKeyAndVisitedInOrder)
{
    TVelMWEdit edit;
    edit.setText(kScript);
    edit.setCursorPosition(1, 0);
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ControlModifier);
    edit.setCursorPosition(4, 2);
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(edit.bookmarks(), (QList<int>{1, 4}));
    edit.setCursorPosition(0, 0);
    int line = 0;
    int index = 0;
    QTest::keyClick(&edit, Qt::Key_F2);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    QTest::keyClick(&edit, Qt::Key_F2);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);
    QTest::keyClick(&edit, Qt::Key_F2);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1) << "the next bookmark after the last is the first";
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ShiftModifier);
    edit.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 4);
    QTest::keyClick(&edit, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(edit.bookmarks(), (QList<int>{1}));
}

TEST(CodeEditor, SelectionTextGoesThroughTheInterface)
{
    TVelMWEdit edit;
    IVelTextEditor& editor = edit;
    editor.setText(QStringLiteral("a + b"));
    edit.setSelection(0, 4, 0, 5);
    EXPECT_EQ(editor.getSelText(), QStringLiteral("b"));
    editor.setSelText(QStringLiteral("Customers.NAME"));
    EXPECT_EQ(editor.getText(), QStringLiteral("a + Customers.NAME"));
    int changes = 0;
    // Only counts calls, since one setText may report more than one change.
    editor.setOnChange([&changes] { ++changes; });
    editor.setText(QStringLiteral("x"));
    EXPECT_GT(changes, 0);
}

TEST(StandardMemo, SelectedTextIsCutAt1023Characters)
{
    TVelStandardMemo memo;
    // All 2000 characters are selected, yet getSelText gives back at most 1023.
    memo.setText(QString(2000, QLatin1Char('x')));
    memo.selectAll();
    EXPECT_EQ(memo.getSelText().size(), 1023);
    EXPECT_EQ(memo.getHighlighter(), QStringLiteral("Standard memo"));
}

TEST(MemoWindow, ScriptModeHighlightsVBScriptAndKeepsItsOwnPlacement)
{
    // Makes new memo windows use the code editor, which can take a highlighter. The reset at the
    // end clears this global choice again, so later tests get the default editor.
    texteditors::installCodeEditor();
    TfrmVelMemo window(nullptr);
    EXPECT_EQ(window.placementKey(), QStringLiteral("MEMO"));
    window.setScriptMode();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("VB Script"));
    // Script mode gives the window its own placement key, "Script" instead of "MEMO".
    EXPECT_EQ(window.placementKey(), QStringLiteral("Script"));
    EXPECT_EQ(window.textEditor()->getHighlighter(), QStringLiteral("VBScript"));
    texteditors::setTextEditorClass({});
}
