// The reports the runner tests write.
#include "runner_support.h"

#include "data/local/query.h"
#include "data/odbc/ado_dataset.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "document/vel_memo.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

namespace runnertest {

// Builds and saves a one-band report: the detail band holds the memo "Note", the report reads the
// dataset makeDataSet creates, and a non-empty script replaces the script memo's text. Every
// component is parented to the document, which is why makeDataSet is handed the document.
void saveReport(const QString& fileName, const DataSetMaker& makeDataSet, const QString& script,
                const QStringList& noteLines)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TReport* report = document.report();
    report->setDataSet(makeDataSet(document));
    auto* detail = new TRpBand(&document);
    detail->setNameUnchecked(QStringLiteral("Detail"));
    detail->setParentControl(report);
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 300);
    auto* note = new TRpMemo(&document);
    note->setNameUnchecked(QStringLiteral("Note"));
    note->setParentControl(detail);
    // Auto stretch lets the memo grow past its 50-unit height when noteLines holds more than fits.
    note->setAutoStretch(true);
    note->size()->setNativeValue(TRpPrintableSize::WidthValue, 1500);
    note->size()->setNativeValue(TRpPrintableSize::HeightValue, 50);
    note->lines()->setLines(noteLines);
    if (!script.isEmpty())
        document.scriptHolder()->memo()->setText(script);
    // ASSERT_TRUE in a void helper returns only from this function on failure, so the calling test
    // goes on running and must not count on the file existing.
    ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
}

TDataSet* oneRecord(TfrmVelDesign& document)
{
    auto* query = new TQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabaseName(kExamples + QStringLiteral("/velmor_examples.db"));
    // One row, so the detail band prints once.
    query->sql()->setText(QStringLiteral("SELECT 1 AS ONE"));
    return query;
}

TDataSet* adoQuery(TfrmVelDesign& document, const QString& connectionString, const QString& sql)
{
    auto* query = new TADOQuery(&document);
    // Named "Orders" like oneRecord's query, so tests can look for that one name in the runner's
    // errors.
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setConnectionString(connectionString);
    query->sql()->setText(sql);
    return query;
}

} // namespace runnertest
