// The new controls in report files and on the palette.
#include "controls_fixture.h"

#include "core/class_registry.h"
#include "core/stream/component_stream.h"
#include "core/stream/form_conversion.h"
#include "data/local/query.h"

namespace controlstest {
namespace {

// Fixture for the file tests: fill() builds one of each new control with non-default settings, and
// streamText() gives the document's text form, which the tests compare.
class ControlsFile : public ControlsTest {
protected:
    // One of each new control, every property away from its default.
    void fill()
    {
        // The query is named Items so the barcode's data set reference is saved by that name and
        // resolves in the reopened copy; the PDF test also deletes it by that name.
        auto* query = new TQuery(&document);
        query->setNameUnchecked(QStringLiteral("Items"));
        auto* headerBand = rpNewBand(&document, report, QStringLiteral("Heading"), TRpBandType::rbColumnHeader, 120);
        auto* header = add<TRpHeader>(headerBand, 100, 20, 1500, 100);
        // Three column positions, one fractional, replace the default "50" checked in the defaults
        // test.
        header->setColumns(QStringLiteral("20;55.5;80"));
        header->setHeaderStyle(TRpHeaderStyle::hsColor);
        header->setHeaderColor(clYellow);
        header->setColumnColors(true);
        header->setColumnColor1(clLime);
        header->setColumnColor2(clBlue);
        header->setLineHorz(false);
        header->lineVertPen()->setWidth(3);
        header->lineVertPen()->setColor(clRed);
        header->frame()->setDrawTop(true);
        auto* line = add<TRpLine>(detail, 0, 0, 10, 10);
        // Linking the line to the header puts "Header = RpHeader1" in the saved form, a reference
        // by component name that must reconnect after reopening.
        line->setHeader(header);
        line->setColumnLeft(7);
        auto* footerBand = rpNewBand(&document, report, QStringLiteral("Closing"), TRpBandType::rbSummary, 90);
        auto* footer = add<TRpFooter>(footerBand, 0, 0, 10, 60);
        footer->setHeader(header);
        // QRCode, no clear zone and a yellow background all differ from the defaults checked later
        // (Code39, clear zone on, white).
        auto* code = add<TRpBarcode>(detail, 200, 100, 800, 150);
        code->setBarCodeType(TBarCodeType::QRCode);
        // Accented text checks that non-ASCII characters survive both file formats; it is compared
        // again after reopening.
        code->setText(QStringLiteral("Velmor \u00e9t\u00e9"));
        code->setClearZone(false);
        code->setBarColor(clBlue);
        code->setColor(clYellow);
        code->setDataSet(query);
        code->setDataField(QStringLiteral("CODE"));
        auto* turned = add<TRpRLabel>(detail, 1100, 100, 400, 300);
        turned->setCaption(QStringLiteral("Turned caption"));
        turned->setAngle(-30);
        turned->setOutLine(true);
        turned->setOutLineFillColor(clRed);
        turned->setTransparent(false);
        turned->setColor(clLime);
    }

    // Writes the root component to the binary stream and converts that to the text form, so two
    // documents compare as readable text.
    QByteArray streamText() { return formconversion::binaryToText(componentstream::writeRoot(&document)); }
};

TEST_F(ControlsFile, EveryNewControlSavesAndReopensIdenticallyInBothFormats)
{
    fill();
    const QByteArray original = streamText();
    // Each class name and a few non-default properties must appear, showing they are streamed and
    // not skipped.
    for (const char* marker : {"TRpHeader", "TRpLine", "TRpFooter", "TRpBarcode", "TRpRLabel", "BarCodeType = QRCode",
                               "HeaderStyle = hsColor", "Header = RpHeader1", "Angle = -30"})
        EXPECT_TRUE(original.contains(marker)) << marker << "\n" << original.constData();

    // Saves in each of the two file forms, reopens into a fresh designer document and compares its
    // text form with the original.
    for (const char* name : {"all.VRP", "all.VTX"}) {
        ASSERT_TRUE(document.saveToFile(path(QLatin1String(name)))) << document.lastError().toStdString();
        TfrmVelDesign copy;
        ASSERT_TRUE(copy.loadFromFile(path(QLatin1String(name)))) << name << copy.lastError().toStdString();
        EXPECT_EQ(formconversion::binaryToText(componentstream::writeRoot(&copy)).toStdString(), original.toStdString())
            << name;
        // Beyond matching text, the references must point at the copy's own components.
        auto* line = qobject_cast<TRpLine*>(copy.findComponent(u"RpLine1"));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->header(), copy.findComponent(u"RpHeader1"));
        auto* code = qobject_cast<TRpBarcode*>(copy.findComponent(u"RpBarcode1"));
        ASSERT_TRUE(code);
        EXPECT_EQ(code->dataSet(), copy.findComponent(u"Items"));
        EXPECT_EQ(code->text(), QStringLiteral("Velmor \u00e9t\u00e9"));
        // Saving the reopened copy gives the same bytes again.
        ASSERT_TRUE(copy.saveToFile(path(QStringLiteral("again-") + QLatin1String(name))));
        // A second save of the reopened copy must match the first file byte for byte, so a load
        // and save neither lose nor add anything.
        EXPECT_EQ(testsupport::readFile(path(QStringLiteral("again-") + QLatin1String(name))),
                  testsupport::readFile(path(QLatin1String(name))))
            << name;
    }
}

TEST_F(ControlsFile, NewControlsStartWithTheirDocumentedDefaults)
{
    TRpBarcode code;
    EXPECT_EQ(code.text(), QStringLiteral("12"));
    EXPECT_EQ(code.barCodeType(), TBarCodeType::Code39);
    EXPECT_TRUE(code.clearZone());
    EXPECT_EQ(code.bounds().size(), QSize(120, 20));
    EXPECT_EQ(code.color(), clWhite);
    TRpRLabel label;
    EXPECT_EQ(label.bounds().size(), QSize(100, 25));
    EXPECT_TRUE(label.transparent());
    TRpHeader header;
    EXPECT_EQ(header.bounds().size(), QSize(100, 20));
    EXPECT_EQ(header.columns(), QStringLiteral("50"));
    EXPECT_TRUE(header.lineHorz() && header.lineVert());
    // Stored ordinals of the first thirteen symbologies stay where they were.
    EXPECT_EQ(int(TBarCodeType::FIMC), 12);
    // QRCode takes the next value after FIMC; files store these numbers, so the first thirteen
    // must keep their values.
    EXPECT_EQ(int(TBarCodeType::QRCode), 13);
}

TEST_F(ControlsFile, TheExtraPageListsTheNewClassesWithCaptionsAndIcons)
{
    const TClassRegistry& registry = TClassRegistry::instance();
    // Stays -1 when no page is named Extra; if several are, the last one wins.
    int extra = -1;
    for (int page = 0; page < registry.pageCount(); ++page)
        if (registry.pageName(page) == QLatin1String("Extra"))
            extra = page;
    ASSERT_GE(extra, 0);
    struct Expected {
        const char* className;
        const char* caption;
    };
    const Expected expected[] = {{"TRpHeader", "Table Header"}, {"TRpLine", "Table Line"}, {"TRpFooter", "Table Footer"},
                                 {"TRpBarcode", "Barcode"},     {"TRpRLabel", "Rotated label"}};
    QStringList order;
    for (int i = 0; i < registry.entryCount(extra); ++i)
        order << registry.className(extra, i);
    // previous holds the position of the last matched class, so each class must come after it: the
    // listed order is required, gaps between them are allowed.
    int previous = -1;
    for (const Expected& e : expected) {
        const int at = int(order.indexOf(QLatin1String(e.className)));
        ASSERT_GE(at, 0) << e.className;
        EXPECT_GT(at, previous) << e.className;
        previous = at;
        // Each entry needs its caption and a 24 by 24 icon with some visible ink.
        const auto entry = registry.entry(extra, at);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->caption.toStdString(), e.caption);
        ASSERT_GE(entry->imageIndex, 3) << e.className;
        const QImage icon = registry.images().at(entry->imageIndex);
        EXPECT_EQ(icon.size(), QSize(24, 24)) << e.className;
        EXPECT_FALSE(inkBox(icon, icon.rect()).isEmpty()) << e.className;
    }
}

// One saved report is printed straight to PDF and also to a prepared report that is then rendered
// to PNG pages; the QR Code must decode the same both ways.
TEST_F(ControlsFile, AReportWithTheNewControlsPrintsToPdfPngAndPreparedReports)
{
    fill();
    // No database behind the query here: the barcode prints its own text.
    delete document.findComponent(u"Items");
    const QString file = path(QStringLiteral("all.vtx"));
    ASSERT_TRUE(document.saveToFile(file));
    const QString expected = QStringLiteral("QR-Code:Velmor \u00e9t\u00e9");

    RunResult run = runRunner({QStringLiteral("--pdf"), path(QStringLiteral("all.pdf")), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The PDF is drawn at the device's own resolution; read back at 200 dpi.
    QProcess raster;
    // Decoding works from an image file, so the PDF is rasterised to one PNG first.
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), path(QStringLiteral("all.pdf")),
                                              path(QStringLiteral("from-pdf"))});
    // Waits up to 60 seconds; whether the PNG came out is judged by the decode that follows.
    ASSERT_TRUE(raster.waitForFinished(60000));
    EXPECT_EQ(decodeSymbols(path(QStringLiteral("from-pdf.png"))), QStringList{expected});

    // The runner first writes a prepared report, then a second run renders that file, not the
    // report definition, to PNG pages at 192 dpi.
    run = runRunner({QStringLiteral("--rpp"), path(QStringLiteral("all.rpp")), file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = runRunner({QStringLiteral("--png"), path(QStringLiteral("pages")), QStringLiteral("--dpi"), QStringLiteral("192"),
                     path(QStringLiteral("all.rpp"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(decodeSymbols(path(QStringLiteral("pages/page-001.png"))), QStringList{expected});
}

} // namespace
} // namespace controlstest
