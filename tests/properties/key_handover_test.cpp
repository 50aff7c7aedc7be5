// Keys typed on the design window go to the first text box of the control editors.
#include "editor_fixture.h"

TEST_F(EditorTest, TypingOnTheDesignWindowWritesIntoTheFirstTextBox)
{
    // Two labels are selected so the typed keys must reach both captions.
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    TRpLabel* b = addLabel(QStringLiteral("B"), {100, 10, 60, 20});
    select({a, b});
    // The keys carry no Shift modifier, so lower-case letters are typed: "A" becomes "t", then
    // "to", then "to4".
    QTest::keyClick(window->surface(), Qt::Key_T, Qt::NoModifier);
    QTest::keyClick(window->surface(), Qt::Key_O, Qt::NoModifier);
    QTest::keyClick(window->surface(), Qt::Key_4, Qt::NoModifier);
    EXPECT_EQ(a->caption(), QStringLiteral("to4")) << "the first key replaces the caption, the next are typed on";
    EXPECT_EQ(b->caption(), QStringLiteral("to4"));
    EXPECT_EQ(widget<QLineEdit>("propCaption", "edCaption")->text(), QStringLiteral("to4"));
}

TEST_F(EditorTest, TypedKeysSkipDropDownListsAndReachTheExpressionBox)
{
    // An expression control's editors include a font-name drop-down, which comes before the
    // expression box; the typed key must pass over it.
    auto* e = add<TRpExpr>(QStringLiteral("E"), {10, 10, 60, 20});
    click(e);
    QTest::keyClicks(window->surface(), QStringLiteral("1"));
    EXPECT_EQ(e->expression(), QStringLiteral("1"));
    EXPECT_NE(text(e, "Font.Name"), QStringLiteral("1"));
}

TEST_F(EditorTest, ControlAndArrowKeysStayWithTheDesignWindow)
{
    TRpLabel* a = addLabel(QStringLiteral("A"), {10, 10, 60, 20});
    click(a);
    // Ctrl+Right moves the selected control instead of typing: its left goes from 10 to 11 and the
    // caption stays "A".
    QTest::keyClick(window->surface(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(a->caption(), QStringLiteral("A"));
    EXPECT_EQ(a->left(), 11);
}
