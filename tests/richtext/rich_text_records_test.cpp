// A database rich text over records whose text changes from one record to the next and
// repeats: every record prints its own text, in record order (a layout kept for a text
// printed again must never be one of another record).
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Saves the report, prints it to PDF through the runner and gives the PDF's non-empty lines.
QStringList printedLines(reportbuilder::Report& built, const QTemporaryDir& folder, const QString& name)
{
    // Lines are whitespace-simplified, and empty ones are dropped, so the comparison ignores
    // pdftotext's spacing. A runner failure is recorded without stopping the test.
    const QString report = folder.filePath(name + QStringLiteral(".vtx"));
    built.save(report);
    const QString pdf = folder.filePath(name + QStringLiteral(".pdf"));
    const runnertest::RunResult result = runnertest::run({QStringLiteral("--pdf"), pdf, report});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QStringList lines;
    for (const QString& line : runnertest::pdfText(pdf).split(QLatin1Char('\n'))) {
        const QString text = line.simplified();
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

TEST(RichTextRecords, EachRecordPrintsItsOwnTextWhenValuesChangeAndRepeat)
{
    ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("notes.db"));
    // Record order is alpha, beta, beta, alpha, plain, plain, beta. This covers the same text
    // twice in a row (2–3 and 5–6) and a text returning after another (4 and 7). The plain value
    // is not RTF at all.
    const QString alpha = QStringLiteral("'{\\rtf1\\ansi\\pard Alpha \\b first\\b0\\par}'");
    const QString beta = QStringLiteral("'{\\rtf1\\ansi\\pard\\qr Beta second\\par Beta more\\par}'");
    const QString plain = QStringLiteral("'Gamma plain'");
    reportbuilder::createDatabase(database, {QStringLiteral("CREATE TABLE NOTE (ID INTEGER, BODY TEXT)"),
                                             QStringLiteral("INSERT INTO NOTE VALUES (1, %1)").arg(alpha),
                                             QStringLiteral("INSERT INTO NOTE VALUES (2, %1)").arg(beta),
                                             QStringLiteral("INSERT INTO NOTE VALUES (3, %1)").arg(beta),
                                             QStringLiteral("INSERT INTO NOTE VALUES (4, %1)").arg(alpha),
                                             QStringLiteral("INSERT INTO NOTE VALUES (5, %1)").arg(plain),
                                             QStringLiteral("INSERT INTO NOTE VALUES (6, %1)").arg(plain),
                                             QStringLiteral("INSERT INTO NOTE VALUES (7, %1)").arg(beta)});
    reportbuilder::Report built;
    TQuery* query = nullptr;
    // Builds the query and a 200-unit detail band over it, handing back the query through the last
    // argument.
    TRpBand* detail = built.listing(database, QStringLiteral("SELECT ID, BODY FROM NOTE ORDER BY ID"), 200, query);
    auto* field = built.add<TRpDBRichText>(detail, QStringLiteral("Field"), 0, 0, 1500, 180);
    field->setDataSet(query);
    field->setDataField(QStringLiteral("BODY"));
    const QStringList lines = printedLines(built, folder, QStringLiteral("notes"));
    ASSERT_FALSE(lines.isEmpty());
    // Each beta record prints two lines, so seven records give ten lines, in record order.
    const QStringList expected{QStringLiteral("Alpha first"), QStringLiteral("Beta second"), QStringLiteral("Beta more"),
                               QStringLiteral("Beta second"), QStringLiteral("Beta more"),   QStringLiteral("Alpha first"),
                               QStringLiteral("Gamma plain"), QStringLiteral("Gamma plain"), QStringLiteral("Beta second"),
                               QStringLiteral("Beta more")};
    EXPECT_EQ(lines, expected) << lines.join(u'\n').toStdString();
}

// The same texts in a wide control, which prints each on one line, and in a narrow one
// below it, which wraps them: every record prints its own text in both, whichever text and
// width printed before.
TEST(RichTextRecords, TheSameTextWrapsByTheWidthOfEachControlOnEveryRecord)
{
    ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("notes.db"));
    const QString first = QStringLiteral("Alpha beta gamma delta epsilon");
    const QString second = QStringLiteral("Zeta eta theta iota kappa lambda");
    const auto rtf = [](const QString& alignment, const QString& text) {
        return QStringLiteral("'{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard%1\\f0\\fs20 %2\\par}'")
            .arg(alignment, text);
    };
    // The first text repeats, with the second in between, so a layout kept from an earlier record
    // or from the other control would show up.
    const QStringList texts{first, first, second, first};
    QStringList statements{QStringLiteral("CREATE TABLE NOTE (ID INTEGER, BODY TEXT)")};
    for (int i = 0; i < texts.size(); ++i) {
        // Only the second text is right-aligned, so its layout differs from the first's even at
        // the same width.
        const QString alignment = texts[i] == second ? QStringLiteral("\\qr") : QString();
        statements << QStringLiteral("INSERT INTO NOTE VALUES (%1, %2)").arg(i + 1).arg(rtf(alignment, texts[i]));
    }
    reportbuilder::createDatabase(database, statements);
    reportbuilder::Report built;
    TQuery* query = nullptr;
    TRpBand* detail = built.listing(database, QStringLiteral("SELECT ID, BODY FROM NOTE ORDER BY ID"), 450, query);
    // 1500 units holds each text on one line; the narrow control at 300 units wraps them.
    auto* wide = built.add<TRpDBRichText>(detail, QStringLiteral("Wide"), 0, 0, 1500, 60);
    auto* narrow = built.add<TRpDBRichText>(detail, QStringLiteral("Narrow"), 0, 100, 300, 300);
    for (TRpDBRichText* field : {wide, narrow}) {
        field->setDataSet(query);
        field->setDataField(QStringLiteral("BODY"));
    }
    const QStringList lines = printedLines(built, folder, QStringLiteral("widths"));
    ASSERT_FALSE(lines.isEmpty());
    QStringList whole;
    QStringList bothControls;
    // Whole texts can only come from the wide control, since the narrow one wraps them, so `whole`
    // must list the four texts in record order.
    for (const QString& line : lines)
        if (texts.contains(line))
            whole << line;
    for (const QString& text : texts)
        bothControls << text << text;
    EXPECT_EQ(whole, texts) << "each record's text on one line of the wide control:\n" << lines.join(u'\n').toStdString();
    // Joined with spaces, the wide line and the narrow control's wrapped pieces of each record
    // rebuild the text twice. For example, record 1 gives "Alpha beta gamma delta epsilon" twice.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), bothControls.join(QLatin1Char(' ')));
    // At least 12 lines for four records: one wide line plus at least two wrapped lines each.
    EXPECT_GE(lines.size(), 3 * texts.size()) << "the narrow control wraps every text:\n"
                                              << lines.join(u'\n').toStdString();
}

} // namespace
