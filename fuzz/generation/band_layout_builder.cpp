/*
 * Builds a report layout from the input bytes and runs one generation pass over it, returning
 * whether the pass finished, the error it raised and how many pages it started. ByteReader turns
 * the bytes into small bounded choices, and LayoutBuilder spends them in a fixed order: page, data
 * source, then up to 14 bands with up to 3 controls each. Hooks on bands and controls count what
 * was printed into a shared Progress. Run adds a page-start hook that throws once pages outrun
 * that progress, so a layout that keeps starting empty pages ends instead of looping.
 */
#include "fuzz/generation/band_layout_builder.h"

#include "core/error.h"
#include "data/dataset.h"
#include "data/local/memory_cursor.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace bandlayout {
namespace {

// Small numbers taken from the bytes one at a time; past the end every answer is the
// smallest one, so that any input describes a complete layout.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes) : m_bytes(bytes) {}

    int pick(int low, int high)
    {
        // Past the end, or on an empty range, this returns low without consuming a byte. For
        // example, pick(0, 14) on byte 200 gives 200 % 15 = 5.
        if (m_position >= m_bytes.size() || high <= low)
            return low;
        // The cast to unsigned char keeps bytes above 127 from giving negative remainders.
        const int byte = static_cast<unsigned char>(m_bytes[m_position++]);
        return low + byte % (high - low + 1);
    }
    bool flag() { return pick(0, 1) == 1; }

private:
    // The reader keeps only a reference, so the bytes must outlive it; in run they outlive the
    // builder that holds it.
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
};

// Records with an ID, a group number that changes every third record, and a name.
class ItemsDataSet : public TDataSet {
public:
    // Ids run from 1 to records, and GRP is id / 3: ids 1 and 2 give 0, ids 3 to 5 give 1, and id
    // 6 gives 2. With zero records the table has fields but no rows.
    ItemsDataSet(TComponent* owner, int records) : TDataSet(owner)
    {
        setNameUnchecked(QStringLiteral("Items"));
        auto table = std::make_shared<TFileTable>();
        table->defs = {{QStringLiteral("ID"), TFieldType::ftInteger},
                       {QStringLiteral("GRP"), TFieldType::ftInteger},
                       {QStringLiteral("NAME"), TFieldType::ftString, 20}};
        for (int id = 1; id <= records; ++id)
            table->appendRow({QVariant(id), QVariant(id / 3), QVariant(QStringLiteral("item %1").arg(id))});
        m_table = std::move(table);
    }

protected:
    std::unique_ptr<TRecordCursor> createCursor() override
    {
        // Each cursor reads the one table built in the constructor, which all cursors share.
        return std::make_unique<TMemoryCursor>(m_table, QStringList(), TRecordRange());
    }

private:
    std::shared_ptr<const TFileTable> m_table;
};

// Expressions are picked with pick(0, 7), so each of the eight entries can be chosen.
const char* const kExpressions[] = {"Items.ID", "Items.GRP", "Items.NAME", "SUM(Items.ID)", "COUNT", "1",
                                    "PAGENUMBER", "'a' + Items.NAME"};

// What a run has printed so far. Each band print and each character a text control
// starts to print (a line holds at least one) can fill at most a page, so pages beyond
// twice their number were started without progress.
struct Progress {
    // Counted by the page-start hook that run installs, not by the builder.
    int pages = 0;
    int bandPrints = 0;
    int characters = 0;
};

class LayoutBuilder {
public:
    LayoutBuilder(const QByteArray& bytes, Progress& progress) : m_in(bytes), m_progress(progress)
    {
        m_report = new TReport(&m_document);
        m_report->setNameUnchecked(QStringLiteral("Report"));
    }

    // Reads happen in a fixed order, so the same bytes always give the same layout.
    TReport& build()
    {
        readPage();
        readData();
        const int bands = m_in.pick(0, 14);
        for (int i = 0; i < bands; ++i)
            readBand();
        // Every band counts, also the header and footer bands sub-details make themselves.
        for (TRpCustomBand* band : m_report->bandList())
            band->handlers().afterPrint = [this](TRpCustomBand&, bool printed) { m_progress.bandPrints += printed; };
        return *m_report;
    }

private:
    // One counter serves bands and controls alike, so every name is unique, as in Band1, Group2,
    // Control3.
    QString nextName(const char* base) { return QStringLiteral("%1%2").arg(QLatin1String(base)).arg(++m_names); }
    QString expression() { return QLatin1String(kExpressions[m_in.pick(0, std::size(kExpressions) - 1)]); }

    void readPage()
    {
        TRpPage* page = m_report->page();
        page->setPaperSize(TRpPaperSize::Custom);
        // Width and length range from 500 to 6500 in steps of 100 native units, and margins from 0
        // to 1000.
        page->setNativeValue(TRpPage::WidthValue, 500 + 100 * m_in.pick(0, 60));
        page->setNativeValue(TRpPage::LengthValue, 500 + 100 * m_in.pick(0, 60));
        for (int value : {TRpPage::TopMarginValue, TRpPage::BottomMarginValue, TRpPage::LeftMarginValue,
                          TRpPage::RightMarginValue})
            page->setNativeValue(value, 50 * m_in.pick(0, 20));
        page->setColumns(m_in.pick(0, 4));
        page->setNativeValue(TRpPage::ColumnSpaceValue, 20 * m_in.pick(0, 10));
        TReportOptions options;
        options.setFlag(TReportOption::FirstPageHeader, m_in.flag());
        options.setFlag(TReportOption::LastPageFooter, m_in.flag());
        m_report->setOptions(options);
    }

    void readData()
    {
        // The record count is read on both paths, so the bytes that follow mean the same either
        // way.
        const int records = m_in.pick(0, 12);
        m_report->setPrintIfEmpty(m_in.flag());
        if (m_in.flag()) {
            m_report->setDataSet(new ItemsDataSet(&m_document, records));
        } else {
            // The counter sits behind a shared pointer so the copied lambda keeps its count
            // between calls; it answers true records times, then false.
            auto given = std::make_shared<int>(0);
            m_report->handlers().onNeedData = [given, records](TReport&) { return (*given)++ < records; };
        }
    }

    void readBand()
    {
        // Ranges from 0 to 4099; bytes 5 and 30 give 100 * (5 % 41) + 30 % 100 = 530.
        const double height = 100 * m_in.pick(0, 40) + m_in.pick(0, 99);
        TRpCustomBand* band = nullptr;
        // There are eleven cases; 10 falls to the default and makes a strings band.
        switch (m_in.pick(0, 10)) {
        case 0: band = plainBand(TRpBandType::rbTitle, height); break;
        case 1: band = plainBand(TRpBandType::rbPageHeader, height); break;
        case 2: band = plainBand(TRpBandType::rbColumnHeader, height); break;
        case 3: band = plainBand(TRpBandType::rbDetail, height); break;
        case 4: band = plainBand(TRpBandType::rbPageFooter, height); break;
        case 5: band = plainBand(TRpBandType::rbSummary, height); break;
        case 6: band = childBand(height); break;
        case 7: band = group(height); break;
        case 8: band = subDetail(height); break;
        case 9: band = loopBand(height); break;
        default: band = stringsBand(height); break;
        }
        // Only a child band asked for before any other band exists gives null. Its flags and
        // controls are then not read, so those bytes go to the next band.
        if (!band)
            return;
        readBandFlags(band);
        const int controls = m_in.pick(0, 3);
        for (int i = 0; i < controls; ++i)
            readControl(band);
    }

    void readBandFlags(TRpCustomBand* band)
    {
        // Only the low four bits matter; byte 9 gives a forced new page and a disabled band. Each
        // band that passes through here joins m_bands as a possible parent for later child bands.
        const int flags = m_in.pick(0, 255);
        band->setForceNewPage(flags & 1);
        band->setForceNewColumn(flags & 2);
        band->setAlignToBottom(flags & 4);
        band->setEnabled(!(flags & 8));
        m_bands.push_back(band);
    }

    template <class Band = TRpBand>
    Band* newBand(const char* base, TRpBandType type, double height)
    {
        return rpNewBand<Band>(&m_document, m_report, nextName(base), type, height);
    }

    TRpCustomBand* plainBand(TRpBandType type, double height) { return newBand("Band", type, height); }

    TRpCustomBand* childBand(double height)
    {
        if (m_bands.empty())
            return nullptr;
        auto* child = newBand<TRpChildBand>("Child", TRpBandType::rbChild, height);
        // A parent can be any earlier band, including group footers and other child bands.
        child->setParentBand(m_bands[m_in.pick(0, int(m_bands.size()) - 1)]);
        return child;
    }

    // The report or one of the controller bands made so far.
    TRpBasePanel* master()
    {
        // Choice 0 is the report. With two controllers, pick(0, 2) on byte 5 gives 5 % 3 = 2,
        // which is m_controllers[1].
        const int choice = m_in.pick(0, int(m_controllers.size()));
        return choice == 0 ? static_cast<TRpBasePanel*>(m_report) : m_controllers[choice - 1];
    }

    TRpCustomBand* group(double height)
    {
        auto* group = newBand<TRpGroup>("Group", TRpBandType::rbGroupHeader, height);
        group->setExpression(expression());
        group->setMaster(master());
        group->setReprintOnNewPage(m_in.flag());
        // The footer's flags are read here, before readBand reads the group header's own. The
        // footer therefore enters m_bands ahead of its header.
        auto* footer = newBand("GroupFooter", TRpBandType::rbGroupFooter, 100 * m_in.pick(0, 20));
        group->setFooterBand(footer);
        readBandFlags(footer);
        return group;
    }

    void adopt(TRpControllerBand* band)
    {
        // The master is chosen before this band joins m_controllers, so a band is never its own
        // master.
        band->setMaster(master());
        band->setPrintBefore(m_in.flag());
        m_controllers.push_back(band);
    }

    TRpCustomBand* subDetail(double height)
    {
        auto* band = newBand<TRpSubDetail>("SubDetail", TRpBandType::rbSubDetail, height);
        adopt(band);
        const int records = m_in.pick(0, 4);
        auto given = std::make_shared<int>(0);
        // The counter resets to 0 after answering false. With 2 records the answers run true,
        // true, false, then true again on the next run.
        band->needDataHandler = [given, records](TRpSubDetail&) {
            // Each run of the sub-detail gives its records again.
            const bool more = *given < records;
            *given = more ? *given + 1 : 0;
            return more;
        };
        band->setPrintIfEmpty(m_in.flag());
        band->bands()->setHasHeader(m_in.flag());
        band->bands()->setHasFooter(m_in.flag());
        return band;
    }

    TRpCustomBand* loopBand(double height)
    {
        // Loop and strings bands also use the rbSubDetail type and become controllers through
        // adopt.
        auto* band = newBand<TRpLoopBand>("Loop", TRpBandType::rbSubDetail, height);
        adopt(band);
        band->setPrintCount(m_in.pick(0, 4));
        return band;
    }

    TRpCustomBand* stringsBand(double height)
    {
        auto* band = newBand<TRpStringsBand>("Strings", TRpBandType::rbSubDetail, height);
        adopt(band);
        const int items = m_in.pick(0, 3);
        for (int i = 0; i < items; ++i)
            band->items()->append(QStringLiteral("line %1").arg(i));
        return band;
    }

    void readControl(TRpCustomBand* band)
    {
        TRpCustomLabel* control = nullptr;
        switch (m_in.pick(0, 3)) {
        case 0: {
            auto* label = new TRpLabel(&m_document);
            label->setCaption(QStringLiteral("label"));
            control = label;
            break;
        }
        case 1: {
            auto* memo = new TRpMemo(&m_document);
            const int lines = m_in.pick(0, 40);
            for (int i = 0; i < lines; ++i)
                memo->lines()->append(QStringLiteral("memo line %1").arg(i));
            control = memo;
            break;
        }
        case 2: {
            auto* expr = new TRpExpr(&m_document);
            expr->setExpression(expression());
            control = expr;
            break;
        }
        default: {
            auto* system = new TRpSysData(&m_document);
            system->setData(TRpSysDataType(m_in.pick(0, 6)));
            control = system;
            break;
        }
        }
        control->setNameUnchecked(nextName("Control"));
        control->setPrintHandler(
            [this](TRpCustomLabel&, QString& text) { m_progress.characters += int(text.size()) + 1; });
        control->setParentControl(band);
        control->setAutoSize(false);
        control->setAutoStretch(m_in.flag());
        control->setWordWrap(m_in.flag());
        TRpPrintableSize& size = *control->size();
        // Top and left range from 0 to 1000, height from 0 to 400 and width from 0 to 2000, so a
        // control can have zero height or width.
        size.setNativeValue(TRpPrintableSize::TopValue, 50 * m_in.pick(0, 20));
        size.setNativeValue(TRpPrintableSize::LeftValue, 50 * m_in.pick(0, 20));
        size.setNativeValue(TRpPrintableSize::HeightValue, 20 * m_in.pick(0, 20));
        size.setNativeValue(TRpPrintableSize::WidthValue, 100 * m_in.pick(0, 20));
    }

    ByteReader m_in;
    Progress& m_progress;
    TComponent m_document;
    TReport* m_report;
    std::vector<TRpCustomBand*> m_bands;
    std::vector<TRpControllerBand*> m_controllers;
    int m_names = 0;
};

} // namespace

Outcome run(const QByteArray& bytes)
{
    Progress progress;
    LayoutBuilder builder(bytes, progress);
    TReport& report = builder.build();
    report.handlers().onStartPage = [&progress](TReport&) {
        // Allowed pages are 2 * (band prints + characters) + 8. With nothing printed, the ninth
        // page start throws std::runtime_error, which is not an EVelError and escapes run.
        if (++progress.pages > 2 * (progress.bandPrints + progress.characters) + 8)
            throw std::runtime_error("pages keep starting without anything printed on them");
    };
    TRpPrinter sink;
    TRpPassOptions options;
    options.sink = &sink;
    Outcome outcome;
    try {
        TRpPass pass(report, std::move(options));
        const TRpPassOutcome result = pass.run();
        outcome.finished = result == TRpPassOutcome::Finished;
    } catch (const EVelError& error) {
        outcome.error = error.message();
    }
    // Checked after both a normal end and an EVelError, so a pass that leaves the report running
    // is reported either way.
    if (!report.available())
        throw std::logic_error("the report was left running");
    outcome.pages = progress.pages;
    return outcome;
}

QString describe(const Outcome& outcome)
{
    // An error message wins over the finished flag.
    if (!outcome.error.isEmpty())
        return QStringLiteral("error: ") + outcome.error;
    return outcome.finished ? QStringLiteral("finished") : QStringLiteral("not finished");
}

} // namespace bandlayout
