// A data-bound barcode over records whose value changes from one record to the next and
// repeats: every record's digits are written under its own symbol, in record order, on
// PDF pages (where the digits' placement is kept from one symbol to the next).
#include "controls/rp_barcode.h"
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

TEST(BarcodeRecords, EachRecordPrintsItsOwnDigitsWhenValuesChangeAndRepeat)
{
    ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("codes.db"));
    // EAN-13 values without their check digits: A, B, B, A, C.
    reportbuilder::createDatabase(database, {QStringLiteral("CREATE TABLE ITEM (ID INTEGER, CODE TEXT)"),
                                             QStringLiteral("INSERT INTO ITEM VALUES (1, '590123412345')"),
                                             QStringLiteral("INSERT INTO ITEM VALUES (2, '400638133393')"),
                                             QStringLiteral("INSERT INTO ITEM VALUES (3, '400638133393')"),
                                             QStringLiteral("INSERT INTO ITEM VALUES (4, '590123412345')"),
                                             QStringLiteral("INSERT INTO ITEM VALUES (5, '978020137962')")});
    reportbuilder::Report built;
    TQuery* query = nullptr;
    TRpBand* detail = built.listing(database, QStringLiteral("SELECT ID, CODE FROM ITEM ORDER BY ID"), 500, query);
    auto* code = built.add<TRpBarcode>(detail, QStringLiteral("Code"), 100, 50, 1000, 400);
    code->setBarCodeType(TBarCodeType::EAN13);
    code->setDataSet(query);
    code->setDataField(QStringLiteral("CODE"));
    // Wider for the second run: the digits' cells change size with the symbol.
    for (double width : {1000.0, 1500.0}) {
        SCOPED_TRACE(width);
        code->size()->setNativeValue(TRpPrintableSize::WidthValue, width);
        const QString report = folder.filePath(QStringLiteral("codes.vtx"));
        built.save(report);
        const QString pdf = folder.filePath(QStringLiteral("codes.pdf"));
        const runnertest::RunResult result = runnertest::run({QStringLiteral("--pdf"), pdf, report});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

        QString digits = runnertest::pdfText(pdf);
        digits.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_EQ(digits, QStringLiteral("5901234123457"
                                         "4006381333931"
                                         "4006381333931"
                                         "5901234123457"
                                         "9780201379624"));
    }
}

} // namespace
