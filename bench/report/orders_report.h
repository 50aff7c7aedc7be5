// The orders benchmark data and report, shared by the report and preview benchmarks:
// N orders of five fields in SQLite, grouped by city with a group footer sum, page
// header and footer with page numbers and a summary with count and sum.
#pragma once

#include "data/query.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include "data/field.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>

namespace benchorders {

inline const char* const kCities[] = {"Berlin", "Lyon", "Madrid", "Oslo", "Porto", "Turin", "Vienna", "Zurich"};

inline bool writeOrders(const QString& path, int rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db,
                           "CREATE TABLE ORDERS (ID INTEGER PRIMARY KEY, CITY VARCHAR(20), CUSTOMER VARCHAR(30), "
                           "ORDER_DATE DATE, AMOUNT FLOAT); BEGIN;",
                           nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO ORDERS VALUES (?,?,?,?,?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < rows; ++i) {
        const QByteArray customer = "Customer " + QByteArray::number(i % 997);
        const QByteArray date = QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text(insert, 2, kCities[(i * 7) % 8], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, customer.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 5, (i % 1009) * 1.25);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The orders report; positions in tenths of a millimetre.
class OrdersReport {
public:
    explicit OrdersReport(const QString& database)
    {
        m_report = new TReport(&m_root);
        m_report->setNameUnchecked(QStringLiteral("Report"));
        m_report->page()->setPaperSize(TRpPaperSize::A4);
        m_query = new TQuery(&m_root);
        m_query->setNameUnchecked(QStringLiteral("Orders"));
        m_query->setDatabaseName(database);
        m_query->sql()->setText(QStringLiteral("SELECT ID, CITY, CUSTOMER, ORDER_DATE, AMOUNT FROM ORDERS ORDER BY CITY, ID"));
        m_report->setDataSet(m_query);
        build();
    }

    TReport& report() { return *m_report; }
    TQuery& query() { return *m_query; }

private:
    template <class Band = TRpBand>
    Band* band(const QString& name, TRpBandType type, double height)
    {
        return rpNewBand<Band>(&m_root, m_report, name, type, height);
    }

    template <class Control>
    Control* control(TControl* parent, double left, double width, TAlignment alignment = TAlignment::taLeftJustify)
    {
        auto* control = new Control(&m_root);
        control->setNameUnchecked(QStringLiteral("C%1").arg(++m_controls));
        control->setParentControl(parent);
        control->size()->setNativeValue(TRpPrintableSize::LeftValue, left);
        control->size()->setNativeValue(TRpPrintableSize::TopValue, 5);
        control->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        control->size()->setNativeValue(TRpPrintableSize::HeightValue, 40);
        control->setAlignment(alignment);
        return control;
    }

    void field(TControl* parent, const QString& name, double left, double width, TAlignment alignment = TAlignment::taLeftJustify,
               const QString& mask = {})
    {
        auto* text = control<TRpDBText>(parent, left, width, alignment);
        text->setDataSet(m_query);
        text->setDataField(name);
        text->setMask(mask);
    }

    TRpExpr* expression(TControl* parent, const QString& text, double left, double width, TAlignment alignment,
                        const QString& mask = {})
    {
        auto* expr = control<TRpExpr>(parent, left, width, alignment);
        expr->setExpression(text);
        expr->setMask(mask);
        return expr;
    }

    void build()
    {
        TRpBand* header = band(QStringLiteral("PageHeader"), TRpBandType::rbPageHeader, 60);
        control<TRpLabel>(header, 0, 1000)->setCaption(QStringLiteral("Orders by city"));
        auto* pageNumber = control<TRpSysData>(header, 1500, 400, TAlignment::taRightJustify);
        pageNumber->setData(TRpSysDataType::rpsPageNumber);
        TRpBand* footer = band(QStringLiteral("PageFooter"), TRpBandType::rbPageFooter, 60);
        expression(footer, QStringLiteral("'Page '+STR(PAGENUMBER)"), 1500, 400, TAlignment::taRightJustify);

        auto* city = band<TRpGroup>(QStringLiteral("CityGroup"), TRpBandType::rbGroupHeader, 55);
        city->setExpression(QStringLiteral("Orders.CITY"));
        field(city, QStringLiteral("CITY"), 0, 800);
        TRpBand* cityFooter = band(QStringLiteral("CityFooter"), TRpBandType::rbGroupFooter, 55);
        city->setFooterBand(cityFooter);
        expression(cityFooter, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 500, TAlignment::taRightJustify,
                   QStringLiteral("#,##0.00"))
            ->setResetAfterPrint(true);

        TRpBand* detail = band(QStringLiteral("Detail"), TRpBandType::rbDetail, 50);
        field(detail, QStringLiteral("ID"), 0, 200, TAlignment::taRightJustify);
        field(detail, QStringLiteral("CITY"), 250, 300);
        field(detail, QStringLiteral("CUSTOMER"), 600, 500);
        field(detail, QStringLiteral("ORDER_DATE"), 1150, 250);
        field(detail, QStringLiteral("AMOUNT"), 1450, 450, TAlignment::taRightJustify, QStringLiteral("#,##0.00"));

        TRpBand* summary = band(QStringLiteral("Summary"), TRpBandType::rbSummary, 60);
        expression(summary, QStringLiteral("COUNT"), 0, 500, TAlignment::taLeftJustify);
        expression(summary, QStringLiteral("SUM(Orders.AMOUNT)"), 1400, 500, TAlignment::taRightJustify,
                   QStringLiteral("#,##0.00"));
    }

    TComponent m_root;
    TReport* m_report;
    TQuery* m_query;
    int m_controls = 0;
};

// Peak resident memory of the process so far, in kilobytes.
inline long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads every field of every row of the query; answers a checksum (positive when rows
// were read).
inline double readAllRows(TQuery& query)
{
    query.open();
    double checksum = 0;
    for (query.first(); !query.eof(); query.next()) {
        for (TField* field : query.fields())
            checksum += field->value().toString().size();
    }
    return checksum;
}

// Runs this program again with the arguments, in a process of its own so that its peak
// memory is its own; answers the numbers it printed, or nothing when it failed.
inline QList<QByteArray> runMeasurement(const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s run failed: %s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput().trimmed().split(' ');
}

// The run of median `key` among three, so that one disturbed run does not decide a ratio.
// `runOne(sample)` answers false when a run failed.
template <class Sample, class Run, class Key>
bool medianOfThree(Run runOne, Key key, Sample& median)
{
    std::vector<Sample> runs(3);
    for (Sample& run : runs) {
        if (!runOne(run))
            return false;
    }
    std::sort(runs.begin(), runs.end(), [&key](const Sample& a, const Sample& b) { return key(a) < key(b); });
    median = runs[1];
    return true;
}

} // namespace benchorders
