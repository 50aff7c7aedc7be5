/*
 * Turns the runner's argument list into one Arguments value: which command to run and that
 * command's options, or the text of the first usage error. parseArguments builds a short-lived
 * Reader, which first rewrites the two-valued --export into --export and a hidden --export-file,
 * then lets QCommandLineParser parse the list. It then checks the values and picks Help, Version,
 * Batch, Save, RunScript, Render or Burst. Each check returns false through refuse, which writes
 * the message into the caller's error string, so the first failing check stops the rest. helpText
 * and usageText build the texts shown for --help and after a usage error.
 */
#include "cli/arguments.h"

#include "core/output_file.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace cli {

namespace {

// Lower-case names only; readExport lower-cases the user's value before looking it up here, so
// "CSV" is accepted as well.
const QStringList kExportFormats{QStringLiteral("csv"), QStringLiteral("html"), QStringLiteral("txt"), QStringLiteral("xlsx")};

// Builds an option that takes a value; flagOption below builds one without. Both turn Latin-1
// literals into the QStrings that QCommandLineOption needs.
QCommandLineOption valueOption(const char* name, const char* description, const char* valueName)
{
    return {QString::fromLatin1(name), QString::fromLatin1(description), QString::fromLatin1(valueName)};
}

QCommandLineOption flagOption(const char* name, const char* description)
{
    return {QString::fromLatin1(name), QString::fromLatin1(description)};
}

// Every option of the runner, in the order --help lists them.
struct Options {
    QCommandLineOption pdf = valueOption("pdf", "Run the report (or take the prepared report's pages) and write a PDF.", "OUT");
    QCommandLineOption png = valueOption("png", "Write the pages as DIR/page-001.png, page-002.png, ...", "DIR");
    QCommandLineOption dpi = valueOption("dpi", "Resolution of the PNG pages, 1 to 2400 (default 96).", "N");
    QCommandLineOption rpp = valueOption("rpp", "Save the prepared report.", "OUT");
    QCommandLineOption compress = flagOption("compress", "Splay-code the pages of the prepared report.");
    QCommandLineOption exportFormat =
        valueOption("export", "Run an export pass with that filter: --export csv|html|txt|xlsx OUT.", "FORMAT");
    QCommandLineOption exportFile = valueOption("export-file", "The file of --export.", "OUT");
    QCommandLineOption xlsxSheetPerPage =
        flagOption("xlsx-sheet-per-page", "With --export xlsx: one worksheet per page instead of one for the report.");
    QCommandLineOption print = flagOption("print", "Print on the default printer, or on PRINTER: --print PRINTER FILE.");
    QCommandLineOption printer = valueOption("printer", "Print on the named printer.", "PRINTER");
    QCommandLineOption param = valueOption("param", "Set a query parameter (repeatable).", "NAME=VALUE");
    QCommandLineOption quiet = flagOption("quiet", "No progress lines on standard error.");
    QCommandLineOption timeout =
        valueOption("timeout", "Stop a report run (generation and script) that takes longer; exit status 1.", "SECONDS");
    QCommandLineOption batch = valueOption(
        "batch", "Run the report once per line of a CSV job file: parameter columns and an OUT column.", "JOBS.csv");
    QCommandLineOption shard = valueOption("shard", "With --batch: take only jobs K, K+N, K+2N, ... (from 0).", "K/N");
    QCommandLineOption skipExisting = flagOption("skip-existing", "With --batch: skip jobs whose output exists.");
    QCommandLineOption outputDir =
        valueOption("output-dir", "With --batch: the folder the OUT names are in (default: the current one).", "DIR");
    QCommandLineOption burst = valueOption(
        "burst", "One file per value of the group for each of --pdf, --rpp and --export, {} in the name standing for "
                 "the value: --burst GROUP --pdf 'folder/{}.pdf'.", "GROUP");
    QCommandLineOption save =
        valueOption("save", "Write the report or datamodule FILE as OUT: VRP, VTX, VDM or DFM by OUT's extension.", "OUT");
    QCommandLineOption runScript =
        valueOption("run-script", "Run a VBScript file; showmessage prints on standard output.", "FILE.vbs");
    // The only option with two names; dashed uses the last name, so messages call it --help.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version = flagOption("version", "Show the program's version.");

    // --export-file is never typed by the user: withExportFile inserts it. So it stays out of the
    // help listing.
    Options() { exportFile.setFlags(QCommandLineOption::HiddenFromHelp); }

    // Every member must appear here, or the parser rejects that option as unknown.
    QList<QCommandLineOption> all() const
    {
        return {pdf, png, dpi, rpp, compress, exportFormat, exportFile, xlsxSheetPerPage, print, printer,
                param, quiet, timeout, batch, shard, skipExisting, outputDir, burst, save, runScript, help, version};
    }
};

// Shared by Reader and helpText, so parsing and the help text always describe the same options.
void setUp(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(QStringLiteral(
        "Runs a report and writes its pages or an export, or converts a report file.\n"
        "An output named - goes to standard output. Exit status: 0 when every output was\n"
        "written, 1 when the run or a write failed, 2 for wrong usage."));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A report (VRP, VTX, RPE, DFM) or a prepared report (RPP)."));
    parser.addOptions(options.all());
}

// Uses the option's last name, so an option with a short and a long name is shown by its long
// name.
QString dashed(const QCommandLineOption& option)
{
    return QStringLiteral("--") + option.names().constLast();
}

// --export takes two values, FORMAT and OUT; the second is handed to the parser as the
// value of --export-file.
QStringList withExportFile(const QStringList& args)
{
    QStringList normal;
    for (qsizetype at = 0; at < args.size(); ++at) {
        // Whatever follows "--" is positional, so it is copied unchanged even if it holds
        // --export.
        if (args.at(at) == QLatin1String("--")) {
            normal += args.mid(at);
            break;
        }
        normal.append(args.at(at));
        // Needs two arguments after --export. With only one, for example "--export csv" at the
        // end, nothing is rewritten, --export-file stays unset and readExport refuses the command.
        if (args.at(at) == QLatin1String("--export") && at + 2 < args.size()) {
            normal << args.at(at + 1) << QStringLiteral("--export-file") << args.at(at + 2);
            // Skips FORMAT and OUT, which were copied already, so OUT is not read again as a
            // positional argument.
            at += 2;
        }
    }
    return normal;
}

// Holds one parse. The constructor stores references to the caller's Arguments and error string,
// and read fills them. Every read helper returns false through refuse at the first problem, and
// their && chains stop at that point.
class Reader {
public:
    Reader(const QStringList& args, Arguments& arguments, QString& error)
        : m_args(withExportFile(args)), m_arguments(arguments), m_error(error)
    {
        setUp(m_parser, m_options);
    }

    bool read()
    {
        // QCommandLineParser treats the first element as the program name, so a fixed name is put
        // in front of the rewritten arguments.
        if (!m_parser.parse(QStringList{QStringLiteral("velmor-run")} + m_args))
            return refuse(m_parser.errorText());
        const bool help = m_parser.isSet(m_options.help);
        // --help and --version end the reading here, so no other option is checked or stored, not
        // even --quiet.
        if (help || m_parser.isSet(m_options.version)) {
            // A file or word beside them is a mistake in the command, not something to ignore.
            if (!m_parser.positionalArguments().isEmpty())
                return refuse(QStringLiteral("unexpected argument \"%1\" after %2")
                                  .arg(m_parser.positionalArguments().constFirst(),
                                       help ? QStringLiteral("--help") : QStringLiteral("--version")));
            m_arguments.command = help ? CommandKind::Help : CommandKind::Version;
            return true;
        }
        m_arguments.quiet = m_parser.isSet(m_options.quiet);
        // Values are checked first, because chooseCommand relies on every option being given at
        // most once.
        return checkValues() && chooseCommand();
    }

private:
    bool refuse(const QString& text)
    {
        m_error = text;
        return false;
    }

    bool checkValues()
    {
        // Every option but --param may be given once, flags as well as options with a value.
        QStringList seen;
        // optionNames lists each occurrence in command-line order, so a repeated option shows up
        // twice.
        for (const QString& name : m_parser.optionNames()) {
            if (m_options.param.names().contains(name))
                continue;
            if (seen.contains(name)) {
                // The hidden --export-file is reported under --export, the name the user actually
                // typed.
                const bool exportFile = m_options.exportFile.names().contains(name);
                return refuse(QStringLiteral("--%1 is given more than once").arg(exportFile ? QStringLiteral("export") : name));
            }
            seen.append(name);
        }
        // Each pair holds the option to check and the option named in the message; --export-file
        // is checked but shown as --export.
        const QList<std::pair<const QCommandLineOption*, const QCommandLineOption*>> fileOptions = {
            {&m_options.pdf, &m_options.pdf},       {&m_options.png, &m_options.png},
            {&m_options.rpp, &m_options.rpp},       {&m_options.exportFile, &m_options.exportFormat},
            {&m_options.save, &m_options.save},     {&m_options.runScript, &m_options.runScript},
            {&m_options.batch, &m_options.batch},   {&m_options.outputDir, &m_options.outputDir},
            {&m_options.burst, &m_options.burst},
            {&m_options.printer, &m_options.printer}};
        for (const auto& [option, shownAs] : fileOptions) {
            if (!m_parser.isSet(*option))
                continue;
            const QString value = m_parser.value(*option);
            if (value.isEmpty())
                return refuse(QStringLiteral("the file name after %1 is empty").arg(dashed(*shownAs)));
            // The parser takes the next argument as the value even when it is an option, so "--pdf
            // --png" would make "--png" the PDF's name. Such values are refused here.
            if (value.startsWith(QLatin1String("--")))
                return refuse(QStringLiteral("%1 needs a name, not the option %2").arg(dashed(*shownAs), value));
        }
        return true;
    }

    // Names the render outputs given, in this fixed order. Callers use the first name in their
    // messages, and an empty list means no output was asked for.
    QStringList renderOutputsAsked() const
    {
        QStringList asked;
        for (const QCommandLineOption* option : {&m_options.pdf, &m_options.png, &m_options.rpp,
                                                 &m_options.exportFormat, &m_options.print, &m_options.printer}) {
            if (m_parser.isSet(*option))
                asked.append(dashed(*option));
        }
        return asked;
    }

    bool chooseCommand()
    {
        const QStringList outputs = renderOutputsAsked();
        // --batch is checked before anything else, so its own conflicts are reported by readBatch.
        if (m_parser.isSet(m_options.batch))
            return readBatch(outputs);
        // These three only mean something per batch job; outside --batch they are refused.
        for (const QCommandLineOption* option : {&m_options.shard, &m_options.skipExisting, &m_options.outputDir}) {
            if (m_parser.isSet(*option))
                return refuse(QStringLiteral("%1 goes with --batch").arg(dashed(*option)));
        }
        const bool save = m_parser.isSet(m_options.save);
        const bool script = m_parser.isSet(m_options.runScript);
        if (save && script)
            return refuse(QStringLiteral("--save does not go with --run-script"));
        // For example, "--save out.vdm --pdf a.pdf" is refused as "--save does not go with --pdf",
        // the first output in the list.
        if ((save || script) && !outputs.isEmpty())
            return refuse(QStringLiteral("%1 does not go with %2").arg(save ? dashed(m_options.save) : dashed(m_options.runScript), outputs.first()));
        if (save || script) {
            for (const QCommandLineOption* option :
                 {&m_options.dpi, &m_options.compress, &m_options.param, &m_options.timeout, &m_options.burst}) {
                if (m_parser.isSet(*option))
                    return refuse(QStringLiteral("%1 goes with a report run, not with %2")
                                      .arg(dashed(*option), save ? dashed(m_options.save) : dashed(m_options.runScript)));
            }
            // Neither save nor script fills render, so the render checks are never reached on this
            // path.
            return save ? readSave() : readScript();
        }
        // readBurst runs after readRender, because it inspects the render fields that readRender
        // has filled.
        return readRender(outputs) && readBurst();
    }

    // Each job's parameters and output come from the CSV, so --param and every render output are
    // refused. --xlsx-sheet-per-page, --timeout and --quiet are carried into BatchOptions.
    bool readBatch(const QStringList& outputs)
    {
        for (const QCommandLineOption* option : {&m_options.save, &m_options.runScript, &m_options.burst, &m_options.param,
                                                 &m_options.dpi, &m_options.compress}) {
            if (m_parser.isSet(*option))
                return refuse(QStringLiteral("--batch does not go with %1").arg(dashed(*option)));
        }
        if (!outputs.isEmpty())
            return refuse(
                QStringLiteral("--batch takes each job's output from the OUT column, not from %1").arg(outputs.first()));
        m_arguments.command = CommandKind::Batch;
        BatchOptions& batch = m_arguments.batch;
        batch.jobsFile = m_parser.value(m_options.batch);
        batch.outputDir = m_parser.value(m_options.outputDir);
        batch.skipExisting = m_parser.isSet(m_options.skipExisting);
        batch.xlsxSheetPerPage = m_parser.isSet(m_options.xlsxSheetPerPage);
        batch.quiet = m_arguments.quiet;
        const QStringList files = m_parser.positionalArguments();
        // Exactly one non-empty report name is accepted; an empty-string argument counts as one
        // and is refused.
        if (files.size() != 1 || files.first().isEmpty())
            return refuse(files.isEmpty() ? QStringLiteral("--batch needs JOBS.csv and a report file")
                                          : QStringLiteral("one report file at a time, not %1").arg(files.join(QLatin1Char(' '))));
        batch.report = files.first();
        // readShard writes its own message into the caller's error string, so no refuse call is
        // needed here.
        if (m_parser.isSet(m_options.shard) && !batch.readShard(m_parser.value(m_options.shard), m_error))
            return false;
        // readTimeout fills a RenderOptions, so a throwaway one is used and only its seconds are
        // kept.
        RenderOptions timeout;
        if (!readTimeout(timeout))
            return false;
        batch.timeoutSeconds = timeout.timeoutSeconds;
        return true;
    }

    // --burst writes one file per group value for each of --pdf, --rpp and --export, each
    // named from a pattern holding {}.
    bool readBurst()
    {
        if (!m_parser.isSet(m_options.burst))
            return true;
        RenderOptions& render = m_arguments.render;
        render.burstGroup = m_parser.value(m_options.burst);
        // Needs at least one of --pdf, --rpp or --export (outputFiles not empty) and allows
        // neither --png nor printing.
        if (!render.pngDir.isEmpty() || render.print || render.outputFiles().isEmpty())
            return refuse(QStringLiteral("--burst writes files named from a pattern with --pdf, --rpp or --export, "
                                         "not pages (--png) or prints: --burst GROUP --pdf 'folder/{}.pdf'"));
        const QList<std::pair<const QString*, const QCommandLineOption*>> patterns = {
            {&render.pdf, &m_options.pdf}, {&render.rpp, &m_options.rpp}, {&render.exportFile, &m_options.exportFormat}};
        for (const auto& [pattern, option] : patterns) {
            // Only the outputs given are checked. For example, --pdf 'out/{}.pdf' passes, while
            // --pdf out.pdf or --pdf - is refused.
            if (!pattern->isEmpty() && !pattern->contains(QLatin1String("{}")))
                return refuse(QStringLiteral("the name after %1 needs {} where each value of the group goes, not \"%2\"")
                                  .arg(dashed(*option), *pattern));
        }
        // This replaces the Render command that readRender set, while keeping every render option
        // it read.
        m_arguments.command = CommandKind::Burst;
        return true;
    }

    bool readSave()
    {
        const QStringList files = m_parser.positionalArguments();
        if (files.size() != 1)
            return refuse(files.isEmpty() ? QStringLiteral("--save needs OUT and FILE")
                                          : QStringLiteral("one file at a time, not %1").arg(files.join(QLatin1Char(' '))));
        m_arguments.command = CommandKind::Save;
        m_arguments.saveOutput = m_parser.value(m_options.save);
        m_arguments.saveInput = files.first();
        // Checked only after the fields are stored. "-" never matches, so OUT may be standard
        // output.
        if (sameName(m_arguments.saveOutput, m_arguments.saveInput))
            return refuse(QStringLiteral("the output \"%1\" is the report file itself").arg(m_arguments.saveOutput));
        return true;
    }

    // The script is the value of --run-script, so any positional argument is extra.
    bool readScript()
    {
        const QStringList files = m_parser.positionalArguments();
        if (!files.isEmpty())
            return refuse(QStringLiteral("--run-script takes one script and nothing else, not %1").arg(files.join(QLatin1Char(' '))));
        m_arguments.command = CommandKind::RunScript;
        m_arguments.script = m_parser.value(m_options.runScript);
        return true;
    }

    bool readRender(const QStringList& outputs)
    {
        // Set first so that command is Render even when a later check fails. readBurst may change
        // it to Burst.
        m_arguments.command = CommandKind::Render;
        RenderOptions& render = m_arguments.render;
        render.quiet = m_arguments.quiet;
        if (!readInput(render))
            return false;
        if (outputs.isEmpty())
            return refuse(QStringLiteral("no output asked for (--pdf, --png, --rpp, --export or --print)"));
        render.pdf = m_parser.value(m_options.pdf);
        render.pngDir = m_parser.value(m_options.png);
        render.rpp = m_parser.value(m_options.rpp);
        render.compress = m_parser.isSet(m_options.compress);
        // Keeps a print already set by readInput when a printer was given as "--print PRINTER".
        render.print = render.print || m_parser.isSet(m_options.print) || m_parser.isSet(m_options.printer);
        if (m_parser.isSet(m_options.printer))
            render.printer = m_parser.value(m_options.printer);
        // readPages needs pngDir and rpp, which are set above, and checkFiles needs the export
        // file that readExport stores, so the order matters.
        return readPages(render) && readExport(render) && readParams(render) && readTimeout(render) && checkFiles(render);
    }

    // The report file; with --print, a second name right after --print is the printer.
    bool readInput(RenderOptions& render)
    {
        QStringList files = m_parser.positionalArguments();
        // For example, "--print HP report.vrp" leaves the positionals [HP, report.vrp]. The
        // argument right after --print, "HP", is found among them and taken as the printer, which
        // leaves one report file.
        if (files.size() == 2 && m_parser.isSet(m_options.print) && !m_parser.isSet(m_options.printer)) {
            const qsizetype at = m_args.indexOf(QStringLiteral("--print"));
            // The rewritten argument list is searched. If the word after --print is not a
            // positional, named is -1, both names stay and the count check below refuses them.
            const qsizetype named = at >= 0 && at + 1 < m_args.size() ? files.indexOf(m_args.at(at + 1)) : -1;
            if (named >= 0) {
                render.printer = files.takeAt(named);
                render.print = true;
            }
        }
        if (files.size() != 1)
            return refuse(files.isEmpty() ? QStringLiteral("no report file given")
                                          : QStringLiteral("one report file at a time, not %1").arg(files.join(QLatin1Char(' '))));
        render.input = files.first();
        if (render.input.isEmpty())
            return refuse(QStringLiteral("the report file name is empty"));
        return true;
    }

    bool readPages(RenderOptions& render)
    {
        if (m_parser.isSet(m_options.dpi)) {
            if (render.pngDir.isEmpty())
                return refuse(QStringLiteral("--dpi goes with --png"));
            bool ok = false;
            render.dpi = m_parser.value(m_options.dpi).toInt(&ok);
            // toInt fails on anything that is not a whole number, such as "96dpi" or "1.5", and
            // then ok is false.
            if (!ok || render.dpi < 1 || render.dpi > 2400)
                return refuse(QStringLiteral("--dpi needs a resolution from 1 to 2400"));
        }
        if (render.compress && render.rpp.isEmpty())
            return refuse(QStringLiteral("--compress goes with --rpp"));
        // The folder receives one file per page, so "-" cannot name it.
        if (render.pngDir == QLatin1String("-"))
            return refuse(QStringLiteral("--png writes a folder of pages; it cannot go to standard output"));
        return true;
    }

    bool readExport(RenderOptions& render)
    {
        const bool format = m_parser.isSet(m_options.exportFormat);
        // Both are set by one rewritten --export, or neither is. Only one of them means --export
        // came with a single value.
        if (format != m_parser.isSet(m_options.exportFile))
            return refuse(QStringLiteral("--export needs a format and a file: --export csv|html|txt|xlsx OUT"));
        render.xlsxSheetPerPage = m_parser.isSet(m_options.xlsxSheetPerPage);
        if (!format)
            return !render.xlsxSheetPerPage || refuse(QStringLiteral("--xlsx-sheet-per-page goes with --export xlsx"));
        render.exportFormat = m_parser.value(m_options.exportFormat).toLower();
        render.exportFile = m_parser.value(m_options.exportFile);
        // The message quotes the value as the user typed it, not in lower case.
        if (!kExportFormats.contains(render.exportFormat))
            return refuse(QStringLiteral("--export takes csv, html, txt or xlsx, not \"%1\"").arg(m_parser.value(m_options.exportFormat)));
        if (render.xlsxSheetPerPage && render.exportFormat != QLatin1String("xlsx"))
            return refuse(QStringLiteral("--xlsx-sheet-per-page goes with --export xlsx"));
        return true;
    }

    bool readParams(RenderOptions& render)
    {
        for (const QString& value : m_parser.values(m_options.param)) {
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            // -1 means there is no '=', and 0 means the name is empty. Only the first '=' splits,
            // so "a=b=c" gives name a and value "b=c", and "a=" gives an empty value.
            if (equals <= 0)
                return refuse(QStringLiteral("--param needs NAME=VALUE, not \"%1\"").arg(value));
            render.params.insert(value.left(equals), value.mid(equals + 1));
        }
        return true;
    }

    // Leaves timeoutSeconds untouched when --timeout is absent. The range runs from 1 second to
    // 86400 seconds, which is one day.
    bool readTimeout(RenderOptions& render)
    {
        if (!m_parser.isSet(m_options.timeout))
            return true;
        bool ok = false;
        render.timeoutSeconds = m_parser.value(m_options.timeout).toInt(&ok);
        if (!ok || render.timeoutSeconds < 1 || render.timeoutSeconds > 86400)
            return refuse(QStringLiteral("--timeout needs a number of seconds from 1 to 86400"));
        return true;
    }

    // No output may be the report itself, another output, or a second standard output.
    bool checkFiles(const RenderOptions& render)
    {
        QStringList outputs = render.outputFiles();
        // The PNG folder is compared as well, so no file output may share its name.
        if (!render.pngDir.isEmpty())
            outputs.append(render.pngDir);
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            if (sameName(outputs.at(i), render.input))
                return refuse(QStringLiteral("the output \"%1\" is the report file itself").arg(outputs.at(i)));
            for (qsizetype j = i + 1; j < outputs.size(); ++j) {
                // sameName never matches "-", so two standard outputs are caught here instead.
                if (outputs.at(i) == QLatin1String("-") && outputs.at(j) == QLatin1String("-"))
                    return refuse(QStringLiteral("only one output can go to standard output"));
                // For example, "--pdf a.pdf --rpp ./a.pdf" is refused, because both resolve to the
                // same absolute path.
                if (outputs.at(i) != QLatin1String("-") && sameName(outputs.at(i), outputs.at(j)))
                    return refuse(QStringLiteral("two outputs are written to \"%1\"").arg(outputs.at(j)));
            }
        }
        return true;
    }

    // "-" never equals anything. Otherwise the names match when their cleaned absolute paths are
    // equal or when velSameFile reports them as the same file.
    static bool sameName(const QString& first, const QString& second)
    {
        if (first == QLatin1String("-") || second == QLatin1String("-"))
            return false;
        return QDir::cleanPath(QFileInfo(first).absoluteFilePath()) == QDir::cleanPath(QFileInfo(second).absoluteFilePath())
               || velSameFile(first, second);
    }

    // The rewritten argument list, used by parse and by readInput's search for --print.
    QStringList m_args;
    Arguments& m_arguments;
    QString& m_error;
    // Declared before m_parser, and setUp in the constructor body runs only after both exist.
    Options m_options;
    QCommandLineParser m_parser;
};

} // namespace

// For example, "2/4" gives index 2 of 4 and " 1 / 3" is trimmed to 1 of 3. "4/4", "0/0", "a/b" and
// "1/2/3" are refused, because any other part count leaves both ok flags false.
bool BatchOptions::readShard(const QString& text, QString& error)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    if (parts.size() == 2) {
        shardIndex = parts.at(0).trimmed().toInt(&indexOk);
        shardCount = parts.at(1).trimmed().toInt(&countOk);
    }
    if (!indexOk || !countOk || shardCount < 1 || shardIndex < 0 || shardIndex >= shardCount) {
        error = QStringLiteral("--shard needs K/N with N at least 1 and K from 0 to N-1, not \"%1\"").arg(text);
        return false;
    }
    return true;
}

// Lists pdf, rpp and exportFile in that order, skipping empty ones. The PNG folder is not
// included.
QStringList RenderOptions::outputFiles() const
{
    QStringList files;
    for (const QString* file : {&pdf, &rpp, &exportFile}) {
        if (!file->isEmpty())
            files.append(*file);
    }
    return files;
}

bool parseArguments(const QStringList& args, Arguments& arguments, QString& error)
{
    // Reset first, so nothing from an earlier call stays in the caller's Arguments.
    arguments = Arguments();
    return Reader(args, arguments, error).read();
}

// Builds its own parser and options, so the same list and descriptions as parsing are shown
// without parsing anything.
QString helpText()
{
    QCommandLineParser parser;
    Options options;
    setUp(parser, options);
    // The parser names the program by the path it was started with.
    QString text = parser.helpText();
    // The parser's usage line shows argument 0, the path the program was started with, so that
    // path is replaced by the fixed program name.
    const QString started = QCoreApplication::arguments().value(0);
    if (!started.isEmpty())
        text.replace(QStringLiteral("Usage: ") + started, QStringLiteral("Usage: velmor-run"));
    return text
           + QStringLiteral("\nAlso:\n  velmor-run --batch JOBS.csv [--shard K/N] [--skip-existing] [--output-dir DIR] FILE\n"
                            "  velmor-run --burst GROUP [--pdf 'folder/{}.pdf'] [--rpp 'folder/{}.rpp'] [--compress]\n"
                            "             [--export csv|html|txt|xlsx 'folder/{}.csv'] FILE\n"
                            "  velmor-run --save OUT FILE\n  velmor-run --run-script FILE.vbs\n");
}

// A fixed short form listing the four main command shapes.
QString usageText()
{
    return QStringLiteral("Usage: velmor-run [options] FILE\n"
                          "       velmor-run --batch JOBS.csv FILE\n"
                          "       velmor-run --save OUT FILE\n"
                          "       velmor-run --run-script FILE.vbs\n"
                          "Run velmor-run --help for the options.");
}

} // namespace cli
