// velmor-run --burst GROUP [--pdf 'folder/{}.pdf'] [--rpp 'folder/{}.rpp']
// [--export FORMAT 'folder/{}.csv'] FILE: runs the report and writes, for each output
// asked for, one file per value of the group, {} standing for the value. Each value
// starts on a new page with page numbers from 1; group totals restart as the group's
// footer controls say. One line per file on standard output: written<TAB>N<TAB>FILE, or
// failed<TAB>N<TAB>FILE<TAB>REASON, N counting the values from 1. Every file name is
// checked before the first file is written.
//
// The pages (PDF, prepared report) come from one recorded run cut at the values; an
// export is a run of its own whose pages go to each value's file as they are made.
#include "cli/command.h"

#include "cli/loaded_report.h"
#include "cli/render_options.h"
#include "cli/render_pages.h"
#include "cli/render_report.h"
#include "core/error.h"
#include "core/output_file.h"
#include "data/data_notices.h"
#include "engine/export/rp_burst_export_filter.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_bands.h"
#include "engine/sink/rp_page_list.h"
#include "engine/sink/rp_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

struct BurstPart {
    QString value;
    int firstPage = 0;
    int lastPage = 0;
};

// One output asked for: its pattern and the file of each part.
struct BurstOutput {
    enum class Kind { Pdf, Rpp, Export };
    Kind kind;
    QString pattern;
    QStringList files;
};

QList<BurstOutput> outputsOf(const RenderOptions& options)
{
    QList<BurstOutput> outputs;
    if (!options.pdf.isEmpty())
        outputs.append({BurstOutput::Kind::Pdf, options.pdf, {}});
    if (!options.rpp.isEmpty())
        outputs.append({BurstOutput::Kind::Rpp, options.rpp, {}});
    if (!options.exportFile.isEmpty())
        outputs.append({BurstOutput::Kind::Export, options.exportFile, {}});
    return outputs;
}

TRpGroup* burstGroupOf(LoadedReport& loaded, const QString& name)
{
    auto* group = qobject_cast<TRpGroup*>(loaded.document().findComponent(name));
    if (!group)
        throw EVelError(QStringLiteral("the report has no group %1").arg(name));
    return group;
}

// A value must make one file name: not empty, no folder separator or control character,
// and not "." or "..".
void checkValue(const QString& value)
{
    const auto unfit = [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f;
    };
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")
        || std::any_of(value.begin(), value.end(), unfit))
        throw EVelError(QStringLiteral("the group value \"%1\" cannot be part of a file name; nothing was written").arg(value));
}

// The parts' values checked and their pages (when `pages` were recorded).
void checkParts(QList<BurstPart>& parts, int pages, const QString& group)
{
    if (parts.isEmpty())
        throw EVelError(QStringLiteral("the group %1 printed no value; nothing was written").arg(group));
    parts.first().firstPage = 1;
    QSet<QString> values;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        BurstPart& part = parts[at];
        checkValue(part.value);
        if (values.contains(part.value))
            throw EVelError(QStringLiteral("the group value \"%1\" comes twice, apart: sort the report's data by the group; "
                                           "nothing was written")
                                .arg(part.value));
        values.insert(part.value);
        part.lastPage = at + 1 < parts.size() ? parts.at(at + 1).firstPage - 1 : pages;
    }
}

// Every output's file per part; no two files of the run may be one, nor the report or a
// file it reads its data from.
void nameFiles(QList<BurstOutput>& outputs, const QList<BurstPart>& parts, LoadedReport& loaded, const QString& input)
{
    QStringList all;
    QSet<QString> seen;
    const QString report = QDir::cleanPath(QFileInfo(input).absoluteFilePath());
    for (BurstOutput& output : outputs) {
        for (const BurstPart& part : parts) {
            const QString file = QString(output.pattern).replace(QLatin1String("{}"), part.value);
            const QString absolute = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
            if (absolute == report)
                throw EVelError(QStringLiteral("the output \"%1\" is the report file itself; nothing was written").arg(file));
            if (seen.contains(absolute))
                throw EVelError(QStringLiteral("two files of the burst are named \"%1\"; nothing was written").arg(file));
            seen.insert(absolute);
            output.files.append(file);
            all.append(file);
        }
    }
    const QString clash = loaded.outputOverDataFile(all);
    if (!clash.isEmpty())
        throw EVelError(QStringLiteral("the output \"%1\" is a file the report reads its data from").arg(clash));
}

void makeFolderOf(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw EVelError(QStringLiteral("could not make the folder \"%1\"").arg(folder));
}

void printPartLine(qsizetype index, const QString& file, const QString& error)
{
    const QString head = QStringLiteral("%1\t%2").arg(index + 1).arg(file);
    if (error.isEmpty())
        printOut(QStringLiteral("written\t") + head);
    else
        printOut(QStringLiteral("failed\t%1\t%2").arg(head, error.simplified()));
}

// Writes the recorded pages of each part; answers the number of files that failed.
int writePageParts(const BurstOutput& output, const QList<BurstPart>& parts, const TRpPrinter& sink, bool compress)
{
    int failed = 0;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const BurstPart& part = parts.at(at);
        const QString& file = output.files.at(at);
        QString error;
        try {
            makeFolderOf(file);
            if (output.kind == BurstOutput::Kind::Pdf)
                writePdfPageRange(sink, file, part.firstPage, part.lastPage);
            else
                writePreparedPageRange(sink, file, part.firstPage, part.lastPage,
                                       compress || sink.pageList()->compressed());
        } catch (const std::exception& failure) {
            ++failed;
            error = QString::fromUtf8(failure.what());
        }
        printPartLine(at, file, error);
    }
    return failed;
}

// The export run: the pass bursts on the group again, each part's pages going to that
// part's file. A value that differs from the first run's stops it: the data changed.
int writeExportParts(LoadedReport& loaded, const RenderOptions& options, TRpGroup* group, const BurstOutput& output,
                     const QList<BurstPart>& parts)
{
    QList<std::optional<QString>> errors(parts.size());
    TRpBurstExportFilter filter(
        [&](int index) {
            // A folder that cannot be made fails the part when the filter opens its file.
            QDir().mkpath(QFileInfo(output.files.at(index)).absolutePath());
            return makeExportFilter(loaded.report(), options, output.files.at(index));
        },
        [&errors](int index, const QString& error) { errors[index] = error; });
    qsizetype started = 0;
    TRpPassOptions pass;
    pass.burstGroup = group;
    pass.burstStarted = [&](const QString& value, int firstPage) {
        if (started >= parts.size() || parts.at(started).value != value)
            throw EVelError(QStringLiteral("the group's values changed while the report ran again for the export"));
        ++started;
        filter.partStarts(firstPage);
    };
    QString stopped;
    try {
        if (exportReport(loaded.report(), loaded.session(), options, filter, std::move(pass), runDeadline(options)) > 0)
            stopped = QStringLiteral("the report's script failed; no output was kept");
    } catch (const std::exception& failure) {
        stopped = QString::fromUtf8(failure.what());
    }
    if (stopped.isEmpty() && started != parts.size())
        stopped = QStringLiteral("the group's values changed while the report ran again for the export");
    int failed = 0;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        QString error = errors.at(at).value_or(QStringLiteral("not written: %1").arg(stopped));
        if (error.isEmpty() && !stopped.isEmpty()) {
            // The run failed after this file was complete: it must not pass for a good one.
            QFile::remove(output.files.at(at));
            error = stopped;
        }
        failed += error.isEmpty() ? 0 : 1;
        printPartLine(at, output.files.at(at), error);
    }
    return failed;
}

// The run that finds the values: recorded pages when pages are written, otherwise an
// export run that writes nothing.
QList<BurstPart> findParts(LoadedReport& loaded, const RenderOptions& options, TRpGroup* group, TRpPrinter* sink)
{
    QList<BurstPart> parts;
    TRpPassOptions pass;
    pass.burstGroup = group;
    pass.burstStarted = [&parts](const QString& value, int firstPage) {
        parts.append(BurstPart{value, firstPage, 0});
    };
    int scriptErrors = 0;
    if (sink) {
        scriptErrors = recordReport(loaded.report(), loaded.session(), options, *sink, std::move(pass), runDeadline(options));
    } else {
        TRpExportFilter nowhere;
        scriptErrors = exportReport(loaded.report(), loaded.session(), options, nowhere, std::move(pass), runDeadline(options));
    }
    if (scriptErrors > 0)
        throw EVelError(QStringLiteral("the report's script failed; nothing was written"));
    checkParts(parts, sink ? sink->pagesAvailable() : 0, options.burstGroup);
    return parts;
}

int burst(const RenderOptions& options)
{
    LoadedReport loaded;
    if (!loaded.load(options.input))
        return Failure;
    TRpGroup* group = burstGroupOf(loaded, options.burstGroup);
    loaded.startRun(options.params);
    datanotices::setMessageDisplay([](const QString& text) { printError(text); });
    QList<BurstOutput> outputs = outputsOf(options);
    const bool pages = std::any_of(outputs.begin(), outputs.end(),
                                   [](const BurstOutput& output) { return output.kind != BurstOutput::Kind::Export; });
    TRpPrinter sink;
    const QList<BurstPart> parts = findParts(loaded, options, group, pages ? &sink : nullptr);
    nameFiles(outputs, parts, loaded, options.input);
    TVelDeferredSync diskFlush; // one flush for all the files instead of two per file
    int failed = 0;
    for (const BurstOutput& output : outputs) {
        if (output.kind == BurstOutput::Kind::Export)
            failed += writeExportParts(loaded, options, group, output, parts);
        else
            failed += writePageParts(output, parts, sink, options.compress);
    }
    if (!diskFlush.flush()) {
        printError(QStringLiteral("velmor-run: %1").arg(diskFlush.errorString()));
        return Failure;
    }
    return failed == 0 ? Success : Failure;
}

} // namespace

int runBurst(const RenderOptions& options)
{
    try {
        return burst(options);
    } catch (const std::exception& failure) {
        printError(QStringLiteral("velmor-run: %1").arg(QString::fromUtf8(failure.what())));
        return Failure;
    }
}

} // namespace cli
