// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that again,
// and lays the text out as printing does, through the document and straight into glyph
// lines, which it draws onto a recorded page. Nothing may crash, hang or leak, and the
// two layouts must agree on the lines.
#include "fuzz/richtext/rtf_lay_out.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velmor_rtf_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    if (rtffuzz::outcome(rtf).startsWith(QLatin1String("broken")))
        std::abort();
    return 0;
}
