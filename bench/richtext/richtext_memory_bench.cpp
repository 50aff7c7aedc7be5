// The rich text memory benchmark: the peak memory velmor-run takes to print a report whose
// rich text control holds a large text, against the size of that text, for two texts:
// millions of empty paragraphs of RTF, left-aligned or justified (which needs the text
// document), and a hundred megabytes of plain text in lines of ordinary words, or in one
// paragraph. The control either prints what fits of the text on one page, into a
// PDF, or stretches to print all of it, page after page, into the pages the preview shows
// (a prepared report) and into a text export. The reports are written here, not kept in
// the repository.
//
// velmor_richtext_memory_bench RUNNER             every report through RUNNER
// velmor_richtext_memory_bench --write KIND FILE  only writes a report (KIND: paragraphs,
//                                                 plain, paragraph, justified; all but
//                                                 paragraph also with -whole after it
//                                                 for the stretching control), to
//                                                 measure by other means
// velmor_richtext_memory_bench --design FILE      opens a report and paints its page as the
//                                                 designer does, then prints its peak memory
#include "controls/vel_rp_rich_text.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/design/design_paint.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr int kEmptyParagraphs = 8'000'000;
constexpr qsizetype kPlainBytes = 100'000'000;
// A stretching control prints its whole text, but a band continues on at most 10,000
// pages: these fill some 8,000 pages of A4.
constexpr int kWholeEmptyParagraphs = 400'000;
constexpr qsizetype kWholePlainBytes = 25'000'000;

QByteArray emptyParagraphs(int count, const QByteArray& paragraphFormat = {})
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard" + paragraphFormat + "\\f0\\fs20 "
        + QByteArray("\\par ").repeated(count) + "}";
}

QByteArray plainText(qsizetype bytes, char lineEnd = '\n')
{
    const QByteArray line = QByteArray("A line of plain text with ordinary words, numbered in no particular way.") + lineEnd;
    return line.repeated(bytes / line.size());
}

constexpr QLatin1StringView kWhole("-whole");

QByteArray textOf(const QString& kind)
{
    if (kind == QLatin1String("paragraphs"))
        return emptyParagraphs(kEmptyParagraphs);
    if (kind == QLatin1String("plain"))
        return plainText(kPlainBytes);
    if (kind == QLatin1String("paragraph"))
        return plainText(kPlainBytes, ' ');
    // Justified text needs the text document.
    if (kind == QLatin1String("justified"))
        return emptyParagraphs(kEmptyParagraphs, "\\qj");
    if (kind == QLatin1String("justified") + kWhole)
        return emptyParagraphs(kWholeEmptyParagraphs, "\\qj");
    if (kind == QLatin1String("paragraphs") + kWhole)
        return emptyParagraphs(kWholeEmptyParagraphs);
    if (kind == QLatin1String("plain") + kWhole)
        return plainText(kWholePlainBytes);
    return {};
}

// A report whose only control holds `text`: it prints what fits of it on one page, or
// with `whole` stretches to print all of it.
bool writeReport(const QByteArray& text, const QString& fileName, bool whole)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TRpBand* detail =
        rpNewBand(&document, document.report(), QStringLiteral("Detail"), TRpBandType::rbDetail, whole ? 200 : 2000);
    auto* rich = new TVelRpRichText(&document);
    rich->setNameUnchecked(QStringLiteral("Rich"));
    rich->setParentControl(detail);
    rich->size()->setNativeValue(TRpPrintableSize::WidthValue, 1800);
    rich->size()->setNativeValue(TRpPrintableSize::HeightValue, 1900);
    if (whole)
        rich->size()->setNativeValue(TRpPrintableSize::HeightValue, 100);
    rich->setAutoStretch(whole);
    rich->setRtf(text);
    if (document.saveToFile(fileName))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(document.lastError()));
    return false;
}

// Runs `program` with `arguments` to its end; its peak resident memory in kilobytes, or -1.
long peakKilobytesOf(const QString& program, const QStringList& arguments)
{
    QList<QByteArray> words{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        words.append(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// Opens the report and paints its page once, as the design window shows it.
int openAndPaint(const QString& fileName)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    if (!document.loadFromFile(fileName)) {
        std::fprintf(stderr, "%s\n", qPrintable(document.lastError()));
        return 1;
    }
    QImage page(800, 1200, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&page);
    rpdesign::paintReport(painter, *document.report(), page.rect(), 96);
    painter.end();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("opened and painted, peak %.1f MB\n", usage.ru_maxrss * 1024 / 1e6);
    return 0;
}

// Writes the report in a process of its own, which answers the size of the text: a
// process started from this one starts out with this one's peak memory as its own.
qint64 writeApart(const QString& kind, const QString& report)
{
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), kind, report});
    if (!writer.waitForFinished(-1) || writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0)
        return -1;
    return writer.readAllStandardOutput().trimmed().toLongLong();
}

// `output` is the runner's option and the extension of its output.
bool measure(const QString& runner, const QString& kind, const QString& output, const QTemporaryDir& dir)
{
    const QString report = dir.filePath(kind + QStringLiteral(".vtx"));
    const qint64 textBytes = writeApart(kind, report);
    if (textBytes < 0) {
        std::fprintf(stderr, "%s: the report was not written\n", qPrintable(kind));
        return false;
    }
    QStringList arguments{QStringLiteral("--") + output, dir.filePath(kind + QLatin1Char('.') + output), report};
    if (output == QLatin1String("txt"))
        arguments = QStringList{QStringLiteral("--export"), output} + arguments.mid(1);
    const long peak = peakKilobytesOf(runner, arguments);
    if (peak < 0) {
        std::fprintf(stderr, "%s: the run failed\n", qPrintable(kind));
        return false;
    }
    const double textMb = textBytes / 1e6;
    const double peakMb = peak * 1024 / 1e6;
    std::printf("  %-16s %-4s  text %7.1f MB  report %7.1f MB  peak %8.1f MB  peak/text %5.1f\n", qPrintable(kind),
                qPrintable(output), textMb, QFileInfo(report).size() / 1e6, peakMb, peakMb / textMb);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--write")) {
        const QByteArray text = textOf(arguments[2]);
        if (text.isEmpty() || !writeReport(text, arguments[3], arguments[2].endsWith(kWhole)))
            return 1;
        std::printf("%lld\n", static_cast<long long>(text.size()));
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--design"))
        return openAndPaint(arguments[2]);
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s RUNNER | --write paragraphs|plain[-whole] FILE | --design FILE\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    std::printf("velmor-run on one rich text control, peak resident memory\n");
    for (const QString& kind : {QStringLiteral("paragraphs"), QStringLiteral("plain"), QStringLiteral("paragraph"),
                                QStringLiteral("justified")}) {
        if (!measure(arguments[1], kind, QStringLiteral("pdf"), dir))
            return 1;
    }
    for (const QString& kind : {QStringLiteral("paragraphs"), QStringLiteral("plain"), QStringLiteral("justified")}) {
        for (const QString& output : {QStringLiteral("rpp"), QStringLiteral("txt")}) {
            if (!measure(arguments[1], kind + kWhole, output, dir))
                return 1;
        }
    }
    return 0;
}
