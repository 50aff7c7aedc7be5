// A report's links to datamodules through velmor-run --save: names and paths in any
// script come back as written, and a report whose datamodule file cannot be found is not
// converted into one that has silently lost the link.
#include "runner_support.h"

#include "document/class_registration.h"
#include "document/file_kind.h"
#include "document/report_file.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_report.h"

#include <QDir>

using namespace runnertest;

namespace {

class DataModuleLinkRun : public RunnerTest {
protected:
    // Saves a datamodule named Sales as `dataModuleFile` and a report titled `title` that
    // links to it as `reportFile`.
    void writeLinkedReport(const QString& reportFile, const QString& dataModuleFile, const QString& title)
    {
        classregistration::registerStorableClasses();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dataModuleFile).absolutePath()));
        TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
        dataModule->setName(QStringLiteral("Sales"));
        reportfile::saveDataModule(*dataModule, dataModuleFile);
        {
            TfrmVelDesign document;
            document.report()->setReportTitle(title);
            auto* link = new TVelDataModuleLink(&document);
            link->setDataModule(dataModule);
            ASSERT_TRUE(document.saveToFile(reportFile)) << document.lastError().toStdString();
        }
        TVelApplication::instance().closeAll();
    }

    static reportfile::TReportFileContents header(const QString& file)
    {
        return reportfile::decodeReport(testsupport::readFile(file), filekind::of(file));
    }
};

} // namespace

TEST_F(DataModuleLinkRun, TitlesAndPathsOutsideLatin1ComeBackAsWritten)
{
    const QString title = QString::fromUtf8("Отчёт 東京 € “Ω”");
    const QString dataModuleFile = path(QString::fromUtf8("Данные 東京/модуль€.vdm"));
    writeLinkedReport(path("linked.vtx"), dataModuleFile, title);

    // Text form to binary and back again, each read by a fresh runner.
    ASSERT_EQ(run({QStringLiteral("--save"), path("copy.vrp"), path("linked.vtx")}).exitCode, 0);
    const RunResult back = run({QStringLiteral("--save"), path("back.vtx"), path("copy.vrp")});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    for (const QString& file : {path("copy.vrp"), path("back.vtx")}) {
        const reportfile::TReportFileContents contents = header(file);
        EXPECT_EQ(contents.title, title) << file.toStdString();
        ASSERT_EQ(contents.entries.size(), 1) << file.toStdString();
        EXPECT_EQ(contents.entries.first().name, QStringLiteral("Sales"));
        EXPECT_EQ(contents.entries.first().path, dataModuleFile);
    }
}

TEST_F(DataModuleLinkRun, AReportWhoseDataModuleIsMissingIsNotConverted)
{
    writeLinkedReport(path("linked.vtx"), path("dm/sales.vdm"), QStringLiteral("Sales"));
    ASSERT_TRUE(QFile::remove(path("dm/sales.vdm")));
    ASSERT_TRUE(testsupport::writeFile(path("old.vtx"), "old report"));
    ASSERT_TRUE(testsupport::writeFile(path("old.~vt"), "old backup"));

    for (const char* out : {"old.vtx", "new.vrp"}) {
        const RunResult result = run({QStringLiteral("--save"), path(out), path("linked.vtx")});
        EXPECT_EQ(result.exitCode, 1) << out;
        EXPECT_TRUE(result.err.contains(QLatin1String("datamodule"))) << result.err.toStdString();
    }
    EXPECT_EQ(testsupport::readFile(path("old.vtx")), QByteArray("old report"));
    EXPECT_EQ(testsupport::readFile(path("old.~vt")), QByteArray("old backup"));
    EXPECT_FALSE(QFile::exists(path("new.vrp")));
    // The report itself still names the datamodule it was saved with.
    ASSERT_EQ(header(path("linked.vtx")).entries.size(), 1);
}

TEST_F(DataModuleLinkRun, ADataModuleMovedBesideTheReportInAnotherCaseIsStillFound)
{
    // Written elsewhere (another system, another case); the file now lies beside the
    // report and only its name still matches, without regard to case.
    writeLinkedReport(path("linked.vtx"), path("elsewhere/sales.vdm"), QStringLiteral("Sales"));
    ASSERT_TRUE(QFile::rename(path("elsewhere/sales.vdm"), path("SALES.VDM")));
    ASSERT_TRUE(QDir(path("elsewhere")).removeRecursively());

    const RunResult result = run({QStringLiteral("--save"), path("copy.vtx"), path("linked.vtx")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const reportfile::TReportFileContents contents = header(path("copy.vtx"));
    ASSERT_EQ(contents.entries.size(), 1);
    EXPECT_EQ(contents.entries.first().path, path("SALES.VDM"));
}
