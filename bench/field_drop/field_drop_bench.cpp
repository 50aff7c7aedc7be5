// Dropping fields onto a band, offscreen at 96 pixels per inch: twenty fields of a query
// dropped at once onto the detail band of a design window below a page header, with their
// captions in the header, and the window then painted. Prints the median processor and
// wall time of the drop and of the drop with the paint, against the 50 ms they are allowed;
// each run is undone before the next.
#include "bench/common/bench_timing.h"
#include "data/local/query.h"
#include "data_ui/field_drop.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cstdio>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kFields = 20;
constexpr int kRuns = 9;
constexpr double kTargetMs = 50;

// A table of twenty columns, F01 to F20.
QString databaseOfColumns(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("columns.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-columns"));
        db.setDatabaseName(path);
        db.open();
        QStringList columns;
        for (int i = 1; i <= kFields; ++i)
            columns.append(QStringLiteral("F%1 VARCHAR(20)").arg(i, 2, 10, QLatin1Char('0')));
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE WIDE (%1)").arg(columns.join(u',')));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-columns"));
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    classregistration::registerStorableClasses();
    QTemporaryDir folder;

    TVelDesignWindow window;
    TfrmVelDesign* document = window.document();
    auto* query = new TQuery(document);
    query->setNameUnchecked(QStringLiteral("Wide"));
    query->setDatabaseName(databaseOfColumns(folder));
    query->sql()->setText(QStringLiteral("SELECT * FROM WIDE"));
    window.report()->setDataSet(query);
    auto* header = rpNewBand(document, window.report(), QStringLiteral("Header"), TRpBandType::rbPageHeader, 80);
    auto* detail = rpNewBand(document, window.report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
    header->setDesigning(true);
    detail->setDesigning(true);
    window.resize(1400, 900);
    window.show();
    window.refreshView();
    QCoreApplication::processEvents();

    QList<fielddrop::DraggedField> fields;
    for (int i = 1; i <= kFields; ++i) {
        const QString name = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        fields.append({QStringLiteral("Wide"), name, QStringLiteral("Field %1").arg(i)});
    }
    const fielddrop::Target target{detail, QPoint(4, 4)};
    std::vector<Sample> dropping;
    std::vector<Sample> painted;
    for (int run = 0; run < kRuns * 2; ++run) {
        const bool paint = run % 2 == 1;
        const Sample sample = measure([&] {
            const QList<TRpDBText*> made = fielddrop::dropFields(&window, target, fields, fielddrop::Caption::TopBand);
            if (made.size() != kFields) {
                std::fprintf(stderr, "the drop made %lld text controls, not %d\n", qlonglong(made.size()), kFields);
                std::exit(1);
            }
            if (paint)
                window.repaint();
        });
        (paint ? painted : dropping).push_back(sample);
        window.undoStack()->undo();
        QCoreApplication::processEvents();
    }
    report("drop 20 fields with their captions", dropping, kTargetMs);
    report("drop 20 fields and paint the window", painted, kTargetMs);
    return 0;
}
