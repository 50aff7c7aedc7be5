// Database manager benchmark, offscreen: a report document holding 200 queries, each with
// its data source. Prints the median processor and wall time of making the manager edit
// the document (list filled, first dataset shown) and of switching between a query and a
// table, against the 30 ms each is allowed.
#include "bench/common/bench_timing.h"
#include "data/data_source.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data_ui/db_manager.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_design.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kDataSets = 200;
constexpr int kRuns = 9;
constexpr double kTargetMs = 30;

void fill(TfrmVelDesign& document)
{
    for (int i = 1; i <= kDataSets; ++i) {
        TDBDataSet* dataSet = i == kDataSets ? static_cast<TDBDataSet*>(new TTable(&document))
                                              : static_cast<TDBDataSet*>(new TQuery(&document));
        dataSet->setNameUnchecked(QStringLiteral("Data%1").arg(i, 3, 10, QLatin1Char('0')));
        auto* source = new TDataSource(&document);
        source->setNameUnchecked(QStringLiteral("Ds%1").arg(i));
        source->setDataSet(dataSet);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    classregistration::registerStorableClasses();

    TVelDesignWindow window;
    fill(*window.document());
    TfrmDbManager manager;
    manager.show();
    QCoreApplication::processEvents();

    std::vector<Sample> opening;
    for (int run = 0; run < kRuns; ++run) {
        manager.clearTarget();
        opening.push_back(measure([&] { manager.setTarget(&window); }));
    }
    report("open the manager on 200 datasets", opening, kTargetMs);

    const QList<TDataSet*> dataSets = manager.dataSets();
    TDataSet* query = dataSets.first();
    TDataSet* table = dataSets.last();
    std::vector<Sample> switching;
    for (int run = 0; run < kRuns; ++run) {
        switching.push_back(measure([&] {
            manager.selectDataSet(run % 2 ? query : table);
            QCoreApplication::processEvents();
        }));
    }
    report("switch between a query and a table", switching, kTargetMs);
    return 0;
}
