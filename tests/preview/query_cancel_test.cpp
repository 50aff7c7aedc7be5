// A query the database never finishes, stopped from the designer: the "Report data" window
// comes up while the report's datasets open for a preview or a print, and its Cancel stops
// the statement through the engine. The run ends without a message, nothing is shown or
// printed, and the document is as it was.
#include "preview_fixture.h"

#include "core/settings/preferences.h"
#include "data/local/query.h"
#include "data/odbc/ado_dataset.h"
#include "document/vel_design.h"
#include "engine/rp_report.h"
#include "preview/data_opening_window.h"
#include "preview/preview_window.h"
#include "preview/run_command.h"
#include "support/test_support.h"
#include "support/visible_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <iostream>

namespace {

// A recursive query with no stopping condition. COUNT(*) over it never produces a row, so opening
// the dataset blocks until the statement is interrupted.
const QString kEndless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                        "SELECT COUNT(*) AS N FROM r");

} // namespace

TEST_F(PreviewTest, CancelStopsAQueryTheDatabaseIsStillRunningWhenThePreviewOrPrintStarts)
{
    // One database engine: a label for the trace, and a factory that makes the endless dataset for
    // it.
    struct Case {
        const char* engine;
        std::function<TDataSet*()> makeDataSet;
    };
    std::vector<Case> cases = {
        {"SQLite", [&]() -> TDataSet* {
             // The SQLite case reuses the fixture's query, given the endless statement.
             query->sql()->setText(kEndless);
             return query;
         }},
        {"SQLite through ODBC", [&]() -> TDataSet* {
             // The ODBC dataset is owned by the document and deleted at the end of its case.
             auto* ado = new TADOQuery(document.get());
             ado->setNameUnchecked(QStringLiteral("Endless"));
             // The ODBC case reaches the fixture's own SQLite database through the SQLite3 ODBC
             // driver.
             ado->setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=") + databasePath);
             ado->sql()->setText(kEndless);
             return ado;
         }},
    };
    // The PostgreSQL case is added only when VELMOR_PG_PORT is set. The host, database and user
    // come from the other VELMOR_PG_ variables.
    const QString pgPort = qEnvironmentVariable("VELMOR_PG_PORT");
    if (!pgPort.isEmpty()) {
        cases.push_back({"PostgreSQL through ODBC", [&]() -> TDataSet* {
             auto* ado = new TADOQuery(document.get());
             ado->setNameUnchecked(QStringLiteral("EndlessServer"));
             ado->setConnectionString(QStringLiteral("DRIVER={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UID=%4")
                                          .arg(qEnvironmentVariable("VELMOR_PG_HOST"), pgPort,
                                               qEnvironmentVariable("VELMOR_PG_DATABASE"), qEnvironmentVariable("VELMOR_PG_USER")));
             ado->sql()->setText(kEndless);
             return ado;
         }});
    } else {
        // A note in gtest's skip style; the other cases still run.
        std::cout << "[ SKIPPED  ] PostgreSQL through ODBC: no server (VELMOR_PG_PORT)\n";
    }
    PreferencesGuard keep;
    preferences().setupPrint = false;
    // Both setup preferences are off for these runs, and the guard restores them when the test
    // ends.
    preferences().setUpPreview = false;
    for (const Case& c : cases) {
        TDataSet* endless = c.makeDataSet();
        report->setDataSet(endless);
        document->setDesigning(true);
        const QString before = path(QStringLiteral("before.vtx"));
        // The document is saved in design state before any run, to be compared byte for byte with
        // a save after both modes.
        ASSERT_TRUE(document->saveToFile(before));
        for (TRpRunMode mode : {TRpRunMode::Preview, TRpRunMode::Print}) {
            SCOPED_TRACE(c.engine + std::string(mode == TRpRunMode::Preview ? " preview" : " print"));
            messages.clear();
            bool cancelled = false;
            bool previewShown = false;
            QElapsedTimer sinceCancel;
            QTimer poll;
            // Every 20 ms the poll notes any visible preview and clicks Cancel in the first
            // "Report data" window it sees. The flag keeps it from clicking twice, and the timer
            // starts at the click.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                previewShown = previewShown || visiblePreview();
                if (TfrmDataOpening* window = testsupport::visibleWindow<TfrmDataOpening>(); window && !cancelled) {
                    cancelled = true;
                    sinceCancel.start();
                    click(*window, QStringLiteral("Cancel"));
                }
            });
            poll.start(20);

            // The run returns true even though it was cancelled.
            EXPECT_TRUE(rpruncommand::run(*document, mode, nullptr));
            poll.stop();

            ASSERT_TRUE(cancelled) << "the window to cancel from came up";
            // Less than 10 seconds may pass between the click and the end of the run.
            EXPECT_LT(sinceCancel.elapsed(), 10000) << "the statement stopped when Cancel was pressed";
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_FALSE(previewShown);
            EXPECT_EQ(testsupport::visibleWindow<TfrmDataOpening>(), nullptr);
            EXPECT_FALSE(rpruncommand::isRunning());
            // The endless dataset ends closed and still in design state, and the document is not
            // marked modified.
            EXPECT_FALSE(endless->active());
            EXPECT_TRUE(endless->isDesigning());
            EXPECT_FALSE(document->isModified());
        }
        const QString after = path(QStringLiteral("after.vtx"));
        ASSERT_TRUE(document->saveToFile(after));
        EXPECT_EQ(testsupport::readFile(after), testsupport::readFile(before));
        // The next case's query is the only endless one.
        report->setDataSet(query);
        // The fixture's query gets back an ordinary statement, and an ODBC dataset made for this
        // case is deleted.
        if (endless == query)
            query->sql()->setText(QStringLiteral("SELECT * FROM ROWS ORDER BY ID"));
        else
            delete endless;
    }
}
