// Parameters asked before a preview in the designer: the prompt answered shows only the
// matching rows, Cancel stops the run before anything is shown; and a report script that
// reads field values and reads and sets a parameter's value sees the same in the
// designer's preview as in velmor-run.
#include "preview_fixture.h"

#include "data/data_notices.h"
#include "data/local/query.h"
#include "data/params.h"
#include "document/vel_memo.h"
#include "preview/preview_window.h"
#include "preview/run_command.h"
#include "properties/param_set_window.h"
#include "runner/runner_support.h"
#include "scripting/report_script.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ParamPreviewTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        TfrmParamSet::installAsParameterPrompt();
        query->sql()->setText(QStringLiteral("SELECT * FROM ROWS WHERE ID <= :LAST ORDER BY ID"));
        last = query->params()->findParam(u"LAST");
        last->setDataType(TFieldType::ftInteger);
        // A whole number read from a report file is held as a 64-bit integer.
        last->setValue(qint64(kRows));
    }

    static QLineEdit* lastBox(QWidget* prompt)
    {
        for (QLabel* label : prompt->findChildren<QLabel*>()) {
            if (label->text() == QLatin1String("&A LAST"))
                return qobject_cast<QLineEdit*>(label->buddy());
        }
        return nullptr;
    }

    static void typeOver(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    static void pressButton(QWidget* prompt, const char* button)
    {
        QTest::mouseClick(prompt->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    // Runs a preview; the prompt is answered by `answer`, the finished preview exported
    // to `csv` and closed. Answers whether a preview was shown.
    bool preview(const std::function<void(QWidget* prompt)>& answer, const QString& csv)
    {
        bool answered = false;
        bool previewed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!answered) {
                if (auto* prompt = qobject_cast<TfrmParamSet*>(QApplication::activeModalWidget())) {
                    answered = true;
                    answer(prompt);
                }
                return;
            }
            TfrmPreview* shown = visiblePreview();
            if (!shown || !shown->action(QStringLiteral("SaveReport"))->isEnabled())
                return;
            poll.stop();
            previewed = true;
            answerFileDialog(csv, QStringLiteral("Comma Separated"));
            click(*shown, QStringLiteral("SaveReport"));
            press(*shown, Qt::Key_Escape);
        });
        poll.start(10);
        EXPECT_TRUE(rpruncommand::run(*document, TRpRunMode::Preview, nullptr));
        poll.stop();
        return previewed;
    }

    TParam* last = nullptr;
};

} // namespace

TEST_F(ParamPreviewTest, TheAnsweredPromptLimitsThePreviewedRowsAfterARefusedValue)
{
    const QString csv = path(QStringLiteral("rows.csv"));
    bool openAfterRefusal = false;
    const bool previewed = preview(
        [&](QWidget* prompt) {
            typeOver(lastBox(prompt), QStringLiteral("three"));
            pressButton(prompt, "btnOk");
            openAfterRefusal = prompt->isVisible();
            typeOver(lastBox(prompt), QStringLiteral("3"));
            pressButton(prompt, "btnOk");
        },
        csv);
    ASSERT_TRUE(previewed);
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("LAST: "))) << messages[0].toStdString();
    const QString rows = QString::fromUtf8(testsupport::readFile(csv));
    EXPECT_TRUE(rows.contains(QLatin1String("Row 1")) && rows.contains(QLatin1String("Row 3"))) << rows.toStdString();
    EXPECT_FALSE(rows.contains(QLatin1String("Row 4"))) << rows.toStdString();
    EXPECT_EQ(last->value().toInt(), 3) << "the answer stays for the next prompt";
}

TEST_F(ParamPreviewTest, CancelInThePromptShowsNothingAndKeepsTheValue)
{
    const QString csv = path(QStringLiteral("rows.csv"));
    bool opened = false;
    QObject::connect(query, &TDataSet::afterOpen, [&] { opened = true; });
    const bool previewed = preview(
        [&](QWidget* prompt) {
            typeOver(lastBox(prompt), QStringLiteral("3"));
            pressButton(prompt, "btnCancel");
        },
        csv);
    EXPECT_FALSE(previewed);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFile::exists(csv));
    EXPECT_EQ(last->value().toInt(), kRows);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// The script reads a field's value and a parameter's value with their types, and sets the
// parameter before the datasets open; the designer and velmor-run print the same lines.
TEST_F(ParamPreviewTest, AScriptSeesTheSameValuesInTheDesignerAndInTheRunner)
{
    reportscript::installRunHook();
    document->scriptHolder()->memo()->setText(QStringLiteral(
        "Function InitializeReport\n"
        "  Set p = Rows.Params.ParamByName(\"LAST\")\n"
        "  showmessage \"open \" & Rows.Active & \", last \" & p.Value & \" \" & TypeName(p.Value)\n"
        "  p.Value = 2\n"
        "  InitializeReport = True\n"
        "End Function\n"
        "Function Detail_BeforePrint\n"
        "  showmessage Rows.field(\"NAME\") & \" \" & TypeName(Rows.field(0).Value) & \" \" & Rows.field(0).Value\n"
        "  Detail_BeforePrint = True\n"
        "End Function\n"));
    QStringList shown;
    datanotices::setMessageDisplay([&](const QString& text) { shown.append(text); });
    const bool previewed = preview([](QWidget* prompt) { QTest::mouseClick(prompt->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton); },
                                   path(QStringLiteral("designer.csv")));
    datanotices::setMessageDisplay({});
    ASSERT_TRUE(previewed);
    // The export after the preview runs the script once more; the first run is compared.
    const QStringList designer = shown.mid(0, 3);
    EXPECT_EQ(designer, (QStringList{"open False, last 200 Integer", "Row 1 Integer 1", "Row 2 Integer 2"}));

    const QString file = path(QStringLiteral("script.vtx"));
    last->setValue(qint64(kRows));
    ASSERT_TRUE(document->saveToFile(file));
    const runnertest::RunResult result =
        runnertest::run({file, QStringLiteral("--pdf"), path(QStringLiteral("script.pdf"))});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts), designer);
}
