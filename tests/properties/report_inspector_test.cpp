// The report inspector beside the designer: the tree of the active report follows
// placing, deleting, renaming and switching windows; nodes are renamed in place, a
// control is moved onto another band, and a band is hidden and shown again, each as one
// undo step.
#include "editor_fixture.h"

#include "design/report_manager.h"

#include "core/strings/ui_strings.h"

#include <QMenu>
#include <QTreeWidget>

namespace {

class ReportInspectorTest : public EditorTest {
protected:
    TfrmReportManager* inspector() const { return main->reportManager(); }

    // The tree as indented lines: the node texts, two spaces per level.
    QStringList shownTree() const
    {
        // QTreeWidgetItemIterator walks the tree depth first in display order, so the lines follow
        // the tree as it is shown. Each node's depth is counted by walking up its parents; e.g. a
        // control under a band under the report gives "    Label1".
        QStringList lines;
        for (QTreeWidgetItemIterator it(inspector()->tree()); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
                ++depth;
            lines.append(QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0));
        }
        return lines;
    }

    QTreeWidgetItem* node(const QObject* object) const
    {
        // A missing node is recorded as a failure but returns null, so the caller decides whether
        // to go on.
        QTreeWidgetItem* found = inspector()->nodeOf(object);
        EXPECT_TRUE(found);
        return found;
    }

    void chooseFromMenu(const QObject* object, const char* action)
    {
        QTreeWidget* tree = inspector()->tree();
        const QRect place = tree->visualItemRect(node(object));
        // Emitting the request at the node's centre prepares the menu for that node without a real
        // right click.
        emit tree->customContextMenuRequested(place.center());
        // The menu is hidden again, and the action is triggered directly by its object name;
        // processEvents then lets the tree and the band catch up.
        inspector()->menu()->hide();
        inspector()->menu()->findChild<QAction*>(QLatin1String(action))->trigger();
        QCoreApplication::processEvents();
    }

    QString reportName() const { return window->report()->name(); }
};

} // namespace

TEST_F(ReportInspectorTest, TheTreeFollowsPlacingDeletingRenamingAndWindowSwitches)
{
    TRpLabel* label = addLabel(QStringLiteral("Label1"), {10, 10, 80, 20});
    // A control with no name gets no node, so the tree below lists only Label1.
    add<TRpLabel>(QString(), {10, 40, 80, 20}); // no name: left out
    // The window is activated and then shown in the inspector before the first tree is compared.
    main->designWindowActivated(window);
    inspector()->showDesignWindow(window, true);
    EXPECT_EQ(shownTree(), (QStringList{reportName(), "  Detail", "    Label1", "  Summary"}));

    // The shape is placed after the tree was shown and must appear under Summary without a new
    // showDesignWindow call.
    auto* shape = qobject_cast<TControl*>(window->placeObject(QStringLiteral("TRpShape"), summary, {5, 5}));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shownTree(), (QStringList{reportName(), "  Detail", "    Label1", "  Summary", "    " + shape->name()}));

    // In-place renaming: a refused name keeps the old one with the message.
    QTreeWidgetItem* labelNode = node(label);
    // A name that starts with a digit is refused: the control keeps its name, the node text goes
    // back to it, and one message says why.
    labelNode->setText(0, QStringLiteral("9bad"));
    EXPECT_EQ(label->name(), QStringLiteral("Label1"));
    EXPECT_EQ(node(label)->text(0), QStringLiteral("Label1"));
    ASSERT_EQ(messages, QStringList{QStringLiteral("Not a valid or Duplicate name")});
    node(label)->setText(0, QStringLiteral("Total"));
    EXPECT_EQ(label->name(), QStringLiteral("Total"));
    // Undoing the accepted rename restores both the control's name and the node's text.
    window->undoStack()->undo();
    EXPECT_EQ(label->name(), QStringLiteral("Label1"));
    EXPECT_EQ(node(label)->text(0), QStringLiteral("Label1"));

    click(label);
    // Deleting the selected label removes its node; Detail stays with no children.
    window->deleteSelection();
    EXPECT_EQ(shownTree(), (QStringList{reportName(), "  Detail", "  Summary", "    " + shape->name()}));

    TVelDesignWindow* first = window;
    // Creating a report makes the inspector follow the new window, whose report name heads the
    // tree.
    TVelDesignWindow* second = main->newReport();
    EXPECT_EQ(inspector()->designWindow(), second);
    EXPECT_EQ(shownTree().value(0), second->report()->name());
    main->designWindowActivated(first);
    EXPECT_EQ(inspector()->designWindow(), first);
    // The four lines are the report, Detail, Summary and the shape; the deleted label stays gone.
    EXPECT_EQ(shownTree().size(), 4);
}

TEST_F(ReportInspectorTest, AControlDraggedOntoAnotherBandMovesThereAsOneUndoStep)
{
    TRpLabel* label = addLabel(QStringLiteral("Label1"), {10, 10, 80, 20});
    inspector()->showDesignWindow(window, true);
    // A drop is refused onto the band the control already lies on, and for a band as the moved
    // node.
    EXPECT_FALSE(inspector()->acceptsDrop(node(label), node(detail))) << "the band it already lies on";
    EXPECT_FALSE(inspector()->acceptsDrop(node(detail), node(summary))) << "only printable controls move";
    const int steps = window->undoStack()->count();
    ASSERT_TRUE(inspector()->moveToNode(node(label), node(summary)));
    EXPECT_EQ(label->parentControl(), summary);
    EXPECT_EQ(node(label)->parent(), node(summary));
    // The move onto Summary counts as one undo step, and undoing it puts both the control and its
    // node back under Detail.
    EXPECT_EQ(window->undoStack()->count(), steps + 1);
    window->undoStack()->undo();
    EXPECT_EQ(label->parentControl(), detail);
    EXPECT_EQ(node(label)->parent(), node(detail));
}

TEST_F(ReportInspectorTest, AHiddenBandIsShownAgainWithTheDefaultHeightOfTheUnits)
{
    // In inches, a band shown again gets the default height checked below, 0.33.
    window->report()->setUnits(TRpUnit::Inches);
    inspector()->showDesignWindow(window, true);
    // Hiding leaves the band with a height of at most 0.01, not 0, so the check uses a limit.
    chooseFromMenu(detail, "miBandHide");
    EXPECT_LE(props::get(detail, u"Size.Height").toDouble(), 0.01);
    // The action's text is set from the band's state when the menu opens. After the first choice
    // it still holds the text given for a visible band, and the second opening gives the other
    // text.
    EXPECT_EQ(inspector()->menu()->findChild<QAction*>(QStringLiteral("miBandHide"))->text(), LoadUiString(33099));
    chooseFromMenu(detail, "miBandHide");
    EXPECT_EQ(inspector()->menu()->findChild<QAction*>(QStringLiteral("miBandHide"))->text(), LoadUiString(33100))
        << "a hidden band offers Show band";
    EXPECT_NEAR(props::get(detail, u"Size.Height").toDouble(), 0.33, 0.001);
    window->undoStack()->undo();
    // One undo returns to the hidden height, so showing the band again was one step.
    EXPECT_LE(props::get(detail, u"Size.Height").toDouble(), 0.01);
}
