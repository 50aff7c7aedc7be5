// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that again,
// and lays the text out as printing does, through the document and straight into glyph
// lines. Nothing may crash, hang or leak.
#include "engine/text/rich_text_layout.h"
#include "engine/text/rtf_reader.h"
#include "engine/text/rtf_writer.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>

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
    TRpRichTextLayout layout;
    rpReadRtf(rtf, layout.document());
    const QByteArray written = rpWriteRtf(layout.document());
    QTextDocument again;
    rpReadRtf(written, again);
    layout.layOut(500);
    for (int line = 0; line < layout.lineCount(); ++line)
        (void)layout.lineText(line);
    TRpRichTextLayout glyphLines;
    if (glyphLines.fillGlyphLines(500, rtf, QFont(QStringLiteral("Liberation Sans"), 10), Qt::AlignLeft)) {
        for (int line = 0; line < glyphLines.lineCount(); ++line)
            (void)glyphLines.lineText(line);
    }
    return 0;
}
