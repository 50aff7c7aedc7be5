// Barcodes printed through the engine: data-bound values and the device's resolution.
#include "controls_fixture.h"
#include "print_fixture.h"

#include "data/local/query.h"

namespace printtest {
namespace {

class BarcodePrint : public PrintTest {};

TEST_F(BarcodePrint, ADataBoundEan8PrintsTheFieldPaddedToSevenDigitsWithItsCheckDigit)
{
    auto* query = new TQuery(&document);
    MemoryDataSet records(QStringLiteral("Items"));
    records.add(QStringLiteral("CODE"), TRpEvFieldType::String, QStringLiteral("123"));
    context.byDataSet.insert(query, &records);

    auto* code = add<TRpBarcode>(100, 50, 900, 400);
    code->setBarCodeType(TBarCodeType::EAN8);
    code->setDataSet(query);
    code->setDataField(QStringLiteral("code"));
    const QImage page = renderPage(printOnce(code), sink.devicePageSize());
    EXPECT_EQ(controlstest::decodeSymbols(page), QStringList{QStringLiteral("EAN-8:00001236")});
    // The design-time text is left as it was.
    EXPECT_EQ(code->text(), QStringLiteral("12"));
}

// A record without a value prints no symbol in the fixed-length symbologies: padding
// nothing with zeros would print a code of zeros as though it were the record's.
TEST_F(BarcodePrint, AnEmptyFieldValuePrintsNoCodeOfZeros)
{
    auto* query = new TQuery(&document);
    MemoryDataSet records(QStringLiteral("Items"));
    records.add(QStringLiteral("CODE"), TRpEvFieldType::String, QString());
    context.byDataSet.insert(query, &records);
    for (TBarCodeType type : {TBarCodeType::EAN8, TBarCodeType::EAN13, TBarCodeType::ITF14}) {
        SCOPED_TRACE(int(type));
        auto* code = add<TRpBarcode>(100, 50, 1600, 400);
        code->setBarCodeType(type);
        code->setDataSet(query);
        code->setDataField(QStringLiteral("CODE"));
        const QImage page = renderPage(printOnce(code), sink.devicePageSize());
        EXPECT_TRUE(controlstest::inkBox(page, page.rect()).isEmpty());
        delete code;
    }
    EXPECT_EQ(barcode::paddedFieldText(TBarCodeType::EAN13, QString()), QString());
}

TEST_F(BarcodePrint, AMissingFieldPrintsTheText)
{
    auto* query = new TQuery(&document);
    MemoryDataSet records(QStringLiteral("Items"));
    context.byDataSet.insert(query, &records);
    auto* code = add<TRpBarcode>(100, 50, 1600, 300);
    code->setText(QStringLiteral("FALLBACK"));
    code->setDataSet(query);
    code->setDataField(QStringLiteral("NOSUCHFIELD"));
    const QImage page = renderPage(printOnce(code), sink.devicePageSize());
    EXPECT_EQ(controlstest::decodeSymbols(page), QStringList{QStringLiteral("CODE-39:FALLBACK")});
}

TEST_F(BarcodePrint, PostnetBarsKeepTheirSizeInInchesAndTheFrameIsNeverDrawn)
{
    auto* code = add<TRpBarcode>(0, 0, 1800, 300);
    code->setBarCodeType(TBarCodeType::PostnetZip);
    code->setText(QStringLiteral("12345"));
    code->frame()->setDrawTop(true);
    code->frame()->setDrawLeft(true);
    const QImage page = renderPage(printOnce(code), sink.devicePageSize());
    const QRect ink = controlstest::inkBox(page, page.rect());
    // 32 bars at a pitch of (96 + 11) div 22 = 4 pixels, the last one 2 wide; 12 rows high.
    EXPECT_EQ(ink, QRect(0, 0, 31 * 4 + 2, 12));
}

} // namespace
} // namespace printtest
