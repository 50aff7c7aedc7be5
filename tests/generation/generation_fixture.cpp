/*
 * Implements the generation fixture. TProbe is a printable that appends one ProbeHit to the
 * fixture's shared log for each print call, with page, column, position and, when it has an
 * expression, its value. prepare builds the evaluator and unprepare releases it. GenerationTest
 * builds a report inside its own document and keeps an SQLite orders file in a temporary
 * directory. It runs passes through a screen sink, and afterwards hitsOf, valuesOf and printOrder
 * read the log back in print order.
 */
#include "generation_fixture.h"

#include "data/plugins/dataset_info.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/rp_bands.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

// m_printed is reset so a stretch left unfinished by an earlier pass does not carry over. The
// evaluator exists only for a non-empty expression and is bound to the context's datasets and
// environment.
void TProbe::prepare(TRpPrintContext& context)
{
    TRpPrintable::prepare(context);
    m_printed = 0;
    if (!expression.isEmpty()) {
        m_evaluator = std::make_unique<TRpEvaluator>();
        m_evaluator->setDataSets(context.evaluatorDataSets());
        m_evaluator->setEnvironment(context.environment());
        m_evaluator->prepare(expression);
    }
}

// Stretching, with the 40-unit height addProbe sets and neededHeight 5000: it first asks for 4960
// more. If refused, it asks for kPiece - 40 = 1960 and records 2000 if granted, otherwise only 40.
// It then stays unfinished, so the next call works from the smaller remainder.
void TProbe::print(TRpPrintContext& context, double x, double y)
{
    const double designed = size()->nativeValue(TRpPrintableSize::HeightValue);
    const double remaining = neededHeight - m_printed;
    bool done = true;
    if (neededHeight > 0 && remaining > designed) {
        auto* band = qobject_cast<TRpCustomBand*>(parentControl());
        if (!context.requestExpansion(band, remaining - designed)) {
            // What fits of it on this page: one piece, or at least the designed height.
            m_printed += context.requestExpansion(band, kPiece - designed) ? kPiece : designed;
            done = false;
        }
    }
    setFinished(done);
    if (done)
        m_printed = 0;
    ProbeHit hit{name(), context.pageNumber(), 0, x + size()->nativeValue(TRpPrintableSize::LeftValue),
                 y + size()->nativeValue(TRpPrintableSize::TopValue), {}};
    // The column comes from the environment's COLUMNNUMBER variable.
    const TRpEvResult column = context.environment()->value(QStringLiteral("COLUMNNUMBER"));
    hit.column = column.integerValue();
    if (m_evaluator)
        hit.value = m_evaluator->value().displayText();
    m_log->push_back(hit);
    // The probe's name is drawn only when the pass has a sink with a painter, so passes through an
    // export filter alone just log.
    if (QPainter* painter = context.sink() ? context.sink()->painter() : nullptr)
        painter->drawText(context.sink()->toDevice(QPointF(hit.x, hit.y + 40)), name());
}

void TProbe::unprepare()
{
    m_evaluator.reset();
    TRpPrintable::unprepare();
}

// The US English locale keeps formatted values predictable. The database file lives in the
// temporary directory, which is deleted with the fixture.
GenerationTest::GenerationTest()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    document.setName(QStringLiteral("frmVelDesign1"));
    report = new TReport(&document);
    report->setNameUnchecked(QStringLiteral("Report"));
    report->page()->setPaperSize(TRpPaperSize::A4);
    setMargins(100);
    databasePath = dir.filePath(QStringLiteral("orders.db"));
}

// The locale is restored so that a test switching it cannot affect later tests.
GenerationTest::~GenerationTest()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void GenerationTest::setMargins(double margin)
{
    for (int value : {TRpPage::TopMarginValue, TRpPage::BottomMarginValue, TRpPage::LeftMarginValue,
                      TRpPage::RightMarginValue})
        report->page()->setNativeValue(value, margin);
}

TProbe* GenerationTest::addProbe(TControl* parent, const QString& name, const QString& expression, double top)
{
    auto* probe = new TProbe(&document, &log);
    probe->setNameUnchecked(name);
    probe->expression = expression;
    probe->setParentControl(parent);
    probe->size()->setNativeValue(TRpPrintableSize::TopValue, top);
    probe->size()->setNativeValue(TRpPrintableSize::HeightValue, 40);
    probe->size()->setNativeValue(TRpPrintableSize::WidthValue, 300);
    return probe;
}

// The database and query objects live in an inner scope, so they are destroyed before
// removeDatabase, as Qt requires for a named connection. Each row is bound by position in the
// order ID, CITY, CUSTOMER, AMOUNT.
void GenerationTest::createOrders(const QList<QVariantList>& rows)
{
    const QString connection = QStringLiteral("generation-fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databasePath);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TABLE ORDERS (ID INTEGER, CITY VARCHAR(20), CUSTOMER VARCHAR(30), AMOUNT DOUBLE)")));
        query.prepare(QStringLiteral("INSERT INTO ORDERS VALUES (?, ?, ?, ?)"));
        for (const QVariantList& row : rows) {
            for (int i = 0; i < row.size(); ++i)
                query.bindValue(i, row.at(i));
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

TQuery* GenerationTest::ordersQuery(const QString& sql)
{
    auto* query = new TQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabaseName(databasePath);
    query->sql()->setText(sql);
    return query;
}

// Without an export filter or sink, a TRpPrinter is created and kept in `sink`, so pages() can
// count its pages after the pass. Each such call replaces the previous sink.
TRpPassOutcome GenerationTest::runPass(TRpPassOptions options)
{
    if (!options.exportFilter && !options.sink) {
        sink = std::make_unique<TRpPrinter>();
        options.sink = sink.get();
    }
    TRpPass pass(*report, std::move(options));
    return pass.run();
}

std::vector<ProbeHit> GenerationTest::hitsOf(const QString& probe) const
{
    std::vector<ProbeHit> result;
    for (const ProbeHit& hit : log) {
        if (hit.probe == probe)
            result.push_back(hit);
    }
    return result;
}

QStringList GenerationTest::valuesOf(const QString& probe) const
{
    QStringList result;
    for (const ProbeHit& hit : hitsOf(probe))
        result.append(hit.value);
    return result;
}

QStringList GenerationTest::printOrder() const
{
    QStringList result;
    for (const ProbeHit& hit : log)
        result.append(hit.probe);
    return result;
}
