// Placing bands and controls by choosing them on the component palette and clicking on
// the report, as a person does.
#include "main_window_fixture.h"

#include "app/control_editor_host.h"
#include "controls_ui/drop_down.h"
#include "core/class_registry.h"
#include "core/property_access.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "workspace/component_palette.h"
#include "workspace/palette_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Fixture that opens one report in SetUp. Every test places controls into that report through
// `design`.
class PalettePlacing : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        design = openReport();
    }

    TVelComponentPalette* palette() const { return window->componentPalette(); }

    // Clicks the tab of the page that offers the class, then the class's button.
    void choose(const QString& className, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Pages are searched in order, and the first page that has a button for the class is used.
        for (TVelVCLBar* page : palette()->pages()) {
            QToolButton* button = page->buttonOf(className);
            if (!button)
                continue;
            QTabBar* tabs = palette()->tabs()->tabBar();
            // The page's tab is clicked first, because only the active page's buttons are visible
            // and clickable. The two assertions check exactly that.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(palette()->tabs()->indexOf(page)).center());
            ASSERT_EQ(palette()->activePage(), page);
            ASSERT_TRUE(button->isVisible()) << className.toStdString();
            // The modifiers are passed on so that a Shift-click can be tested.
            QTest::mouseClick(button, Qt::LeftButton, modifiers, button->rect().center());
            return;
        }
        // Reached only when no page offers the class.
        FAIL() << "no palette button for " << className.toStdString();
    }

    // Undo puts back a snapshot of the document, so the band is looked up each time.
    TControl* detailBand() const
    {
        return qobject_cast<TControl*>(design->document()->findComponent(u"Detail"));
    }

    void clickOnDetail(QPoint inside)
    {
        TControl* band = detailBand();
        ASSERT_NE(band, nullptr);
        // offsetInReport gives the band's position on the design surface. Adding `inside` makes
        // the click land at that point relative to the band's top-left corner.
        QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(band) + inside);
    }

    QStringList classesOfPage(const QString& name) const
    {
        const TVelVCLBar* page = palette()->page(name);
        QStringList classes;
        // A page name that does not exist gives an empty list, so the comparison fails instead of
        // dereferencing null.
        if (page)
            for (const TVelPaletteButton& entry : page->entries())
                classes.append(entry.className);
        return classes;
    }

    TVelDesignWindow* design = nullptr;
};

} // namespace

TEST_F(PalettePlacing, DefaultPagesAreBandsControlsThenExtraWithTheirClasses)
{
    QStringList names;
    for (const TVelVCLBar* page : palette()->pages())
        names.append(page->pageName());
    ASSERT_GE(names.size(), 2);
    // The first two pages are fixed. A third page is optional, but when it exists it must be
    // Extra.
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Bands", "Controls"}));
    if (names.size() > 2)
        EXPECT_EQ(names[2], QStringLiteral("Extra"));
    EXPECT_EQ(classesOfPage(QStringLiteral("Bands")),
              (QStringList{"TRpSubDetail", "TRpBand", "TRpChildBand", "TRpGroup", "TRpStringsBand", "TRpLoopBand"}));
    EXPECT_EQ(classesOfPage(QStringLiteral("Controls")),
              (QStringList{"TRpExprMemo", "TRpLabel", "TRpDBText", "TRpExpr", "TRpSysData", "TRpMemo", "TRpRichText",
                           "TRpDBRichText", "TRpShape", "TRpImage", "TRpDBImage"}));
    // At start the first page is active and no class is chosen.
    EXPECT_EQ(palette()->activePage(), palette()->pages().first());
    EXPECT_TRUE(palette()->selectedClass().isEmpty()) << "the arrow is pressed";
}

// Every control class lands on the clicked band at the clicked point, named by the
// naming rule; undo takes it away again.
TEST_F(PalettePlacing, EachControlClassIsPlacedOnTheClickedBandAndUndone)
{
    const QStringList classes = classesOfPage(QStringLiteral("Controls"));
    // The 11 classes listed for the Controls page in the test above.
    ASSERT_EQ(classes.size(), 11);
    for (const QString& className : classes) {
        SCOPED_TRACE(className.toStdString());
        choose(className);
        ASSERT_EQ(palette()->selectedClass(), className);
        clickOnDetail({37, 21});

        // A placed control is named after its class without the leading T, so TRpLabel gives
        // RpLabel. The first instance has no number, because the undo at the end of each pass
        // removes it.
        auto* placed = qobject_cast<TControl*>(design->document()->findComponent(className.mid(1)));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(QString::fromLatin1(placed->metaObject()->className()), className);
        EXPECT_EQ(placed->parentControl(), detailBand());
        // At 100 % zoom the clicked point (37, 21) becomes the control's top-left corner
        // unchanged.
        EXPECT_EQ(placed->bounds().topLeft(), QPoint(37, 21));
        EXPECT_EQ(design->selection().controls(), QList<TControl*>{placed});
        // A plain button click places one control and then returns to select mode, with the arrow
        // button checked again.
        EXPECT_TRUE(palette()->selectedClass().isEmpty()) << "select mode again after placing";
        EXPECT_TRUE(palette()->activePage()->arrowButton()->isChecked());

        // Each placement is undone, so the next class starts from the same document.
        design->undoStack()->undo();
        EXPECT_EQ(design->document()->findComponent(className.mid(1)), nullptr);
    }
    // Placing and then undoing every class leaves the report unmodified.
    EXPECT_FALSE(design->isModified());
}

TEST_F(PalettePlacing, EachBandClassBecomesABandOfTheReportAndIsUndone)
{
    const QStringList classes = classesOfPage(QStringLiteral("Bands"));
    ASSERT_EQ(classes.size(), 6);
    for (const QString& className : classes) {
        SCOPED_TRACE(className.toStdString());
        choose(className);
        // The click lands inside the Detail band, yet the new band belongs to the report, not to
        // Detail.
        clickOnDetail({50, 10});
        auto* band = qobject_cast<TControl*>(design->document()->findComponent(className.mid(1)));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(QString::fromLatin1(band->metaObject()->className()), className);
        // Bands are children of the report, whereas controls are children of the clicked band.
        EXPECT_EQ(band->parentControl(), design->report());
        design->undoStack()->undo();
        EXPECT_EQ(design->document()->findComponent(className.mid(1)), nullptr);
    }
}

TEST_F(PalettePlacing, ALabelTakesItsNameAsCaptionAndTheNextOneTheNumberedName)
{
    choose(QStringLiteral("TRpLabel"));
    clickOnDetail({10, 10});
    choose(QStringLiteral("TRpLabel"));
    clickOnDetail({100, 10});
    // The second label gets the numbered name RpLabel1 because RpLabel is already taken.
    auto* first = qobject_cast<TRpLabel*>(design->document()->findComponent(u"RpLabel"));
    auto* second = qobject_cast<TRpLabel*>(design->document()->findComponent(u"RpLabel1"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A new label's caption equals its name.
    EXPECT_EQ(first->caption(), QStringLiteral("RpLabel"));
    EXPECT_EQ(second->caption(), QStringLiteral("RpLabel1"));
    EXPECT_EQ(second->bounds().topLeft(), QPoint(100, 10));
}

TEST_F(PalettePlacing, ShiftClickKeepsTheClassForRepeatedDrops)
{
    // Shift-click keeps the class chosen after each drop, so two clicks give RpShape and RpShape1.
    choose(QStringLiteral("TRpShape"), Qt::ShiftModifier);
    clickOnDetail({10, 10});
    EXPECT_EQ(palette()->selectedClass(), QStringLiteral("TRpShape"));
    clickOnDetail({80, 10});
    EXPECT_NE(design->document()->findComponent(u"RpShape"), nullptr);
    EXPECT_NE(design->document()->findComponent(u"RpShape1"), nullptr);

    // A plain click on the button gives one drop only.
    choose(QStringLiteral("TRpShape"));
    // A plain choice adds RpShape2 and then clears the class, so the click at 220 places nothing
    // and RpShape3 never appears.
    clickOnDetail({150, 10});
    EXPECT_NE(design->document()->findComponent(u"RpShape2"), nullptr);
    EXPECT_TRUE(palette()->selectedClass().isEmpty());
    clickOnDetail({220, 10});
    EXPECT_EQ(design->document()->findComponent(u"RpShape3"), nullptr);
}

TEST_F(PalettePlacing, ChoosingAnotherPageReturnsToSelectMode)
{
    choose(QStringLiteral("TRpLabel"));
    ASSERT_FALSE(palette()->selectedClass().isEmpty());
    QTabBar* tabs = palette()->tabs()->tabBar();
    // Tab 0 is the Bands page, while the label was chosen on Controls. Switching pages drops the
    // chosen class.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_TRUE(palette()->selectedClass().isEmpty());
    clickOnDetail({10, 10});
    // With no class chosen, the click only selects and does not place a label.
    EXPECT_EQ(design->document()->findComponent(u"RpLabel"), nullptr);
}

// A narrow page scrolls its buttons one entry at a time.
TEST_F(PalettePlacing, ANarrowPageScrollsItsButtons)
{
    TVelVCLBar* page = palette()->page(QStringLiteral("Controls"));
    ASSERT_NE(page, nullptr);
    // The page is taken out of the palette so it can be sized and shown by itself. Because it no
    // longer has a parent, the test deletes it at the end.
    page->setParent(nullptr);
    // The width is the left margin, plus exactly five button sides, plus the room kept for the
    // right scroll button.
    const int fiveButtons = TVelVCLBar::kFirstEntryLeft + 5 * TVelVCLBar::kButtonSide + TVelVCLBar::kScrollRightFromEdge;
    page->resize(fiveButtons, TVelVCLBar::kButtonSide);
    page->show();
    const QList<TVelPaletteButton>& entries = page->entries();
    int shown = 0;
    for (const TVelPaletteButton& entry : entries)
        shown += entry.button->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 5);
    EXPECT_FALSE(page->scrollLeftButton()->isVisible());
    ASSERT_TRUE(page->scrollRightButton()->isVisible());
    // The right scroll button sits 20 pixels in from the page's right edge.
    EXPECT_EQ(page->scrollRightButton()->x(), fiveButtons - 20);

    QTest::mouseClick(page->scrollRightButton(), Qt::LeftButton);
    // The scroll offset counts the entries hidden on the left. At offset 1, entry 0 is hidden,
    // entry 1 moves to the first-entry position, and entry 5 comes into view.
    EXPECT_EQ(page->scrollOffset(), 1);
    EXPECT_FALSE(entries[0].button->isVisible());
    EXPECT_EQ(entries[1].button->x(), TVelVCLBar::kFirstEntryLeft);
    EXPECT_TRUE(entries[5].button->isVisible());
    ASSERT_TRUE(page->scrollLeftButton()->isVisible());

    // Scrolling back to offset 0 shows entry 0 again and hides the left scroll button.
    QTest::mouseClick(page->scrollLeftButton(), Qt::LeftButton);
    EXPECT_EQ(page->scrollOffset(), 0);
    EXPECT_TRUE(entries[0].button->isVisible());
    EXPECT_FALSE(page->scrollLeftButton()->isVisible());
    delete page;
}

// A graphic table header sits on its band's bottom edge as soon as it is placed, wherever
// the band was clicked; the place is part of the placing step, so undo takes the header
// away and redo brings it back on the edge.
TEST_F(PalettePlacing, ATableHeaderIsPlacedOnItsBandsBottomEdgeInThePlacingStep)
{
    // Checks that the header is on its band's bottom edge. `when` labels each failure with the
    // stage being checked.
    const auto onBottomEdge = [this](const char* when) {
        auto* header = qobject_cast<TRpPrintable*>(design->document()->findComponent(u"RpHeader"));
        ASSERT_NE(header, nullptr) << when;
        auto* band = qobject_cast<TRpCustomBand*>(header->parentControl());
        ASSERT_NE(band, nullptr) << when;
        const TRpPrintableSize& size = *header->size();
        // In the stored native units, top plus height must equal the band's height.
        EXPECT_DOUBLE_EQ(size.nativeValue(TRpPrintableSize::TopValue) + size.nativeValue(TRpPrintableSize::HeightValue),
                         band->size()->nativeValue(TRpBandSize::HeightValue))
            << when;
        // QRect::bottom() is inclusive, so bottom + 1 is the header's bottom edge in pixels, and
        // it must match the band's height.
        EXPECT_EQ(header->bounds().bottom() + 1, band->height()) << when << ": shown where it is";
        // The clicked x of 30 is kept, while the clicked y of 4 gives way to the bottom-edge
        // placement.
        EXPECT_EQ(header->left(), 30) << when;
    };
    const int before = design->undoStack()->count();
    choose(QStringLiteral("TRpHeader"));
    clickOnDetail({30, 4});
    onBottomEdge("placed");
    // The placement and the move to the edge form a single undo step.
    EXPECT_EQ(design->undoStack()->count(), before + 1);

    design->undoStack()->undo();
    EXPECT_EQ(design->document()->findComponent(u"RpHeader"), nullptr);
    // Undoing that one step returns the report to its unmodified state.
    EXPECT_FALSE(design->isModified());
    design->undoStack()->redo();
    onBottomEdge("redone");
}

// On a zoomed report the clicked point is where the control lands, and its size is its
// class's new size at that zoom; back at 100 % both are halved.
TEST_F(PalettePlacing, PlacingOnAZoomedReportKeepsTheClickedPointAndTheNewSize)
{
    // Zooms in step by step. The assertion catches the case where the steps skip past 200.
    while (design->zoom() < 200)
        design->zoomIn();
    ASSERT_EQ(design->zoom(), 200);
    choose(QStringLiteral("TRpShape"));
    clickOnDetail({60, 40});
    auto* shape = qobject_cast<TControl*>(design->document()->findComponent(u"RpShape"));
    ASSERT_NE(shape, nullptr);
    // At 200 % the clicked point (60, 40) is the top-left corner and the new size is 130 by 130.
    // Back at 100 % the same control is (30, 20) with size 65 by 65.
    EXPECT_EQ(shape->bounds(), QRect(60, 40, 130, 130));
    while (design->zoom() > 100)
        design->zoomOut();
    ASSERT_EQ(design->zoom(), 100);
    EXPECT_EQ(shape->bounds(), QRect(30, 20, 65, 65));
}

// A report built as a person builds one, from the palette, the strip and the keyboard,
// keeps all of it through a text and a binary save and a reopening.
TEST_F(PalettePlacing, AReportBuiltFromPaletteAndStripSurvivesSavingAsTextAndBinary)
{
    choose(QStringLiteral("TRpBand"));
    clickOnDetail({300, 10});
    // The band type drop-down is taken from the Control Editors strip, which shows the settings of
    // the newly placed band.
    auto* bandType = window->controlEditors()->panel()->findChild<TDropDown*>(QStringLiteral("BandType"));
    ASSERT_NE(bandType, nullptr);
    EXPECT_EQ(bandType->text(), QStringLiteral("Detail band"));
    bandType->editBox()->setFocus();
    // Up is pressed until the first item is reached, at most 20 times so the loop cannot run
    // forever. The first item is Title band.
    for (int step = 0; step < 20 && bandType->itemIndex() > 0; ++step)
        QTest::keyClick(bandType->editBox(), Qt::Key_Up);
    EXPECT_EQ(bandType->text(), QStringLiteral("Title band"));
    // One Down from Title band gives Header of page, which the reopened file must show as
    // rbPageHeader.
    QTest::keyClick(bandType->editBox(), Qt::Key_Down);
    ASSERT_EQ(bandType->text(), QStringLiteral("Header of page"));

    auto* pageHeader = qobject_cast<TRpCustomBand*>(design->document()->findComponent(u"RpBand"));
    ASSERT_NE(pageHeader, nullptr);
    choose(QStringLiteral("TRpLabel"));
    // The label goes at (20, 5) inside the new page header band, not inside Detail.
    QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(pageHeader) + QPoint(20, 5));
    // A clicked label takes the size of its caption.
    auto* placed = qobject_cast<TControl*>(design->document()->findComponent(u"RpLabel"));
    ASSERT_NE(placed, nullptr);
    const QSize placedSize = placed->bounds().size();
    // The label is wider than the plain new size because it is sized to fit its caption.
    EXPECT_GT(placedSize.width(), TRpPrintable::kNewSizePixels);
    // Typing on the surface while the new label is selected becomes its caption. Shift+Right then
    // widens it by one pixel, which is why the reopened bounds add QSize(1, 0).
    QTest::keyClicks(design->surface(), QStringLiteral("Orders"));
    QTest::keyClick(design->surface(), Qt::Key_Right, Qt::ShiftModifier);
    choose(QStringLiteral("TRpHeader"));
    clickOnDetail({40, 3});

    // The same report is saved under a .vtx name and a .vrp name, the text and binary files the
    // test reopens.
    const QString text = dir.filePath(QStringLiteral("built.vtx"));
    const QString binary = dir.filePath(QStringLiteral("built.vrp"));
    ASSERT_TRUE(design->saveToFile(text));
    ASSERT_TRUE(design->saveToFile(binary));
    // All documents are closed, so each reopening reads from disk.
    ASSERT_TRUE(window->closeAllDocuments());
    for (const QString& file : {text, binary}) {
        SCOPED_TRACE(file.toStdString());
        TVelDesignWindow* reopened = window->openFile(file);
        ASSERT_NE(reopened, nullptr);
        TComponent* document = reopened->document();
        auto* band = qobject_cast<TRpBand*>(document->findComponent(u"RpBand"));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->bandType(), TRpBandType::rbPageHeader);
        auto* label = qobject_cast<TRpLabel*>(document->findComponent(u"RpLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->caption(), QStringLiteral("Orders"));
        EXPECT_EQ(label->parentControl(), band);
        // The size here is the caption-fitted size plus the one pixel added by Shift+Right.
        EXPECT_EQ(label->bounds(), QRect(QPoint(20, 5), placedSize + QSize(1, 0)));
        auto* header = qobject_cast<TRpPrintable*>(document->findComponent(u"RpHeader"));
        ASSERT_NE(header, nullptr);
        auto* detailBand = qobject_cast<TRpCustomBand*>(header->parentControl());
        ASSERT_NE(detailBand, nullptr);
        EXPECT_EQ(detailBand->name(), QStringLiteral("Detail"));
        // The header still sits on Detail's bottom edge after the file is reopened.
        EXPECT_EQ(header->bounds().bottom() + 1, detailBand->height());
        ASSERT_TRUE(window->closeAllDocuments());
    }
    // Any message collected by the fixture during the build, the saves or the reopenings fails the
    // test.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The own image and database text placed from the Extra page and set in the Control
// Editors strip keep to their file form: a toggled setting is written, the settings left
// at their defaults are not.
TEST_F(PalettePlacing, OwnControlsFromTheExtraPageSaveOnlyTheSettingsAUserChanged)
{
    choose(QStringLiteral("TVelRpImage"));
    clickOnDetail({20, 10});
    auto* image = qobject_cast<TControl*>(design->document()->findComponent(u"VelRpImage"));
    ASSERT_NE(image, nullptr);
    // The image's Center toggle in the strip. Clicking it sets the Center property to True.
    auto* centre = window->controlEditors()->panel()->findChild<QToolButton*>(QStringLiteral("sbcenter"));
    ASSERT_NE(centre, nullptr) << "the image's Center toggle is shown";
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_EQ(props::getText(image, u"Center"), QStringLiteral("True"));
    choose(QStringLiteral("TVelRpDbText"));
    clickOnDetail({200, 10});
    ASSERT_NE(design->document()->findComponent(u"VelRpDbText"), nullptr);

    const QString file = dir.filePath(QStringLiteral("own.vtx"));
    ASSERT_TRUE(design->saveToFile(file));
    const QString text = QString::fromUtf8(testsupport::readFile(file));
    // The saved text is split at the object headers. imagePart runs from the image's header up to
    // the database text's header, and textPart runs from there to the end. This needs the database
    // text to come after the image, which the assertion checks.
    const qsizetype imageAt = text.indexOf(QLatin1String("object VelRpImage: TVelRpImage"));
    const qsizetype textAt = text.indexOf(QLatin1String("object VelRpDbText: TVelRpDbText"));
    ASSERT_GE(imageAt, 0) << text.toStdString();
    ASSERT_GT(textAt, imageAt) << text.toStdString();
    const QString imagePart = text.mid(imageAt, textAt - imageAt);
    const QString textPart = text.mid(textAt);
    EXPECT_TRUE(imagePart.contains(QLatin1String("Center = True"))) << imagePart.toStdString();
    // Stretch and AutoSize were left at their defaults, so they must not be written.
    EXPECT_FALSE(imagePart.contains(QLatin1String("Stretch ="))) << imagePart.toStdString();
    EXPECT_FALSE(imagePart.contains(QLatin1String("AutoSize ="))) << imagePart.toStdString();
    // PrintDuplicates was never touched on the database text, so it must not be written.
    EXPECT_FALSE(textPart.contains(QLatin1String("PrintDuplicates"))) << textPart.toStdString();

    // Undo works from the last step back: first it removes the second control, then it reverts the
    // Center toggle.
    design->undoStack()->undo(); // the second control
    design->undoStack()->undo(); // the toggle
    // The image is looked up again after undo, as detailBand() does, rather than reusing the old
    // pointer.
    image = qobject_cast<TControl*>(design->document()->findComponent(u"VelRpImage"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(props::getText(image, u"Center"), QStringLiteral("False"));
}
