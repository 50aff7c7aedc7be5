// Runs arbitrary script text against a report document exposed as "Owner", the way a
// report run exposes it: members of labels, bands, string lists, a dataset that is not
// open, the global object's getinstance and showmessage. Every run is bounded, so an
// endless loop ends with "Script interrupted"; a crash, hang or leak is a finding.
#include "core/font.h"
#include "data/data_notices.h"
#include "data/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "scripting/rp_script.h"
#include "scripting/rp_vcl_dispatch.h"

#include <QGuiApplication>

#include <cstdint>

namespace {

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velmor_bridge_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    classregistration::registerStorableClasses();
    datanotices::setMessageDisplay([](const QString&) {});
    datanotices::setExceptionDisplay([](const QString&) {});
    datanotices::setBeep([] {});
}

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUp();
    if (size > 16384)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TfrmVelDesign document;
    fillDocument(document);
    {
        TRpScript script;
        int checks = 0;
        script.setInterruptCheck([&checks] { return ++checks > 50; });
        script.setErrorDisplay([](const QString&) {});
        script.addNamedObject(QStringLiteral("Owner"), std::make_shared<TRpVcl2Dispatch>(&document), true);
        script.setScriptText(text);
        script.callProcedure(QStringLiteral("Main"));
    }
    return 0;
}
