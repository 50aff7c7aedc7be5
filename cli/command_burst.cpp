// velmor-run --burst GROUP --pdf 'folder/{}.pdf' FILE: runs the report once and writes one
// PDF per value of the group, {} standing for the value. Each value starts on a new page
// with page numbers from 1; group totals restart as the group's footer controls say. One
// line per file on standard output: written<TAB>N<TAB>FILE, or failed<TAB>N<TAB>FILE<TAB>REASON.
// Every file name is checked before the first file is written.
#include "cli/command.h"

#include "cli/loaded_report.h"
#include "cli/render_options.h"
#include "cli/render_pages.h"
#include "cli/render_report.h"
#include "core/error.h"
#include "data/data_notices.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_bands.h"
#include "engine/sink/rp_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace cli {

namespace {

struct BurstPart {
    QString value;
    int firstPage = 0;
    int lastPage = 0;
    QString file;
};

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

// The parts' pages and file names, checked whole.
void nameParts(QList<BurstPart>& parts, int pages, const QString& pattern, const QString& group)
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
        part.file = QString(pattern).replace(QLatin1String("{}"), part.value);
    }
}

int writeParts(const QList<BurstPart>& parts, const TRpPrinter& sink)
{
    int failed = 0;
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const BurstPart& part = parts.at(at);
        const QString head = QStringLiteral("%1\t%2").arg(at + 1).arg(part.file);
        try {
            const QString folder = QFileInfo(part.file).absolutePath();
            if (!QDir().mkpath(folder))
                throw EVelError(QStringLiteral("could not make the folder \"%1\"").arg(folder));
            writePdfPageRange(sink, part.file, part.firstPage, part.lastPage);
            printOut(QStringLiteral("written\t") + head);
        } catch (const std::exception& failure) {
            ++failed;
            printOut(QStringLiteral("failed\t%1\t%2").arg(head, QString::fromUtf8(failure.what()).simplified()));
        }
    }
    return failed;
}

int burst(const RenderOptions& options)
{
    LoadedReport loaded;
    if (!loaded.load(options.input))
        return Failure;
    TRpGroup* group = burstGroupOf(loaded, options.burstGroup);
    loaded.startRun(options.params);
    datanotices::setMessageDisplay([](const QString& text) { printError(text); });
    QList<BurstPart> parts;
    TRpPassOptions pass;
    pass.burstGroup = group;
    pass.burstStarted = [&parts](const QString& value, int firstPage) {
        parts.append(BurstPart{value, firstPage, 0, QString()});
    };
    TRpPrinter sink;
    const int scriptErrors = recordReport(loaded.report(), loaded.session(), options, sink, std::move(pass), runDeadline(options));
    if (scriptErrors > 0)
        throw EVelError(QStringLiteral("the report's script failed; nothing was written"));
    nameParts(parts, sink.pagesAvailable(), options.pdf, options.burstGroup);
    QStringList files;
    for (const BurstPart& part : parts)
        files.append(part.file);
    const QString clash = loaded.outputOverDataFile(files);
    if (!clash.isEmpty())
        throw EVelError(QStringLiteral("the output \"%1\" is a file the report reads its data from").arg(clash));
    return writeParts(parts, sink) == 0 ? Success : Failure;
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
