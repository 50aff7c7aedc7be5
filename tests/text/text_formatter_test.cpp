/*
 * Checks rpFormatText, which breaks text into lines from a width, a wrap flag, an auto-size flag
 * and an optional line limit, measuring each candidate piece through a function the caller passes
 * in. Most cases measure every character as 10 units, so a width of 70 holds seven characters. A
 * table of cases covers wrapping, hyphens, split words, paragraph breaks and empty text. Further
 * tests check that the given measure is really used, that a huge word costs only a few bounded
 * measurements per line, and that the line limit holds in every mode.
 */
#include "engine/text/text_formatter.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Every character is 10 units wide, so widths are easy to reason about.
double fixedWidth(const QString& text)
{
    // Counts UTF-16 units, so at width 30 "abc" fits exactly and "abcd" (40) does not.
    return 10.0 * text.size();
}

// Fills the options in order as width, wordWrap and autoSize, leaving any further field, such as
// the line limit, at whatever it defaults to.
QStringList layout(const QString& text, double width, bool wordWrap = true, bool autoSize = false)
{
    return rpFormatText(text, {width, wordWrap, autoSize}, fixedWidth);
}

// The expected lines are compared as one whole list, so a missing or extra empty line fails the
// case.
struct LayoutCase {
    const char* name;
    QString text;
    double width;
    bool wordWrap;
    bool autoSize;
    QStringList lines;
};

class TextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayout, BreaksIntoTheExpectedLines)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(layout(c.text, c.width, c.wordWrap, c.autoSize), c.lines) << c.name;
}

// Each case's name becomes its test name, so names must stay unique identifiers. For example, in
// ThreeWordsTwoFit "one two" is 70 units and fits, but adding " six" would need 110.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(
        LayoutCase{"ThreeWordsTwoFit", "one two six", 70, true, false, {"one two", "six"}},
        LayoutCase{"WithoutWrapOnlyTheFirstLine", "one two six", 70, false, false, {"one two"}},
        LayoutCase{"TrailingBlankDoesNotCountForTheFit", "abc def", 30, true, false, {"abc", "def"}},
        LayoutCase{"HyphenEndsAWord", "well-known", 50, true, false, {"well-", "known"}},
        LayoutCase{"WideWordIsSplitAcrossLines", "abcdefgh", 30, true, false, {"abc", "def", "gh"}},
        LayoutCase{"WideWordIsCutWithoutWrap", "abcdefgh xy", 30, false, false, {"abc"}},
        LayoutCase{"WideWordAfterOtherWordsStartsANewLine", "ab abcdefg", 40, true, false, {"ab", "abcd", "efg"}},
        LayoutCase{"EmptyWidthDropsTheWord", "abc", 0, true, false, {}},
        LayoutCase{"ParagraphsAtEveryKindOfBreak", "ab\r\ncd\ref\ngh", 100, true, false, {"ab", "cd", "ef", "gh"}},
        LayoutCase{"EmptyParagraphKeepsItsLine", "ab\r\n\r\ncd", 100, true, false, {"ab", "", "cd"}},
        LayoutCase{"WithoutWrapEachParagraphKeepsItsFirstLine", "one two\rsix ten", 30, false, false, {"one", "six"}},
        LayoutCase{"AutoSizeKeepsParagraphsWhole", "one two six\r\nten", 20, true, true, {"one two six", "ten"}},
        LayoutCase{"AutoSizeKeepsAOneParagraphTextWhole", "one two six", 20, true, true, {"one two six"}},
        LayoutCase{"EmptyTextIsOneEmptyLine", "", 100, true, false, {""}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TextLayoutMeasure, UsesTheGivenWidthsNotCharacterCounts)
{
    // "W" is three times as wide as any other letter: "aW" no longer fits in 30.
    auto measure = [](const QString& text) {
        double width = 0;
        for (QChar c : text)
            width += c == QLatin1Char('W') ? 30 : 10;
        return width;
    };
    // "aa" (20) fits, but "aa aW" does not; "aW" is 40, wider than 30 on its own, so it is split
    // into "a" and "W".
    EXPECT_EQ(rpFormatText("aa aW", {30, true, false}, measure), (QStringList{"aa", "a", "W"}));
}

TEST(TextLayoutLongText, AHugeWordIsCutIntoLinesWithFewMeasurementsPerLine)
{
    // A million characters without a blank: ten fit on a line. Each line may take a
    // handful of measurements of at most a line's length, never one per character or
    // one of the whole rest of the word.
    const QString word(1000000, u'a');
    qint64 measurements = 0;
    qsizetype longestMeasured = 0;
    const auto measure = [&](const QString& text) {
        ++measurements;
        longestMeasured = qMax(longestMeasured, text.size());
        return fixedWidth(text);
    };
    const QStringList lines = rpFormatText(word + QStringLiteral(" end"), {100, true, false}, measure);
    // 100,000 lines of ten "a", plus one line for "end", since the blank ends the huge word.
    ASSERT_EQ(lines.size(), 100001);
    EXPECT_EQ(lines.first(), QString(10, u'a'));
    EXPECT_EQ(lines.at(99999), QString(10, u'a'));
    EXPECT_EQ(lines.last(), QStringLiteral("end"));
    // That is under twelve measurements per line on average.
    EXPECT_LT(measurements, 100001 * 12);
    // No measured piece may exceed 4096 characters, so the rest of the word is never measured in a
    // single call.
    EXPECT_LE(longestMeasured, 4096);
}

TEST(TextLayoutLongText, ALineLimitStopsTheLayoutInAnyMode)
{
    // Width 30, wrap on, auto-size off, at most two lines. The limit cuts wrapped words and
    // paragraphs alike, still holds with auto-size, and a limit of zero gives no lines at all, not
    // even the one empty line an empty text gets.
    TRpTextLayoutOptions options{30, true, false, 2};
    EXPECT_EQ(rpFormatText("one two six ten", options, fixedWidth), (QStringList{"one", "two"}));
    EXPECT_EQ(rpFormatText("a\nb\nc", options, fixedWidth), (QStringList{"a", "b"}));
    options.autoSize = true;
    EXPECT_EQ(rpFormatText("a\nb\nc", options, fixedWidth), (QStringList{"a", "b"}));
    options.maxLines = 0;
    EXPECT_EQ(rpFormatText("a", options, fixedWidth), QStringList());
}

TEST(TextLayoutLongText, LongWordsAfterShortOnesKeepTheirOrder)
{
    const QStringList lines =
        rpFormatText(QStringLiteral("ab ") + QString(25, u'x') + QStringLiteral(" cd"), {100, true, false}, fixedWidth);
    // 25 "x" at width 100 fill two lines of ten; the five left over share a line with "cd", 8
    // characters or 80 units.
    EXPECT_EQ(lines, (QStringList{"ab", QString(10, u'x'), QString(10, u'x'), "xxxxx cd"}));
}

} // namespace
