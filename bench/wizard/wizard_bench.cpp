// Report wizard and label start window benchmark, offscreen. The wizard is led through the
// list path over a table of 50 columns in an SQLite database made here, all fields
// chosen; what is timed is "&Create": generating the report into a new design window and
// showing that window with its first paint. The label start window is timed from its
// construction for a sheet of 4 x 20 labels to its first paint. Prints the median
// processor and wall time of each against its target.
#include "bench/common/bench_timing.h"
#include "core/settings/default_report_settings.h"
#include "design/design_window.h"
#include "document/class_registration.h"
#include "document/vel_application.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_report.h"
#include "labels/label_run.h"
#include "labels_ui/etiket_start_window.h"
#include "wizard/report_wizard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using benchtiming::Sample;
using benchtiming::measure;
using benchtiming::report;

constexpr int kColumns = 50;
constexpr int kRows = 200;
constexpr int kRuns = 9;

// Half the columns text, a quarter whole numbers, a quarter decimals.
QString columnType(int column)
{
    return column % 2 ? QStringLiteral("VARCHAR(%1)").arg(8 + column % 12)
                      : (column % 4 ? QStringLiteral("INTEGER") : QStringLiteral("DOUBLE"));
}

bool makeDatabase(const QString& fileName)
{
    const QString connection = QStringLiteral("wizard-bench");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        QStringList columns;
        QStringList values;
        for (int c = 1; c <= kColumns; ++c) {
            columns << QStringLiteral("FIELD_%1 %2").arg(c, 2, 10, QLatin1Char('0')).arg(columnType(c));
            values << QStringLiteral("?");
        }
        ok = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE WIDE (%1)").arg(columns.join(u',')));
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO WIDE VALUES (%1)").arg(values.join(u',')));
        for (int r = 0; ok && r < kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c)
                insert.bindValue(c - 1, c % 2 ? QVariant(QStringLiteral("r%1c%2").arg(r).arg(c)) : QVariant(r * c));
            ok = insert.exec();
        }
        ok = db.commit() && ok;
        if (!ok)
            std::fprintf(stderr, "database: %s\n", qPrintable(db.lastError().text()));
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

// The wizard on its last page, over the wide table with every field chosen.
std::unique_ptr<TfrmReportWizard> wizardReadyToCreate(const QString& database, TVelDesignWindow*& created)
{
    DefaultReportSettings defaults;
    defaults.units = QStringLiteral("MM");
    auto wizard = std::make_unique<TfrmReportWizard>([&created] {
        created = new TVelDesignWindow();
        created->show();
        return created;
    }, defaults);
    wizard->show();
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    QComboBox* databases = wizard->tableDatabaseList();
    databases->lineEdit()->setText(database);
    emit databases->textActivated(database);
    wizard->tableList()->setCurrentIndex(wizard->tableList()->findText(QStringLiteral("WIDE")));
    QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->moveAllButton(), Qt::LeftButton);
    while (wizard->currentPage() != TfrmReportWizard::FinalPage)
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    return wizard;
}

void benchWizard(const QString& database)
{
    std::vector<Sample> samples;
    int controls = 0;
    for (int run = 0; run < kRuns; ++run) {
        TVelDesignWindow* created = nullptr;
        std::unique_ptr<TfrmReportWizard> wizard = wizardReadyToCreate(database, created);
        if (wizard->printList()->count() != kColumns) {
            std::fprintf(stderr, "the wizard offers %d fields, not %d\n", wizard->printList()->count(), kColumns);
            return;
        }
        samples.push_back(measure([&] {
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
        }));
        if (!created) {
            std::fprintf(stderr, "no design window was created\n");
            return;
        }
        controls = created->document()->componentCount();
        wizard.reset();
        delete created;
        TVelApplication::instance().closeAll();
    }
    std::printf("the generated report holds %d components\n", controls);
    report("wizard: create a list of 50 fields + design window", samples, 300);
}

// An A4 sheet without margins, 4 columns and 20 labels down each.
void benchStartWindow()
{
    TComponent owner;
    auto* labels = new TReport(&owner);
    labels->page()->setPaperSize(TRpPaperSize::A4);
    for (int value : {TRpPage::TopMarginValue, TRpPage::BottomMarginValue, TRpPage::LeftMarginValue,
                      TRpPage::RightMarginValue})
        labels->page()->setNativeValue(value, 0);
    labels->page()->setColumns(4);
    rpNewBand(&owner, labels, QStringLiteral("Detail"), TRpBandType::rbDetail, 2970 / 20);
    const labelsheet::Layout sheet = labelsheet::layout(*labels);
    std::vector<Sample> samples;
    int shapes = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::unique_ptr<TfrmEtiket> window;
        samples.push_back(measure([&] {
            window = std::make_unique<TfrmEtiket>(*labels);
            window->show();
            QCoreApplication::processEvents();
        }));
        shapes = int(window->shapes().size());
    }
    std::printf("the sheet: %d x %d labels, %d shapes shown\n", sheet.columns, sheet.rows, shapes);
    report("label start window: a sheet of 80 labels shown", samples, 50);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    classregistration::registerStorableClasses();
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("wide.db"));
    if (!folder.isValid() || !makeDatabase(database))
        return 1;
    benchWizard(database);
    benchStartWindow();
    return 0;
}
