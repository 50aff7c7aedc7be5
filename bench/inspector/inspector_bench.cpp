// Report inspector benchmark, offscreen: a report of 1,000 labels on 20 bands. Prints the
// median processor and wall time of building the tree for it, and of following one
// insertion, one renaming and one removal notification, against their targets.
#include "bench/common/bench_timing.h"
#include "design/design_window.h"
#include "design/report_manager.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kBands = 20;
constexpr int kPerBand = 50;
constexpr int kRuns = 9;

// Builds 20 detail bands, each 560 high, with 50 labels on each, so the tree covers 1,000 labels;
// each label is created with the document as its owner and the band as its parent, and is named by
// band and position (the seventh label on the third band is L3_7).
void fill(TVelDesignWindow& window)
{
    TReport* report = window.report();
    for (int b = 0; b < kBands; ++b) {
        TRpBand* band = rpNewBand(window.document(), report, QStringLiteral("Band%1").arg(b + 1), TRpBandType::rbDetail, 560);
        for (int i = 0; i < kPerBand; ++i) {
            auto* label = new TRpLabel(window.document());
            label->setNameUnchecked(QStringLiteral("L%1_%2").arg(b + 1).arg(i + 1));
            label->setParentControl(band);
        }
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
    fill(window);
    TfrmReportManager inspector;

    std::vector<Sample> build;
    // Each of the nine runs builds the tree again for the same window, and their median is
    // reported against 50 ms.
    for (int run = 0; run < kRuns; ++run)
        build.push_back(measure([&] { inspector.showDesignWindow(&window, true); }));
    report("build the tree, 1,000 controls on 20 bands", build, 50);

    // Band20 is the last band fill makes, since it numbers the bands from b + 1 for b from 0 to
    // 19.
    TRpBand* last = qobject_cast<TRpBand*>(window.document()->findComponent(QStringLiteral("Band20")));
    std::vector<Sample> insert, rename, remove;
    for (int run = 0; run < kRuns; ++run) {
        auto* label = new TRpLabel(window.document());
        // Every run adds a fresh label under the last band; the codes 0, 2 and 1 passed below are
        // the ones the report lines call insertion, renaming and removal.
        label->setNameUnchecked(QStringLiteral("Added%1").arg(run));
        label->setParentControl(last);
        insert.push_back(measure([&] { inspector.notification(label, 0, label->name()); }));
        // The name is changed before the renaming is timed, so the notification carries the new
        // name.
        label->setNameUnchecked(QStringLiteral("Renamed%1").arg(run));
        rename.push_back(measure([&] { inspector.notification(label, 2, label->name()); }));
        remove.push_back(measure([&] { inspector.notification(label, 1, label->name()); }));
        // The label is deleted only after the removal notification has been timed, so it still
        // exists while the inspector handles that notification.
        delete label;
    }
    report("follow an insertion", insert, 5);
    report("follow a renaming", rename, 5);
    report("follow a removal", remove, 5);
    return 0;
}
