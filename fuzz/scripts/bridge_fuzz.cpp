// Runs arbitrary script text against a report document exposed as "Owner" (see
// bridge_script_run.h); a crash, hang or leak is a finding.
#include "fuzz/scripts/bridge_script_run.h"

#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "velmor_bridge_fuzz";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        return true;
    }();
    Q_UNUSED(started);
    bridgefuzz::run(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
