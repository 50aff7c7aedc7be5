// Database manager benchmark, offscreen: a report document holding 200 queries, each with
// its data source. Prints the median processor and wall time of making the manager edit
// the document (list filled, first dataset shown) and of switching between a query and a
// table, against the 30 ms each is allowed; and of a query panel's Test connection listing
// the tables of an SQLite database that has 1,000 of them, against 200 ms.
#include "bench/common/bench_timing.h"
#include "data/data_source.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data_ui/dataset_panel_registration.h"
#include "data_ui/db_manager.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_design.h"

#include "design/edit_panel.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kDataSets = 200;
constexpr int kRuns = 9;
constexpr double kTargetMs = 30;

void fill(TfrmVelDesign& document)
{
    for (int i = 1; i <= kDataSets; ++i) {
        TDBDataSet* dataSet = i == kDataSets ? static_cast<TDBDataSet*>(new TTable(&document))
                                              : static_cast<TDBDataSet*>(new TQuery(&document));
        dataSet->setNameUnchecked(QStringLiteral("Data%1").arg(i, 3, 10, QLatin1Char('0')));
        auto* source = new TDataSource(&document);
        source->setNameUnchecked(QStringLiteral("Ds%1").arg(i));
        source->setDataSet(dataSet);
    }
}

// An SQLite database of `count` tables of three columns each.
QString databaseOfTables(const QTemporaryDir& folder, int count)
{
    const QString path = folder.filePath(QStringLiteral("tables.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-tables"));
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        QSqlQuery sql(db);
        for (int i = 1; i <= count; ++i)
            sql.exec(QStringLiteral("CREATE TABLE T%1 (ID INTEGER, NAME VARCHAR(20), AMOUNT FLOAT)").arg(i, 4, 10, QLatin1Char('0')));
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-tables"));
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    classregistration::registerStorableClasses();
    // The panels the program registers at start-up, so switching shows each class's panel.
    registerDataSetPanels();

    TVelDesignWindow window;
    fill(*window.document());
    TfrmDbManager manager;
    manager.show();
    QCoreApplication::processEvents();

    std::vector<Sample> opening;
    for (int run = 0; run < kRuns; ++run) {
        manager.clearTarget();
        opening.push_back(measure([&] { manager.setTarget(&window); }));
    }
    report("open the manager on 200 datasets", opening, kTargetMs);

    const QList<TDataSet*> dataSets = manager.dataSets();
    TDataSet* query = dataSets.first();
    TDataSet* table = dataSets.last();
    std::vector<Sample> switching;
    for (int run = 0; run < kRuns; ++run) {
        switching.push_back(measure([&] {
            manager.selectDataSet(run % 2 ? query : table);
            QCoreApplication::processEvents();
        }));
    }
    report("switch between a query and a table", switching, kTargetMs);

    QTemporaryDir folder;
    auto* listed = qobject_cast<TQuery*>(query);
    listed->setDatabaseName(databaseOfTables(folder, 1000));
    manager.selectDataSet(table);
    manager.selectDataSet(listed);
    QCoreApplication::processEvents();
    auto* test = manager.currentPanel() ? manager.currentPanel()->findChild<QPushButton*>(QStringLiteral("btnTest")) : nullptr;
    if (!test) {
        std::fprintf(stderr, "the query panel has no Test connection button\n");
        return 1;
    }
    std::vector<Sample> listing;
    for (int run = 0; run < kRuns; ++run)
        listing.push_back(measure([&] {
            test->click();
            QCoreApplication::processEvents();
        }));
    auto* schema = manager.currentPanel()->findChild<QTreeWidget*>(QStringLiteral("tvSchema"));
    if (!schema || schema->topLevelItemCount() != 1000) {
        std::fprintf(stderr, "the panel did not list the 1,000 tables\n");
        return 1;
    }
    report("list the tables of a database of 1,000 tables", listing, 200);
    return 0;
}
