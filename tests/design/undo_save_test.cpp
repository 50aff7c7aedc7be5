// Undo and redo of every kind of edit, the modified mark and caption that follow the
// saved state, saving with a backup, a failed save, loading, and the close question.
#include "design_fixture.h"

#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

TEST_F(DesignTest, NewDocumentCaptionAndModifiedMark)
{
    EXPECT_EQ(window->captionText(), QStringLiteral("Untitled "));
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    click(at(a));
    // Selecting A and pressing Ctrl+Right nudges it; the later tests also use this keyboard nudge
    // as the edit that sets the modified mark.
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(window->captionText(), QStringLiteral("Untitled *"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled *"));
    window->report()->setReportTitle(QStringLiteral("Sales"));
    // The caption is refreshed by an explicit call after the title changes, and the title then
    // stands in front of the star.
    window->document()->updateCaption();
    EXPECT_EQ(window->captionText(), QStringLiteral("Sales *"));
}

TEST_F(DesignTest, UndoingBackToTheSavedStateClearsTheMarkAndRedoingPastItSetsIt)
{
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    ASSERT_TRUE(window->saveToFile(path("r.vtx")));
    EXPECT_FALSE(window->isModified());
    click(at(a));
    key(Qt::Key_Right, Qt::ControlModifier);
    key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(window->undoStack()->count(), 1) << "nudges of the same selection are one step";
    // One undo takes back both nudges, from 12 to 10, which is exactly the saved state. So the
    // mark clears and the caption shows the saved path followed by a space instead of a star.
    window->undoStack()->undo();
    EXPECT_EQ(a->left(), 10);
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(window->captionText(), path("r.vtx") + QLatin1Char(' '));
    window->undoStack()->redo();
    EXPECT_EQ(a->left(), 12);
    EXPECT_TRUE(window->isModified());
}

// Builds a three-label report and saves its bytes as the reference. It then applies a run of
// different edits and checks that undoing all of them writes that file again byte for byte.
TEST_F(DesignTest, EveryKindOfEditUndoesToAByteIdenticalFile)
{
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    TRpLabel* b = addLabel("B", {80, 30, 40, 20});
    addLabel("C", {20, 5, 40, 20}, summary);
    ASSERT_TRUE(window->saveToFile(path("original.vrp")));
    const QByteArray original = testsupport::readFile(path("original.vrp"));

    click(at(a));
    // Shift-click adds B, so the move, resize, align and restack below act on two controls at
    // once.
    click(at(b), Qt::ShiftModifier);
    drag(at(a), at(a) + QPoint(13, 7));                 // move
    key(Qt::Key_Down, Qt::ShiftModifier);               // resize by key
    window->align(5);                                   // align tops
    window->sendToBack();                               // restack: B ends below A
    window->copy();
    window->paste();                                    // paste
    key(Qt::Key_Delete);                                // delete the pasted copies
    // C sits in the summary band, so it is looked up by name and selected directly for the cut.
    click(at(summary, {200, 20}));
    window->selectControl(qobject_cast<TControl*>(window->document()->findComponent(u"C")));
    window->cut();                                      // cut
    // The seven edits above are move, resize, align, restack, paste, delete and cut, and each must
    // leave at least one undo step.
    const int steps = window->undoStack()->count();
    ASSERT_GE(steps, 7);

    // Undo-all and redo-all are repeated three times, checking that each pass leaves the stack
    // able to do both again with the same result.
    for (int round = 0; round < 3; ++round) {
        while (window->undoStack()->canUndo())
            window->undoStack()->undo();
        EXPECT_FALSE(window->isModified());
        ASSERT_TRUE(window->saveToFile(path("undone.vrp")));
        EXPECT_EQ(testsupport::readFile(path("undone.vrp")), original) << "round " << round;
        while (window->undoStack()->canRedo())
            window->undoStack()->redo();
        EXPECT_TRUE(window->isModified());
        // After everything is redone the cut is in force again, so C must be gone.
        EXPECT_EQ(window->document()->findComponent(u"C"), nullptr);
    }
}

// Saving over an existing file keeps the old content under the same base name. The backup's
// extension is a "~" followed by the first two letters of the old one, so r.VRP is kept as r.~VR.
TEST_F(DesignTest, SavingOverAFileKeepsTheOldOneAsBackup)
{
    addLabel("A", {10, 10, 40, 20});
    ASSERT_TRUE(window->saveToFile(path("r.VRP")));
    const QByteArray first = testsupport::readFile(path("r.VRP"));
    addLabel("B", {80, 10, 40, 20});
    ASSERT_TRUE(window->saveToFile(path("r.VRP")));
    EXPECT_EQ(testsupport::readFile(path("r.~VR")), first);
    EXPECT_NE(testsupport::readFile(path("r.VRP")), first);
}

// Saving into a folder that does not exist must fail and show a message. The document stays marked
// modified and keeps the earlier file name.
TEST_F(DesignTest, AFailedSaveSaysSoAndKeepsTheMarkAndTheFileName)
{
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    ASSERT_TRUE(window->saveToFile(path("r.vtx")));
    click(at(a));
    key(Qt::Key_Right, Qt::ControlModifier);
    // Emptying messages means only a message from the failed save can count.
    messages.clear();
    EXPECT_FALSE(window->saveToFile(path("missing-folder/r.vtx")));
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(window->fileName(), path("r.vtx"));
    EXPECT_FALSE(QFile::exists(path("missing-folder/r.vtx")));
}

TEST_F(DesignTest, LoadingADamagedFileShowsItsMessageAndKeepsTheDocument)
{
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    click(at(a));
    key(Qt::Key_Right, Qt::ControlModifier);
    // The file has a header line followed by text that is not a stream. The load must fail with a
    // message and leave the edited document, its mark and its undo history in place.
    ASSERT_TRUE(testsupport::writeFile(path("bad.vrp"), QByteArray("Velmor File 4\nnot a stream at all")));
    messages.clear();
    EXPECT_FALSE(window->loadFromFile(path("bad.vrp")));
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_EQ(window->document()->findComponent(u"A"), a);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(window->undoStack()->canUndo());
}

TEST_F(DesignTest, SaveAndReopenGivesTheSameReport)
{
    addLabel("A", {10, 10, 40, 20});
    // B goes into the summary band, so the reopened report must keep each control's parent band as
    // well as its bounds.
    addLabel("B", {30, 5, 60, 25}, summary);
    ASSERT_TRUE(window->saveToFile(path("r.vtx")));
    // A second window loads the file, so what is checked comes from the file rather than from the
    // window that saved it.
    TVelDesignWindow* reopened = openWindow();
    ASSERT_TRUE(reopened->loadFromFile(path("r.vtx")));
    EXPECT_FALSE(reopened->isModified());
    auto* b = qobject_cast<TControl*>(reopened->document()->findComponent(u"B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->bounds(), QRect(30, 5, 60, 25));
    EXPECT_EQ(b->parentControl()->name(), QStringLiteral("Summary"));
    EXPECT_EQ(reopened->captionText(), path("r.vtx") + QLatin1Char(' '));
}

// One reply to the close question, whether the window must then close, and whether the file must
// have been rewritten.
struct CloseCase {
    TYesNoCancel answer;
    bool closes;
    bool saved;
};

class CloseQuestion : public DesignTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AnswersDecideWhetherTheWindowClosesAndTheFileIsWritten)
{
    const CloseCase c = GetParam();
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    ASSERT_TRUE(window->saveToFile(path("r.vtx")));
    const QByteArray saved = testsupport::readFile(path("r.vtx"));
    click(at(a));
    key(Qt::Key_Right, Qt::ControlModifier);
    // answer is the reply the fixture gives to the next question; questions records the text of
    // each question asked.
    answer = c.answer;
    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Report has changed ! \n\rSave report now ?")});
    // The file differs from the saved bytes only when the reply caused the nudged report to be
    // written.
    EXPECT_EQ(testsupport::readFile(path("r.vtx")) != saved, c.saved);
    EXPECT_EQ(window->isVisible(), !c.closes);
}

// Yes saves and closes, No closes without writing, and Cancel keeps the window open with the file
// unchanged.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         testing::Values(CloseCase{TYesNoCancel::Yes, true, true},
                                         CloseCase{TYesNoCancel::No, true, false},
                                         CloseCase{TYesNoCancel::Cancel, false, false}));

TEST_F(DesignTest, AnUnmodifiedWindowClosesWithoutAsking)
{
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(questions.isEmpty());
}

// saveAs given a bare name must write the file with the lower-case extension and adopt that path
// as the window's file name.
TEST_F(DesignTest, SavingWithoutAnExtensionWritesTheLowerCaseOne)
{
    addLabel("A", {10, 10, 40, 20});
    // The zero-delay timer runs once saveAs has opened its modal dialog; it types a name without
    // an extension and presses Return.
    QTimer::singleShot(0, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        // Without a file dialog that has a name box the test fails, but it closes whatever modal
        // widget is open so that saveAs returns instead of waiting.
        if (!name) {
            ADD_FAILURE() << "no save dialog with a name box";
            if (modal)
                modal->close();
            return;
        }
        // In the report folder, as a person would open it first.
        dialog->setDirectory(folder.path());
        name->clear();
        QTest::keyClicks(name, QStringLiteral("orders"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    ASSERT_TRUE(window->saveAs());
    // Only orders.vtx may be in the folder, so the extension was added and no second file was
    // written.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("orders.vtx")});
    EXPECT_EQ(window->fileName(), path("orders.vtx"));
    EXPECT_TRUE(testsupport::readFile(path("orders.vtx")).contains("object"));
}
