// velmor-run's report outputs, run as a user would: exit statuses, PDF text read back
// with pdftotext, PNG sizes, prepared report headers and export contents.
#include "runner_support.h"

#include "core/font.h"
#include "data/params.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "engine/sink/rp_printer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace runnertest;

// Each argument list is a usage mistake: a missing output or report, two reports, an unknown
// export format, a zero dpi, a parameter without '=', --quiet with no output, an unknown option,
// and the listed --batch, --shard, --skip-existing, --burst, --version and --help combinations.
// All must exit with status 2 and say why.
TEST_F(RunnerTest, WrongUsageExitsWithStatusTwo)
{
    const QString report = example("grouped_list.vtx");
    const QList<QStringList> cases = {
        {QStringLiteral("--pdf")},
        {QStringLiteral("--pdf"), path("a.pdf")},
        {QStringLiteral("--pdf"), path("a.pdf"), report, report},
        {QStringLiteral("--export"), QStringLiteral("xls"), path("a.xls"), report},
        {QStringLiteral("--png"), path("png"), QStringLiteral("--dpi"), QStringLiteral("0"), report},
        {QStringLiteral("--param"), QStringLiteral("NOVALUE"), QStringLiteral("--pdf"), path("a.pdf"), report},
        {QStringLiteral("--quiet"), report},
        {QStringLiteral("--pdf"), path("a.pdf"), QStringLiteral("--bogus"), report},
        {QStringLiteral("--batch"), path("jobs.csv"), QStringLiteral("--shard"), QStringLiteral("3/3"), report},
        {QStringLiteral("--batch"), path("jobs.csv"), QStringLiteral("--shard"), QStringLiteral("1"), report},
        {QStringLiteral("--batch"), path("jobs.csv"), QStringLiteral("--pdf"), path("a.pdf"), report},
        {QStringLiteral("--batch"), path("jobs.csv")},
        {QStringLiteral("--shard"), QStringLiteral("0/2"), QStringLiteral("--pdf"), path("a.pdf"), report},
        {QStringLiteral("--skip-existing"), QStringLiteral("--pdf"), path("a.pdf"), report},
        {QStringLiteral("--burst"), QStringLiteral("CityGroup"), QStringLiteral("--pdf"), path("a.pdf"), report},
        {QStringLiteral("--burst"), QStringLiteral("CityGroup"), QStringLiteral("--rpp"), path("a.rpp"), report},
        {QStringLiteral("--burst"), QStringLiteral("CityGroup"), QStringLiteral("--png"), path("{}"), report},
        {QStringLiteral("--version"), QStringLiteral("extra")},
        {QStringLiteral("--help"), report},
        {QStringLiteral("--pdf"), path("a.pdf"), QStringLiteral("--help"), report},
    };
    for (const QStringList& args : cases) {
        const RunResult result = run(args);
        EXPECT_EQ(result.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // Every case uses a.pdf, so one check after the loop shows that no refused run wrote it.
    EXPECT_FALSE(QFile::exists(path("a.pdf")));
}

TEST_F(RunnerTest, MissingOrDamagedFilesExitWithStatusOne)
{
    // Status 1, not 2: the arguments are well formed, but the report file does not exist.
    RunResult result = run({QStringLiteral("--pdf"), path("a.pdf"), path("missing.vtx")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.isEmpty());

    // Bytes that are not a prepared report must fail without leaving a PDF behind.
    ASSERT_TRUE(testsupport::writeFile(path("damaged.rpp"), QByteArray("not a prepared report")));
    result = run({QStringLiteral("--pdf"), path("a.pdf"), path("damaged.rpp")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.isEmpty());
    EXPECT_FALSE(QFile::exists(path("a.pdf")));

    // A valid report whose output folder does not exist also fails with status 1.
    result = run({QStringLiteral("--pdf"), path("no-folder/a.pdf"), example("loop_strings.vtx")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(result.err.isEmpty());
}

TEST_F(RunnerTest, DevicesAndFilesTooLargeToReadAreRefusedBeforeReading)
{
    // A device given as the report, datamodule or script (such as /dev/zero) would be read
    // without end; a file past the limit would fill the memory before it is found wrong.
    QFile large(path("large.vtx"));
    // 600 << 20 bytes is 600 MiB, past the 512 MB the runner is expected to report.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64(600) << 20)); // sparse
    large.close();
    // The links give devices ordinary file names; the test expects them refused all the same.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("device.vdm")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("device.vbs")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("device.rpp")));
    struct Case {
        QStringList args;
        const char* message;
    };
    const QList<Case> cases = {
        {{QStringLiteral("--pdf"), path("a.pdf"), QStringLiteral("/dev/null")}, "is a device"},
        {{QStringLiteral("--save"), path("a.vdm"), path("device.vdm")}, "is a device"},
        {{QStringLiteral("--run-script"), path("device.vbs")}, "is a device"},
        {{QStringLiteral("--pdf"), path("a.pdf"), path("device.rpp")}, "is not a file"},
        {{QStringLiteral("--pdf"), path("a.pdf"), path("large.vtx")}, "larger than 512 MB"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.args);
        const std::string shown = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.exitCode, 1) << shown;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << shown << "\n" << result.err.toStdString();
    }
    // None of the refused runs may leave an output behind.
    EXPECT_FALSE(QFile::exists(path("a.pdf")));
    EXPECT_FALSE(QFile::exists(path("a.vdm")));
}

TEST_F(RunnerTest, PrintingOnAPrinterThatDoesNotExistFails)
{
    const RunResult result =
        run({QStringLiteral("--print"), QStringLiteral("no-such-printer-here"), example("loop_strings.vtx")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("no-such-printer-here"))) << result.err.toStdString();
}

struct ExampleCase {
    const char* file;
    QStringList texts;
};

// googletest prints a test parameter through this overload, so a failing case is named by its
// example file.
void PrintTo(const ExampleCase& c, std::ostream* out)
{
    *out << c.file;
}

class ExampleRender : public RunnerTest, public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(ExampleRender, RendersToAPdfWithItsText)
{
    const ExampleCase& c = GetParam();
    const QString pdf = path(QStringLiteral("out.pdf"));
    const RunResult result = run({QStringLiteral("--quiet"), QStringLiteral("--pdf"), pdf, example(c.file)});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // pdfPages answers -1 when pdfinfo gives no page count, so this also fails on an unreadable
    // PDF.
    EXPECT_GE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    // Each expected text must appear somewhere in the extracted text; only the first 2000
    // characters are shown on failure.
    for (const QString& expected : c.texts)
        EXPECT_TRUE(text.contains(expected)) << c.file << ": no \"" << expected.toStdString() << "\" in\n"
                                             << text.left(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleRender,
    ::testing::Values(ExampleCase{"grouped_list.vtx", {"Orders by city", "Total Berlin", "Orders: 120", "37,454.50"}},
                      ExampleCase{"invoice.vtx", {"Invoice 1", "Invoice 12", "Invoice total", "Product"}},
                      ExampleCase{"multi_column.vtx", {"Customer", "City"}},
                      ExampleCase{"loop_strings.vtx", {"3 x 7 = 21", "10 x 7 = 70", "Weekday: Friday"}}));

TEST_F(RunnerTest, SeveralOutputsInOneRunAgree)
{
    const QString report = example("grouped_list.vtx");
    // One run writing four outputs of the same report; the checks below tie them together through
    // the PDF's page count.
    const RunResult result =
        run({QStringLiteral("--quiet"), QStringLiteral("--pdf"), path("r.pdf"), QStringLiteral("--png"), path("png"),
             QStringLiteral("--dpi"), QStringLiteral("50"), QStringLiteral("--rpp"), path("r.rpp"),
             QStringLiteral("--export"), QStringLiteral("csv"), path("r.csv"), report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const int pages = pdfPages(path("r.pdf"));
    ASSERT_GE(pages, 2);
    // Names are sorted, and the three-digit page number makes name order follow page order.
    const QStringList pngs = QDir(path("png")).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(pngs.size(), pages);
    EXPECT_EQ(pngs.first(), QStringLiteral("page-001.png"));
    const QImage first(QDir(path("png")).filePath(pngs.first()));
    // A4 is 210 x 297 mm; at 50 dpi that is 210 / 25.4 * 50 = 413.4 and 297 / 25.4 * 50 = 584.6
    // pixels, giving 413 x 585.
    EXPECT_EQ(first.size(), QSize(413, 585)); // A4 at 50 dpi

    const QByteArray rpp = testsupport::readFile(path("r.rpp"));
    ASSERT_GT(rpp.size(), 128);
    // The prepared report's header: two little-endian 16-bit values expected to be 3 and 305, and
    // at offset 8 a 32-bit page count that must match the PDF.
    EXPECT_EQ(qFromLittleEndian<quint16>(rpp.constData()), 3);
    EXPECT_EQ(qFromLittleEndian<quint16>(rpp.constData() + 2), 305);
    EXPECT_EQ(qFromLittleEndian<qint32>(rpp.constData() + 8), pages);
    // Byte 25 is 0 without --compress; the compressed runs below expect 1.
    EXPECT_EQ(rpp.at(25), 0);

    const QString csv = QString::fromUtf8(testsupport::readFile(path("r.csv")));
    // Text cells are quoted and rows end in CR LF.
    EXPECT_TRUE(csv.contains(QLatin1String("\"Berlin\""))) << csv.left(500).toStdString();
    EXPECT_TRUE(csv.contains(QLatin1String("\r\n")));
}

TEST_F(RunnerTest, PreparedReportGivesTheSamePagesAgain)
{
    const QString report = example("loop_strings.vtx");
    // The same report written twice, once plain and once with --compress.
    ASSERT_EQ(run({QStringLiteral("--quiet"), QStringLiteral("--rpp"), path("plain.rpp"), report}).exitCode, 0);
    ASSERT_EQ(run({QStringLiteral("--quiet"), QStringLiteral("--compress"), QStringLiteral("--rpp"), path("packed.rpp"),
                   report})
                  .exitCode,
              0);
    EXPECT_EQ(testsupport::readFile(path("packed.rpp")).at(25), 1);

    // The compressed file is read back as the input for new outputs.
    const RunResult result = run({QStringLiteral("--pdf"), path("again.pdf"), QStringLiteral("--png"), path("png"),
                                  path("packed.rpp")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(pdfText(path("again.pdf")).contains(QLatin1String("Weekday: Monday")));
    EXPECT_EQ(QDir(path("png")).entryList({QStringLiteral("*.png")}).size(), pdfPages(path("again.pdf")));

    // Pages are loaded through TRpPrinter, numbered from 1, and compared as the raw bytes of their
    // pictures.
    TRpPrinter plain, packed;
    plain.loadFromFile(path("plain.rpp"));
    packed.loadFromFile(path("packed.rpp"));
    ASSERT_EQ(plain.pagesAvailable(), packed.pagesAvailable());
    for (int page = 1; page <= plain.pagesAvailable(); ++page) {
        const QPicture a = *plain.page(page);
        const QPicture b = *packed.page(page);
        EXPECT_EQ(QByteArray(a.data(), a.size()), QByteArray(b.data(), b.size())) << "page " << page;
    }

    // A text export from a prepared report is expected to fail with status 1.
    EXPECT_EQ(run({QStringLiteral("--export"), QStringLiteral("txt"), path("x.txt"), path("packed.rpp")}).exitCode, 1);
}

TEST_F(RunnerTest, CompressingAPreparedReportSplayCodesItsPages)
{
    ASSERT_EQ(run({QStringLiteral("--quiet"), QStringLiteral("--rpp"), path("plain.rpp"), example("grouped_list.vtx")})
                  .exitCode,
              0);
    // The input is the plain prepared file itself, so --compress here rewrites an existing
    // prepared report instead of running the report again.
    const RunResult result =
        run({QStringLiteral("--compress"), QStringLiteral("--rpp"), path("packed.rpp"), path("plain.rpp")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QByteArray plainBytes = testsupport::readFile(path("plain.rpp"));
    const QByteArray packedBytes = testsupport::readFile(path("packed.rpp"));
    EXPECT_EQ(plainBytes.at(25), 0);
    EXPECT_EQ(packedBytes.at(25), 1);
    // The compressed file must come out smaller than the plain one.
    EXPECT_LT(packedBytes.size(), plainBytes.size());
    TRpPrinter plain, packed;
    plain.loadFromFile(path("plain.rpp"));
    packed.loadFromFile(path("packed.rpp"));
    ASSERT_GT(plain.pagesAvailable(), 1);
    ASSERT_EQ(packed.pagesAvailable(), plain.pagesAvailable());
    // The page size must survive the rewrite along with each page's picture bytes.
    EXPECT_EQ(packed.pageSize(), plain.pageSize());
    for (int page = 1; page <= plain.pagesAvailable(); ++page) {
        const QPicture a = *plain.page(page);
        const QPicture b = *packed.page(page);
        EXPECT_EQ(QByteArray(a.data(), a.size()), QByteArray(b.data(), b.size())) << "page " << page;
    }
}

namespace runnertest {

// Builds a report whose query "Orders" reads database and whose detail band prints the expression
// line once per record.
void writeListReport(const QString& fileName, const QString& database, const QString& sql,
                     const QList<std::pair<QString, TFieldType>>& params, const QString& line)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    TReport* report = document.report();
    auto* query = new TQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabaseName(database);
    query->sql()->setText(sql);
    for (const auto& [name, type] : params) {
        // Each named parameter must exist on the query once its SQL is set; a missing one fails
        // the assert and returns before the report is saved.
        TParam* param = query->params()->findParam(name);
        ASSERT_NE(param, nullptr) << name.toStdString();
        param->setDataType(type);
    }
    report->setDataSet(query);
    auto* detail = new TRpBand(&document);
    detail->setNameUnchecked(QStringLiteral("Detail"));
    detail->setParentControl(report);
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 50);
    auto* text = new TRpExpr(&document);
    text->setNameUnchecked(QStringLiteral("LineText"));
    text->setParentControl(detail);
    text->size()->setNativeValue(TRpPrintableSize::WidthValue, 900);
    text->size()->setNativeValue(TRpPrintableSize::HeightValue, 45);
    text->setExpression(line);
    ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
}

void writeCityReport(const QString& fileName, const QString& database)
{
    // The CITY parameter is declared a string; --param supplies its value at run time.
    writeListReport(fileName, database, QStringLiteral("SELECT ID, CITY FROM ORDERS WHERE CITY = :CITY ORDER BY ID"),
                    {{QStringLiteral("CITY"), TFieldType::ftString}}, QStringLiteral("Orders.CITY"));
}

} // namespace runnertest

TEST_F(RunnerTest, ParametersComeFromTheCommandLine)
{
    const QString report = path(QStringLiteral("city.vtx"));
    writeCityReport(report, kExamples + QStringLiteral("/velmor_examples.db"));

    // With CITY=Oslo only Oslo rows may be printed, and no Lyon row.
    ASSERT_EQ(run({QStringLiteral("--param"), QStringLiteral("CITY=Oslo"), QStringLiteral("--export"),
                   QStringLiteral("txt"), path("oslo.txt"), report})
                  .exitCode,
              0);
    const QString oslo = QString::fromUtf8(testsupport::readFile(path("oslo.txt")));
    EXPECT_TRUE(oslo.contains(QLatin1String("Oslo")));
    EXPECT_FALSE(oslo.contains(QLatin1String("Lyon")));

    // The name is given in lower case and is still expected to match CITY; the HTML export puts
    // each value in a TD cell.
    const RunResult given = run({QStringLiteral("--param"), QStringLiteral("city=Lyon"), QStringLiteral("--export"),
                                 QStringLiteral("html"), path("given.htm"), report});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    const QString html = QString::fromUtf8(testsupport::readFile(path("given.htm")));
    EXPECT_TRUE(html.contains(QLatin1String("<TABLE")));
    EXPECT_TRUE(html.contains(QLatin1String("<TD>Lyon</TD>"))) << html.left(500).toStdString();
    EXPECT_FALSE(html.contains(QLatin1String("Oslo")));

    // A parameter the query does not have fails the run with status 1 and is named in the error.
    const RunResult unknown = run({QStringLiteral("--param"), QStringLiteral("COUNTRY=Spain"), QStringLiteral("--pdf"),
                                   path("u.pdf"), report});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QLatin1String("COUNTRY")));
}

TEST_F(RunnerTest, ALongStretchingMemoPrintsEveryLineInOrderToThePdf)
{
    // Far more lines than a text keeps laid out ahead of drawing: the later ones are laid
    // out as they are drawn and must come out like the first.
    classregistration::registerStorableClasses();
    const QString report = path(QStringLiteral("memo.vtx"));
    {
        TfrmVelDesign document;
        auto* query = new TQuery(&document);
        query->setNameUnchecked(QStringLiteral("One"));
        query->setDatabaseName(kExamples + QStringLiteral("/velmor_examples.db"));
        query->sql()->setText(QStringLiteral("SELECT 1 AS ONE"));
        document.report()->setDataSet(query);
        auto* detail = new TRpBand(&document);
        detail->setNameUnchecked(QStringLiteral("Detail"));
        detail->setParentControl(document.report());
        detail->size()->setNativeValue(TRpBandSize::HeightValue, 100);
        auto* memo = new TRpMemo(&document);
        memo->setNameUnchecked(QStringLiteral("Memo"));
        memo->setParentControl(detail);
        // Auto size off and auto stretch on: the memo keeps its width and grows downward, here
        // over several pages.
        memo->setAutoSize(false);
        memo->setAutoStretch(true);
        memo->size()->setNativeValue(TRpPrintableSize::WidthValue, 1200);
        memo->size()->setNativeValue(TRpPrintableSize::HeightValue, 80);
        // Each line carries its number so the PDF text can be checked for order as well as
        // presence.
        for (int line = 1; line <= 700; ++line)
            memo->lines()->append(QStringLiteral("row %1 of the memo").arg(line));
        ASSERT_TRUE(document.saveToFile(report)) << document.lastError().toStdString();
    }
    const RunResult result = run({QStringLiteral("--pdf"), path("memo.pdf"), report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = pdfText(path("memo.pdf"));
    qsizetype position = 0;
    for (int line = 1; line <= 700; ++line) {
        const QString expected = QStringLiteral("row %1 of the memo").arg(line);
        // Each search starts after the previous match, so a line that shows up only earlier in the
        // text counts as missing.
        const qsizetype found = text.indexOf(expected, position);
        ASSERT_GE(found, 0) << "missing or out of order: " << expected.toStdString();
        position = found + expected.size();
    }
    // 700 lines must spread over more than five pages.
    EXPECT_GT(pdfPages(path("memo.pdf")), 5);
}

namespace {

// A report whose detail band holds one label captioned `caption`, printed once.
void writeLabelReport(const QString& fileName, const QString& caption, int fontSize = 10)
{
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    auto* detail = new TRpBand(&document);
    detail->setNameUnchecked(QStringLiteral("Detail"));
    detail->setParentControl(document.report());
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 100);
    auto* label = new TRpLabel(&document);
    label->setNameUnchecked(QStringLiteral("PriceLabel"));
    label->setParentControl(detail);
    label->size()->setNativeValue(TRpPrintableSize::WidthValue, 1500);
    label->size()->setNativeValue(TRpPrintableSize::HeightValue, 60);
    label->setCaption(caption);
    label->font()->setSize(fontSize);
    ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
}

} // namespace

// In the text form, "#" codes of an 8-bit string are bytes of the code page (Windows-1252);
// in a wide string, which a code above 255 marks, they stay Unicode.
TEST_F(RunnerTest, CharacterCodesOfTextReportsFollowTheKindOfString)
{
    struct Case {
        QByteArray stored;
        QString printed;
    };
    const QList<Case> cases = {
        {"'Price '#128' 5'", QStringLiteral("Price \u20AC 5")},
        {"#147'quoted'#148", QStringLiteral("\u201Cquoted\u201D")},
        {"'caf'#233", QStringLiteral("caf\u00E9")},
        {"'Wide '#128#8364", QStringLiteral("Wide \u0080\u20AC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const QString report = path("codes.vtx");
        // The label is saved with a placeholder caption, then the saved text is patched so the
        // caption holds the coded string exactly as given.
        writeLabelReport(report, QStringLiteral("PLACEHOLDER"));
        QByteArray text = testsupport::readFile(report);
        // Confirms the caption is stored as 'PLACEHOLDER'; without it the replace could do nothing
        // and the case would print the placeholder.
        ASSERT_TRUE(text.contains("'PLACEHOLDER'"));
        // For example "'caf'#233": 233 in Windows-1252 is é, so the CSV must hold "café"; in
        // "'Wide '#128#8364" the code 8364 marks a wide string and 128 stays U+0080.
        text.replace("'PLACEHOLDER'", c.stored);
        ASSERT_TRUE(testsupport::writeFile(report, text));
        const RunResult result = run({QStringLiteral("--export"), QStringLiteral("csv"), path("codes.csv"), report});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QString csv = QString::fromUtf8(testsupport::readFile(path("codes.csv")));
        EXPECT_TRUE(csv.contains(c.printed)) << csv.toStdString();
    }
}

TEST_F(RunnerTest, AFontTooLargeToDrawIsNamedWithItsControl)
{
    const QString report = path("huge.vtx");
    // Font size 50000 for the label; the runner must fail with status 1, naming both the control
    // and the size.
    writeLabelReport(report, QStringLiteral("Huge"), 50000);
    const RunResult result = run({QStringLiteral("--png"), path("png"), report});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QLatin1String("PriceLabel"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("50000"))) << result.err.toStdString();
    // The failure must not be reported as a damaged prepared report.
    EXPECT_FALSE(result.err.contains(QLatin1String("prepared report file is damaged"))) << result.err.toStdString();
}
