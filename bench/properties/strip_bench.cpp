// Control editor strip benchmark, offscreen: the main window over a report with a label
// and an expression. Prints the median processor time of switching the selection
// between the two (the strip is rebuilt and loaded: target under 30 ms) and, as the
// reference measured in the same run, of switching between two labels (the strip stays
// and is only loaded), with the ratio of the two.
#include "app/main_window.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "core/settings/settings_store.h"

namespace {

constexpr int kRuns = 25;

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double medianMs(const std::function<void(int)>& step)
{
    std::vector<double> samples;
    for (int i = 0; i < kRuns; ++i) {
        const double start = cpuNow();
        step(i);
        samples.push_back(cpuNow() - start);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class T>
T* addControl(TVelDesignWindow* window, TControl* band, const QString& name, int left)
{
    auto* control = new T(window->document());
    control->setNameUnchecked(name);
    control->setParentControl(band);
    control->setBounds(left, 10, 80, 20);
    control->setDesigning(true);
    return control;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useSettingsFile(dir.filePath(QStringLiteral("settings.conf")));
    classregistration::registerStorableClasses();
    TfrmVelmor main;
    main.resize(1200, main.height());
    main.show();
    TVelDesignWindow* window = main.newReport();
    TRpBand* band = rpNewBand(window->document(), window->report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 400);
    band->setDesigning(true);
    TControl* label1 = addControl<TRpLabel>(window, band, QStringLiteral("Label1"), 10);
    TControl* label2 = addControl<TRpLabel>(window, band, QStringLiteral("Label2"), 100);
    TControl* expression = addControl<TRpExpr>(window, band, QStringLiteral("Expr1"), 200);
    window->refreshView();
    QCoreApplication::processEvents();

    const double reference = medianMs([&](int i) { window->selectControl(i % 2 ? label1 : label2); });
    const double rebuild = medianMs([&](int i) { window->selectControl(i % 2 ? label1 : expression); });
    std::printf("%-48s cpu %8.3f ms  (median of %d)\n", "select another label (reload only)", reference, kRuns);
    std::printf("%-48s cpu %8.3f ms  (median of %d, target 30 ms)\n", "select label <-> expression (rebuild and load)",
                rebuild, kRuns);
    std::printf("%-48s %8.2f\n", "ratio rebuild / reload", reference > 0 ? rebuild / reference : 0.0);
    return rebuild < 30.0 ? 0 : 1;
}
