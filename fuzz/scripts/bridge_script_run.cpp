/*
 * Builds a small report document, runs the input's Main procedure against it as a script, and
 * collects what went wrong. run installs notice handlers that record shown exceptions into the
 * outcome. It keeps the document and script in an inner scope so they are destroyed before the
 * handlers are reset. describe shortens the outcome to one line.
 */
#include "fuzz/scripts/bridge_script_run.h"

#include "data/data_notices.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "scripting/rp_script.h"
#include "scripting/rp_vcl_dispatch.h"

namespace {

// Step checks come every few thousand steps; past this many the script is stopped.
constexpr int kMaxChecks = 50;
// Longer inputs are not run at all and give an empty outcome, which describe reports as
// "finished".
constexpr qsizetype kMaxInput = 16384;

// One dataset named Orders, a detail band holding Label1, and a string band Days with two lines,
// so scripts reaching through Owner find an object of each kind.
void fillDocument(TfrmVelDesign& document)
{
    TReport* report = document.report();
    auto* orders = new TQuery(&document);
    orders->setNameUnchecked(QStringLiteral("Orders"));
    orders->sql()->setText(QStringLiteral("SELECT 1 AS ID"));
    report->setDataSet(orders);
    auto* detail = rpNewBand<TRpBand>(&document, report, QStringLiteral("Detail"), TRpBandType::rbDetail, 60);
    auto* label = new TRpLabel(&document);
    label->setNameUnchecked(QStringLiteral("Label1"));
    label->setParentControl(detail);
    label->setCaption(QStringLiteral("caption"));
    auto* days = rpNewBand<TRpStringsBand>(&document, report, QStringLiteral("Days"), TRpBandType::rbSubDetail, 40);
    days->items()->setLines({QStringLiteral("Mon"), QStringLiteral("Tue")});
}

} // namespace

namespace bridgefuzz {

Outcome run(const QByteArray& input)
{
    Outcome outcome;
    if (input.size() > kMaxInput)
        return outcome;
    classregistration::registerStorableClasses();
    const auto note = [&outcome](const QString& message) { outcome.errors.append(message); };
    datanotices::setMessageDisplay([](const QString&) {});
    datanotices::setExceptionDisplay(note);
    datanotices::setBeep([] {});
    {
        TfrmVelDesign document;
        fillDocument(document);
        TRpScript script;
        int checks = 0;
        // Every check counts, so with a limit of 50 the run is stopped on the 51st check.
        script.setInterruptCheck([&checks] { return ++checks > kMaxChecks; });
        script.setErrorDisplay(note);
        script.addNamedObject(QStringLiteral("Owner"), std::make_shared<TRpVcl2Dispatch>(&document), true);
        script.setScriptText(QString::fromUtf8(input));
        script.callProcedure(QStringLiteral("Main"));
        outcome.stopped = script.stopped();
    }
    datanotices::setMessageDisplay({});
    datanotices::setExceptionDisplay({});
    datanotices::setBeep({});
    return outcome;
}

QString describe(const Outcome& outcome)
{
    if (!outcome.errors.isEmpty())
        return QStringLiteral("error: ") + outcome.errors.first().section(QLatin1Char('\n'), 0, 0)
            + QLatin1Char(' ') + outcome.errors.first().section(QLatin1Char('\n'), 1, 1).trimmed();
    return outcome.stopped ? QStringLiteral("stopped") : QStringLiteral("finished");
}

} // namespace bridgefuzz
