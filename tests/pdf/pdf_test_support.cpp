/*
 * Writes PDF files by drawing through a QPainter on a TRpPdfDevice, and reads them back with
 * command-line tools from poppler and qpdf, each run by runTool. writePdf ends the painter before
 * the device is ended, and gives each page its own saved painter state. writeTwoWaysAlike draws
 * one page two ways with writePdf and compares renderPage images of both at two resolutions.
 * uncompressedContent has qpdf rewrite the file with its streams expanded, then cuts out the page
 * content streams for byte checks.
 */
#include "pdf_test_support.h"

#include "engine/pdf/rp_pdf_device.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace pdftest {

bool writePdf(const QString& fileName, const QList<TPageDrawing>& pages, const QSizeF& pageMillimetres, int resolution)
{
    TRpPdfDevice device;
    // On a failed begin the device's error string becomes a test failure, and nothing is drawn.
    if (!device.begin(fileName, pageMillimetres, resolution, QStringLiteral("Test"), QStringLiteral("velmor tests"))) {
        ADD_FAILURE() << device.errorString().toStdString();
        return false;
    }
    {
        // The painter lives in its own block, so it has ended before device.end() finishes the
        // file.
        QPainter painter(&device);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The first page exists once begin succeeds; newPage is called only between drawings.
            if (i > 0)
                device.newPage();
            // Saved and restored around each drawing, so a pen, transform or clip left by one page
            // does not reach the next.
            painter.save();
            pages[i](painter, device);
            painter.restore();
        }
    }
    if (!device.end()) {
        ADD_FAILURE() << device.errorString().toStdString();
        return false;
    }
    return true;
}

TToolResult runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merged channels put the tool's error messages into output alongside its standard output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TToolResult result;
    // Waits up to 60 seconds. If the tool times out or never starts, exitCode stays -1 and output
    // says why.
    if (!process.waitForFinished(60000)) {
        result.output = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return result;
    }
    // A crashed tool reports -1 rather than whatever exit code QProcess holds.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

QString pdfText(const QString& fileName)
{
    // "-" sends the text to standard output, which runTool returns; the exit code is not looked
    // at.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName,
                                                 QStringLiteral("-")})
        .output;
}

QString pdfInfo(const QString& fileName, const QString& field, int page)
{
    QStringList arguments;
    // With a page number, pdfinfo is limited to that one page.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << fileName;
    const QString output = runTool(QStringLiteral("pdfinfo"), arguments).output;
    // For a page, pdfinfo's lines read like "Page    3 size", with the number right-aligned in
    // four columns. Field "Size" with page 3 therefore looks for "Page    3 size:". Without a
    // page, the field itself is the label.
    const QString label = page > 0 ? QStringLiteral("Page %1 %2").arg(page, 4).arg(field.toLower()) : field;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // The match ignores case; the value is everything after the label's colon, trimmed.
        if (line.startsWith(label + QLatin1Char(':'), Qt::CaseInsensitive))
            return line.mid(label.size() + 1).trimmed();
    }
    // An empty string when no line carries the label, including when the tool failed.
    return {};
}

QImage renderPage(const QString& fileName, int resolution)
{
    const QString prefix = fileName + QStringLiteral(".render");
    // Anti-aliasing is off for text and vectors, so pixel colours are exact and two renderings can
    // be compared for equality. -singlefile writes only the first page, as prefix.png.
    const TToolResult result = runTool(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-aa"),
                                        QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                        QStringLiteral("-singlefile"), QStringLiteral("-png"), fileName, prefix});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    // Converted to RGB32 so comparisons do not depend on how the PNG was stored. A failed render
    // gives a null image.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

std::array<QString, 2> writeTwoWaysAlike(const QString& dir,
                                         const std::function<void(QPainter&, TRpPdfDevice&, bool)>& draw)
{
    const std::array<QString, 2> files{dir + QStringLiteral("/one.pdf"), dir + QStringLiteral("/other.pdf")};
    for (const bool other : {false, true}) {
        // The bool indexes the array: false writes files[0] (one.pdf), true writes files[1]
        // (other.pdf). If a write fails, the names are returned unrendered, since writePdf has
        // already recorded the failure.
        if (!writePdf(files[other], {[&draw, other](QPainter& painter, TRpPdfDevice& device) {
                          draw(painter, device, other);
                      }},
                      {210, 297}, 1200))
            return files;
    }
    for (const int resolution : {150, 300}) {
        SCOPED_TRACE(resolution);
        const QImage one = renderPage(files[false], resolution);
        EXPECT_FALSE(one.isNull());
        // QImage equality compares size, format and every pixel.
        EXPECT_EQ(renderPage(files[true], resolution), one);
    }
    return files;
}

QByteArray uncompressedContent(const QString& fileName)
{
    const QString expanded = fileName + QStringLiteral(".qdf");
    // QDF mode with object streams disabled leaves the page streams uncompressed and readable.
    // qpdf's exit status is not checked; if it writes nothing, the open below fails and the result
    // is empty.
    runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), fileName,
                                     expanded});
    QFile file(expanded);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray whole = file.readAll();
    // Keep only the page content streams, which qpdf marks with a comment.
    QByteArray content;
    qsizetype at = whole.indexOf("%% Contents for page");
    while (at >= 0) {
        const qsizetype start = whole.indexOf("stream\n", at);
        const qsizetype end = whole.indexOf("endstream", start);
        if (start < 0 || end < 0)
            break;
        // Skips the 7 bytes of "stream\n". Pages are appended in file order with nothing between
        // them.
        content += whole.mid(start + 7, end - start - 7);
        // Searching again from the end of this stream finds the next page's marker, and -1 ends
        // the loop.
        at = whole.indexOf("%% Contents for page", end);
    }
    return content;
}

} // namespace pdftest
