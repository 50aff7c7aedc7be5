// Barcodes printed by velmor-run onto PNG pages and read back with zbarimg.
#include "controls_fixture.h"

#include <QMetaEnum>

namespace controlstest {
namespace {

// One parameter row: the symbology, the text set on the control, the string zbarimg prints for the
// symbol (symbology name, colon, data, which can differ from the text when a check digit or
// leading zero is added), and the control's size in native units.
struct DecodeCase {
    TBarCodeType type;
    const char* text;
    const char* decoded; // as zbarimg reports it
    double width;        // native units
    double height;
};

// Joins the controls fixture with a parameter, so each DecodeCase runs as its own test with a
// barcode in the fixture's detail band.
class BarcodeDecoding : public ControlsTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(BarcodeDecoding, TheRunnerPrintsASymbolZbarReadsBack)
{
    const DecodeCase& c = GetParam();
    auto* code = add<TRpBarcode>(detail, 100, 100, c.width, c.height);
    code->setBarCodeType(c.type);
    code->setText(QString::fromUtf8(c.text));
    // The page is printed at 192 dpi; a null image means the run produced no page, so decoding is
    // not attempted.
    const QImage page = renderFirstPage(QStringLiteral("barcode"), 192);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(decodeSymbols(lastPage), QStringList{QString::fromUtf8(c.decoded)});
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeDecoding,
    ::testing::Values(
        DecodeCase{TBarCodeType::Code39, "VELMOR-42 $", "CODE-39:VELMOR-42 $", 1600, 250},
        DecodeCase{TBarCodeType::Interleaved2Of5, "1234567", "I2/5:01234567", 1200, 250},
        // 12 digits get the check digit 8 and a leading zero.
        DecodeCase{TBarCodeType::ITF14, "123456789012", "I2/5:01234567890128", 1600, 300},
        DecodeCase{TBarCodeType::EAN13, "590123412345", "EAN-13:5901234123457", 1000, 400},
        DecodeCase{TBarCodeType::EAN, "5901234123457", "EAN-13:5901234123457", 1000, 400},
        DecodeCase{TBarCodeType::EAN8, "9638507", "EAN-8:96385074", 800, 400},
        DecodeCase{TBarCodeType::Code128, "Velmor 128/x", "CODE-128:Velmor 128/x", 1600, 250},
        DecodeCase{TBarCodeType::QRCode, "https://example.org/velmor?r=1", "QR-Code:https://example.org/velmor?r=1",
                   500, 500}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) {
        // Test names join the enum key and the parameter index, so Code39 at index 0 becomes
        // Code390, and two rows of one symbology still get distinct names.
        return QString::fromLatin1(QMetaEnum::fromType<TBarCodeType>().valueToKey(int(info.param.type))).toStdString() +
               std::to_string(info.index);
    });

TEST_F(BarcodeDecoding, AValueTheSymbologyCannotCarryPrintsNothingAndTheRunnerSaysWhy)
{
    auto* good = add<TRpBarcode>(detail, 100, 50, 1600, 200);
    good->setText(QStringLiteral("OK"));
    auto* bad = add<TRpBarcode>(detail, 100, 300, 1000, 250);
    bad->setBarCodeType(TBarCodeType::EAN13);
    bad->setText(QStringLiteral("59012341234X"));
    RunResult run;
    // Passing run captures the runner's error output, where the message about the unencodable
    // barcode is expected.
    const QImage withBad = renderFirstPage(QStringLiteral("unencodable"), 96, &run);
    ASSERT_FALSE(withBad.isNull());
    EXPECT_EQ(decodeSymbols(lastPage), QStringList{QStringLiteral("CODE-39:OK")});
    // The message names the failing control and its value, and only that control: the good barcode
    // must not be reported.
    EXPECT_TRUE(run.err.contains(QLatin1String("Barcode2"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("59012341234X"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QLatin1String("Barcode1"))) << run.err.toStdString();

    // The page is the same as without the bad barcode: not a single pixel of it printed.
    delete bad;
    const QImage without = renderFirstPage(QStringLiteral("without"), 96);
    // Whole-image equality: any pixel the bad barcode left behind would make the two renders
    // differ.
    EXPECT_TRUE(withBad == without);
}

} // namespace
} // namespace controlstest
