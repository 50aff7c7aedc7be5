// The editing widgets of the property editors, used through the keyboard and the mouse:
// the drop-down list of "display|value" items with its headings, the number box with its
// limits, formats and key filter, and the speed button with its picture, colour bar and
// highlight.
#include "controls_ui/drop_down.h"
#include "controls_ui/val_edit.h"
#include "controls_ui/vel_button.h"

#include <QButtonGroup>

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One row of the split table: the full "display|value" item and the two parts the drop-down is
// expected to give back for it.
struct PartCase {
    const char* item;
    const char* display;
    const char* value;
};

TEST(DropDownItem, SplitsAtTheFirstBar)
{
    // An item without a bar gives its whole text as both parts. Only the first bar splits, so
    // "a|b|c" keeps "b|c" as its value. An empty side of the bar stays empty rather than borrowing
    // the other side.
    const PartCase cases[] = {
        {"Red|clRed", "Red", "clRed"},
        {"Plain", "Plain", "Plain"},
        {"a|b|c", "a", "b|c"},
        {"|only value", "", "only value"},
        {"no value|", "no value", ""},
    };
    for (const PartCase& c : cases) {
        // The item text is streamed after each expectation, so a failure names the row that broke.
        EXPECT_EQ(TDropDown::displayPart(QString::fromLatin1(c.item)), QString::fromLatin1(c.display)) << c.item;
        EXPECT_EQ(TDropDown::valuePart(QString::fromLatin1(c.item)), QString::fromLatin1(c.value)) << c.item;
    }
    // The value part is cut to 255 characters: 300 'v's after "x|" come back as a value of size
    // 255.
    EXPECT_EQ(TDropDown::valuePart(QStringLiteral("x|") + QString(300, QLatin1Char('v'))).size(), 255);
}

// Fixture with a drop-down of four items in a shown window. Item 0, "Colours", has no bar, so its
// display and value are both "Colours". The inner edit box has the focus, so key presses reach it.
class DropDownUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        dropDown = new TDropDown(&window);
        dropDown->move(10, 10);
        dropDown->setItems({"Colours", "Red|clRed", "Green|clGreen", "Blue|clBlue"});
        window.show();
        // The later key and mouse checks need the window mapped, so setup stops here if it never
        // becomes exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        dropDown->editBox()->setFocus();
        // Lets the focus change take effect before the first key is sent.
        QCoreApplication::processEvents();
    }

    // Sends the key to the edit box rather than the drop-down itself, because the outer widget
    // takes no focus. Events are then flushed so the choice is visible to the next check.
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(dropDown->editBox(), pressed, modifiers);
        QCoreApplication::processEvents();
    }

    QWidget window;
    TDropDown* dropDown = nullptr;
};

TEST_F(DropDownUse, ArrowKeysChooseItemsAndShowTheirDisplayPartSelected)
{
    // The spy counts one changed signal per move: two Down presses from no choice end on item 1
    // with a count of 2.
    QSignalSpy changes(dropDown, &TDropDown::changed);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(dropDown->itemIndex(), 1);
    EXPECT_EQ(dropDown->text(), QStringLiteral("Red"));
    // After an arrow move the whole display part is selected in the edit box, so typing replaces
    // it.
    EXPECT_EQ(dropDown->editBox()->selectedText(), QStringLiteral("Red"));
    EXPECT_EQ(dropDown->selectedValue(), QStringLiteral("clRed"));
    EXPECT_EQ(changes.count(), 2);
    key(Qt::Key_Up);
    // From item 1, the first Up reaches item 0; the second Up is already at the top and leaves
    // item 0 chosen.
    key(Qt::Key_Up); // before the first item: nothing changes
    EXPECT_EQ(dropDown->itemIndex(), 0);
    EXPECT_EQ(dropDown->text(), QStringLiteral("Colours"));
}

TEST_F(DropDownUse, AHeadingCannotBeChosenAndPassesTheChoiceOn)
{
    // With lines on, an item starting with "-" is a heading: here items 0 and 2 are headings, and
    // 1, 3 and 4 can be chosen.
    dropDown->setLines(true);
    dropDown->setItems({"-Warm", "Red|clRed", "-Cold", "Blue|clBlue", "Navy|clNavy"});
    // Each case starts from the choice in from, asks for chosen, and expects the index the
    // drop-down settles on.
    struct Case {
        int from;
        int chosen;
        int expected;
    };
    const Case cases[] = {
        {-1, 0, 1}, // a heading at the top moves down
        {1, 2, 3},  // moving down over a heading
        {4, 2, 1},  // moving up over a heading
        {3, 0, 1},  // moving up to the top heading turns down again
    };
    for (const Case& c : cases) {
        // Each case first sets its starting index and asserts it took, because the direction of
        // travel depends on where the choice came from.
        dropDown->setItemIndex(c.from);
        ASSERT_EQ(dropDown->itemIndex(), c.from);
        dropDown->setItemIndex(c.chosen);
        EXPECT_EQ(dropDown->itemIndex(), c.expected) << "from " << c.from << " to " << c.chosen;
    }
    // With no choice, one Down lands on item 0, a heading, and passes on to "Red".
    dropDown->setItemIndex(-1);
    key(Qt::Key_Down);
    EXPECT_EQ(dropDown->text(), QStringLiteral("Red")) << "the first key down skips the heading";
}

TEST_F(DropDownUse, TypingADisplayPartChoosesItsItemAndOtherTextChoosesNone)
{
    // Typing "green" matches "Green" without regard to case, so item 2 is chosen while the edit
    // text keeps the lower-case letters.
    QTest::keyClicks(dropDown->editBox(), QStringLiteral("green"));
    EXPECT_EQ(dropDown->itemIndex(), 2);
    EXPECT_EQ(dropDown->text(), QStringLiteral("green")) << "typed text stays as typed";
    EXPECT_EQ(dropDown->selectedValue(), QStringLiteral("clGreen"));
    // Appending "ish" makes "greenish", which is no display part, so the choice drops to -1 and
    // the value becomes empty.
    QTest::keyClicks(dropDown->editBox(), QStringLiteral("ish"));
    EXPECT_EQ(dropDown->itemIndex(), -1);
    EXPECT_TRUE(dropDown->selectedValue().isEmpty());
    // setText matches the same way as typing: "BLUE" chooses item 3.
    dropDown->setText(QStringLiteral("BLUE"));
    EXPECT_EQ(dropDown->itemIndex(), 3);
}

TEST_F(DropDownUse, SelectByValueLeavesTheChoiceAloneWhenNoValueMatches)
{
    // The value is matched without regard to case: "CLGREEN" finds "clGreen" at index 2, and the
    // edit box shows its display part.
    dropDown->selectByValue(QStringLiteral("CLGREEN"));
    EXPECT_EQ(dropDown->itemIndex(), 2);
    EXPECT_EQ(dropDown->text(), QStringLiteral("Green"));
    // An unknown value keeps index 2 instead of clearing the choice. Only setItemIndex(-1) empties
    // the text.
    dropDown->selectByValue(QStringLiteral("clPurple"));
    EXPECT_EQ(dropDown->itemIndex(), 2);
    dropDown->setItemIndex(-1);
    EXPECT_TRUE(dropDown->text().isEmpty());
}

TEST_F(DropDownUse, TheListOpensFromTheButtonAndChoosesAsTheSelectionMoves)
{
    QSignalSpy opening(dropDown, &TDropDown::droppingDown);
    // The click lands where the button begins, buttonWidth pixels in from the right edge, at half
    // the height.
    QTest::mouseClick(dropDown, Qt::LeftButton, Qt::NoModifier,
                      QPoint(dropDown->width() - dropDown->buttonWidth(), dropDown->height() / 2));
    QCoreApplication::processEvents();
    QListWidget* list = dropDown->list();
    // list() returns the open list, or null when none is open; the assert stops the test before
    // the list is used.
    ASSERT_TRUE(list) << "a click on the button opens the list";
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Red")) << "the list shows display parts";
    // The list opens 2 pixels below the bottom edge of the drop-down, in screen coordinates.
    EXPECT_EQ(list->geometry().top(), dropDown->mapToGlobal(QPoint(0, dropDown->height())).y() + 2);
    EXPECT_GE(list->width(), dropDown->width());
    EXPECT_EQ((list->height() - 2 * list->frameWidth()) % QFontMetrics(dropDown->font()).horizontalAdvance(QStringLiteral("qPf")), 0)
        << "whole rows";
    // Opening alone changes nothing. The later Down presses in the list move the choice straight
    // away, without Enter.
    EXPECT_EQ(dropDown->itemIndex(), -1) << "opening the list chooses nothing";
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(dropDown->text(), QStringLiteral("Red")) << "moving through the list chooses at once";
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Enter closes the list and keeps the item reached, index 1.
    EXPECT_EQ(dropDown->list(), nullptr) << "Enter closes the list";
    EXPECT_EQ(dropDown->itemIndex(), 1);
    // Alt+Down on the edit box is the keyboard way to open the list.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(dropDown->list()) << "Alt+Down opens the list";
    // Escape closes the list; the check here is only that the list is gone.
    QTest::keyClick(dropDown->list(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(dropDown->list(), nullptr);
}

TEST(DropDownSettings, RefusesBordersBelowTwoAndCountsBelowMinusOne)
{
    // A drop-down with no parent, so the sizes read are the defaults.
    TDropDown dropDown;
    EXPECT_EQ(QSize(dropDown.width(), dropDown.height()), QSize(100, 17));
    // The outer widget never takes focus; key input goes to editBox().
    EXPECT_EQ(dropDown.focusPolicy(), Qt::NoFocus);
    dropDown.setBorderWidth(1);
    // A border below 2 is raised to 2.
    EXPECT_EQ(dropDown.borderWidth(), 2);
    dropDown.setBorderWidth(3);
    // With a border of 3, the edit box sits at (5, 4) and is 81 by 9 pixels.
    EXPECT_EQ(dropDown.editBox()->geometry(), QRect(5, 4, 100 - 6 - 9 - 4, 17 - 6 - 2));
    dropDown.setDropDownCount(-2);
    // -1 is the lowest count kept; -2 is raised to it, while 8 is kept as given.
    EXPECT_EQ(dropDown.dropDownCount(), -1);
    dropDown.setDropDownCount(8);
    EXPECT_EQ(dropDown.dropDownCount(), 8);
}

// One reading case: the text put in the edit, its limits, the value expected back, and whether the
// text counts as a number.
struct ReadCase {
    const char* text;
    double minimum, maximum;
    double expected;
    bool valid;
};

TEST(ValEdit, ReadsTheFirstNumberInItsTextWithinItsLimits)
{
    // Limits 1 and 10 clamp 25 to 10 and 0.5 to 1. Equal limits such as 5,5 or 0,0 clamp nothing.
    // The first number is taken from mixed text, so "abc 12.5 cm" gives 12.5 and "7x8" gives 7.
    // Empty text reads as 0. "1.2.3" reads as 0 and is the only invalid case.
    const ReadCase cases[] = {
        {"25", 1, 10, 10, true},       {"0.5", 1, 10, 1, true},    {"25", 5, 5, 25, true},
        {"abc 12.5 cm", 0, 0, 12.5, true}, {"", 0, 0, 0, true},    {"-3", 0, 0, -3, true},
        {"1.2.3", 0, 0, 0, false},     {"7x8", 0, 0, 7, true},
    };
    for (const ReadCase& c : cases) {
        // A new edit for each row, so limits and colour from the row before cannot carry over.
        TVelValEdit edit;
        edit.setMinValue(c.minimum);
        edit.setMaxValue(c.maximum);
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(edit.value(), c.expected) << c.text;
        // The base colour shows validity: white for a readable text, red for one that is not.
        EXPECT_EQ(edit.palette().color(QPalette::Base), c.valid ? QColor(Qt::white) : QColor(Qt::red)) << c.text;
    }
}

// Fixture with the number edit and a plain line edit beside it, so focus can be moved away from
// the number edit.
class ValEditUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 100);
        edit = new TVelValEdit(&window);
        edit->setGeometry(10, 10, 120, 22);
        other = new QLineEdit(&window);
        other->setGeometry(10, 50, 120, 22);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    TVelValEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(ValEditUse, ShowsTheEditPatternWhileFocusedAndTheShowPatternOtherwise)
{
    // Focus starts elsewhere, so setValue shows the value through the show pattern.
    other->setFocus();
    QCoreApplication::processEvents();
    edit->setFormatShowStr(QStringLiteral("%.1F mm"));
    edit->setFormatEditStr(QStringLiteral("%.3F"));
    edit->setValue(2.3456);
    // The show pattern "%.1F mm" turns 2.3456 into "2.3 mm".
    EXPECT_EQ(edit->text(), QStringLiteral("2.3 mm"));
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setFocus();
    QCoreApplication::processEvents();
    // On focus the edit pattern "%.3F" is applied to 2.3, the value read back from the shown "2.3
    // mm", so it gives "2.300" and not "2.346".
    EXPECT_EQ(edit->text(), QStringLiteral("2.300")) << "the value read from the shown text";
    other->setFocus();
    QCoreApplication::processEvents();
    // Leaving the edit formats again with the show pattern.
    EXPECT_EQ(edit->text(), QStringLiteral("2.3 mm"));
}

TEST_F(ValEditUse, TakesOnlyTheKeysANumberNeeds)
{
    struct Case {
        bool thousands;
        bool decimals;
        const char* typed;
        const char* shown;
    };
    // The letter, the second point, spaces and "x" are dropped: "1a2.5.6" becomes "12.56", and "-7
    // x" becomes "-7". With thousands off, the comma is turned into the decimal point. With
    // decimals off, the point is dropped, so "4.5" becomes "45".
    const Case cases[] = {
        {true, true, "1a2.5.6", "12.56"},
        {true, true, "1,234", "1,234"},
        {false, true, "3,5", "3.5"},   // the thousands key stands for the decimal separator
        {true, false, "4.5", "45"},
        {true, true, "-7 x", "-7"},
    };
    for (const Case& c : cases) {
        edit->setThousands(c.thousands);
        edit->setDecimals(c.decimals);
        edit->setFocus();
        // Cleared after the focus is set, so each row starts from empty text.
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(ValEditUse, TheUpDownPairStepsByOneAndFollowsTheEnabledState)
{
    edit->setMinValue(0);
    edit->setMaxValue(3);
    edit->setUpDown(true);
    edit->setValue(2);
    // From 2 with a maximum of 3, the first up step reaches 3 and the second is held at 3.
    QTest::mouseClick(edit->upButton(), Qt::LeftButton);
    QTest::mouseClick(edit->upButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(edit->value(), 3) << "the step stays within the limits";
    QTest::mouseClick(edit->downButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(edit->value(), 2);
    // The right edge of the up button is the last pixel column of the edit.
    EXPECT_EQ(edit->upButton()->geometry().right(), edit->width() - 1) << "glued to the right edge";
    edit->setEnabled(false);
    // Disabling the edit also disables both step buttons.
    EXPECT_FALSE(edit->upButton()->isEnabled());
    EXPECT_FALSE(edit->downButton()->isEnabled());
}

// Fixture with two checkable 40-by-40 speed buttons in one button group. The group lets only one
// button be down at a time.
class VelButtonUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        for (int i = 0; i < 2; ++i) {
            buttons[i] = new TVelButton(&window);
            buttons[i]->setGeometry(10 + 50 * i, 10, 40, 40);
            buttons[i]->setCheckable(true);
            group.addButton(buttons[i]);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Renders the button into an image and reads one pixel, so painting can be checked without the
    // screen.
    static QColor pixel(TVelButton* button, QPoint at) { return button->grab().toImage().pixelColor(at); }

    QWidget window;
    QButtonGroup group;
    TVelButton* buttons[2] = {};
};

TEST_F(VelButtonUse, ShiftPressHighlightsUntilAnotherButtonOfTheGroupGoesDown)
{
    TVelButton* first = buttons[0];
    // A Shift-click sets the highlight. Pixel (0, 20), on the left edge, shows the blue frame.
    QTest::mouseClick(first, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(first->highlighted());
    EXPECT_EQ(pixel(first, {0, 20}), QColor(Qt::blue)) << "a blue frame around the button";
    // The plain click on the second button puts the first one up through the group, and that drops
    // its highlight.
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_FALSE(buttons[1]->highlighted()) << "a press without Shift does not highlight";
    EXPECT_FALSE(first->highlighted()) << "the first button went up with its highlight";
    EXPECT_NE(pixel(first, {0, 20}), QColor(Qt::blue));
}

TEST_F(VelButtonUse, ShowsAColourBarAndACentredPictureGreyedWhenDisabled)
{
    TVelButton* button = buttons[0];
    button->setShowColor(true);
    button->setPenColor(QColor(0, 160, 0));
    // The colour bar fills the bottom 5 rows: row 35 of 40 has the pen colour, and row 32 just
    // above it does not.
    EXPECT_EQ(pixel(button, {20, 40 - 5}), QColor(0, 160, 0));
    EXPECT_EQ(pixel(button, {20, 40 - 5 - 3}).green() == 160, false) << "the bar is 5 pixels high";

    auto* images = new TImageList(&window);
    QImage red(6, 6, QImage::Format_ARGB32);
    red.fill(QColor(220, 0, 0));
    // An empty image takes index 0, so the red square is index 1.
    images->add(QImage());
    images->add(red);
    button->setImages(images);
    button->setImageIndex(1);
    button->setShowColor(false);
    // The colour bar is turned off so the centre pixel (20, 20) shows only the picture.
    EXPECT_EQ(pixel(button, {20, 20}), QColor(220, 0, 0)) << "centred in the button";
    button->setStripText(QStringLiteral("Ab"));
    // With a strip caption the picture centres in the height left above the strip.
    EXPECT_EQ(pixel(button, {20, (40 - TVelButton::kStripHeight) / 2}), QColor(220, 0, 0))
        << "centred above the caption strip";
    button->setEnabled(false);
    EXPECT_NE(pixel(button, {20, (40 - TVelButton::kStripHeight) / 2}), QColor(220, 0, 0)) << "greyed";
    // Deleting the list the button draws from leaves the button with no list.
    delete images;
    EXPECT_EQ(button->images(), nullptr);
}

} // namespace
