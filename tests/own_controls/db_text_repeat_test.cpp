// The duplicate check of the own database text, behind a user's print handler: the
// handler gives each record's value, the check decides what prints.
#include "controls/vel_rp_db_text.h"
#include "engine/export/rp_export_filter.h"
#include "engine/rp_print_context.h"

#include <gtest/gtest.h>

namespace {

// A pass that draws nothing and hands printed lines to its filter.
class ExportOnlyContext : public TRpPrintContext {
public:
    TReport* report() const override { return nullptr; }
    TRpPrinter* sink() const override { return nullptr; }
    bool finalPass() const override { return true; }
    TRpExportFilter* exportFilter() const override { return const_cast<Filter*>(&filter); }
    TRpEvEnvironment* environment() const override { return nullptr; }
    QList<IRpEvDataSet*> evaluatorDataSets() const override { return {}; }
    IRpEvDataSet* evaluatorDataSet(TDataSet*) const override { return nullptr; }
    void registerAggregate(TComponent*, TRpExpr*) override {}
    int pageNumber() const override { return 1; }
    int detailNumber() const override { return 0; }
    int detailCount() const override { return 0; }
    QDateTime printTime() const override { return {}; }
    std::optional<double> requestExpansion(TRpCustomBand*, double) override { return std::nullopt; }
    double expansion(const TRpCustomBand*) const override { return 0; }

    struct Filter : TRpExportFilter {
        void textOut(const TRpExportFont&, const QColor&, const QString& text, Qt::Alignment, double, double) override
        {
            printed += text;
        }
        QString printed;
    } filter;
};

// What each of the values prints, one print per value.
QStringList printed(TVelRpDbText& control, const QStringList& values)
{
    int record = 0;
    control.setPrintHandler([&](TRpCustomLabel&, QString& text) { text = values.at(record); });
    ExportOnlyContext context;
    control.prepare(context);
    QStringList out;
    for (record = 0; record < values.size(); ++record) {
        context.filter.printed.clear();
        control.print(context, 0, 0);
        out.append(context.filter.printed);
    }
    control.unprepare();
    return out;
}

TEST(VelRpDbText, RepeatedValuesPrintOnceUnlessDuplicatesAreWanted)
{
    TVelRpDbText control;
    control.size()->setNativeValue(TRpPrintableSize::WidthValue, 1000);
    control.size()->setNativeValue(TRpPrintableSize::HeightValue, 100);
    const QStringList values{"A", "a", "B", "B", "A"};
    EXPECT_EQ(printed(control, values), (QStringList{"A", "", "B", "", "A"}));
    control.setPrintDuplicates(true);
    EXPECT_EQ(printed(control, values), values);
}

TEST(VelRpDbText, ComparesTheFirst255CharactersAndStartsAfreshEachPass)
{
    TVelRpDbText control;
    control.size()->setNativeValue(TRpPrintableSize::WidthValue, 100000);
    control.size()->setNativeValue(TRpPrintableSize::HeightValue, 100);
    control.setWordWrap(false);
    const QString stem(255, QLatin1Char('x'));
    const QStringList values{stem + "1", stem + "2", "y"};
    const QStringList once{stem + "1", "", "y"};
    EXPECT_EQ(printed(control, values), once);
    // A new pass forgets the last value of the one before and prints its first value.
    EXPECT_EQ(printed(control, values), once);
}

} // namespace
