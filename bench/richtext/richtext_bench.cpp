// The rich text benchmark: 1,000 records, each printing two paragraphs of text, rendered
// to PDF once through a database rich text control (the field holds RTF) and once through
// a plain database text (the field holds the same words as plain text). Processor time,
// median of five runs of each; the rich text run should take at most three times the
// plain one.
#include "data/local/query.h"
#include "engine/generation/rp_pass.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Builds an SQLite table of notes, each holding the same two sentences as RTF and as plain text,
// then renders a one-control report over it to PDF and compares processor times. writeNotes fills
// the database once. median calls run five times, and each call builds a fresh report tree but
// times only the printing pass, not the setup. main measures the plain control first, then the
// rich one, and fails if either median is not positive.
constexpr int kRecords = 1000;
constexpr int kRuns = 5;

// The inner block destroys the QSqlDatabase handle before removeDatabase is called, since Qt warns
// and keeps the connection alive while a handle to it still exists.
bool writeNotes(const QString& path)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        database.setDatabaseName(path);
        if (!database.open())
            return false;
        QSqlQuery query(database);
        query.exec(QStringLiteral("CREATE TABLE NOTE (ID INTEGER, RICH TEXT, PLAIN TEXT)"));
        // One transaction wraps all 1,000 inserts, so SQLite commits once instead of once per row.
        database.transaction();
        query.prepare(QStringLiteral("INSERT INTO NOTE VALUES (?, ?, ?)"));
        for (int i = 1; i <= kRecords; ++i) {
            const QString first = QStringLiteral("Note %1 opens with a sentence of ordinary length.").arg(i);
            const QString second = QStringLiteral("A second paragraph closes note %1 with a few more words.").arg(i);
            query.addBindValue(i);
            // The RTF sets Arial at 10 points (\fs20 is in half-points), prints the first sentence
            // bold and ends each sentence with \par, giving two paragraphs.
            query.addBindValue(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 "
                                              "\\b %1\\b0\\par %2\\par}")
                                   .arg(first, second));
            // A newline separates the same two sentences, so both controls print matching words on
            // two lines.
            query.addBindValue(first + QLatin1Char('\n') + second);
            if (!query.exec())
                return false;
        }
        database.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return true;
}

double processorSeconds()
{
    // std::clock measures this process's processor time, so time spent waiting on disk or other
    // processes is left out.
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// One run of the report with the field printed by `Control`; processor seconds.
template <class Control>
double run(const QString& database, const QString& field, const QString& pdf)
{
    TComponent root;
    auto* report = new TReport(&root);
    report->setNameUnchecked(QStringLiteral("Report"));
    report->page()->setPaperSize(TRpPaperSize::A4);
    auto* query = new TQuery(&root);
    query->setNameUnchecked(QStringLiteral("Notes"));
    query->setDatabaseName(database);
    query->sql()->setText(QStringLiteral("SELECT ID, RICH, PLAIN FROM NOTE ORDER BY ID"));
    report->setDataSet(query);
    TRpBand* detail = rpNewBand(&root, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 120);
    auto* text = new Control(&root);
    text->setNameUnchecked(QStringLiteral("Text"));
    text->setParentControl(detail);
    text->size()->setNativeValue(TRpPrintableSize::WidthValue, 1800);
    text->size()->setNativeValue(TRpPrintableSize::HeightValue, 110);
    text->setDataSet(query);
    text->setDataField(field);

    // The clock starts only after the report and its control are built, so setup is not part of
    // the measured time.
    const double start = processorSeconds();
    TRpPrinter sink;
    sink.setDestination(TRpDestination::Pdf);
    sink.setPdfFile(pdf);
    TRpPassOptions options;
    options.sink = &sink;
    TRpPass pass(*report, options);
    if (pass.run() != TRpPassOutcome::Finished)
        return -1;
    return processorSeconds() - start;
}

template <class Control>
double median(const QString& database, const QString& field, const QString& pdf)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(run<Control>(database, field, pdf));
    std::sort(times.begin(), times.end());
    // With five runs the sorted middle index is 2; for example, times {0.9, 1.0, 1.1, 1.3, 2.0}
    // give 1.1, ignoring one slow outlier.
    return times[kRuns / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // This defaults to Qt's offscreen platform when none is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("notes.db"));
    if (!writeNotes(database)) {
        std::fprintf(stderr, "could not write the notes database\n");
        return 1;
    }
    const double plain = median<TRpDBText>(database, QStringLiteral("PLAIN"), dir.filePath(QStringLiteral("plain.pdf")));
    const double rich =
        median<TRpDBRichText>(database, QStringLiteral("RICH"), dir.filePath(QStringLiteral("rich.pdf")));
    if (plain <= 0 || rich <= 0) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("%d records, two paragraphs each, to PDF (processor seconds, median of %d)\n", kRecords, kRuns);
    std::printf("  plain database text  %.3f\n  database rich text   %.3f\n  ratio                %.2f (target at most 3)\n",
                plain, rich, rich / plain);
    return 0;
}
