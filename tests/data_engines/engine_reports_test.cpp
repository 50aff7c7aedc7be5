// Reports over datamodules that hold each new class, saved, opened by velmor-run and
// exported: the same grouped report gives the same cells through every class of an
// engine, parameters come from the command line, and a failure ends the run with status 1
// and a message naming the dataset.
#include "new_engines_fixture.h"

#include "core/strings.h"
#include "data/odbc/ado_dataset.h"
#include "data/client/client_dataset.h"
#include "data/firebird/ib_dataset.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "document/class_registration.h"
#include "document/report_file.h"
#include "document/vel_application.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "support/test_support.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace {

const QString kRunner = QStringLiteral(VELMOR_BINARY_DIR "/cli/velmor-run");
const QString kOrderedPeople = QStringLiteral("SELECT ID, NAME, ACTIVE, AMOUNT FROM PEOPLE ORDER BY ACTIVE, ID");

struct RunResult {
    int exitCode = -1;
    QString err;
};

// What a grouped report shows: the field it groups by, the fields of its lines, and an
// expression beside the total in each group footer (none when empty).
struct Grouping {
    QString groupField = QStringLiteral("ACTIVE");
    QStringList lineFields{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("AMOUNT")};
    QString footerCaption;
};

class EngineReports : public NewEngineTest {
protected:
    void SetUp() override
    {
        NewEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::exists(kRunner)) << "velmor-run is not built";
        classregistration::registerStorableClasses();
    }
    void TearDown() override
    {
        TVelApplication::instance().closeAll();
        NewEngineTest::TearDown();
    }

    // A fresh datamodule "DM" in which the helpers make their datasets.
    TVelDataModule* newDataModule()
    {
        TVelApplication::instance().closeAll();
        TVelDataModule* dataModule = TVelApplication::instance().createDataModule();
        dataModule->setName(QStringLiteral("DM"));
        setHome(dataModule);
        return dataModule;
    }

    // Saves the datamodule and a report grouping `people` by ACTIVE with NAME and AMOUNT
    // lines and group totals; answers the report's path.
    QString saveReport(TVelDataModule* dataModule, TDataSet* people, int tag = 0, const Grouping& grouping = {})
    {
        const QString dm = folder.filePath(QStringLiteral("people.vdm"));
        reportfile::saveDataModule(*dataModule, dm);
        TfrmVelDesign document;
        document.setTag(tag);
        auto* link = new TVelDataModuleLink(&document);
        link->setDataModule(dataModule);
        TReport* report = document.report();
        report->setDataSet(people);
        auto* group = rpNewBand<TRpGroup>(&document, report, QStringLiteral("ByActive"), TRpBandType::rbGroupHeader, 50);
        group->setExpression(people->name() + QLatin1Char('.') + grouping.groupField);
        TRpBand* footer = rpNewBand<TRpBand>(&document, report, QStringLiteral("ByActiveFooter"), TRpBandType::rbGroupFooter, 50);
        group->setFooterBand(footer);
        if (!grouping.footerCaption.isEmpty())
            text<TRpExpr>(document, footer, 0)->setExpression(grouping.footerCaption);
        auto* total = text<TRpExpr>(document, footer, 1000);
        total->setExpression(QStringLiteral("SUM(%1.AMOUNT)").arg(people->name()));
        total->setResetAfterPrint(true);
        TRpBand* detail = rpNewBand<TRpBand>(&document, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 50);
        for (int column = 0; column < grouping.lineFields.size(); ++column) {
            auto* cell = text<TRpDBText>(document, detail, column == 2 ? 1000 : 300 * column);
            cell->setDataSet(people);
            cell->setDataField(grouping.lineFields[column]);
        }
        const QString file = folder.filePath(QStringLiteral("people.vtx"));
        EXPECT_TRUE(document.saveToFile(file)) << document.lastError().toStdString();
        TVelApplication::instance().closeAll();
        setHome(nullptr);
        return file;
    }

    template <class Control>
    Control* text(TfrmVelDesign& document, TControl* band, double left)
    {
        auto* control = new Control(&document);
        control->setNameUnchecked(names::defaultName(&document, control->className()));
        control->setParentControl(band);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, 600);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, 45);
        return control;
    }

    RunResult run(const QStringList& arguments)
    {
        QProcess process;
        if (runWithoutLeakCheck) {
            // LeakSanitizer's exit-time scan stops the world; with the Firebird client's
            // threads still parked in the library its tracer faults, which would be
            // reported as the run failing. The run itself is still checked by ASan.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            process.setProcessEnvironment(environment);
        }
        process.start(kRunner, arguments);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    bool runWithoutLeakCheck = false;

    // The CSV cells of the report run by velmor-run.
    QString exportedCells(const QString& report, const QStringList& options = {})
    {
        const QString csv = folder.filePath(QStringLiteral("people.csv"));
        QFile::remove(csv);
        const RunResult result = run(options + QStringList{QStringLiteral("--export"), QStringLiteral("csv"), csv, report});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QString::fromUtf8(testsupport::readFile(csv));
    }

    // The grouped report over each of the engine's new classes, by class.
    std::vector<std::pair<QString, QString>> cellsOfEveryClass()
    {
        std::vector<std::pair<QString, QString>> cells;
        if (servesAdo()) {
            TVelDataModule* dm = newDataModule();
            cells.push_back({QStringLiteral("TADOQuery"), exportedCells(saveReport(dm, adoQuery(QStringLiteral("People"), kOrderedPeople)))});
            dm = newDataModule();
            TADOTable* table = adoTable(QStringLiteral("People"), QStringLiteral("PEOPLE"), QStringLiteral("ACTIVE;ID"));
            cells.push_back({QStringLiteral("TADOTable"), exportedCells(saveReport(dm, table))});
            dm = newDataModule();
            TClientDataSet* client = clientOver(QStringLiteral("People"), adoQuery(QStringLiteral("Source"), kOrderedPeople));
            cells.push_back({QStringLiteral("TClientDataSet over ADO"), exportedCells(saveReport(dm, client))});
        }
        if (servesInterBase()) {
            TVelDataModule* dm = newDataModule();
            cells.push_back({QStringLiteral("TIBQuery"), exportedCells(saveReport(dm, ibQuery(QStringLiteral("People"), kOrderedPeople)))});
            dm = newDataModule();
            TClientDataSet* client = clientOver(QStringLiteral("People"), ibQuery(QStringLiteral("Source"), kOrderedPeople));
            cells.push_back({QStringLiteral("TClientDataSet over InterBase"), exportedCells(saveReport(dm, client))});
        }
        // The records of a client dataset's own file, written from the first class.
        if (!cells.empty()) {
            // Written by a client dataset outside the datamodule.
            setHome(nullptr);
            TClientDataSet* writer = clientOver(QStringLiteral("Writer"), localQuery(QStringLiteral("Source"), kOrderedPeople));
            const QString file = folder.filePath(QStringLiteral("people.cds"));
            writer->saveToFile(file);
            TVelDataModule* dm = newDataModule();
            auto* fromFile = new TClientDataSet(dm);
            fromFile->setName(QStringLiteral("People"));
            fromFile->setFileName(file);
            cells.push_back({QStringLiteral("TClientDataSet from its file"), exportedCells(saveReport(dm, fromFile))});
        }
        return cells;
    }
};

TEST_P(EngineReports, TheGroupedReportGivesTheSameCellsThroughEveryClass)
{
    const auto cells = cellsOfEveryClass();
    if (cells.empty())
        GTEST_SKIP() << "no ADO or InterBase class reaches this engine";
    const QString& expected = cells.front().second;
    // Group "false" (Zed) before group "true" (Adams, O'Brien), each with its total.
    const qsizetype zed = expected.indexOf(QLatin1String("Zed"));
    const qsizetype adams = expected.indexOf(QLatin1String("Adams"));
    const qsizetype obrien = expected.indexOf(QLatin1String("O'Brien"));
    EXPECT_TRUE(zed >= 0 && zed < adams && adams < obrien) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QLatin1String("10.5"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QLatin1String("1231.31"))) << expected.toStdString();
    for (const auto& [name, csv] : cells)
        EXPECT_EQ(csv, expected) << name.toStdString();
}

namespace {

// Orders of cities in city order, more of them than an ODBC block (256 records) or a
// block of kept records (1024) holds, with group breaks inside and across those blocks.
struct CityOrders {
    QString city;
    int count;
};

const std::vector<CityOrders>& cityOrders()
{
    static const std::vector<CityOrders> cities{{"Berlin", 300}, {"Lyon", 1}, {"Madrid", 724}, {"Oslo", 255},
                                                {"Porto", 257},  {"Turin", 1100}, {"Zagreb", 2}};
    return cities;
}

} // namespace

// Every class of every engine breaks the groups at each city: a group's value is compared
// with a copy of the last record's, never with storage the next fetch writes over.
TEST_P(EngineReports, AGroupByATextFieldBreaksAtEveryValueThroughEveryClass)
{
    // Through ODBC the city is a text of unbounded length, which the drivers describe as a
    // long text (a memo); elsewhere a sized text.
    const QString cityType = servesAdo() ? QString::fromLatin1(serverengines::columnTypes(engine()).memo)
                                         : QStringLiteral("VARCHAR(30)");
    withDatabase([&cityType](QSqlDatabase& db) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CITY %1, "
                                              "AMOUNT INTEGER)").arg(cityType)))
            << query.lastError().text().toStdString();
        ASSERT_TRUE(db.transaction());
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO ORDERS (ID, CITY, AMOUNT) VALUES (?, ?, 1)")));
        int id = 0;
        for (const CityOrders& city : cityOrders()) {
            for (int n = 0; n < city.count; ++n) {
                query.bindValue(0, ++id);
                query.bindValue(1, city.city);
                ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            }
        }
        ASSERT_TRUE(db.commit());
    });
    const QString sql = QStringLiteral("SELECT ID, CITY, AMOUNT FROM ORDERS ORDER BY CITY, ID");
    const QStringList cityFields{QStringLiteral("ID"), QStringLiteral("CITY")};
    // The local engine reads the SQLite file that the ODBC driver reaches too.
    const QString sqliteFile = engine() == serverengines::Engine::OdbcSqlite
                                   ? connection().database.section(QStringLiteral("Database="), 1)
                                   : QString();
    struct Case {
        const char* className;
        std::function<TDataSet*()> make;
        bool served;
    };
    const std::vector<Case> cases{
        {"TQuery",
         [&] {
             TQuery* query = localQuery(QStringLiteral("Orders"), sql);
             query->setDatabaseName(sqliteFile);
             return query;
         },
         !sqliteFile.isEmpty()},
        {"TTable",
         [&] {
             auto* table = new TTable(home());
             table->setName(QStringLiteral("Orders"));
             table->setDatabaseName(sqliteFile);
             table->setTableName(QStringLiteral("ORDERS"));
             table->setIndexFieldNames(QStringLiteral("CITY;ID"));
             return table;
         },
         !sqliteFile.isEmpty()},
        {"TADOQuery", [&] { return adoQuery(QStringLiteral("Orders"), sql); }, servesAdo()},
        {"TADOTable", [&] { return adoTable(QStringLiteral("Orders"), QStringLiteral("ORDERS"), QStringLiteral("CITY;ID")); },
         servesAdo()},
        {"TIBQuery", [&] { return ibQuery(QStringLiteral("Orders"), sql); }, servesInterBase()},
    };
    for (const Case& c : cases) {
        if (!c.served)
            continue;
        SCOPED_TRACE(c.className);
        runWithoutLeakCheck = QLatin1String(c.className) == QLatin1String("TIBQuery");
        TVelDataModule* dm = newDataModule();
        const QString report = saveReport(dm, c.make(), 0, {QStringLiteral("CITY"), cityFields, QStringLiteral("'Total '+Orders.CITY")});
        const QStringList lines = exportedCells(report).split(QLatin1Char('\n'));
        const QStringList totals = lines.filter(QStringLiteral("Total "));
        ASSERT_EQ(totals.size(), qsizetype(cityOrders().size())) << totals.join(QLatin1Char('\n')).toStdString();
        for (size_t i = 0; i < cityOrders().size(); ++i) {
            EXPECT_TRUE(totals[qsizetype(i)].contains(QStringLiteral("Total ") + cityOrders()[i].city)) << totals[qsizetype(i)].toStdString();
            EXPECT_TRUE(totals[qsizetype(i)].contains(QString::number(cityOrders()[i].count))) << totals[qsizetype(i)].toStdString();
        }
    }
}

TEST_P(EngineReports, ParametersOfADatamoduleComeFromTheCommandLine)
{
    if (!servesAdo() && !servesInterBase())
        GTEST_SKIP() << "no ADO or InterBase class reaches this engine";
    const QString sql = QStringLiteral("SELECT ID, NAME, ACTIVE, AMOUNT FROM PEOPLE WHERE ID > :MINID ORDER BY ACTIVE, ID");
    TVelDataModule* dm = newDataModule();
    TDataSet* people = nullptr;
    if (servesAdo()) {
        TADOQuery* query = adoQuery(QStringLiteral("People"), sql);
        query->parameters()->parameter(0)->setDataType(TFieldType::ftInteger);
        query->parameters()->parameter(0)->setValue(0);
        people = query;
    } else {
        TIBQuery* query = ibQuery(QStringLiteral("People"), sql);
        query->params()->param(0)->setDataType(TFieldType::ftInteger);
        query->params()->param(0)->setValue(0);
        people = query;
    }
    const QString report = saveReport(dm, people, 0x20);
    const QString all = exportedCells(report);
    EXPECT_TRUE(all.contains(QLatin1String("Zed"))) << "the stored value 0 selects everyone";
    const QString answered = exportedCells(report, {QStringLiteral("--param"), QStringLiteral("minid=1")});
    EXPECT_FALSE(answered.contains(QLatin1String("Zed"))) << answered.toStdString();
    EXPECT_TRUE(answered.contains(QLatin1String("O'Brien"))) << answered.toStdString();
}

TEST_P(EngineReports, AFailingDataSetEndsTheRunWithItsNameAndTheCause)
{
    if (!servesAdo() && !servesInterBase())
        GTEST_SKIP() << "no ADO or InterBase class reaches this engine";
    TVelDataModule* dm = newDataModule();
    const QString sql = QStringLiteral("SELECT * FROM MISSING_TABLE");
    TDataSet* broken = servesAdo() ? static_cast<TDataSet*>(adoQuery(QStringLiteral("Broken"), sql))
                                   : static_cast<TDataSet*>(ibQuery(QStringLiteral("Broken"), sql));
    const QString report = saveReport(dm, broken);
    const QString pdf = folder.filePath(QStringLiteral("broken.pdf"));
    const RunResult result = run({QStringLiteral("--pdf"), pdf, report});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("Broken"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("MISSING_TABLE"), Qt::CaseInsensitive)) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

INSTANTIATE_FOR_NEW_ENGINES(EngineReports);

} // namespace
