// velmor-run --batch, --shard and --skip-existing, run as users run them: the job
// lines on standard output, the exit status, and the files written, read back with
// pdftotext and pdfinfo or run through the runner again.
#include "runner_support.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

using namespace runnertest;

namespace {

// The first line of each job file: each column but OUT names a report parameter, and OUT names the
// file a job writes, relative to the output folder.
const QString kHeading = QStringLiteral("CITY,MAXID,MINIMUM,SINCE,OUT\n");

// Orders of one city up to an ID, from an amount on and since a date: parameters of four
// types. Each order prints as "#ID CITY".
void writeTypedReport(const QString& fileName, const QString& database)
{
    // The query filters on all four parameters, so the order numbers in an output show whether
    // each column was parsed as its type and applied.
    writeListReport(fileName, database,
                    QStringLiteral("SELECT ID, CITY FROM ORDERS WHERE CITY = :CITY AND ID <= :MAXID "
                                   "AND AMOUNT >= :MINIMUM AND ORDER_DATE >= :SINCE ORDER BY ID"),
                    {{QStringLiteral("CITY"), TFieldType::ftString},
                     {QStringLiteral("MAXID"), TFieldType::ftInteger},
                     {QStringLiteral("MINIMUM"), TFieldType::ftFloat},
                     {QStringLiteral("SINCE"), TFieldType::ftDate}},
                    QStringLiteral("'#'+STR(Orders.ID)+' '+Orders.CITY"));
}

QString fileText(const QString& path)
{
    // Reads the text formats straight from disk as UTF-8; PDFs go through pdfText instead.
    return QString::fromUtf8(testsupport::readFile(path));
}

class BatchTest : public RunnerTest {
protected:
    void SetUp() override
    {
        // Each test works on its own copy of the example database, so jobs never change the shared
        // file, and the report is written to point at that copy.
        RunnerTest::SetUp();
        database = path("orders.db");
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/velmor_examples.db"), database));
        report = path("typed.vtx");
        writeTypedReport(report, database);
        // out is made before any run so the first job has a folder to write into.
        ASSERT_TRUE(QDir().mkpath(path("out")));
    }

    // Options passed in come before the fixed ones. The job file goes into the test folder,
    // outside out, so outputFolder never counts it; --quiet keeps progress off standard error.
    RunResult batch(const QByteArray& jobs, QStringList options = {})
    {
        EXPECT_TRUE(testsupport::writeFile(path("jobs.csv"), jobs));
        options << QStringLiteral("--quiet") << QStringLiteral("--output-dir") << path("out") << QStringLiteral("--batch")
                << path("jobs.csv") << report;
        return run(options);
    }

    QStringList outputFolder() const
    {
        QStringList files;
        // Hidden files and subfolders are included, so a leftover partial or temporary output
        // anywhere under out shows up; folders themselves are not listed, only files.
        QDirIterator it(dir.filePath(QStringLiteral("out")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(dir.filePath(QStringLiteral("out"))).relativeFilePath(it.next()));
        // Sorted relative paths let the result be compared with an expected list.
        files.sort();
        return files;
    }

    QString database;
    QString report;
};

// Jobs over every city, each a one-page PDF.
QByteArray cityJobs(int count)
{
    // The city cycles with i % 6, so job 7 is Lyon again; every job uses MAXID 120, MINIMUM 0 and
    // SINCE 2024-01-01, and writes job-0.pdf up to job-(count-1).pdf.
    static const QStringList cities = {QStringLiteral("Berlin"), QStringLiteral("Lyon"), QStringLiteral("Madrid"),
                                       QStringLiteral("Oslo"), QStringLiteral("Porto"), QStringLiteral("Turin")};
    QByteArray jobs = kHeading.toUtf8();
    for (int i = 0; i < count; ++i)
        jobs += QStringLiteral("%1,120,0,2024-01-01,job-%2.pdf\n").arg(cities.at(i % cities.size())).arg(i).toUtf8();
    return jobs;
}

} // namespace

TEST_F(BatchTest, EachJobTakesItsParametersFromItsLineAndAFailedJobStopsNoOther)
{
    // A file where a job's folder would go: that job cannot be written.
    ASSERT_TRUE(testsupport::writeFile(path("out/blocked"), "a file"));
    // The jobs mix output formats, a subfolder, CSV quoting with a comma inside a name, and one
    // job whose folder would be the file blocked.
    const RunResult result = batch(kHeading.toUtf8()
                                   + "Madrid,10,100.5,2024-01-01,madrid.pdf\n"
                                     "Porto,8,500,2024-03-01,cities/porto.csv\n"
                                     "Oslo,10,0,2024-03-01,cities/oslo.txt\n"
                                     "Oslo,10,0,2024-01-01,blocked/oslo.pdf\n"
                                     "\"Porto\",8,0,2024-08-01,\"porto, late.htm\"\n"
                                     "Madrid,10,0,2024-01-01,madrid.rpp\n");
    // 1 means the batch ran but a job failed, against 0 when all are written and 2 when the job
    // file is refused.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // Written lines follow the job file's order, and only the failed job is missing.
    EXPECT_EQ(outputsWith(result, QStringLiteral("written")),
              QStringList({QStringLiteral("madrid.pdf"), QStringLiteral("cities/porto.csv"), QStringLiteral("cities/oslo.txt"),
                           QStringLiteral("porto, late.htm"), QStringLiteral("madrid.rpp")}))
        << result.outText().toStdString();
    ASSERT_EQ(outputsWith(result, QStringLiteral("failed")), QStringList{QStringLiteral("blocked/oslo.pdf")});
    EXPECT_TRUE(outputLines(result).contains(QStringLiteral("written\t2\tmadrid.pdf")));
    for (const QString& line : outputLines(result)) {
        if (line.startsWith(QLatin1String("failed"))) {
            EXPECT_TRUE(line.startsWith(QLatin1String("failed\t5\tblocked/oslo.pdf\tcould not make the folder"))) << line.toStdString();
        }
    }

    // Madrid up to 10 from 100.5: only order 5 (1 and 3 are smaller).
    const QString madrid = pdfText(path("out/madrid.pdf"));
    EXPECT_TRUE(madrid.contains(QLatin1String("#5 Madrid"))) << madrid.toStdString();
    EXPECT_FALSE(madrid.contains(QLatin1String("#1 Madrid")));
    // Porto with MAXID 8, MINIMUM 500 and SINCE 2024-03-01 must list 4 and 8 but neither 2 nor 7.
    const QString porto = fileText(path("out/cities/porto.csv"));
    EXPECT_TRUE(porto.contains(QLatin1String("#4 Porto")) && porto.contains(QLatin1String("#8 Porto"))) << porto.toStdString();
    EXPECT_FALSE(porto.contains(QLatin1String("#2 Porto")) || porto.contains(QLatin1String("#7 Porto")));
    EXPECT_TRUE(fileText(path("out/cities/oslo.txt")).contains(QLatin1String("#6 Oslo")));
    // The quotes are CSV quoting and are removed, keeping the comma inside the name; SINCE
    // 2024-08-01 with MINIMUM 0 must list 2 and 8 but not 4.
    const QString late = fileText(path("out/porto, late.htm"));
    EXPECT_TRUE(late.contains(QLatin1String("#2 Porto")) && late.contains(QLatin1String("#8 Porto"))) << late.toStdString();
    EXPECT_FALSE(late.contains(QLatin1String("#4 Porto")));
    // madrid.rpp is converted to PDF by a second run; with MINIMUM 0, order 1 appears, unlike in
    // madrid.pdf.
    ASSERT_EQ(run({QStringLiteral("--pdf"), path("from-rpp.pdf"), path("out/madrid.rpp")}).exitCode, 0);
    EXPECT_TRUE(pdfText(path("from-rpp.pdf")).contains(QLatin1String("#1 Madrid")));

    // blocked is listed only as the file placed there before the run.
    EXPECT_EQ(outputFolder(), QStringList({QStringLiteral("blocked"), QStringLiteral("cities/oslo.txt"), QStringLiteral("cities/porto.csv"),
                                           QStringLiteral("madrid.pdf"), QStringLiteral("madrid.rpp"),
                                           QStringLiteral("porto, late.htm")}))
        << "no output of the failed job, nothing half-written";
}

TEST_F(BatchTest, ABatchWhoseJobsAreAllWrittenExitsWithStatusZeroAndShowsProgress)
{
    ASSERT_TRUE(testsupport::writeFile(path("jobs.csv"), cityJobs(3)));
    const RunResult result =
        run({QStringLiteral("--output-dir"), path("out"), QStringLiteral("--batch"), path("jobs.csv"), report});
    // Without --quiet the runner reports progress on standard error, ending with the count of jobs
    // done and failed.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outputsWith(result, QStringLiteral("written")).size(), 3);
    EXPECT_TRUE(result.err.contains(QLatin1String("3 of 3 jobs done, 0 failed"))) << result.err.toStdString();
    // Run again over the same outputs with --skip-existing, every job is reported skipped, and
    // --quiet leaves standard error empty.
    const RunResult quiet = batch(cityJobs(3), {QStringLiteral("--skip-existing")});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(outputsWith(quiet, QStringLiteral("skipped")).size(), 3);
    EXPECT_TRUE(quiet.err.isEmpty()) << quiet.err.toStdString();
}

TEST_F(BatchTest, AJobNamingAnXlsxFileWritesAWorkbook)
{
    const RunResult result = batch(kHeading.toUtf8() + "Porto,120,0,2024-01-01,porto.xlsx\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(outputsWith(result, QStringLiteral("written")), QStringList{QStringLiteral("porto.xlsx")});
    // The .xlsx name alone selects the workbook format; the file must start with the zip signature
    // PK.
    EXPECT_TRUE(testsupport::readFile(path("out/porto.xlsx")).startsWith("PK")) << "an XLSX file is a zip archive";

    // --xlsx-sheet-per-page holds for the workbooks of a batch as for a single export.
    const RunResult pages = batch(kHeading.toUtf8() + "Lyon,120,0,2024-01-01,lyon.xlsx\n", {QStringLiteral("--xlsx-sheet-per-page")});
    ASSERT_EQ(pages.exitCode, 0) << pages.err.toStdString();
    const QJsonObject book = testsupport::readXlsx(path("out/lyon.xlsx"));
    // readXlsx reports a file it cannot read through an error entry, so that entry is checked
    // first and its message printed.
    ASSERT_FALSE(book.contains(QStringLiteral("error"))) << book.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_FALSE(sheets.isEmpty());
    // With --xlsx-sheet-per-page each page gets its own sheet, the first named Page 1.
    EXPECT_EQ(sheets.first().toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Page 1"));
}

TEST_F(BatchTest, BadJobFilesAreRefusedBeforeAnythingIsWritten)
{
    // A job file and the text its refusal must contain on standard error.
    struct Case {
        QByteArray jobs;
        const char* message;
    };
    const QByteArray good = "Madrid,10,0,2024-01-01,good.pdf\n";
    // Bad integer, float and date values, names leaving out through .. or an absolute path, a
    // second name for good.pdf, an unknown extension, a short line, an empty name and an unclosed
    // quote.
    const QList<Case> cases = {
        {"Madrid,ten,0,2024-01-01,a.pdf\n", "line 3"},
        {"Madrid,10,lots,2024-01-01,a.pdf\n", "line 3"},
        {"Madrid,10,0,2024-13-45,a.pdf\n", "line 3"},
        {"Madrid,10,0,2024-01-01,../a.pdf\n", "outside the output folder"},
        {"Madrid,10,0,2024-01-01,sub/../../a.pdf\n", "outside the output folder"},
        {"Madrid,10,0,2024-01-01,/tmp/a.pdf\n", "not a name inside the output folder"},
        {"Madrid,10,0,2024-01-01,./good.pdf\n", "lines 2 and 3 both write"},
        {"Madrid,10,0,2024-01-01,a.doc\n", "is not a .pdf, .rpp, .csv, .htm, .txt or .xlsx file"},
        {"Madrid,10,0,a.pdf\n", "line 3: 4 values for 5 columns"},
        {"Madrid,10,0,2024-01-01,\n", "line 3: the output name is empty"},
        {"\"Madrid,10,0,2024-01-01,a.pdf\n", "a quote is never closed"},
    };
    for (const Case& c : cases) {
        const RunResult result = batch(kHeading.toUtf8() + good + c.jobs);
        // Status 2 with an empty standard output means the file was refused before any job ran,
        // good.pdf included.
        EXPECT_EQ(result.exitCode, 2) << c.jobs.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << c.jobs.toStdString() << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.jobs.toStdString();
    }
    // Heading faults: a column no parameter matches, no OUT column, and one parameter named twice,
    // with CITY and city counting as the same name.
    const QList<Case> headings = {
        {"CITY,MAXID,MINIMUM,SINCE,NOPE,OUT\nMadrid,10,0,2024-01-01,1,a.pdf\n", "line 1: the report has no parameter NOPE"},
        {"CITY,MAXID,MINIMUM,SINCE\nMadrid,10,0,2024-01-01\n", "no OUT column"},
        {"CITY,city,OUT\nMadrid,Madrid,a.pdf\n", "named twice"},
    };
    for (const Case& c : headings) {
        const RunResult result = batch(c.jobs);
        EXPECT_EQ(result.exitCode, 2) << c.jobs.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << c.jobs.toStdString() << result.err.toStdString();
    }
    // A job file in the output folder that a job would write over.
    ASSERT_TRUE(testsupport::writeFile(path("jobs.csv"), kHeading.toUtf8() + "Madrid,10,0,2024-01-01,jobs.csv\n"));
    const QByteArray jobs = testsupport::readFile(path("jobs.csv"));
    // The output folder here is the test folder, where jobs.csv lives, so the job would replace
    // the file being read; it is refused and the file stays byte for byte as it was.
    const RunResult overJobs = run({QStringLiteral("--quiet"), QStringLiteral("--output-dir"), dir.path(),
                                    QStringLiteral("--batch"), path("jobs.csv"), report});
    EXPECT_EQ(overJobs.exitCode, 2);
    EXPECT_TRUE(overJobs.err.contains(QLatin1String("the batch reads"))) << overJobs.err.toStdString();
    EXPECT_EQ(testsupport::readFile(path("jobs.csv")), jobs);
    // An output through a link that leads out of the output folder.
    ASSERT_TRUE(QFile::link(dir.path(), path("out/up")));
    const RunResult linked = batch(kHeading.toUtf8() + "Madrid,10,0,2024-01-01,up/a.pdf\n");
    EXPECT_EQ(linked.exitCode, 2);
    EXPECT_TRUE(linked.err.contains(QLatin1String("outside the output folder"))) << linked.err.toStdString();
    // The link is removed before the final check, which must find nothing under out after all
    // these refused batches.
    ASSERT_TRUE(QFile::remove(path("out/up")));
    EXPECT_TRUE(outputFolder().isEmpty()) << outputFolder().join(QLatin1Char(' ')).toStdString();
}

TEST_F(BatchTest, ShardsTogetherWriteTheWholeBatchOnce)
{
    const QByteArray jobs = cityJobs(8);
    QStringList written;
    // Shards 0/3, 1/3 and 2/3 split the 8 jobs among three runs into one folder.
    for (const QString& shard : {QStringLiteral("0/3"), QStringLiteral("1/3"), QStringLiteral("2/3")}) {
        const RunResult result = batch(jobs, {QStringLiteral("--shard"), shard});
        ASSERT_EQ(result.exitCode, 0) << shard.toStdString() << result.err.toStdString();
        written += outputsWith(result, QStringLiteral("written"));
    }
    QStringList all;
    for (int i = 0; i < 8; ++i)
        all.append(QStringLiteral("job-%1.pdf").arg(i));
    written.sort();
    all.sort();
    // A job written by two shards would make the sorted lists differ in length, so equality means
    // each job was written exactly once.
    EXPECT_EQ(written, all);
    EXPECT_EQ(outputFolder(), all);
}

TEST_F(BatchTest, GnuParallelRunsTwoShardsSideBySide)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    // The test fails, not skips, when parallel is missing.
    ASSERT_FALSE(parallel.isEmpty()) << "GNU Parallel is not installed (scripts/install-deps)";
    ASSERT_TRUE(testsupport::writeFile(path("jobs.csv"), cityJobs(6)));
    // parallel runs the runner once for each value after :::, putting 0 and then 1 in place of {},
    // so shards 0/2 and 1/2 run at once into one folder; --will-cite stops GNU Parallel's citation
    // notice. Both runners' job lines reach parallel's standard output, which result holds.
    const RunResult result =
        run({QStringLiteral("--will-cite"), kRunner, QStringLiteral("--quiet"), QStringLiteral("--output-dir"), path("out"),
             QStringLiteral("--shard"), QStringLiteral("{}/2"), QStringLiteral("--batch"), path("jobs.csv"), report,
             QStringLiteral(":::"), QStringLiteral("0"), QStringLiteral("1")},
            {}, parallel);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList written = outputsWith(result, QStringLiteral("written"));
    written.sort();
    EXPECT_EQ(written.size(), 6) << result.outText().toStdString();
    // Every name either shard wrote is in the folder, nothing else is, and each is a whole
    // one-page PDF.
    EXPECT_EQ(written, outputFolder());
    for (const QString& file : written)
        EXPECT_EQ(pdfPages(path("out/") + file), 1) << file.toStdString();
}

TEST_F(BatchTest, AnInterruptedBatchResumesWithSkipExisting)
{
    // 150 jobs aim to keep the batch running past the first outputs; the assertion after the loop
    // checks it was still running.
    const int count = 150;
    ASSERT_TRUE(testsupport::writeFile(path("jobs.csv"), cityJobs(count)));
    const QStringList args = {QStringLiteral("--quiet"), QStringLiteral("--output-dir"), path("out"),
                              QStringLiteral("--batch"), path("jobs.csv"), report};
    QProcess process;
    process.start(kRunner, args);
    ASSERT_TRUE(process.waitForStarted());
    QByteArray out;
    while (!out.contains("written\t4\t") && process.state() == QProcess::Running) {
        process.waitForReadyRead(30000);
        out += process.readAllStandardOutput();
    }
    ASSERT_EQ(process.state(), QProcess::Running) << "the batch ended before it could be interrupted";
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished(30000);
    out += process.readAllStandardOutput();

    const QStringList before = outputFolder();
    int whole = 0;
    // Outputs are written as unnamed files and named once whole: nothing else is left.
    for (const QString& file : before) {
        EXPECT_TRUE(file.startsWith(QLatin1String("job-")) && file.endsWith(QLatin1String(".pdf"))) << file.toStdString();
        EXPECT_EQ(pdfPages(path("out/") + file), 1) << file.toStdString() << " is not a whole PDF";
        ++whole;
    }
    // Between 3 and 149 whole outputs are needed for the resume to have both skipped and remaining
    // jobs.
    ASSERT_GE(whole, 3);
    ASSERT_LT(whole, count);
    // A machine that stops before the batch flushes the disk can leave a named file empty;
    // such a file is no finished output and its job runs again.
    ASSERT_TRUE(QFile::resize(path("out/") + before.first(), 0));

    const RunResult resumed = run({QStringLiteral("--skip-existing"), QStringLiteral("--quiet"), QStringLiteral("--output-dir"),
                                   path("out"), QStringLiteral("--batch"), path("jobs.csv"), report});
    // With whole outputs before the kill, one of them emptied, the resumed run must skip whole - 1
    // and write the other count - whole + 1.
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_EQ(outputsWith(resumed, QStringLiteral("skipped")).size(), whole - 1);
    EXPECT_EQ(outputsWith(resumed, QStringLiteral("written")).size(), count - whole + 1);
    // In the end each of the 150 jobs has a one-page PDF.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(pdfPages(path("out/job-%1.pdf").arg(i)), 1) << i;
}
