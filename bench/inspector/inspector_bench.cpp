// Report inspector benchmark, offscreen: a report of 1,000 labels on 20 bands. Prints the
// median processor and wall time of building the tree for it, and of following one
// insertion, one renaming and one removal notification, against their targets.
#include "design/design_window.h"
#include "design/report_manager.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kBands = 20;
constexpr int kPerBand = 50;
constexpr int kRuns = 9;

struct Sample {
    double cpuMs;
    double wallMs;
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Sample measure(const std::function<void()>& run)
{
    QElapsedTimer wall;
    const double cpu = cpuNow();
    wall.start();
    run();
    return {cpuNow() - cpu, wall.nsecsElapsed() / 1e6};
}

void report(const char* what, std::vector<Sample> samples, double targetMs)
{
    std::vector<double> cpu;
    std::vector<double> wall;
    for (const Sample& s : samples) {
        cpu.push_back(s.cpuMs);
        wall.push_back(s.wallMs);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wall.begin(), wall.end());
    const double median = cpu[cpu.size() / 2];
    std::printf("%-44s cpu %8.3f ms  wall %8.3f ms  target %.0f ms  ratio %.2f\n", what, median,
                wall[wall.size() / 2], targetMs, median / targetMs);
}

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
    for (int run = 0; run < kRuns; ++run)
        build.push_back(measure([&] { inspector.showDesignWindow(&window, true); }));
    report("build the tree, 1,000 controls on 20 bands", build, 50);

    TRpBand* last = qobject_cast<TRpBand*>(window.document()->findComponent(QStringLiteral("Band20")));
    std::vector<Sample> insert, rename, remove;
    for (int run = 0; run < kRuns; ++run) {
        auto* label = new TRpLabel(window.document());
        label->setNameUnchecked(QStringLiteral("Added%1").arg(run));
        label->setParentControl(last);
        insert.push_back(measure([&] { inspector.notification(label, 0, label->name()); }));
        label->setNameUnchecked(QStringLiteral("Renamed%1").arg(run));
        rename.push_back(measure([&] { inspector.notification(label, 2, label->name()); }));
        remove.push_back(measure([&] { inspector.notification(label, 1, label->name()); }));
        delete label;
    }
    report("follow an insertion", insert, 5);
    report("follow a renaming", rename, 5);
    report("follow a removal", remove, 5);
    return 0;
}
