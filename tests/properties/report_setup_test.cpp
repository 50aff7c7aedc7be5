// The report's setup button: the report setup window shows the report's page, font,
// frame and options; OK writes them as one undoable edit, Cancel changes nothing.
#include "editor_fixture.h"
#include "window_input.h"

#include "properties/report_setup_window.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

// Answers for the setup window are registered before the setup button is clicked, because the
// checks after the click expect the window to have been answered and closed by the time the click
// returns.
TEST_F(EditorTest, TheSetupWindowWritesTheReportPageAsOneUndoableEdit)
{
    TReport* report = window->report();
    window->selectControl(report);
    const QString topBefore = text(report, "Page.TopMargin");
    // The undo count is taken first, so the test can check that every change made in the window
    // together adds exactly one step.
    const int steps = window->undoStack()->count();
    whenModalOpens([](QWidget* setup) {
        ASSERT_TRUE(qobject_cast<TfrmReportSetUp*>(setup));
        // The window opens in MM, so the 20 typed below is stored as a page value of 20, as the
        // check after the click shows.
        EXPECT_EQ(child<QComboBox>(setup, "cbUnits")->currentText(), QStringLiteral("MM"));
        typeOver(child<QLineEdit>(setup, "edTopMargin"), QStringLiteral("20"));
        typeOver(child<QLineEdit>(setup, "edLeftMargin"), QStringLiteral("abc")); // refused: no digits
        auto* columns = child<QSpinBox>(setup, "seColumns");
        // Focus and select-all make the typed 2 replace the spin box's current value instead of
        // being added to it.
        columns->setFocus();
        columns->selectAll();
        QTest::keyClicks(columns, QStringLiteral("2"));
        QTest::mouseClick(child<QCheckBox>(setup, "cbFrameTop"), Qt::LeftButton);
        // The starting label option is not a named property; the report keeps it as the bit of
        // value 8 in its tag, which is checked after OK.
        QTest::mouseClick(child<QCheckBox>(setup, "cbStartingEtiket"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(setup, "btnOk"), Qt::LeftButton);
    });
    clickButton("propRptSetup", "RptSetup");
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.TopMargin").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.LeftMargin").toDouble(), 0.0) << "a box without a number applies 0";
    EXPECT_EQ(text(report, "Page.Columns"), QStringLiteral("2"));
    EXPECT_TRUE(props::get(report, u"Frame.DrawTop").toBool());
    // Masking with 8 looks at that single bit, so any other bits in the tag do not affect the
    // check.
    EXPECT_EQ(report->tag() & 8, 8) << "starting label flag";
    EXPECT_EQ(window->undoStack()->count(), steps + 1);

    // Saving checks that the frame edit reaches the file's text form and is not only held by the
    // control.
    const QString saved = dir.filePath(QStringLiteral("setup.vtx"));
    ASSERT_TRUE(window->saveToFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Frame.DrawTop = True"));

    // One undo has to take back the margin, the columns, the frame and the tag bit together, which
    // shows the window's edits were grouped into one step.
    window->undoStack()->undo();
    EXPECT_EQ(text(report, "Page.TopMargin"), topBefore);
    // A fresh report has one column, so the undone value is 1.
    EXPECT_EQ(text(report, "Page.Columns"), QStringLiteral("1"));
    EXPECT_FALSE(props::get(report, u"Frame.DrawTop").toBool());
    EXPECT_EQ(report->tag() & 8, 0);
}

TEST_F(EditorTest, CancellingTheSetupWindowChangesNothing)
{
    window->selectControl(window->report());
    const int steps = window->undoStack()->count();
    whenModalOpens([](QWidget* setup) {
        typeOver(child<QLineEdit>(setup, "edTopMargin"), QStringLiteral("55"));
        QTest::mouseClick(child<QPushButton>(setup, "btnCancel"), Qt::LeftButton);
    });
    clickButton("propRptSetup", "RptSetup");
    // The value is only required to differ from 55, since the typed text must not reach the report
    // when Cancel is pressed.
    EXPECT_NE(props::get(window->report(), u"Page.TopMargin").toDouble(), 55.0);
    EXPECT_EQ(window->undoStack()->count(), steps);
    // Cancel must leave the document unmodified, not only push no undo step.
    EXPECT_FALSE(window->isModified());
}

TEST_F(EditorTest, SwitchingUnitsConvertsBetweenMillimetresAndInchesOnly)
{
    // The window is built directly and filled with loadFromReport, so no modal answer is needed to
    // read its boxes.
    TfrmReportSetUp setup;
    props::setText(window->report(), u"Page.TopMargin", u"20");
    setup.loadFromReport(*window->report());
    auto* units = child<QComboBox>(&setup, "cbUnits");
    auto* top = child<QLineEdit>(&setup, "edTopMargin");
    // Expected texts are formatted with the default QLocale, so the checks hold under any decimal
    // separator; 20 mm shows as "20.00" in the current locale's format.
    EXPECT_EQ(top->text(), QLocale().toString(20.0, 'f', 2));
    units->setCurrentText(QStringLiteral("Inches"));
    // 20 mm divided by 25.4 mm per inch is 0.787…, which shows as 0.79 at two places.
    EXPECT_EQ(top->text(), QLocale().toString(0.79, 'f', 2));
    units->setCurrentText(QStringLiteral("Pixels"));
    // Choosing Pixels does not convert, so the box keeps the inch text 0.79.
    EXPECT_EQ(top->text(), QLocale().toString(0.79, 'f', 2));
}

TEST_F(EditorTest, NumberBoxesShowNoGroupSeparatorAndTakeKeystrokes)
{
    // The current default locale is kept so it can be put back; US English makes 1234.5 show as
    // "1234.50" with a dot and, per the check below, no comma grouping.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TReport* report = window->report();
    props::setText(report, u"Page.TopMargin", u"1234.5");
    window->selectControl(report);
    whenModalOpens([](QWidget* setup) {
        auto* top = child<QLineEdit>(setup, "edTopMargin");
        EXPECT_EQ(top->text(), QStringLiteral("1234.50"));
        top->setFocus();
        // End then Backspace removes the final 0 of "1234.50", and typing 9 makes "1234.59", which
        // shows the box takes keystrokes at its end.
        QTest::keyClick(top, Qt::Key_End);
        QTest::keyClick(top, Qt::Key_Backspace);
        QTest::keyClicks(top, QStringLiteral("9"));
        QTest::mouseClick(child<QPushButton>(setup, "btnOk"), Qt::LeftButton);
    });
    clickButton("propRptSetup", "RptSetup");
    // The default locale is put back once the window has closed.
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(props::get(report, u"Page.TopMargin").toDouble(), 1234.59);
}
