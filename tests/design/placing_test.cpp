// Placing the class chosen on the palette, and the control menu of the right button.
#include "design_fixture.h"
#include "fake_workspace.h"

#include "design/design_workspace.h"
#include "core/font.h"
#include "design/designer.h"

#include <QFontMetrics>
#include <QMenu>

namespace {

// Fixture that installs the fake workspace, so tests choose what a click places and read the
// notices that placing sends.
class PlacingTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        setVelWorkspace(&workspace);
    }
    void TearDown() override
    {
        setVelWorkspace(nullptr);
        DesignTest::TearDown();
    }
    TFakeWorkspace workspace;
};

} // namespace

TEST_F(PlacingTest, TheFirstTwoLabelsTakeTheBaseNameAloneThenWithOneAsNameAndCaption)
{
    workspace.chosen = QStringLiteral("TRpLabel");
    click(at(detail, {30, 20}));
    EXPECT_TRUE(workspace.chosen.isEmpty()) << "the palette returns to select mode";
    workspace.chosen = QStringLiteral("TRpLabel");
    click(at(detail, {130, 40}));

    // The first label takes the bare base name RpLabel and the second RpLabel1, and each caption
    // equals its name.
    auto* first = qobject_cast<TRpLabel*>(window->document()->findComponent(u"RpLabel"));
    auto* second = qobject_cast<TRpLabel*>(window->document()->findComponent(u"RpLabel1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->caption(), QStringLiteral("RpLabel"));
    EXPECT_EQ(second->caption(), QStringLiteral("RpLabel1"));
    EXPECT_EQ(first->parentControl(), detail);
    EXPECT_EQ(first->bounds().topLeft(), QPoint(30, 20)) << "no grid rounding when placing";
    EXPECT_EQ(selected(), QList<TControl*>{second});
    // One notice per placed control, operation 0 followed by the new name.
    EXPECT_EQ(workspace.notices, (QStringList{"0 RpLabel", "0 RpLabel1"}));
    EXPECT_TRUE(window->isModified());

    // Each placing is its own undo step, and undoing both leaves the window unmodified.
    window->undoStack()->undo();
    EXPECT_EQ(window->document()->findComponent(u"RpLabel1"), nullptr);
    window->undoStack()->undo();
    EXPECT_EQ(window->document()->findComponent(u"RpLabel"), nullptr);
    EXPECT_FALSE(window->isModified());
}

TEST_F(PlacingTest, ClickingOnAControlPlacesOnItsBandOffsetByTheControl)
{
    TRpLabel* a = addLabel("A", {40, 30, 60, 20});
    workspace.chosen = QStringLiteral("TRpShape");
    // A click at (5, 6) inside A at (40, 30) places the shape on A's band at (45, 36), not inside
    // the label.
    click(at(a, {5, 6}));
    auto* shape = qobject_cast<TControl*>(window->document()->findComponent(u"RpShape"));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->parentControl(), detail);
    EXPECT_EQ(shape->bounds().topLeft(), QPoint(45, 36));
}

TEST_F(PlacingTest, AClickedTextControlTakesTheSizeOfItsCaption)
{
    workspace.chosen = QStringLiteral("TRpLabel");
    click(at(detail, {30, 20}));
    auto* label = qobject_cast<TRpLabel*>(window->document()->findComponent(u"RpLabel"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font()->toQFont());
    EXPECT_EQ(label->bounds().topLeft(), QPoint(30, 20));
    // The width lies between the caption's advance and 8 pixels more.
    EXPECT_GE(label->width(), metrics.horizontalAdvance(label->caption()));
    EXPECT_LE(label->width(), metrics.horizontalAdvance(label->caption()) + 8);
    EXPECT_GE(label->height(), metrics.height());

    workspace.chosen = QStringLiteral("TRpShape");
    click(at(detail, {200, 20}));
    auto* shape = qobject_cast<TControl*>(window->document()->findComponent(u"RpShape"));
    ASSERT_NE(shape, nullptr);
    TRpShape stored;
    EXPECT_EQ(shape->bounds().size(), stored.bounds().size()) << "other classes keep their stored size";
}

// The drags run from the bottom-right corner up to the top-left one; the second begins on
// the grab handle of the first control, which is still selected, and places all the same.
TEST_F(PlacingTest, DraggingWhilePlacingGivesTheControlTheRectangle)
{
    // Each drag from (130, 60) up to (30, 20) gives the bounds (30, 20, 100, 40), and no drag
    // outline is left afterwards.
    for (const QString className : {QStringLiteral("TRpExpr"), QStringLiteral("TRpShape")}) {
        workspace.chosen = className;
        drag(at(detail, {130, 60}), at(detail, {30, 20}));
        // The first control of a class is named by dropping its leading T, for example TRpExpr
        // becomes RpExpr.
        auto* placed = qobject_cast<TControl*>(window->document()->findComponent(className.mid(1)));
        ASSERT_NE(placed, nullptr) << className.toStdString();
        EXPECT_EQ(placed->parentControl(), detail);
        EXPECT_EQ(placed->bounds(), QRect(30, 20, 100, 40)) << className.toStdString();
        EXPECT_TRUE(window->surface()->outlines().isEmpty());
    }
}

// A memo without lines, a field text without a field and a parameter text without a
// parameter show nothing yet; a click sizes them for their names so they can be seen.
TEST_F(PlacingTest, AClickedTextControlWithoutTextTakesTheSizeOfItsName)
{
    // x moves 150 for each class, so the three controls are placed apart.
    int x = 10;
    for (const QString className : {QStringLiteral("TRpMemo"), QStringLiteral("TRpDBText"), QStringLiteral("TVelRpParam")}) {
        SCOPED_TRACE(className.toStdString());
        workspace.chosen = className;
        click(at(detail, {x, 20}));
        auto* placed = qobject_cast<TRpCustomLabel*>(window->document()->findComponent(className.mid(1)));
        ASSERT_NE(placed, nullptr);
        const QFontMetrics metrics(placed->font()->toQFont());
        EXPECT_GE(placed->width(), metrics.horizontalAdvance(placed->name()));
        EXPECT_GE(placed->height(), metrics.height());
        x += 150;
    }
}

TEST_F(PlacingTest, AClassThatIsNotRegisteredCreatesNothing)
{
    workspace.chosen = QStringLiteral("TNoSuchControl");
    // For an unknown class the component count stays the same and the window stays unmodified.
    const int before = window->document()->componentCount();
    click(at(detail, {30, 20}));
    EXPECT_EQ(window->document()->componentCount(), before);
    EXPECT_FALSE(window->isModified());
}

TEST_F(PlacingTest, RightButtonSelectsTheControlAloneAndItsMenuRestacks)
{
    TRpLabel* a = addLabel("A", {10, 10, 40, 20});
    TRpLabel* b = addLabel("B", {20, 15, 40, 20});
    // B overlaps A and is selected first; the right click at A's (3, 3), which is (13, 13) on the
    // band, left of B, selects A alone.
    click(at(b, {30, 12}));
    QTest::mouseClick(window->surface(), Qt::RightButton, {}, at(a, {3, 3}));
    EXPECT_EQ(selected(), QList<TControl*>{a});
    QMenu* menu = TVelDesigner::instance().controlMenu();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    EXPECT_EQ(entries, (QStringList{"&Properties", "Bring to &Front", "Send to &Back"}));
    // The second entry, Bring to Front, moves A to the end of detail's control list and leaves an
    // undoable step.
    menu->actions().at(1)->trigger();
    menu->hide();
    EXPECT_EQ(detail->controls().last(), a);
    EXPECT_TRUE(window->undoStack()->canUndo());
}
