// The generation pass: empty reports, columns, page header and footer options, groups,
// stretching controls, margins, events, loop and strings bands and print conditions.
#include "generation_fixture.h"

#include "engine/export/rp_export_filter.h"
#include "engine/rp_bands.h"

#include <functional>

namespace {

// Feeds `count` records to a report without a dataset.
std::function<bool(TReport&)> records(int count)
{
    // The counter lives in a shared_ptr so that every copy of the returned std::function advances
    // the same count. The lambda itself stays const and needs no mutable capture.
    auto given = std::make_shared<int>(0);
    // Post-increment compares before counting. With count 3 the calls answer true, true, true and
    // then false on every later call, so the pass sees three records. With count 0 the first call
    // already answers false.
    return [given, count](TReport&) { return (*given)++ < count; };
}

// Reduces probe hits to their page numbers in log order, so a test can check where a probe printed
// against one vector literal.
std::vector<int> pagesOf(const std::vector<ProbeHit>& hits)
{
    std::vector<int> result;
    for (const ProbeHit& hit : hits)
        result.push_back(hit.page);
    return result;
}

} // namespace

// No dataset and no onNeedData handler are set, so the report has no records. With PrintIfEmpty
// the detail still prints once, between title and summary, on a single page. Without it nothing
// prints and no page is made.
TEST_F(GenerationTest, EmptyReportPrintsHeaderDetailAndFooterOnceOnlyWithPrintIfEmpty)
{
    addProbe(addBand(QStringLiteral("Title"), TRpBandType::rbTitle, 100), QStringLiteral("T"));
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    addProbe(addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 100), QStringLiteral("S"));

    report->setPrintIfEmpty(true);
    EXPECT_EQ(runPass(), TRpPassOutcome::Finished);
    EXPECT_EQ(printOrder(), (QStringList{"T", "D", "S"}));
    EXPECT_EQ(pages(), 1);
    EXPECT_TRUE(report->available());

    // The same report runs a second time, so the log is cleared to check that run's hits alone.
    log.clear();
    report->setPrintIfEmpty(false);
    EXPECT_EQ(runPass(), TRpPassOutcome::Finished);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pages(), 0);
}

TEST_F(GenerationTest, EmptyDatasetFollowsPrintIfEmptyToo)
{
    // An empty list gives an Orders table with no rows. The detail can then only print through the
    // PrintIfEmpty rule.
    createOrders({});
    report->setDataSet(ordersQuery());
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    report->setPrintIfEmpty(false);
    // The outcome is not checked here; only whether the detail reached the log matters.
    runPass();
    EXPECT_TRUE(log.empty());
    report->setPrintIfEmpty(true);
    runPass();
    EXPECT_EQ(printOrder(), QStringList{"D"});
}

TEST_F(GenerationTest, SecondColumnStartsAtColumnTopWithTheColumnHeaderReprinted)
{
    // Two columns share the 1900 of printable width, with 50 between them.
    report->page()->setColumns(2);
    report->page()->setNativeValue(TRpPage::ColumnSpaceValue, 50);
    addBand(QStringLiteral("Title"), TRpBandType::rbTitle, 100);
    addProbe(addBand(QStringLiteral("ColumnHeader"), TRpBandType::rbColumnHeader, 50), QStringLiteral("CH"));
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 500);
    addProbe(detail, QStringLiteral("D"));
    report->handlers().onNeedData = records(8);

    runPass();

    const double detailWidth = detail->size()->nativeValue(TRpBandSize::WidthValue);
    EXPECT_EQ(detailWidth, 925); // (1900 - 50) / 2
    const auto headers = hitsOf(QStringLiteral("CH"));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].y, 200); // below the title
    EXPECT_EQ(headers[1].column, 2);
    // The second column starts at the left margin (100) plus the column space (50) plus one column
    // width (925), which gives 1075.
    EXPECT_EQ(headers[1].x, 100 + 50 + detailWidth);
    EXPECT_EQ(headers[1].y, 200);
    const auto details = hitsOf(QStringLiteral("D"));
    ASSERT_EQ(details.size(), 8u);
    EXPECT_EQ(details[4].column, 1);
    // Details start at 250, below the column header at 200 with its 50 of height. Detail 4 sits at
    // 2250 and ends at 2750. Detail 5 would end at 3250, past the 2870 limit left by the 100
    // bottom margin of the 2970 page. It therefore moves to the top of column 2 instead of a new
    // page.
    EXPECT_EQ(details[4].y, 250 + 4 * 500);
    EXPECT_EQ(details[5].column, 2);
    EXPECT_EQ(details[5].y, 250);
    EXPECT_EQ(details[5].page, 1);
    // Five details fit in each column, so all eight fit on one page.
    EXPECT_EQ(pages(), 1);
}

// One row of the option table: the two option flags and the pages on which the header and the
// footer are expected.
struct PageBandCase {
    bool firstPageHeader;
    bool lastPageFooter;
    std::vector<int> headerPages;
    std::vector<int> footerPages;
};

// GoogleTest calls this overload to name the parameter in failure messages, instead of dumping the
// struct's bytes.
void PrintTo(const PageBandCase& c, std::ostream* out)
{
    *out << "FirstPageHeader " << c.firstPageHeader << ", LastPageFooter " << c.lastPageFooter;
}

class PageBandOptions : public GenerationTest, public ::testing::WithParamInterface<PageBandCase> {};

TEST_P(PageBandOptions, HeaderAndFooterFollowTheOptions)
{
    const PageBandCase& c = GetParam();
    TReportOptions options;
    options.setFlag(TReportOption::FirstPageHeader, c.firstPageHeader);
    options.setFlag(TReportOption::LastPageFooter, c.lastPageFooter);
    report->setOptions(options);
    addProbe(addBand(QStringLiteral("Header"), TRpBandType::rbPageHeader, 100), QStringLiteral("H"));
    addProbe(addBand(QStringLiteral("Footer"), TRpBandType::rbPageFooter, 100), QStringLiteral("F"));
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    // Forcing a new page for each detail spreads the three records over three pages, which the
    // options are tested against.
    detail->setForceNewPage(true);
    addProbe(detail, QStringLiteral("D"));
    report->handlers().onNeedData = records(3);

    runPass();

    EXPECT_EQ(pages(), 3);
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("D"))), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("H"))), c.headerPages);
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("F"))), c.footerPages);
    // 2970 of page height, less the 100 bottom margin and the 100 footer height, puts every footer
    // at 2770.
    for (const ProbeHit& footer : hitsOf(QStringLiteral("F")))
        EXPECT_EQ(footer.y, 2970 - 100 - 100);
}

// FirstPageHeader false drops the header only from page 1. LastPageFooter false drops the footer
// only from page 3, the last page.
INSTANTIATE_TEST_SUITE_P(Options, PageBandOptions,
                         ::testing::Values(PageBandCase{true, true, {1, 2, 3}, {1, 2, 3}},
                                           PageBandCase{false, true, {2, 3}, {1, 2, 3}},
                                           PageBandCase{true, false, {1, 2, 3}, {1, 2}},
                                           PageBandCase{false, false, {2, 3}, {1, 2}}));

// Four orders: Berlin has customer A twice and B once, and Paris has C. City is the outer group
// and customer the inner one. Each probe logs the field named with it.
class GroupedOrders : public GenerationTest {
protected:
    void SetUp() override
    {
        createOrders({{1, "Berlin", "A", 10.0}, {2, "Berlin", "A", 20.0}, {3, "Berlin", "B", 5.0}, {4, "Paris", "C", 7.0}});
        report->setDataSet(ordersQuery());
        auto* outer = addGroup(QStringLiteral("City"), QStringLiteral("Orders.CITY"));
        auto* inner = addGroup(QStringLiteral("Customer"), QStringLiteral("Orders.CUSTOMER"));
        addProbe(outer, QStringLiteral("OH"), QStringLiteral("Orders.CITY"));
        addProbe(inner, QStringLiteral("IH"), QStringLiteral("Orders.CUSTOMER"));
        // Both footers log Orders.ID, so the trace shows which record is current when a footer
        // prints.
        addProbe(outer->footerBand(), QStringLiteral("OF"), QStringLiteral("Orders.ID"));
        addProbe(inner->footerBand(), QStringLiteral("IF"), QStringLiteral("Orders.ID"));
        addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"),
                 QStringLiteral("Orders.ID"));
    }

    // Creates a group header band, sets the expression that decides when the group changes, and
    // links a footer named after it, for example CityFooter.
    TRpGroup* addGroup(const QString& name, const QString& expression)
    {
        auto* group = addBand<TRpGroup>(name, TRpBandType::rbGroupHeader, 100);
        group->setExpression(expression);
        group->setFooterBand(addBand(name + QStringLiteral("Footer"), TRpBandType::rbGroupFooter, 100));
        return group;
    }

    // Joins each hit's probe and value, for example "OH Berlin", so a whole run can be compared as
    // one list.
    QStringList trace() const
    {
        QStringList result;
        for (const ProbeHit& hit : log)
            result.append(hit.probe + QLatin1Char(' ') + hit.value);
        return result;
    }
};

TEST_F(GroupedOrders, OuterChangeClosesInnerFirstAndFootersSeeTheGroupsLastRecord)
{
    ASSERT_EQ(runPass(), TRpPassOutcome::Finished);
    // Moving from order 3 (Berlin, B) to order 4 (Paris) closes the inner group before the outer
    // one. Both footers still see ID 3, the last record of the closing group, not the new record.
    EXPECT_EQ(trace(), (QStringList{"OH Berlin", "IH A", "D 1", "D 2", "IF 2", "IH B", "D 3", "IF 3", "OF 3",
                                    "OH Paris", "IH C", "D 4", "IF 4", "OF 4"}));
}

TEST_F(GroupedOrders, ForceNewPageOnAGroupHeaderStartsEachLaterGroupOnItsOwnPage)
{
    // With the City group forcing new pages, only Paris moves to page 2. The first group does not
    // get an empty page in front of it.
    qobject_cast<TRpGroup*>(document.findComponent(u"City"))->setForceNewPage(true);
    runPass();
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("OH"))), (std::vector<int>{1, 2}));
    EXPECT_EQ(pages(), 2);
}

TEST_F(GroupedOrders, ABurstGroupStartsEachValueOnANewPageWithPageNumbersFromOne)
{
    // parts lists each value that burstStarted reports, with the first page of that part.
    // pageNumbers holds the PAGENUMBER each detail printed.
    struct Case {
        const char16_t* group;
        bool forceNewPage;
        QList<std::pair<QString, int>> parts;
        QStringList pageNumbers; // of the four details
    };
    // Bursting by customer makes three parts from four orders. Every detail shows page number 1,
    // because numbering restarts with each part: order 3 is on the pass's second page but its own
    // first page. The City case with forceNewPage must still give only two pages.
    const QList<Case> cases = {
        {u"City", false, {{"Berlin", 1}, {"Paris", 2}}, {"1", "1", "1", "1"}},
        {u"City", true, {{"Berlin", 1}, {"Paris", 2}}, {"1", "1", "1", "1"}},
        {u"Customer", false, {{"A", 1}, {"B", 2}, {"C", 3}}, {"1", "1", "1", "1"}},
    };
    addProbe(qobject_cast<TRpCustomBand*>(document.findComponent(u"Detail")), QStringLiteral("P"),
             QStringLiteral("PAGENUMBER"));
    for (const Case& c : cases) {
        auto* group = qobject_cast<TRpGroup*>(document.findComponent(c.group));
        group->setForceNewPage(c.forceNewPage);
        log.clear();
        QList<std::pair<QString, int>> parts;
        TRpPassOptions options;
        options.burstGroup = group;
        // Captures parts by reference; it is only used while the runPass call on the next line
        // runs.
        options.burstStarted = [&parts](const QString& value, int firstPage) { parts.append({value, firstPage}); };
        ASSERT_EQ(runPass(options), TRpPassOutcome::Finished);
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(pages(), int(c.parts.size())) << "no empty page";
        EXPECT_EQ(valuesOf(QStringLiteral("P")), c.pageNumbers);
        // The fixture is shared by every case in the loop, so the group is reset before the next
        // case sets its own value.
        group->setForceNewPage(false);
    }
}

TEST_F(GroupedOrders, ReprintedGroupHeaderFollowsAPageBreak)
{
    auto* city = qobject_cast<TRpGroup*>(document.findComponent(u"City"));
    city->setReprintOnNewPage(true);
    auto* detail = qobject_cast<TRpCustomBand*>(document.findComponent(u"Detail"));
    // At 1000 per detail the Berlin group cannot fit on one page, so a page break falls inside it.
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 1000);
    runPass();
    // Berlin: header 100, inner header 100, details of 1000 each: the second detail
    // moves to page 2, where the city header is printed again first.
    const auto headers = hitsOf(QStringLiteral("OH"));
    ASSERT_GE(headers.size(), 2u);
    EXPECT_EQ(headers[0].page, 1);
    EXPECT_EQ(headers[1].page, 2);
    EXPECT_EQ(headers[1].value, "Berlin");
    // The reprinted header carries the group still running and is placed at the top margin of the
    // new page.
    EXPECT_EQ(headers[1].y, 100);
}

TEST_F(GroupedOrders, PrintConditionsInHintsSkipBandsWhenFalse)
{
    // The Hint property holds a condition. Orders 3 (amount 5) and 4 (amount 7) fail it, so their
    // details are skipped.
    document.findComponent(u"Detail")->setProperty("Hint", QStringLiteral("Orders.AMOUNT > 8"));
    TRpPassOptions options;
    options.bandConditions = true;
    runPass(options);
    EXPECT_EQ(valuesOf(QStringLiteral("D")), (QStringList{"1", "2"}));

    log.clear();
    // Without bandConditions the hint is not evaluated and every detail prints.
    runPass();
    EXPECT_EQ(valuesOf(QStringLiteral("D")), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(GenerationTest, StretchingControlContinuesOnTheNextPageAlone)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    TProbe* memo = addProbe(detail, QStringLiteral("M"));
    // 4500 is more than one 2970-high page can hold, so the control must continue on a later page.
    memo->neededHeight = 4500;
    addProbe(detail, QStringLiteral("Fixed"));
    addProbe(addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 100), QStringLiteral("S"));
    report->handlers().onNeedData = records(1);

    runPass();

    const auto memoHits = hitsOf(QStringLiteral("M"));
    ASSERT_GE(memoHits.size(), 2u);
    EXPECT_EQ(memoHits.front().page, 1);
    EXPECT_GT(memoHits.back().page, 1);
    EXPECT_EQ(memoHits.back().y, 100); // at the top of the new page
    // Only the stretching control carries on. The fixed control beside it prints once, on page 1.
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("Fixed"))), std::vector<int>{1});
    const auto summary = hitsOf(QStringLiteral("S"));
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].page, memoHits.back().page);
    // The summary follows the memo's last part on the same page, below the first 200 of that page.
    EXPECT_GT(summary[0].y, 100 + 100);
}

// A control that would go on for ever stops the pass with a message naming its band.
TEST_F(GenerationTest, AControlThatNeverEndsStopsThePassAfterTenThousandPages)
{
    TProbe* endless = addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("E"));
    // 1e12 can never fit, so the control keeps asking for another page.
    endless->neededHeight = 1e12;
    report->handlers().onNeedData = records(1);
    try {
        runPass();
        // Reaching this line means run() returned instead of throwing.
        FAIL() << "the pass ended";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Band Detail cannot be printed: its controls go on over more than 10000 pages");
    }
    // The control printed on each page before the limit stopped the pass.
    EXPECT_GT(hitsOf(QStringLiteral("E")).size(), 10000u);
}

namespace {

// Asks its band for more room once per entry of `requests` when it prints.
struct Asker : TRpPrintable {
    using TRpPrintable::TRpPrintable;
    // Each entry is one extra amount the band is asked for, in order, on every print.
    std::vector<double> requests;
    // Must point at a vector before the pass prints. Each answer is the band's growth after that
    // request, or nullopt when it was refused.
    std::vector<std::optional<double>>* answers = nullptr;
    void print(TRpPrintContext& context, double, double) override
    {
        for (double extra : requests)
            answers->push_back(context.requestExpansion(qobject_cast<TRpCustomBand*>(parentControl()), extra));
    }
};

} // namespace

TEST_F(GenerationTest, ExpansionGrowsByEachRequestOfAControlUpToTheSpaceLeft)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    std::vector<std::optional<double>> answers;
    auto* asker = new Asker(&document);
    asker->answers = &answers;
    // After 300 and 200 the band has grown by 500. 2770 less the band's 100 and its 500 of growth
    // is the room left, so the third request is one over it.
    asker->requests = {300, 200, 2770 - 100 - 500 + 1};
    asker->setParentControl(detail);
    report->handlers().onNeedData = records(1);

    runPass();

    // Each granted request returns the total growth so far, 300 and then 500; the refused one
    // returns nullopt.
    EXPECT_EQ(answers, (std::vector<std::optional<double>>{500 - 200, 500, std::nullopt}));
}

TEST_F(GenerationTest, ExpansionFollowsTheControlThatNeedsMostRoom)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    addProbe(addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 100), QStringLiteral("S"));
    std::vector<std::optional<double>> answers;
    // The first control asks once for 300. The second asks twice for 200, so its own total goes
    // 200, then 400.
    for (const std::vector<double>& requests : {std::vector<double>{300}, std::vector<double>{200, 200}}) {
        auto* asker = new Asker(&document);
        asker->answers = &answers;
        asker->requests = requests;
        asker->setParentControl(detail);
    }
    report->handlers().onNeedData = records(1);

    runPass();

    // The answers follow the largest total of any control. The second control's first 200 leaves
    // it at 300, and its second 200 raises it to 400.
    EXPECT_EQ(answers, (std::vector<std::optional<double>>{300, 300, 400}));
    const auto summary = hitsOf(QStringLiteral("S"));
    ASSERT_EQ(summary.size(), 1u);
    // The summary sits at the 100 top margin, plus the band's 100 height, plus the 400 of growth.
    EXPECT_EQ(summary[0].y, 100 + 100 + 400);
}

TEST_F(GenerationTest, MarginsLargerThanThePageAreResetForThePassOnly)
{
    // Margins of 2000 on every side cannot fit inside the page.
    setMargins(2000);
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    runPass();
    const auto hits = hitsOf(QStringLiteral("D"));
    ASSERT_EQ(hits.size(), 1u);
    // The pass prints as if the margins were 0, while the page keeps its stored values, as checked
    // below.
    EXPECT_EQ(hits[0].x, 0);
    EXPECT_EQ(hits[0].y, 0);
    EXPECT_EQ(report->page()->nativeValue(TRpPage::LeftMarginValue), 2000);
    EXPECT_EQ(report->page()->nativeValue(TRpPage::TopMarginValue), 2000);
}

TEST_F(GenerationTest, AlignToBottomPlacesTheBandAboveThePageFooters)
{
    addBand(QStringLiteral("Footer"), TRpBandType::rbPageFooter, 150);
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    auto* summary = addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 200);
    summary->setAlignToBottom(true);
    addProbe(summary, QStringLiteral("S"));
    runPass();
    const auto hits = hitsOf(QStringLiteral("S"));
    ASSERT_EQ(hits.size(), 1u);
    // 2970 less the 100 bottom margin, the 200 summary height and the 150 page footer puts the
    // summary at 2520.
    EXPECT_EQ(hits[0].y, 2970 - 100 - 200 - 150);
}

TEST_F(GenerationTest, ReportBeforePrintCanRefuseThePass)
{
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    report->handlers().beforePrint = [](TReport&) { return false; };
    EXPECT_EQ(runPass(), TRpPassOutcome::Refused);
    EXPECT_TRUE(log.empty());
    // After a refusal the sink is back to Ready and the report can run again.
    EXPECT_EQ(sink->state(), TRpPrinterState::Ready);
    EXPECT_TRUE(report->available());
}

TEST_F(GenerationTest, EventsArriveInPassOrder)
{
    QStringList events;
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 1500);
    addProbe(detail, QStringLiteral("D"));
    report->handlers().onNeedData = records(3);
    report->handlers().beforePrint = [&](TReport&) { events << "BeforePrint"; return true; };
    report->handlers().onStartPage = [&](TReport& r) { events << "StartPage"; };
    report->handlers().onEndPage = [&](TReport&) { events << "EndPage"; };
    // Counts the detail's beforePrint calls across the whole pass; it is shared into the handler
    // by copy.
    auto number = std::make_shared<int>(0);
    detail->handlers().beforePrint = [&, number](TRpCustomBand&) {
        events << "BandBefore";
        return ++*number != 2; // the second record is suppressed
    };
    detail->handlers().afterPrint = [&](TRpCustomBand&, bool printed) { events << (printed ? "Printed" : "Skipped"); };

    runPass();

    // StartPage follows the first accepted BandBefore, so a page only opens for a band that
    // prints. The second record is checked but skipped. The third detail of 1500 cannot fit below
    // the first (100 + 1500 + 1500 > 2870), so its BandBefore comes before the page change.
    EXPECT_EQ(events, (QStringList{"BeforePrint", "BandBefore", "StartPage", "Printed", "BandBefore", "Skipped",
                                   "BandBefore", "EndPage", "StartPage", "Printed", "EndPage"}));
    EXPECT_EQ(hitsOf(QStringLiteral("D")).size(), 2u);
}

TEST_F(GenerationTest, LoopAndStringsBandsGiveTheirCounterToExpressions)
{
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    auto* loop = addBand<TRpLoopBand>(QStringLiteral("Loop1"), TRpBandType::rbSubDetail, 100);
    // The loop band prints three times per record, and its name gives the counter 0, 1, 2 to
    // expressions.
    loop->setPrintCount(3);
    addProbe(loop, QStringLiteral("L"), QStringLiteral("Loop1"));
    auto* strings = addBand<TRpStringsBand>(QStringLiteral("Names"), TRpBandType::rbSubDetail, 100);
    strings->items()->setLines({QStringLiteral("north"), QStringLiteral("south")});
    // printBefore puts the strings band ahead of the detail. The loop band, without it, prints
    // after the detail.
    strings->setPrintBefore(true);
    addProbe(strings, QStringLiteral("S"), QStringLiteral("Names"));
    report->handlers().onNeedData = records(1);

    runPass();

    EXPECT_EQ(printOrder(), (QStringList{"S", "S", "D", "L", "L", "L"}));
    EXPECT_EQ(valuesOf(QStringLiteral("L")), (QStringList{"0", "1", "2"}));
    // The strings band's name evaluates to the current line.
    EXPECT_EQ(valuesOf(QStringLiteral("S")), (QStringList{"north", "south"}));
}

TEST_F(GenerationTest, PageAndColumnNumbersAreConstantsOfThePass)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 1500);
    // Each 1500-high detail takes a page of its own, so PAGENUMBER reads 1, 2, 3.
    addProbe(detail, QStringLiteral("D"), QStringLiteral("PAGENUMBER"));
    report->setReportTitle(QStringLiteral("Orders"));
    addProbe(addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 100), QStringLiteral("S"),
             QStringLiteral("REPORTTITLE"));
    report->handlers().onNeedData = records(3);
    runPass();
    EXPECT_EQ(valuesOf(QStringLiteral("D")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(valuesOf(QStringLiteral("S")), QStringList{"Orders"});
    EXPECT_EQ(pages(), 3);
}

TEST_F(GenerationTest, CancellingTheSinkStopsAtTheNextRecordAndAbortsTheDocument)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    addProbe(detail, QStringLiteral("D"));
    // The data never ends, so only the cancel can stop the pass.
    report->handlers().onNeedData = [](TReport&) { return true; };
    int printed = 0;
    detail->handlers().afterPrint = [&](TRpCustomBand&, bool) {
        // Cancelling during the fifth print leaves exactly five details.
        if (++printed == 5)
            sink->cancel();
    };
    EXPECT_EQ(runPass(), TRpPassOutcome::Cancelled);
    EXPECT_EQ(hitsOf(QStringLiteral("D")).size(), 5u);
    EXPECT_EQ(sink->state(), TRpPrinterState::Finished);
    EXPECT_TRUE(report->available());
}

namespace {

// Records the order in which the pass calls the filter. start and finish also switch its active
// flag.
class RecordingFilter : public TRpExportFilter {
public:
    QStringList calls;
    void start(int, int, const TRpExportFont&) override { calls << "start"; setActive(true); }
    void newPage() override { calls << "newPage"; }
    void endPage() override { calls << "endPage"; }
    void finish() override { calls << "finish"; setActive(false); }
};

} // namespace

TEST_F(GenerationTest, ExportPassCountsPagesWithoutDrawing)
{
    auto* detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 1500);
    addProbe(detail, QStringLiteral("D"));
    report->handlers().onNeedData = records(2);
    RecordingFilter filter;
    TRpPassOptions options;
    options.exportFilter = &filter;
    EXPECT_EQ(runPass(options), TRpPassOutcome::Finished);
    // Two 1500-high details give two pages, each reported as one newPage and endPage pair between
    // start and finish.
    EXPECT_EQ(filter.calls, (QStringList{"start", "newPage", "endPage", "newPage", "endPage", "finish"}));
    EXPECT_EQ(pagesOf(hitsOf(QStringLiteral("D"))), (std::vector<int>{1, 2}));
}

TEST_F(GenerationTest, AFailingOutputRaisesAndLeavesTheReportAvailable)
{
    addProbe(addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 100), QStringLiteral("D"));
    TRpPrinter pdf;
    pdf.setDestination(TRpDestination::Pdf);
    // The folder does not exist, so the PDF cannot be written.
    pdf.setPdfFile(dir.filePath(QStringLiteral("missing-folder/out.pdf")));
    TRpPassOptions options;
    options.sink = &pdf;
    // The units are set away from their default so the test can see they survive the failure.
    report->setUnits(TRpUnit::MM);
    // The pass is built directly here so that the printer given in the options is the sink.
    TRpPass pass(*report, options);
    EXPECT_THROW(pass.run(), std::exception);
    EXPECT_TRUE(report->available());
    EXPECT_EQ(report->units(), TRpUnit::MM);
    // Nothing is left behind at the target path after the failure.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing-folder/out.pdf"))));
}
