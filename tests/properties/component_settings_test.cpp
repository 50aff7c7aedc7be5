// The component settings dialog opened from the control menu's "&Properties", answered
// as a person does: a control renamed, locked and placed by numbers, a band given a
// print condition; the result reaches every selected control, and one undo takes the
// whole use of the dialog back.
#include "editor_fixture.h"
#include "window_input.h"

#include "design/designer.h"
#include "properties/component_settings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QMenu>

namespace {

class ComponentSettingsTest : public EditorTest {
protected:
    // Installed after the base SetUp has built the main window, so the designer's "&Properties"
    // action leads to this dialog.
    void SetUp() override
    {
        EditorTest::SetUp();
        componentsettings::installInDesigner();
    }

    // Right-clicks the control and chooses "&Properties"; `answer` fills the dialog in.
    void openSettings(const TControl* control, std::function<void(QWidget* dialog)> answer)
    {
        // Right-clicks 2,2 inside the control. The designer's control menu must then hold an
        // enabled "miProperties" action. The menu is hidden and the action triggered directly,
        // with the answer queued before because the dialog is modal.
        QTest::mouseClick(window->surface(), Qt::RightButton, Qt::NoModifier,
                          designgeometry::offsetInReport(control) + QPoint(2, 2));
        QAction* properties = TVelDesigner::instance().controlMenu()->findChild<QAction*>(QStringLiteral("miProperties"));
        ASSERT_TRUE(properties);
        ASSERT_TRUE(properties->isEnabled());
        TVelDesigner::instance().controlMenu()->hide();
        whenModalOpens(std::move(answer));
        properties->trigger();
        // Handles events posted while the dialog closed before the caller checks the result.
        QCoreApplication::processEvents();
    }

    // Every box is found by the object name of a line edit in the dialog.
    static QLineEdit* box(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }

    static void clickOk(QWidget* dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    }
};

} // namespace

TEST_F(ComponentSettingsTest, AControlIsRenamedLockedAndResizedAndOneUndoTakesItAllBack)
{
    TRpLabel* label = addLabel(QStringLiteral("Label1"), {10, 10, 80, 20});
    TRpLabel* other = addLabel(QStringLiteral("Label2"), {10, 40, 80, 20});
    const QString leftBefore = text(label, "Size.Left");
    const QString otherWidthBefore = text(other, "Size.Width");
    select({label, other});
    const int stepsBefore = window->undoStack()->count();
    bool expressionEnabled = true;
    openSettings(label, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Component settings "));
        expressionEnabled = box(dialog, "edExpression")->isEnabled();
        // Both labels are selected, yet the name goes to the label the menu was opened on. The
        // lock, left and width are checked on both.
        typeOver(box(dialog, "edName"), QStringLiteral("Total"));
        QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("cbCantMove")), Qt::LeftButton);
        // Bit 4 of the tag is what cbCantMove sets. With it set, the new left of 30 is ignored,
        // while the width 25.5 reaches both labels and "abc" leaves the height as it was.
        typeOver(box(dialog, "edLeft"), QStringLiteral("30"));
        typeOver(box(dialog, "edWidth"), QStringLiteral("25.5"));
        typeOver(box(dialog, "edHeight"), QStringLiteral("abc"));
        clickOk(dialog);
    });
    EXPECT_FALSE(expressionEnabled) << "only a band has a print condition";
    EXPECT_EQ(label->name(), QStringLiteral("Total"));
    EXPECT_EQ(label->tag() & 4, 4);
    EXPECT_EQ(other->tag() & 4, 4) << "the lock flags reach every selected control";
    EXPECT_EQ(text(label, "Size.Left"), leftBefore) << "a control that cannot be moved keeps its place";
    EXPECT_EQ(text(label, "Size.Width"), QStringLiteral("25.5"));
    EXPECT_EQ(text(other, "Size.Width"), QStringLiteral("25.5"));
    EXPECT_NE(otherWidthBefore, QStringLiteral("25.5"));
    EXPECT_EQ(window->undoStack()->count(), stepsBefore + 1);

    // The whole dialog was one undo step, so a single undo restores name, lock flags and the other
    // label's width together, and redo applies them again.
    window->undoStack()->undo();
    EXPECT_EQ(label->name(), QStringLiteral("Label1"));
    EXPECT_EQ(label->tag() & 4, 0);
    EXPECT_EQ(other->tag() & 4, 0);
    EXPECT_EQ(text(other, "Size.Width"), otherWidthBefore);
    window->undoStack()->redo();
    EXPECT_EQ(label->name(), QStringLiteral("Total"));
    EXPECT_EQ(text(other, "Size.Width"), QStringLiteral("25.5"));
}

TEST_F(ComponentSettingsTest, ATakenNameTurnsTheBoxRedAndTheOldNameStays)
{
    TRpLabel* label = addLabel(QStringLiteral("Label1"), {10, 10, 80, 20});
    addLabel(QStringLiteral("Label2"), {10, 40, 80, 20});
    QColor shown;
    openSettings(label, [&](QWidget* dialog) {
        QLineEdit* name = box(dialog, "edName");
        // "Label2" already names the second label, so the box is red while the refused name is
        // still in it, before Ok.
        typeOver(name, QStringLiteral("Label2"));
        shown = name->palette().color(QPalette::Base);
        clickOk(dialog);
    });
    EXPECT_EQ(shown, QColor(Qt::red));
    // Every key renames: "Label" was taken on the way, "Label2" is refused and the last
    // accepted name stays.
    EXPECT_EQ(label->name(), QStringLiteral("Label"));
}

TEST_F(ComponentSettingsTest, ABandTakesAPrintConditionThatParsesAndItsHeight)
{
    const QString heightBefore = text(detail, "Size.Height");
    bool leftEnabled = true;
    QString refusedWith;
    openSettings(detail, [&](QWidget* dialog) {
        // A band has no left position to set, so edLeft is disabled; edExpression is enabled only
        // for bands.
        leftEnabled = box(dialog, "edLeft")->isEnabled();
        typeOver(box(dialog, "edExpression"), QStringLiteral("1 +"));
        clickOk(dialog);
        // Reads the message raised by the failed Ok. An empty string here would mean none was
        // raised.
        refusedWith = messages.value(0);
        EXPECT_TRUE(dialog->isVisible()) << "a condition that does not parse keeps the dialog open";
        typeOver(box(dialog, "edExpression"), QStringLiteral("1 = 1"));
        typeOver(box(dialog, "edHeight"), QStringLiteral("12"));
        clickOk(dialog);
    });
    EXPECT_FALSE(leftEnabled);
    EXPECT_FALSE(refusedWith.isEmpty());
    // The accepted print condition is stored as the band's hint. One undo clears it and puts back
    // the height from before the dialog.
    EXPECT_EQ(detail->hint(), QStringLiteral("1 = 1"));
    EXPECT_EQ(text(detail, "Size.Height"), QStringLiteral("12"));
    window->undoStack()->undo();
    EXPECT_TRUE(detail->hint().isEmpty());
    EXPECT_EQ(text(detail, "Size.Height"), heightBefore);
}
