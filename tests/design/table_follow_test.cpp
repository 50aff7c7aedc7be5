// Graphic tables follow their band and their header while the report is designed: a
// header stays on its band's bottom edge and a line fills its band's height when the
// band is resized, lines span their header when it moves, and each of these is one
// undoable step that gives back the band and the table together.
#include "design_fixture.h"

#include "controls/rp_graphic_table.h"
#include "support/test_support.h"

namespace {

class TableFollowTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        header = addTable<TRpHeader>(QStringLiteral("Header1"), detail);
        line = addTable<TRpLine>(QStringLiteral("Line1"), summary);
        line->setHeader(header);
        // Where loading the report would put them.
        header->realign();
        line->realign();
        window->refreshView();
    }

    template <class Table>
    Table* addTable(const QString& name, TRpCustomBand* band)
    {
        auto* table = new Table(window->document());
        table->setNameUnchecked(name);
        table->setParentControl(band);
        table->setBounds(40, 0, 200, 20);
        table->setDesigning(true);
        return table;
    }

    static double native(const TRpPrintable* control, int index) { return control->size()->nativeValue(index); }
    static double bandHeight(const TRpCustomBand* band) { return band->size()->nativeValue(TRpBandSize::HeightValue); }

    // The header on its band's bottom edge, the line as high as its band and as wide as
    // its header.
    void expectTablesInPlace(const char* when) const
    {
        EXPECT_DOUBLE_EQ(native(header, TRpPrintableSize::TopValue) + native(header, TRpPrintableSize::HeightValue),
                         bandHeight(detail))
            << when;
        EXPECT_DOUBLE_EQ(native(line, TRpPrintableSize::HeightValue), bandHeight(summary)) << when;
        EXPECT_DOUBLE_EQ(native(line, TRpPrintableSize::LeftValue), native(header, TRpPrintableSize::LeftValue)) << when;
        EXPECT_DOUBLE_EQ(native(line, TRpPrintableSize::WidthValue), native(header, TRpPrintableSize::WidthValue)) << when;
    }

    void selectBand(TRpCustomBand* band) { click(at(band, QPoint(300, 3))); }

    TRpHeader* header = nullptr;
    TRpLine* line = nullptr;
};

} // namespace

TEST_F(TableFollowTest, ResizingBandsAndMovingTheHeaderKeepTheTableInPlaceAndUndoGivesBackTheFile)
{
    expectTablesInPlace("placed");
    ASSERT_TRUE(window->saveToFile(path("original.vtx")));
    const QByteArray original = testsupport::readFile(path("original.vtx"));

    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"the detail band's bottom handle dragged down",
         [&] {
             selectBand(detail);
             const QPoint bottom = window->selection().entries()[0]->handles()[1].centre();
             drag(bottom, bottom + QPoint(0, 25));
         }},
        {"the summary band made higher with Shift+Down",
         [&] {
             selectBand(summary);
             key(Qt::Key_Down, Qt::ShiftModifier);
             key(Qt::Key_Down, Qt::ShiftModifier);
         }},
        {"the detail band made lower with Shift+Up",
         [&] {
             selectBand(detail);
             key(Qt::Key_Up, Qt::ShiftModifier);
         }},
        {"the header dragged to the right", [&] { drag(at(header, {5, 5}), at(header, {5, 5}) + QPoint(30, 0)); }},
        {"the detail band's height written as a property edit",
         [&] {
             window->editProperties(QStringLiteral("Change Height"), {detail}, {}, [&] {
                 detail->size()->setNativeValue(TRpBandSize::HeightValue, bandHeight(detail) + 50);
             });
         }},
    };
    QList<double> headerTops;
    for (const Step& step : steps) {
        const int before = window->undoStack()->count();
        const double detailHeight = bandHeight(detail), summaryHeight = bandHeight(summary);
        const double headerLeft = native(header, TRpPrintableSize::LeftValue);
        step.act();
        EXPECT_EQ(window->undoStack()->count(), before + 1) << step.what << ": one step";
        EXPECT_TRUE(bandHeight(detail) != detailHeight || bandHeight(summary) != summaryHeight ||
                    native(header, TRpPrintableSize::LeftValue) != headerLeft)
            << step.what << ": the edit changed something";
        expectTablesInPlace(step.what);
        headerTops.append(native(header, TRpPrintableSize::TopValue));
    }

    for (qsizetype i = std::size(steps) - 1; i >= 0; --i) {
        window->undoStack()->undo();
        expectTablesInPlace("undone");
    }
    EXPECT_FALSE(window->isModified());
    ASSERT_TRUE(window->saveToFile(path("undone.vtx")));
    EXPECT_EQ(testsupport::readFile(path("undone.vtx")), original);

    for (qsizetype i = 0; i < qsizetype(std::size(steps)); ++i) {
        window->undoStack()->redo();
        expectTablesInPlace(steps[i].what);
        EXPECT_DOUBLE_EQ(native(header, TRpPrintableSize::TopValue), headerTops[i]) << "redone: " << steps[i].what;
    }
}

// A header pasted onto another band sits on that band's bottom edge, and the paste is
// one step that undo takes back whole.
TEST_F(TableFollowTest, AHeaderPastedOnAnotherBandSitsOnItsBottomEdge)
{
    click(at(header, {5, 5}));
    ASSERT_EQ(selected(), QList<TControl*>{header});
    window->copy();
    selectBand(summary);
    const int before = window->undoStack()->count();
    ASSERT_TRUE(window->paste());
    EXPECT_EQ(window->undoStack()->count(), before + 1);

    ASSERT_EQ(selected().size(), 1);
    auto* pasted = qobject_cast<TRpHeader*>(selected().first());
    ASSERT_NE(pasted, nullptr);
    const QString name = pasted->name();
    EXPECT_EQ(pasted->parentControl(), summary);
    EXPECT_DOUBLE_EQ(native(pasted, TRpPrintableSize::TopValue) + native(pasted, TRpPrintableSize::HeightValue),
                     bandHeight(summary));
    expectTablesInPlace("after the paste");

    window->undoStack()->undo();
    EXPECT_EQ(window->document()->findComponent(name), nullptr);
    window->undoStack()->redo();
    pasted = qobject_cast<TRpHeader*>(window->document()->findComponent(name));
    ASSERT_NE(pasted, nullptr);
    EXPECT_DOUBLE_EQ(native(pasted, TRpPrintableSize::TopValue) + native(pasted, TRpPrintableSize::HeightValue),
                     bandHeight(summary));
}

// Deleting the header leaves its line without a header; undo brings the header back with
// the line referring to it again, and a band resize still moves the line with it.
TEST_F(TableFollowTest, UndoingTheDeletionOfAHeaderGivesItsLineBackItsHeader)
{
    click(at(header, {5, 5}));
    ASSERT_EQ(selected(), QList<TControl*>{header});
    key(Qt::Key_Delete);
    EXPECT_EQ(window->document()->findComponent(u"Header1"), nullptr);
    EXPECT_EQ(line->header(), nullptr);

    window->undoStack()->undo();
    header = qobject_cast<TRpHeader*>(window->document()->findComponent(u"Header1"));
    ASSERT_NE(header, nullptr);
    line = qobject_cast<TRpLine*>(window->document()->findComponent(u"Line1"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->header(), header);

    drag(at(header, {5, 5}), at(header, {5, 5}) + QPoint(30, 0));
    expectTablesInPlace("the header moved after the undo");
}
