// Placing, paste, cut and delete undone and redone: the saved report goes back to the
// very bytes it had before the edit and after it, the components come back with the
// same names at the same places, the links other bands had to them are restored, and
// the controls the edit did not touch stay the same objects.
#include "design_fixture.h"
#include "fake_workspace.h"

#include "engine/rp_bands.h"
#include "support/test_support.h"

#include <QPointer>

#include <functional>

namespace {

// Fixture: labels A, B and D at x 10, 70 and 130 under addLabel's default parent, and C on the
// summary band; B lies between A and D.
class ComponentUndoTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Set before any palette click, since the tests choose what a click places through
        // workspace.chosen.
        setVelWorkspace(&workspace);
        a = addLabel("A", {10, 10, 40, 20});
        b = addLabel("B", {70, 10, 40, 20});
        d = addLabel("D", {130, 10, 40, 20});
        c = addLabel("C", {20, 5, 40, 20}, summary);
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so nothing is left pointing at the member workspace
        // once the fixture is gone.
        setVelWorkspace(nullptr);
        DesignTest::TearDown();
    }

    QByteArray savedText()
    {
        // Each call writes to a new numbered file (saved1.vtx, saved2.vtx, ...), so successive
        // saves never share a file; a failed save is only recorded, and the file is read anyway.
        const QString file = path(QStringLiteral("saved%1.vtx").arg(++m_saves));
        EXPECT_TRUE(window->saveToFile(file));
        return testsupport::readFile(file);
    }

    // What an undo read back is a new object of the same name.
    void findByName()
    {
        TComponent* document = window->document();
        a = qobject_cast<TRpLabel*>(document->findComponent(u"A"));
        b = qobject_cast<TRpLabel*>(document->findComponent(u"B"));
        c = qobject_cast<TRpLabel*>(document->findComponent(u"C"));
        d = qobject_cast<TRpLabel*>(document->findComponent(u"D"));
        summary = qobject_cast<TRpBand*>(document->findComponent(u"Summary"));
        // ASSERT_TRUE here returns from this helper only, so a name that undo did not bring back
        // fails the test without ending the caller's loop.
        ASSERT_TRUE(a && b && c && d && summary);
    }

    // Sorted so the comparison does not depend on the order in which the document keeps its
    // components, for example a restored label coming back last.
    QStringList componentNames() const
    {
        QStringList names;
        for (TComponent* component : window->document()->components())
            names.append(component->name());
        names.sort();
        return names;
    }

    TFakeWorkspace workspace;
    TRpLabel* a = nullptr;
    TRpLabel* b = nullptr;
    TRpLabel* c = nullptr;
    TRpLabel* d = nullptr;

private:
    // Grows with each save within one test and gives savedText its file names.
    int m_saves = 0;
};

// One named edit for the table-driven test: what feeds SCOPED_TRACE so a failure names the edit,
// and run performs it on the live window.
struct Edit {
    const char* what;
    std::function<void()> run;
};

} // namespace

TEST_F(ComponentUndoTest, UndoAndRedoGiveBackTheSavedTextAndTheSameNames)
{
    // The edits run in order on one window; each round ends undone, so every edit starts from the
    // fixture's report.
    const Edit edits[] = {
        {"place a label from the palette",
         [this] {
             // Choosing a class and then clicking places it; paletteClassPlaced clears chosen, so
             // later clicks select instead of placing.
             workspace.chosen = QStringLiteral("TRpLabel");
             click(at(detail, {200, 40}));
         }},
        {"place a band from the palette",
         [this] {
             workspace.chosen = QStringLiteral("TRpBand");
             click(at(summary, {300, 10}));
         }},
        {"paste two labels onto the summary band",
         [this] {
             // Shift-click adds B to the selection; the click at (300, 10) on the summary band,
             // clear of C at x 20..60, gives the paste its target.
             click(at(a));
             click(at(b), Qt::ShiftModifier);
             window->copy();
             click(at(summary, {300, 10}));
             window->paste();
         }},
        {"delete the middle label with the Delete key",
         [this] {
             click(at(b));
             key(Qt::Key_Delete);
         }},
        {"delete two labels of different places",
         [this] {
             // A and D are not neighbours, since B lies between them, and are deleted in one step.
             click(at(d));
             click(at(a), Qt::ShiftModifier);
             key(Qt::Key_Delete);
         }},
        {"delete the summary band with its label",
         [this] {
             // Selecting the band itself: its delete takes C with it, so undo has to restore a
             // parent together with its child.
             click(at(summary, {300, 10}));
             key(Qt::Key_Delete);
         }},
        {"cut a label",
         [this] {
             click(at(c));
             window->cut();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const QByteArray before = savedText();
        const QStringList namesBefore = componentNames();
        // QPointer reads null if the band is destroyed, which shows whether the edit recreated an
        // object it did not touch.
        QPointer<TControl> untouched = detail;
        edit.run();
        const QByteArray after = savedText();
        const QStringList namesAfter = componentNames();
        // An edit that changed nothing would let the undo checks pass trivially, so the ASSERT
        // ends the whole test here.
        ASSERT_NE(after, before) << "the edit changed the report";
        // The count after the edit is kept to check that the undo, redo, undo sequence below adds
        // no commands of its own.
        const int steps = window->undoStack()->count();

        window->undoStack()->undo();
        EXPECT_EQ(savedText(), before);
        EXPECT_EQ(componentNames(), namesBefore);
        window->undoStack()->redo();
        EXPECT_EQ(savedText(), after);
        EXPECT_EQ(componentNames(), namesAfter) << "a redo gives back the same names";
        // A second undo checks that a redone edit can be taken back again to the very same bytes.
        window->undoStack()->undo();
        EXPECT_EQ(savedText(), before);
        EXPECT_EQ(window->undoStack()->count(), steps);
        EXPECT_EQ(untouched.data(), detail) << "objects the edit did not touch are not recreated";
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // Undo may have left A to D and summary as recreated objects, so the pointers are looked
        // up again before the next edit.
        findByName();
    }
}

TEST_F(ComponentUndoTest, UndoingTheDeleteOfAFooterBandGivesTheGroupItsFooterBack)
{
    // The group is built by hand and linked to its footer only after the footer and its Total
    // label exist.
    auto* group = new TRpGroup(window->document());
    group->setNameUnchecked(QStringLiteral("Group"));
    group->setParentControl(window->report());
    group->setDesigning(true);
    TRpBand* footer = addBand(window, QStringLiteral("Footer"), TRpBandType::rbGroupFooter, 300);
    addLabel("Total", {10, 5, 60, 20}, footer);
    group->setFooterBand(footer);
    window->refreshView();
    const QByteArray before = savedText();

    // The click at (300, 10), clear of Total at x 10..70, selects the footer band rather than its
    // label.
    click(at(footer, {300, 10}));
    ASSERT_EQ(selected(), QList<TControl*>{footer});
    key(Qt::Key_Delete);
    EXPECT_EQ(window->document()->findComponent(u"Footer"), nullptr);
    EXPECT_EQ(window->document()->findComponent(u"Total"), nullptr);
    EXPECT_EQ(group->footerBand(), nullptr);
    const QByteArray after = savedText();

    // Two rounds, so an undo that follows a redone delete must also set the group's footer again;
    // restored is looked up each round because every undo brings back a new band.
    for (int round = 0; round < 2; ++round) {
        window->undoStack()->undo();
        auto* restored = qobject_cast<TRpBand*>(window->document()->findComponent(u"Footer"));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(group->footerBand(), restored);
        auto* total = qobject_cast<TControl*>(window->document()->findComponent(u"Total"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->parentControl(), restored);
        // Only the band comes back selected, not its child label.
        EXPECT_EQ(selected(), QList<TControl*>{restored}) << "undo selects what came back";
        EXPECT_EQ(savedText(), before);

        window->undoStack()->redo();
        EXPECT_EQ(group->footerBand(), nullptr);
        EXPECT_EQ(savedText(), after);
    }
}

TEST_F(ComponentUndoTest, ALockedLabelStaysAndComesBackSelectedWithTheOthers)
{
    b->setTag(1); // cannot be deleted
    click(at(a));
    click(at(b), Qt::ShiftModifier);
    const QByteArray before = savedText();
    // A goes, and B, tagged 1, stays; the selection ends up empty even though B remains.
    key(Qt::Key_Delete);
    EXPECT_EQ(window->document()->findComponent(u"A"), nullptr);
    EXPECT_EQ(window->document()->findComponent(u"B"), b);
    EXPECT_TRUE(selected().isEmpty());
    // Undo brings A back as a new object and B as the same pointer, both selected again in their
    // former order.
    window->undoStack()->undo();
    EXPECT_EQ(savedText(), before);
    ASSERT_EQ(selected().size(), 2);
    EXPECT_EQ(selected()[0]->name(), QStringLiteral("A"));
    EXPECT_EQ(selected()[1], b);
}

// Placing a control and taking it away redraw only the control's part of the picture;
// what shows is what a whole redraw shows.
TEST_F(ComponentUndoTest, RedrawingOnlyThePlacedControlsAreaShowsWhatAWholeRedrawShows)
{
    // Band names are drawn, so the pictures compared include them.
    preferences().showBandNames = true;
    window->document()->completeAfterLoad();
    window->refreshView();
    QWidget* surface = window->surface();
    // A full refresh before the grab gives the reference that each partly redrawn picture must
    // equal.
    const auto wholeRedraw = [&] {
        window->refreshView();
        return surface->grab().toImage();
    };
    const QImage start = wholeRedraw();
    const std::function<void()> steps[] = {
        [&] {
            workspace.chosen = QStringLiteral("TRpLabel");
            click(at(detail, {60, 12})); // over the edge of label B
        },
        [&] { window->undoStack()->undo(); },
        [&] { window->undoStack()->redo(); },
        [&] {
            click(at(b));
            key(Qt::Key_Delete);
        },
        [&] { window->undoStack()->undo(); },
    };
    int step = 0;
    for (const auto& run : steps) {
        SCOPED_TRACE(step++);
        run();
        // Grabbed before any refresh, so it shows only what the step itself redrew.
        const QImage partly = surface->grab().toImage();
        EXPECT_TRUE(partly == wholeRedraw());
    }
    // After the last step only the placing is still done, so undoing must give back the picture
    // taken before any step.
    window->undoStack()->undo();
    window->undoStack()->undo();
    EXPECT_TRUE(surface->grab().toImage() == start);
}
