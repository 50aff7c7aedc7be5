// What a report's datasets may read, run by velmor-run: an ODBC driver only by the name it
// is registered under (a library given by path is never loaded), and a client dataset's
// data file only when it is a regular file of bounded size.
#include "runner_support.h"

#include "core/strings.h"
#include "data/client/client_dataset.h"
#include "data/local/query.h"
#include "document/vel_design.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace runnertest;

namespace {

// The path of a driver library, fixed when the tests are built; every case below puts it where an
// ODBC driver name would go.
const QString kForeignDriver = QStringLiteral(VELMOR_TEST_FOREIGN_DRIVER);

} // namespace

TEST_F(RunnerTest, AnOdbcDriverGivenAsALibraryPathIsNeverLoaded)
{
    // The mark file is handed to the runner in VELMOR_TEST_LOADED_MARK; the failure message below
    // takes its appearing as the sign that the named library was loaded.
    const QString mark = path("loaded.mark");
    const QString fileDsn = path("foreign.dsn");
    ASSERT_TRUE(testsupport::writeFile(fileDsn, "[ODBC]\nDRIVER=" + kForeignDriver.toUtf8() + "\nDatabase=x\n"));
    ASSERT_TRUE(QDir().mkpath(path("data/velmor")));
    // The runner gets XDG_DATA_HOME=path("data"), so it reads this alias file; the alias "Foreign"
    // carries the library path in its connection string.
    ASSERT_TRUE(testsupport::writeFile(path("data/velmor/VelmorAliases.ini"),
                                       "[Foreign]\nDriver=ODBC\nDatabase=DRIVER=" + kForeignDriver.toUtf8() + ";Database=x\n"));
    struct Case {
        const char* what;
        std::function<TDataSet*(TfrmVelDesign&)> dataSet;
    };
    const QList<Case> cases = {
        {"connection string",
         [&](TfrmVelDesign& d) { return adoQuery(d, QStringLiteral("DRIVER=%1;Database=x").arg(kForeignDriver), QStringLiteral("SELECT 1")); }},
        {"braced driver",
         [&](TfrmVelDesign& d) { return adoQuery(d, QStringLiteral("Driver={%1}").arg(kForeignDriver), QStringLiteral("SELECT 1")); }},
        {"driver hidden in a braced value",
         [&](TfrmVelDesign& d) {
             // The second DRIVER= sits inside the braced Database value, so a reader that split on
             // ';' without honouring braces would take it as the driver.
             return adoQuery(d, QStringLiteral("DRIVER={SQLite3};Database={x;DRIVER=%1}").arg(kForeignDriver), QStringLiteral("SELECT 1"));
         }},
        {"file DSN",
         [&](TfrmVelDesign& d) { return adoQuery(d, QStringLiteral("FILE NAME=") + fileDsn, QStringLiteral("SELECT 1")); }},
        {"alias",
         [](TfrmVelDesign& d) {
             auto* query = new TQuery(&d);
             query->setNameUnchecked(QStringLiteral("Orders"));
             query->setDatabaseName(QStringLiteral("Foreign"));
             query->sql()->setText(QStringLiteral("SELECT 1"));
             return query;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed before each case so a mark left by one case can neither fail nor hide the next.
        QFile::remove(mark);
        // Each case overwrites the same report and output paths.
        const QString report = path("foreign.vtx");
        saveReport(report, c.dataSet);
        const RunResult result = run({QStringLiteral("--export"), QStringLiteral("txt"), path("out.txt"), report},
                                     {{QStringLiteral("VELMOR_TEST_LOADED_MARK"), mark},
                                      {QStringLiteral("XDG_DATA_HOME"), path("data")}});
        EXPECT_FALSE(QFile::exists(mark)) << "the library named as driver was loaded";
        // Every way of naming the library must end with status 1 and a message naming the dataset
        // "Orders" and the word "registered".
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String("Orders"))) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String("registered"))) << result.err.toStdString();
    }
}

TEST_F(RunnerTest, AClientDatasetReadsOnlyARegularFileOfBoundedSize)
{
    const QString fifo = path("data.fifo");
    // Reading a FIFO that has no writer blocks, which is why the run below is given --timeout 5.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = path("huge.cds");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 513 << 20 is 537,919,488 bytes, one MiB past the 512 MB the runner is expected to allow.
        ASSERT_TRUE(file.resize(qint64(513) << 20)); // sparse: takes no room on the disk
    }
    struct Case {
        QString fileName;
        const char* cause;
    };
    const QList<Case> cases = {
        {QStringLiteral("/dev/zero"), "not a file"},
        {fifo, "not a file"},
        {huge, "larger than 512 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        const QString report = path("cds.vtx");
        saveReport(report, [&](TfrmVelDesign& d) {
            auto* data = new TClientDataSet(&d);
            data->setNameUnchecked(QStringLiteral("Orders"));
            data->setFileName(c.fileName);
            return data;
        });
        // --timeout 5 keeps a case that blocks from holding the test until run's own 120-second
        // wait ends.
        const RunResult result = run({QStringLiteral("--timeout"), QStringLiteral("5"), QStringLiteral("--export"),
                                      QStringLiteral("txt"), path("out.txt"), report});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.cause))) << result.err.toStdString();
        // Each refusal must name its cause and the dataset "Orders".
        EXPECT_TRUE(result.err.contains(QLatin1String("Orders"))) << result.err.toStdString();
    }
}
