// Rich text printed by real runs: read back from the PDF with pdftotext and from the
// text export, stretching over a page break or cut at the control's height.
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include <QRegularExpression>

namespace {

using reportbuilder::Report;

// Builds an RTF document with `count` paragraphs numbered with three digits; for example, count 3
// gives "Paragraph 001" to "Paragraph 003". The counts used here stay below 1000, so every number
// fits in three digits.
QByteArray paragraphsRtf(int count)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 ";
    for (int i = 1; i <= count; ++i)
        rtf += "Paragraph " + QByteArray::number(i).rightJustified(3, '0') + "\\par\r\n";
    return rtf + "}";
}

// "001", "002", ... up to `count`, as the paragraphs are numbered.
QStringList paragraphNumbers(int count)
{
    // Gives the same three-digit numbers that paragraphsRtf writes, so a printed sequence can be
    // compared with it directly.
    QStringList numbers;
    for (int i = 1; i <= count; ++i)
        numbers.append(QString::number(i).rightJustified(3, QLatin1Char('0')));
    return numbers;
}

// Each match of `pattern` in `text`, in order: its first group when it has one, else the
// whole match.
QStringList tokens(const QString& text, const QString& pattern)
{
    // A pattern without a group, or an alternative whose group did not match, yields an empty
    // captured(1) and falls back to the whole match. For example, with "Record \d|Paragraph
    // (\d{3})", "Record 1" gives "Record 1" and "Paragraph 007" gives "007".
    QStringList found;
    const QRegularExpression expression(pattern);
    for (auto match = expression.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        found.append(next.captured(1).isEmpty() ? next.captured(0) : next.captured(1));
    }
    return found;
}

class RichTextRuns : public runnertest::RunnerTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
        // Two records: ID 1 holds RTF with a bold word, and ID 2 holds text that is not RTF at
        // all.
        database = path("notes.db");
        reportbuilder::createDatabase(
            database, {QStringLiteral("CREATE TABLE NOTE (ID INTEGER, BODY TEXT)"),
                       QStringLiteral("INSERT INTO NOTE VALUES (1, '{\\rtf1\\ansi\\pard Field \\b rich\\b0  text\\par}')"),
                       QStringLiteral("INSERT INTO NOTE VALUES (2, 'Plain field text')")});
    }

    // One record of the note table per detail band, of `height` native units.
    TRpBand* detailOver(Report& built, const QString& where, double height)
    {
        // The query is kept in a member so field controls can bind to it. Making it the report's
        // dataset prints the detail band once per record.
        query = built.addQuery(QStringLiteral("Notes"), database,
                               QStringLiteral("SELECT ID, BODY FROM NOTE ") + where + QStringLiteral(" ORDER BY ID"));
        built.report->setDataSet(query);
        return built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, height);
    }

    QString runToPdf(Report& built, const char* name)
    {
        // A runner failure is recorded without stopping the test, and the PDF path is returned
        // either way.
        const QString report = path(QString::fromLatin1(name) + QStringLiteral(".vtx"));
        built.save(report);
        const QString pdf = path(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        const runnertest::RunResult result = runnertest::run({QStringLiteral("--pdf"), pdf, report});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return pdf;
    }

    QString database;
    TQuery* query = nullptr;
};

TEST_F(RichTextRuns, EveryRichTextControlPrintsItsTextIntoThePdf)
{
    Report built;
    TRpBand* detail = detailOver(built, QString(), 400);
    auto* own = built.add<TVelRpRichText>(detail, QStringLiteral("Own"), 0, 0, 1500, 140);
    // The RTF escape \'e9 is é in the 1252 code page, so the PDF must read "Stored café text".
    own->setRtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                "\\pard\\qc\\f0\\fs28 Stored \\b caf\\'e9\\b0  text\\par\\pard\\ul Second line\\ulnone\\par}");
    auto* lines = built.add<TRpRichText>(detail, QStringLiteral("Lines"), 0, 150, 1500, 80);
    lines->lines()->setLines({QStringLiteral("Plain lines of a"), QStringLiteral("rich text control")});
    auto* field = built.add<TRpDBRichText>(detail, QStringLiteral("Field"), 0, 250, 1500, 80);
    field->setDataSet(query);
    field->setDataField(QStringLiteral("BODY"));

    const QString text = runnertest::pdfText(runToPdf(built, "all"));
    for (const char* expected : {"Stored café text", "Second line", "Plain lines of a", "rich text control",
                                 "Field rich text", "Plain field text"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " missing from:\n" << text.toStdString();
    // None of the raw RTF markup may reach the page.
    EXPECT_FALSE(text.contains(QLatin1String("rtf1"))) << text.toStdString();
}

// Over many pages, into the PDF, the pages the preview shows (a prepared report, turned
// into a PDF to be read) and the text export, whether the text is laid out straight into
// lines or needs the document (justified text), which is laid out a part at a time.
TEST_F(RichTextRuns, StretchingRichTextContinuesOverThePageBreakWithEveryParagraphOnce)
{
    for (const bool justified : {false, true}) {
        SCOPED_TRACE(justified ? "justified" : "left");
        // Justified text goes through the document layout, done a part at a time, so the larger
        // count there exercises many more page breaks, at least 10 pages against 2.
        const int count = justified ? 900 : 150;
        QByteArray rtf = paragraphsRtf(count);
        if (justified)
            rtf.replace("\\pard", "\\pard\\qj");
        Report built;
        // Only one record, so every paragraph must appear exactly once in each output.
        TRpBand* detail = detailOver(built, QStringLiteral("WHERE ID = 1"), 100);
        // The control starts 90 units high in a 100-unit band and stretches, so its text must
        // carry on over each page break.
        auto* rich = built.add<TVelRpRichText>(detail, QStringLiteral("Long"), 0, 0, 1500, 90);
        rich->setRtf(rtf);
        rich->setAutoStretch(true);
        const QString report = path("long.vtx");
        built.save(report);

        const QString pdf = path("long.pdf");
        const QString pages = path("long.rpp");
        const QString pagesPdf = path("pages.pdf");
        const QString exported = path("long.txt");
        // Four runs: straight to PDF; to prepared pages (.rpp); those pages to PDF, standing for
        // the preview; and to the text export. A failing run stops this alignment's case.
        for (const QStringList& arguments : {QStringList{QStringLiteral("--pdf"), pdf, report},
                                             QStringList{QStringLiteral("--rpp"), pages, report},
                                             QStringList{QStringLiteral("--pdf"), pagesPdf, pages},
                                             QStringList{QStringLiteral("--export"), QStringLiteral("txt"), exported, report}}) {
            const runnertest::RunResult result = runnertest::run(arguments);
            ASSERT_EQ(result.exitCode, 0) << arguments.join(QLatin1Char(' ')).toStdString() << ": " << result.err.toStdString();
        }
        EXPECT_GE(runnertest::pdfPages(pdf), justified ? 10 : 2);
        const QString pattern = QStringLiteral("Paragraph (\\d{3})");
        for (const auto& [what, text] : {std::pair{"pdf", runnertest::pdfText(pdf)},
                                          std::pair{"preview pages", runnertest::pdfText(pagesPdf)},
                                          std::pair{"text export", QString::fromUtf8(testsupport::readFile(exported))}}) {
            // Comparing the whole sequence catches a paragraph repeated or lost at a page break,
            // not just a missing one.
            const QStringList found = tokens(text, pattern);
            EXPECT_EQ(found, paragraphNumbers(count)) << what << ": " << found.join(QLatin1Char(',')).toStdString();
        }
    }
}

TEST_F(RichTextRuns, EachRecordStretchesOverPagesAndTheNextRecordStartsItsTextAfresh)
{
    Report built;
    TRpBand* detail = detailOver(built, QString(), 200);
    // A system-data control that prints "Record " followed by the detail number, marking where
    // each record starts.
    auto* record = built.add<TRpSysData>(detail, QStringLiteral("Record"), 0, 0, 1000, 50);
    record->setText(QStringLiteral("Record "));
    record->setData(TRpSysDataType::rpsDetailNo);
    auto* rich = built.add<TVelRpRichText>(detail, QStringLiteral("Long"), 0, 60, 1500, 90);
    rich->setRtf(paragraphsRtf(120));
    rich->setAutoStretch(true);

    const QString pdf = runToPdf(built, "records");
    EXPECT_GE(runnertest::pdfPages(pdf), 3);
    const QStringList found = tokens(runnertest::pdfText(pdf), QStringLiteral("Record \\d|Paragraph (\\d{3})"));
    QStringList expected;
    // Expected sequence: "Record 1", 001 to 120, "Record 2", then 001 to 120 again, so the second
    // record must start its text from the beginning.
    for (int record = 1; record <= 2; ++record)
        expected += QStringList{QStringLiteral("Record %1").arg(record)} + paragraphNumbers(120);
    // Compared as joined strings so that a failure prints both whole sequences.
    EXPECT_EQ(found.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString());
}

TEST_F(RichTextRuns, WithoutStretchingOnlyTheLinesThatFitArePrinted)
{
    Report built;
    TRpBand* detail = detailOver(built, QStringLiteral("WHERE ID = 1"), 200);
    // Twenty paragraphs in a 150-unit control that does not stretch: the first paragraph prints,
    // the last is cut off, and everything fits on one page.
    auto* rich = built.add<TVelRpRichText>(detail, QStringLiteral("Cut"), 0, 0, 1500, 150);
    rich->setRtf(paragraphsRtf(20));

    const QString pdf = runToPdf(built, "cut");
    EXPECT_EQ(runnertest::pdfPages(pdf), 1);
    const QString text = runnertest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Paragraph 001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Paragraph 020"))) << text.toStdString();
}

TEST_F(RichTextRuns, TextExportTakesTheRichTextLines)
{
    Report built;
    TRpBand* detail = detailOver(built, QStringLiteral("WHERE ID = 1"), 200);
    auto* rich = built.add<TVelRpRichText>(detail, QStringLiteral("Rich"), 0, 0, 1500, 150);
    // Bold and right alignment must not keep the words out of the text export.
    rich->setRtf("{\\rtf1\\ansi\\pard\\b Exported\\b0  words\\par\\pard\\qr Right side\\par}");
    const QString report = path("export.vtx");
    built.save(report);
    const runnertest::RunResult result =
        runnertest::run({QStringLiteral("--export"), QStringLiteral("txt"), path("export.txt"), report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString text = QString::fromUtf8(testsupport::readFile(path("export.txt")));
    EXPECT_TRUE(text.contains(QLatin1String("Exported words"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Right side"))) << text.toStdString();
}

} // namespace
