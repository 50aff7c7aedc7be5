// The dialog a script builds for itself (TfrmVelOkCancel) and the click, double-click,
// enter and exit hooks of its controls, used the way a person uses them: the script
// builds and shows the dialog, the test clicks and types on it, and the script reads
// what was chosen.
#include "data/data_notices.h"
#include "document/class_registration.h"
#include "scripting/rp_script.h"
#include "script_windows/script_windows.h"
#include "scripting/vbscript/conversion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a dialog with a check box, an edit field, a label and a radio group; the hooks
// write what happened into the log the function answers.
const char* const kDialogScript = R"(Dim log
Sub Note(text)
  log = log & text & ";"
End Sub
Sub TotalsClick
  Note "click"
End Sub
Sub NameDblClick
  Note "dblclick"
End Sub
Sub NameEnter
  Note "enter"
End Sub
Sub NameExit
  Note "exit"
End Sub
Sub TitleClick
  Note "label"
End Sub
Function Ask
  Dim dlg, totals, name, title, sort
  Set dlg = getinstance("frmVelOkCancel")
  dlg.Caption = "Report options"
  Set title = dlg.getinstance("Label")
  Set title.Parent = dlg.ScrollBox
  title.Caption = "Name:"
  title.setbounds 8, 8, 60, 16
  Set title.script = Script
  title.OnClickEvent = "TitleClick"
  Set name = dlg.getinstance("Edit")
  Set name.Parent = dlg.ScrollBox
  name.setbounds 70, 6, 150, 21
  Set name.script = Script
  name.OnEnterEvent = "NameEnter"
  name.OnExitEvent = "NameExit"
  name.OnDblClickEvent = "NameDblClick"
  Set totals = dlg.getinstance("CheckBox")
  Set totals.Parent = dlg.ScrollBox
  totals.Caption = "Totals"
  totals.setbounds 8, 32, 120, 20
  Set totals.script = Script
  totals.OnClickEvent = "TotalsClick"
  Set sort = dlg.getinstance("RadioGroup")
  Set sort.Parent = dlg.ScrollBox
  sort.Caption = "Sort"
  sort.Items.Text = "Name" & vbCrLf & "Date" & vbCrLf & "Amount"
  sort.ItemIndex = 0
  sort.setbounds 8, 56, 220, 100
  dlg.setbounds 0, 0, 257, 230
  Ask = dlg.showmodal & "|" & totals.Checked & "|" & name.Text & "|" & sort.ItemIndex & "|" & log
End Function
)";

// Runs one script procedure per call on its own TRpScript and collects every error or exception
// message into `shown`, so a test can assert that none appeared or exactly which one did.
class ScriptDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // getinstance makes the dialog and its controls by name, which needs the classes
        // registered first.
        classregistration::registerStorableClasses();
        scriptwindows::registerClasses();
        // Both displays append to `shown` instead of showing anything.
        datanotices::setExceptionDisplay([this](const QString& text) { shown.append(text); });
        script.setErrorDisplay([this](const QString& text) { shown.append(text); });
    }
    // The exception display is set through a namespace function with a lambda that captures this
    // fixture; clearing it here keeps a later message from reaching a destroyed fixture.
    void TearDown() override { datanotices::setExceptionDisplay({}); }

    // Runs `function` of the script while `act` works the dialog once it is on the screen.
    QString runWithDialog(const QString& text, const QString& function, std::function<void(QDialog&)> act)
    {
        script.setScriptText(text);
        // showmodal runs its own event loop inside runProcedure, so only the timer's callback
        // reaches the dialog. It polls every 10 ms until the dialog is visible and acts only once,
        // since the timer keeps firing until this method returns.
        bool acted = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QDialog* dialog = visibleDialog();
            if (!dialog || acted)
                return;
            acted = true;
            // Makes the dialog the active window so clicks move the focus and key presses go to
            // it, as they would for a person.
            QApplication::setActiveWindow(dialog);
            act(*dialog);
        });
        poll.start(10);
        const QString result = vbs::toConcatString(script.runProcedure(function));
        // Fails the test when the dialog never became visible while the procedure ran.
        EXPECT_TRUE(acted) << "the dialog was shown";
        return result;
    }

    // Returns the visible top-level widget named frmVelOkCancel; before it shows or once it has
    // closed, the result is null.
    static QDialog* visibleDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("frmVelOkCancel") && widget->isVisible())
                return qobject_cast<QDialog*>(widget);
        }
        return nullptr;
    }
    // Returns the first child of the type whose text property equals `text`, or the first of the
    // type when `text` is empty; when none matches it records a non-fatal failure and returns
    // null.
    template <class Widget>
    static Widget* child(QDialog& dialog, const QString& text = {})
    {
        for (Widget* widget : dialog.findChildren<Widget*>()) {
            if (text.isEmpty() || widget->property("text").toString() == text)
                return widget;
        }
        ADD_FAILURE() << "no such widget: " << text.toStdString();
        return nullptr;
    }

    TRpScript script;
    QStringList shown;
};

} // namespace

TEST_F(ScriptDialogTest, AScriptBuildsItsDialogAndItsHooksRunAsThePersonWorksIt)
{
    // The expected log follows the steps. Clicking into the edit enters it, and the double-click
    // fires on it. Clicking the check box moves the focus away (exit) and then clicks the box, and
    // clicking the label fires its own hook.
    const QString result = runWithDialog(QLatin1String(kDialogScript), QStringLiteral("Ask"), [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report options"));
        QLineEdit* name = child<QLineEdit>(dialog);
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClicks(name, QStringLiteral("Smith"));
        QTest::mouseDClick(name, Qt::LeftButton);
        auto* totals = child<QCheckBox>(dialog, QStringLiteral("Totals"));
        // Clicked on its box, where a person clicks a check box; the focus leaves the name.
        const auto onTheBox = [](QWidget* button) { return QPoint(6, button->height() / 2); };
        QTest::mouseClick(totals, Qt::LeftButton, {}, onTheBox(totals));
        QTest::mouseClick(child<QWidget>(dialog, QStringLiteral("Name:")), Qt::LeftButton);
        // Amount is the third item, so ItemIndex reads 2 after this click.
        QRadioButton* amount = child<QRadioButton>(dialog, QStringLiteral("Amount"));
        QTest::mouseClick(amount, Qt::LeftButton, {}, onTheBox(amount));
        // OK closes the dialog and showmodal returns 1; only then does Ask read the controls.
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("OK")), Qt::LeftButton);
    });
    // The fields in order are showmodal's answer, Checked, the edit's text, ItemIndex and the log.
    EXPECT_EQ(result, QStringLiteral("1|True|Smith|2|enter;dblclick;exit;click;label;")) << result.toStdString();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptDialogTest, ShowModalAnswersOneForOkAndTwoForCancel)
{
    const char* const text = "Function Ask\n"
                             "  Set dlg = getinstance(\"frmVelOkCancel\")\n"
                             "  Ask = dlg.showmodal\n"
                             "End Function\n";
    struct Case {
        const char* how;
        std::function<void(QDialog&)> act;
        const char* expected;
    };
    // Enter presses the dialog's default button and Escape rejects it, so they answer as OK and
    // Cancel do.
    const Case cases[] = {
        {"OK", [](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, QStringLiteral("OK")), Qt::LeftButton); }, "1"},
        {"Cancel", [](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, QStringLiteral("Cancel")), Qt::LeftButton); }, "2"},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, "1"},
        {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runWithDialog(QLatin1String(text), QStringLiteral("Ask"), c.act), QLatin1String(c.expected)) << c.how;
        // After each case the dialog must be gone, so the next case's poll cannot find and act on
        // the old one.
        EXPECT_EQ(visibleDialog(), nullptr) << c.how;
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptDialogTest, AHookSetWithoutAScriptSaysNoScriptSetAndOneSetThroughAnotherBridgeKeeps)
{
    // The check box's hook was set by a bridge without a script; the scroll box's hooks are
    // set through two different bridges of it and still reach the script.
    const char* const text = "Dim log\n"
                             "Sub BoxClick\n  log = log & \"box;\"\nEnd Sub\n"
                             "Function Ask\n"
                             "  Set dlg = getinstance(\"frmVelOkCancel\")\n"
                             "  Set chk = dlg.getinstance(\"CheckBox\")\n"
                             "  Set chk.Parent = dlg.ScrollBox\n"
                             "  chk.Caption = \"Orphan\"\n"
                             "  chk.OnClickEvent = \"BoxClick\"\n"
                             "  Set dlg.ScrollBox.script = Script\n"
                             "  dlg.ScrollBox.OnClickEvent = \"BoxClick\"\n"
                             "  Ask = dlg.showmodal & \"|\" & log & \"|\" & chk.OnClickEvent\n"
                             "End Function\n";
    // The check box never had `script` set, so its click shows the "No Script SET" message and
    // adds nothing to the log.
    const QString result = runWithDialog(QLatin1String(text), QStringLiteral("Ask"), [this](QDialog& dialog) {
        QCheckBox* orphan = child<QCheckBox>(dialog, QStringLiteral("Orphan"));
        QTest::mouseClick(orphan, Qt::LeftButton, {}, QPoint(6, orphan->height() / 2));
        EXPECT_EQ(shown, QStringList{QStringLiteral("No Script SET")});
        // The scroll box got its script and its hook through two separate reads of dlg.ScrollBox;
        // a click on the widget at (200, 60) of its viewport must still run BoxClick.
        QWidget* area = dialog.findChild<QWidget*>(QStringLiteral("ScrollBox"));
        ASSERT_NE(area, nullptr);
        auto* scrollArea = qobject_cast<QAbstractScrollArea*>(area);
        QWidget* inside = scrollArea ? scrollArea->viewport()->childAt(200, 60) : nullptr;
        ASSERT_NE(inside, nullptr);
        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(200, 60));
        // Escape closes the dialog with 2, which ends the procedure.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // There is one "box;" only, from the scroll box, and the orphan's hook name still reads back
    // as BoxClick.
    EXPECT_EQ(result, QStringLiteral("2|box;|BoxClick")) << result.toStdString();
}

// The scroll box fills the dialog: a person who makes the dialog larger gives it more
// room (and the script sees the new sizes), and one who makes it smaller than the
// controls need can scroll to each of them.
TEST_F(ScriptDialogTest, TheScrollBoxGrowsAndShrinksWithTheDialogAndScrollsToItsControls)
{
    // The dialog script, answering also the sizes of the dialog and its box after showmodal.
    const QString text = QLatin1String(kDialogScript);
    // Adds the dialog's and the box's sizes as the second and third fields; the assertion below
    // fails if the replaced text is no longer in the script.
    QString measured = text;
    measured.replace(QStringLiteral("  Ask = dlg.showmodal & \"|\""),
                     QStringLiteral("  Ask = dlg.showmodal & \"|\" & dlg.Width & \"x\" & dlg.Height & \"|\" & "
                                    "dlg.ScrollBox.Width & \"x\" & dlg.ScrollBox.Height & \"|\""));
    ASSERT_NE(measured, text);

    QSize boxWhenLarge;
    bool scrollsWhenSmall = false;
    bool bottomReachable = false;
    const QString result = runWithDialog(measured, QStringLiteral("Ask"), [&](QDialog& dialog) {
        auto* box = dialog.findChild<QAbstractScrollArea*>(QStringLiteral("ScrollBox"));
        ASSERT_NE(box, nullptr);
        // processEvents lets the resize reach the scroll box's layout before it is measured.
        dialog.resize(600, 450);
        QApplication::processEvents();
        boxWhenLarge = box->size();

        dialog.resize(260, 140);
        QApplication::processEvents();
        QScrollBar* bar = box->verticalScrollBar();
        // A maximum above 0 means the content is taller than the viewport.
        scrollsWhenSmall = bar->isVisible() && bar->maximum() > 0;
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        // The radio group, the Amount button's parent, is the lowest control, from 56 to 156 in
        // the script's coordinates.
        QWidget* sort = child<QRadioButton>(dialog, QStringLiteral("Amount"))->parentWidget();
        // Maps the group's top-left corner into the viewport's coordinates so its whole rectangle
        // can be tested against the visible area.
        const QRect sortInBox(sort->mapTo(box->viewport(), QPoint(0, 0)), sort->size());
        bottomReachable = box->viewport()->rect().contains(sortInBox);
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("OK")), Qt::LeftButton);
    });

    EXPECT_GT(boxWhenLarge.width(), 500);
    EXPECT_GT(boxWhenLarge.height(), 350);
    EXPECT_TRUE(scrollsWhenSmall) << "a box smaller than its controls scrolls";
    EXPECT_TRUE(bottomReachable) << "scrolled to its end, the box shows its last control whole";
    const QStringList parts = result.split(QLatin1Char('|'));
    ASSERT_GE(parts.size(), 3) << result.toStdString();
    // parts[0] is showmodal's answer, and parts 1 and 2 are the sizes added above.
    EXPECT_EQ(parts[1], QStringLiteral("260x140")) << "the script reads the dialog's size as the person left it";
    const QStringList boxSize = parts[2].split(QLatin1Char('x'));
    ASSERT_EQ(boxSize.size(), 2) << result.toStdString();
    EXPECT_EQ(boxSize[0].toInt(), 260) << "the scroll box is as wide as the dialog";
    // Between 60 and 140, the box is shorter than the dialog by the strip of buttons below it.
    EXPECT_GT(boxSize[1].toInt(), 60);
    EXPECT_LT(boxSize[1].toInt(), 140) << "above the strip of buttons";
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
}
