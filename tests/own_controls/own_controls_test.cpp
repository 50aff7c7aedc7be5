// The own controls in stored reports and in real runs: saved and reopened unchanged in
// both report forms, repeated database values suppressed in an export, and a query
// parameter given on the runner's command line printed.
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include "core/class_registry.h"
#include "core/stream/component_stream.h"
#include "core/stream/form_conversion.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>

namespace {

using reportbuilder::Report;

// A small rich text with a font table, a colour table, centred bold text and a line end, stored
// with CR LF line breaks. Comparing it after reload checks that the bytes come back unchanged.
const QByteArray kRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                        "{\\colortbl ;\\red0\\green0\\blue128;}\r\n"
                        "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs24 Caf\\'e9 \\i bold\\par\r\n}\r\n";

QByteArray pngBytes()
{
    // A 12-by-8 picture, so the reloaded image's size shows it is the same picture.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void fillOwnControls(Report& built)
{
    // The query's SQL holds the parameter :COUNTRY that the parameter control names below.
    TRpBand* detail = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 300);
    TQuery* query = built.addQuery(QStringLiteral("Cities"), QStringLiteral("cities.db"),
                                   QStringLiteral("SELECT NAME FROM CITY WHERE COUNTRY = :COUNTRY"));
    auto* image = built.add<TVelRpImage>(detail, QStringLiteral("Image1"), 10, 10, 300, 200);
    // ASSERT here only leaves this helper; the calling test goes on.
    ASSERT_TRUE(image->picture()->loadFromData(pngBytes()));
    // Centre and stretch are both on, and the database text prints duplicates. These are values
    // other than the defaults, so they are written and must come back.
    image->setCenter(true);
    image->setStretch(true);
    auto* rich = built.add<TVelRpRichText>(detail, QStringLiteral("Rich1"), 320, 10, 600, 100);
    rich->setRtf(kRtf);
    rich->setAutoStretch(true);
    // A second rich text is left with no text, to show that an empty text reloads as empty.
    built.add<TVelRpRichText>(detail, QStringLiteral("EmptyRich"), 320, 120, 600, 50);
    auto* text = built.add<TVelRpDbText>(detail, QStringLiteral("Name1"), 930, 10, 400, 50);
    text->setDataSet(query);
    text->setDataField(QStringLiteral("NAME"));
    text->setPrintDuplicates(true);
    auto* param = built.add<TVelRpParam>(detail, QStringLiteral("Param1"), 930, 70, 400, 50);
    param->setQuery(query);
    param->setParamName(QStringLiteral("COUNTRY"));
    param->setMask(QStringLiteral("#,##0.00"));
}

class OwnControlFiles : public ::testing::Test {
protected:
    // Full path of a file in the test's temporary folder.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(OwnControlFiles, EveryOwnControlIsSavedAndReopenedUnchangedInBothForms)
{
    Report built;
    fillOwnControls(built);
    // The binary stream of the built document is taken before saving and is the reference for both
    // reloads.
    const QByteArray original = componentstream::writeRoot(&built.document);
    built.save(path("own.VRP"));
    built.save(path("own.VTX"));
    const QByteArray vtx = testsupport::readFile(path("own.VTX"));
    EXPECT_TRUE(vtx.contains("object Rich1: TVelRpRichText")) << vtx.constData();
    // The rich text is written as a binary value in the text form.
    EXPECT_TRUE(vtx.contains("BinaryLines = {")) << vtx.constData();

    for (const char* name : {"own.VRP", "own.VTX"}) {
        TfrmVelDesign copy;
        ASSERT_TRUE(copy.loadFromFile(path(name))) << name << ": " << copy.lastError().toStdString();
        // Designing is turned off before the reloaded copy is written, and it is then compared
        // with the stream of a built report.
        copy.setDesigning(false);
        // Both streams are turned into text before comparing, so a mismatch shows as readable
        // lines.
        EXPECT_EQ(formconversion::binaryToText(componentstream::writeRoot(&copy)).toStdString(),
                  formconversion::binaryToText(original).toStdString())
            << name;
        auto* rich = qobject_cast<TVelRpRichText*>(copy.findComponent(u"Rich1"));
        ASSERT_TRUE(rich);
        EXPECT_EQ(rich->rtf(), kRtf);
        EXPECT_TRUE(rich->autoStretch());
        auto* empty = qobject_cast<TVelRpRichText*>(copy.findComponent(u"EmptyRich"));
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->rtf().isEmpty());
        auto* param = qobject_cast<TVelRpParam*>(copy.findComponent(u"Param1"));
        ASSERT_TRUE(param);
        // The reloaded parameter control points at the reloaded query of the same copy.
        EXPECT_EQ(param->query(), copy.findComponent(u"Cities"));
        // The caption is the parameter name, "COUNTRY".
        EXPECT_EQ(param->caption(), QStringLiteral("COUNTRY"));
        auto* image = qobject_cast<TVelRpImage*>(copy.findComponent(u"Image1"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->picture()->image().size(), QSize(12, 8));
        auto* text = qobject_cast<TVelRpDbText*>(copy.findComponent(u"Name1"));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->printDuplicates());
    }
    // Converting one form into the other gives the same file.
    TfrmVelDesign fromText;
    ASSERT_TRUE(fromText.loadFromFile(path("own.VTX")));
    ASSERT_TRUE(fromText.saveToFile(path("again.VRP")));
    // A text file turned into binary must match the binary save byte for byte, and the reverse
    // must match the text save.
    EXPECT_EQ(testsupport::readFile(path("again.VRP")), testsupport::readFile(path("own.VRP")));
    TfrmVelDesign fromBinary;
    ASSERT_TRUE(fromBinary.loadFromFile(path("own.VRP")));
    ASSERT_TRUE(fromBinary.saveToFile(path("again.VTX")));
    EXPECT_EQ(testsupport::readFile(path("again.VTX")), vtx);
}

// A stored binary value and the rich text it should decode to.
struct StoredCase {
    const char* name;
    QByteArray stored;
    QByteArray rtf;
};

class BinaryLinesValue : public ::testing::TestWithParam<StoredCase> {};

TEST_P(BinaryLinesValue, DecodesToTheTextItHolds)
{
    EXPECT_EQ(TVelRpRichText::decodeBinaryLines(GetParam().stored), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryLinesValue,
    ::testing::Values(StoredCase{"SizeZero", QByteArray("\0\0\0\0", 4), {}},
                      StoredCase{"Text", QByteArray("\x05\0\0\0{\\rtf", 9), "{\\rtf"},
                      StoredCase{"CountBeyondTheBytes", QByteArray("\xff\0\0\0{\\r", 7), "{\\r"},
                      StoredCase{"NegativeCount", QByteArray("\xff\xff\xff\xff{\\rtf", 8), {}},
                      StoredCase{"TooShortForACount", QByteArray("\x05\0", 2), {}},
                      StoredCase{"TrailingBytesIgnored", QByteArray("\x02\0\0\0abcd", 8), "ab"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST(BinaryLinesValue, IsItsCountThenTheText)
{
    // The 9 characters of "{\rtf1 x}" are preceded by the count 9 in four bytes, 13 bytes in all.
    EXPECT_EQ(TVelRpRichText::encodeBinaryLines("{\\rtf1 x}"), QByteArray("\x09\0\0\0{\\rtf1 x}", 13));
}

// The text is stored only when it has something to show: text, or paragraphs beyond the
// one every text has.
TEST(BinaryLinesValue, IsStoredOnlyForTextWithContent)
{
    // A lone \par or only a font table holds nothing to show, so it is not stored. Visible text, a
    // second \par, text that is not rich text, or even a bare newline is stored.
    const std::pair<QByteArray, bool> cases[] = {
        {"", false},
        {"{\\rtf1\\ansi }", false},
        {"{\\rtf1\\ansi \\par}", false},
        {"{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}}", false},
        {"{\\rtf1\\ansi x}", true},
        {"{\\rtf1\\ansi \\par\\par}", true},
        {"{\\rtf1\\ansi \\par x}", true},
        {"plain text", true},
        {"\n", true},
    };
    for (const auto& [rtf, stored] : cases) {
        TVelRpRichText rich;
        rich.setRtf(rtf);
        EXPECT_EQ(rich.hasLines(), stored) << rtf.constData();
    }
}

TEST(OwnControlPalette, ExtraPageOffersTheOwnControlsInOrderWithCaptionsAndPictures)
{
    // Registers the storable classes before the registry is read, so the Extra page exists.
    classregistration::registerStorableClasses();
    const TClassRegistry& registry = TClassRegistry::instance();
    int extra = -1;
    // Finds the Extra page by name; the whole registry is scanned, so a later page of the same
    // name wins.
    for (int page = 0; page < registry.pageCount(); ++page) {
        if (registry.pageName(page) == QLatin1String("Extra"))
            extra = page;
    }
    ASSERT_GE(extra, 0) << "no Extra page";
    const QStringList own{"TVelRpImage", "TVelRpRichText", "TVelRpDbText", "TVelRpParam"};
    QStringList onPage;
    // Only the own classes are kept, in page order, so other controls on Extra do not affect the
    // order check.
    for (int index = 0; index < registry.entryCount(extra); ++index) {
        if (own.contains(registry.className(extra, index)))
            onPage.append(registry.className(extra, index));
    }
    EXPECT_EQ(onPage, own);
    const std::pair<const char*, const char*> captions[] = {{"TVelRpImage", "Image EXTRA"},
                                                            {"TVelRpRichText", "RTF RichText EXTRA"},
                                                            {"TVelRpDbText", "Db Text EXTRA"},
                                                            {"TVelRpParam", "Query parameter"}};
    for (const auto& [className, caption] : captions) {
        const TClassDescription description = registry.describe(QString::fromLatin1(className));
        EXPECT_TRUE(description.found) << className;
        EXPECT_EQ(description.caption, QString::fromLatin1(caption)) << className;
        // A negative image index means no picture, and indexing the image list with it must not
        // happen, so the test stops here.
        ASSERT_GE(description.imageIndex, 0) << className << " has no picture";
        const QImage image = registry.images().at(description.imageIndex);
        // Each palette picture is 24 by 24.
        EXPECT_EQ(image.size(), QSize(24, 24)) << className;
    }
}

class OwnControlRuns : public runnertest::RunnerTest {
protected:
    void SetUp() override
    {
        // The run tests start the built runner program, so they cannot go on without it.
        ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
        database = path("cities.db");
        // Rows 1 and 2 differ only in case, rows 3 and 4 are equal, and row 5 repeats row 1 after
        // a different name. Row 5 is also the only row outside 'NO'.
        reportbuilder::createDatabase(
            database, {QStringLiteral("CREATE TABLE CITY (ID INTEGER, NAME TEXT, COUNTRY TEXT, POPULATION REAL)"),
                       QStringLiteral("INSERT INTO CITY VALUES (1, 'Alma', 'NO', 1500.5)"),
                       QStringLiteral("INSERT INTO CITY VALUES (2, 'alma', 'NO', 2)"),
                       QStringLiteral("INSERT INTO CITY VALUES (3, 'Bergen', 'NO', 3)"),
                       QStringLiteral("INSERT INTO CITY VALUES (4, 'Bergen', 'NO', 4)"),
                       QStringLiteral("INSERT INTO CITY VALUES (5, 'Alma', 'SE', 5)")});
    }

    // A list of city names; the name column is an own database text.
    void writeNameReport(const QString& fileName, bool printDuplicates)
    {
        // A report over all cities by id, with a plain database text for the id and the own
        // database text for the name.
        Report built;
        TQuery* query = built.addQuery(QStringLiteral("Cities"), database,
                                       QStringLiteral("SELECT ID, NAME FROM CITY ORDER BY ID"));
        built.report->setDataSet(query);
        TRpBand* detail = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 50);
        auto* id = built.add<TRpDBText>(detail, QStringLiteral("Id"), 0, 0, 200, 45);
        id->setDataSet(query);
        id->setDataField(QStringLiteral("ID"));
        auto* name = built.add<TVelRpDbText>(detail, QStringLiteral("Name"), 300, 0, 600, 45);
        name->setDataSet(query);
        name->setDataField(QStringLiteral("NAME"));
        name->setPrintDuplicates(printDuplicates);
        built.save(fileName);
    }

    QString database;
};

// The names of the CSV export's rows, one per record (the id column first).
QStringList exportedNames(const QByteArray& csv)
{
    QStringList names;
    // Empty lines are skipped so a trailing newline adds no row.
    for (const QString& row : QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = row.trimmed().split(QLatin1Char(','));
        // Takes the second cell, the name, without quotes. A row with one cell gives an empty name
        // so rows stay in step with records.
        names.append(cells.size() > 1 ? cells.at(1).trimmed().remove(QLatin1Char('"')) : QString());
    }
    return names;
}

TEST_F(OwnControlRuns, DatabaseTextPrintsAValueOnlyWhenItDiffersFromTheOneBefore)
{
    struct Case {
        bool printDuplicates;
        QStringList names;
    };
    // Without duplicates, "alma" after "Alma" and the second "Bergen" print empty, so the repeat
    // test ignores case. Row 5's "Alma" follows "Bergen" and prints. With duplicates every name
    // prints as stored.
    const Case cases[] = {
        {false, {"Alma", "", "Bergen", "", "Alma"}},
        {true, {"Alma", "alma", "Bergen", "Bergen", "Alma"}},
    };
    for (const Case& c : cases) {
        // Each case writes its own report and export file, so the second run cannot read the first
        // run's output.
        const QString report = path(c.printDuplicates ? "all.vtx" : "once.vtx");
        writeNameReport(report, c.printDuplicates);
        const QString csv = path(c.printDuplicates ? "all.csv" : "once.csv");
        const runnertest::RunResult result = runnertest::run({QStringLiteral("--export"), QStringLiteral("csv"), csv, report});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QByteArray exported = testsupport::readFile(csv);
        EXPECT_EQ(exportedNames(exported), c.names) << exported.constData();
    }
}

TEST_F(OwnControlRuns, ParameterControlPrintsTheValueGivenOnTheCommandLine)
{
    Report built;
    TQuery* query = built.addQuery(QStringLiteral("Cities"), database,
                                   QStringLiteral("SELECT NAME FROM CITY WHERE COUNTRY = :COUNTRY AND POPULATION > :LEAST"));
    // Both parameters get a type before saving; COUNTRY is text and LEAST a number, which the 0.00
    // mask below needs.
    query->params()->findParam(u"COUNTRY")->setDataType(TFieldType::ftString);
    query->params()->findParam(u"LEAST")->setDataType(TFieldType::ftFloat);
    TRpBand* title = built.addBand(QStringLiteral("Title"), TRpBandType::rbTitle, 120);
    auto* country = built.add<TVelRpParam>(title, QStringLiteral("CountryParam"), 0, 0, 1000, 50);
    country->setQuery(query);
    country->setParamName(QStringLiteral("COUNTRY"));
    auto* least = built.add<TVelRpParam>(title, QStringLiteral("LeastParam"), 0, 60, 1000, 50);
    least->setQuery(query);
    least->setParamName(QStringLiteral("LEAST"));
    least->setMask(QStringLiteral("0.00"));
    // A control naming a parameter the query lacks. The checks below show it prints neither that
    // name nor another parameter's name.
    auto* missing = built.add<TVelRpParam>(title, QStringLiteral("MissingParam"), 1100, 0, 600, 50);
    missing->setQuery(query);
    missing->setParamName(QStringLiteral("NOSUCH"));
    built.report->setDataSet(query);
    built.save(path("param.vtx"));

    const runnertest::RunResult result =
        runnertest::run({QStringLiteral("--param"), QStringLiteral("COUNTRY=Norway"), QStringLiteral("--param"),
                         QStringLiteral("LEAST=2.5"), QStringLiteral("--pdf"), path("param.pdf"), path("param.vtx")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = runnertest::pdfText(path("param.pdf"));
    EXPECT_TRUE(text.contains(QLatin1String("Norway"))) << text.toStdString();
    // LEAST is 2.5, and the mask 0.00 prints it as "2.50".
    EXPECT_TRUE(text.contains(QLatin1String("2.50"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("NOSUCH"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("COUNTRY"))) << text.toStdString();
}

TEST_F(OwnControlRuns, ParameterControlPrintsEachParameterKindThroughItsMask)
{
    struct Case {
        const char* name;
        TFieldType type;
        QVariant value;
        const char* mask;
        QStringList printed;
    };
    // Each kind is printed through its mask. For example, 1234567 with "#,##0" gives "1,234,567",
    // and 2.5 with "0.00" gives "2.50". A boolean prints nothing. A memo with CR LF prints as two
    // lines.
    const Case cases[] = {
        {"CITY", TFieldType::ftString, QStringLiteral("Oslo"), "", {"Oslo"}},
        {"COUNT", TFieldType::ftInteger, 1234567, "#,##0", {"1,234,567"}},
        {"SMALL", TFieldType::ftSmallint, 42, "", {"42"}},
        {"PRICE", TFieldType::ftFloat, 2.5, "0.00", {"2.50"}},
        {"COST", TFieldType::ftCurrency, 3.25, "", {"3.25"}},
        {"DAY", TFieldType::ftDate, QDate(2024, 3, 5), "dd.mm.yyyy", {"05.03.2024"}},
        {"MOMENT", TFieldType::ftDateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30)), "yyyy-mm-dd hh:nn",
         {"2024-03-05 14:30"}},
        {"FLAG", TFieldType::ftBoolean, true, "", {}},         // a kind without a printed form
        {"NOTE", TFieldType::ftMemo, QStringLiteral("first line\r\nsecond line"), "", {"first line", "second line"}},
    };
    QStringList sql;
    // Builds ":CITY, :COUNT, ..." so the query offers a parameter for each case.
    for (const Case& c : cases)
        sql.append(QStringLiteral(":%1").arg(QLatin1String(c.name)));
    Report built;
    TQuery* query = built.addQuery(QStringLiteral("Values"), database,
                                   QStringLiteral("SELECT %1").arg(sql.join(QStringLiteral(", "))));
    // 60 units per case plus 200 leave room for the taller memo control and the two controls added
    // after the loop.
    TRpBand* title = built.addBand(QStringLiteral("Title"), TRpBandType::rbTitle, 60.0 * std::size(cases) + 200);
    QStringList expected;
    double top = 0;
    for (const Case& c : cases) {
        // The parameter comes from parsing the SQL, so a case whose name is missing from it stops
        // the test.
        TParam* param = query->params()->findParam(QString::fromLatin1(c.name));
        ASSERT_TRUE(param) << c.name;
        param->setDataType(c.type);
        param->setValue(c.value);
        // A control that prints more than one line is 200 tall and the next one starts 210 below;
        // the others are 50 tall with a 60 step. This keeps the controls from overlapping.
        auto* control = built.add<TVelRpParam>(title, QStringLiteral("P%1").arg(QLatin1String(c.name)), 0, top, 1500,
                                               c.printed.size() > 1 ? 200 : 50);
        control->setQuery(query);
        control->setParamName(QLatin1String(c.name));
        control->setMask(QLatin1String(c.mask));
        // AutoSize is off so each control keeps the width and height given here.
        control->setAutoSize(false);
        top += c.printed.size() > 1 ? 210 : 60;
        // Lines are expected in control order; the boolean adds none.
        expected += c.printed;
    }
    // A disabled control and one whose parameter the query lacks print nothing.
    auto* disabled = built.add<TVelRpParam>(title, QStringLiteral("Disabled"), 0, top, 1500, 50);
    disabled->setQuery(query);
    disabled->setParamName(QStringLiteral("CITY"));
    disabled->setEnabled(false);
    auto* missing = built.add<TVelRpParam>(title, QStringLiteral("Missing"), 0, top + 60, 1500, 50);
    missing->setQuery(query);
    missing->setParamName(QStringLiteral("NOSUCH"));
    built.save(path("kinds.vtx"));

    const QString csv = path("kinds.csv");
    const runnertest::RunResult result =
        runnertest::run({QStringLiteral("--export"), QStringLiteral("csv"), csv, path("kinds.vtx")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The rows of the export, joined by newlines, must equal the expected lines. So the disabled
    // and missing controls add no row.
    EXPECT_EQ(reportbuilder::csvRows(testsupport::readFile(csv)).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
