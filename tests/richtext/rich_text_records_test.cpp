// A database rich text over records whose text changes from one record to the next and
// repeats: every record prints its own text, in record order (a layout kept for a text
// printed again must never be one of another record).
#include "tests/own_controls/report_builder.h"
#include "tests/runner/runner_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

TEST(RichTextRecords, EachRecordPrintsItsOwnTextWhenValuesChangeAndRepeat)
{
    ASSERT_TRUE(QFile::exists(runnertest::kRunner)) << "velmor-run is not built";
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("notes.db"));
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
    TRpBand* detail = built.listing(database, QStringLiteral("SELECT ID, BODY FROM NOTE ORDER BY ID"), 200, query);
    auto* field = built.add<TRpDBRichText>(detail, QStringLiteral("Field"), 0, 0, 1500, 180);
    field->setDataSet(query);
    field->setDataField(QStringLiteral("BODY"));
    const QString report = folder.filePath(QStringLiteral("notes.vtx"));
    built.save(report);
    const QString pdf = folder.filePath(QStringLiteral("notes.pdf"));
    const runnertest::RunResult result = runnertest::run({QStringLiteral("--pdf"), pdf, report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    QStringList lines;
    for (const QString& line : runnertest::pdfText(pdf).split(QLatin1Char('\n'))) {
        const QString text = line.simplified();
        if (!text.isEmpty())
            lines << text;
    }
    const QStringList expected{QStringLiteral("Alpha first"), QStringLiteral("Beta second"), QStringLiteral("Beta more"),
                               QStringLiteral("Beta second"), QStringLiteral("Beta more"),   QStringLiteral("Alpha first"),
                               QStringLiteral("Gamma plain"), QStringLiteral("Gamma plain"), QStringLiteral("Beta second"),
                               QStringLiteral("Beta more")};
    EXPECT_EQ(lines, expected) << runnertest::pdfText(pdf).toStdString();
}

} // namespace
