// A query the database never finishes, met while designing rather than in a run: a
// control's field list and the manager's ShowData open the dataset, the "Waiting for
// data" window comes up, and its Cancel stops the statement through the engine. The work
// ends without a message, no dataset is left open, the saved report is as it was, and the
// designer answers again, also after a preview has waited with its own window.
#include "database_manager_fixture.h"

#include "controls_ui/drop_down.h"
#include "core/error.h"
#include "core/vcl_types.h"
#include "data/data_notices.h"
#include "data/odbc/ado_dataset.h"
#include "data/statement_cancel.h"
#include "data_ui/data_browser_window.h"
#include "data_ui/data_wait_turn.h"
#include "data_ui/data_wait_window.h"
#include "design/design_geometry.h"
#include "preview/data_opening_window.h"
#include "properties/prop_editor.h"
#include "support/data_wait_support.h"

#include <algorithm>
#include <utility>

namespace {

const QString kEndless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                        "SELECT COUNT(*) AS N FROM r");
const QString kQuick = QStringLiteral("SELECT 1 AS N");

} // namespace

class DataWaitTest : public DatabaseManagerTest {
protected:
    void SetUp() override
    {
        DatabaseManagerTest::SetUp();
        datawait::installInDesigner();
        const auto record = [this](const QString& text) { notices.append(text); };
        datanotices::setExceptionDisplay(record);
        datanotices::setMessageDisplay(record);
    }
    void TearDown() override
    {
        datanotices::setExceptionDisplay({});
        datanotices::setMessageDisplay({});
        datawait::uninstall();
        DatabaseManagerTest::TearDown();
    }

    struct Outcome : datawaittest::Outcome {
        bool browserShown = false;
    };

    // Cancel is pressed once the waiting window shows; a data browser that comes up is
    // closed again, so that the action ends. While the window shows, the window system
    // activates the window the person clicked (a design window activated loads the
    // control editors again).
    static Outcome cancelWhileWaiting(const std::function<void()>& action, QWidget* clicked)
    {
        Outcome outcome;
        const auto closeBrowser = [&outcome] {
            if (auto* browser = datawaittest::visibleWindow<TfrmShowData>()) {
                outcome.browserShown = true;
                browser->reject();
            }
        };
        static_cast<datawaittest::Outcome&>(outcome) =
            datawaittest::cancelWhileWaiting(action, closeBrowser, [clicked] { clicked->activateWindow(); });
        return outcome;
    }

    // The report's query on the example database, over SQLite or SQLite through ODBC,
    // with a field placed on the detail band from it and the report saved as it is.
    TDataSet* addQuery(TVelDesignWindow* design, bool throughOdbc)
    {
        TDataSet* dataSet = nullptr;
        if (throughOdbc) {
            auto* ado = new TADOQuery(design->document());
            ado->setNameUnchecked(QStringLiteral("OdbcQuery"));
            ado->setConnectionString(QStringLiteral("DRIVER={SQLite3};Database=") + database);
            ado->sql()->setText(kQuick);
            dataSet = ado;
            manager()->setTarget(design);
            manager()->selectDataSet(ado);
        } else {
            dataSet = addCustomersQuery(kQuick);
        }
        if (dataSet)
            field = placeField(design, dataSet, QStringLiteral("N"));
        design->selectControls({});
        QCoreApplication::processEvents();
        return dataSet;
    }

    // The statement, shown by the manager's panel too, so that applying the panel keeps it.
    void setStatement(TDataSet* dataSet, const QString& sql)
    {
        if (auto* query = qobject_cast<TQuery*>(dataSet))
            query->sql()->setText(sql);
        else if (auto* ado = qobject_cast<TADOQuery*>(dataSet))
            ado->sql()->setText(sql);
        if (TVelDsgnPanel* panel = manager()->currentPanel() ? manager()->currentPanel()->findDsgnPanel() : nullptr)
            panel->componentToPanel();
    }

    void previewAndCancel()
    {
        preferences().setUpPreview = false;
        bool runWindowSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* opening = datawaittest::visibleWindow<TfrmDataOpening>(); opening && !runWindowSeen) {
                runWindowSeen = true;
                QTest::mouseClick(opening->findChild<QPushButton*>(QStringLiteral("Cancel")), Qt::LeftButton);
            }
        });
        poll.start(20);
        {
            const datawaittest::StatementWatchdog watchdog(std::chrono::seconds(20));
            window->commandAction(TVelCommand::Preview)->trigger();
        }
        EXPECT_TRUE(runWindowSeen) << "the preview's own window to cancel from came up";
        EXPECT_EQ(datawaittest::visibleWindow<TfrmDataWait>(), nullptr) << "the run waits with its own window";
    }

    QStringList notices;
    TRpDBText* field = nullptr;
};

TEST_F(DataWaitTest, CancelStopsAnEndlessQueryOpenedForAFieldListOrShowData)
{
    struct Action {
        const char* name;
        std::function<void(TVelDesignWindow*)> run;
        std::function<QWidget*(TVelDesignWindow*)> clicked;
    };
    const std::vector<Action> actions = {
        {"the field list of the selected control's editors",
         [this](TVelDesignWindow* design) {
             design->invalidateFieldList();
             QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(field) + QPoint(2, 2));
         },
         [](TVelDesignWindow* design) -> QWidget* { return design; }},
        {"ShowData", [this](TVelDesignWindow*) {
             auto* show = child<QToolButton>("sbShowData");
             QTest::mouseClick(show, Qt::LeftButton, {}, show->rect().center());
         },
         [this](TVelDesignWindow*) -> QWidget* { return manager(); }},
    };
    for (const bool throughOdbc : {false, true}) {
        TVelDesignWindow* design = newReportInManager();
        TDataSet* query = addQuery(design, throughOdbc);
        ASSERT_NE(query, nullptr);
        ASSERT_NE(field, nullptr);
        setStatement(query, kEndless);
        design->report()->setDataSet(query);
        design->undoStack()->setClean();
        const QByteArray before = reportBytes(design);
        const QString beforePath = dir.filePath(QStringLiteral("before.vtx"));
        ASSERT_TRUE(design->saveToFile(beforePath));
        // A preview stopped from its own "Report data" window first: the designer's waiting
        // window is back afterwards.
        previewAndCancel();
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(throughOdbc ? "SQLite through ODBC, " : "SQLite, ") + action.name);
            if (action.name == std::string("ShowData"))
                manager()->selectDataSet(query);
            notices.clear();
            messages.clear();

            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            const Outcome outcome = cancelWhileWaiting([&] { action.run(design); }, action.clicked(design));

            ASSERT_TRUE(outcome.waitWindowShown) << "the window to cancel from came up";
            EXPECT_LT(outcome.endedAfterCancel, 10000) << "the statement stopped when Cancel was pressed";
            EXPECT_FALSE(outcome.browserShown) << "nothing to show once stopped";
            EXPECT_EQ(datawaittest::visibleWindow<TfrmDataWait>(), nullptr);
            EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
            EXPECT_FALSE(query->active());
            EXPECT_EQ(field->dataSet(), query);
            EXPECT_EQ(field->dataField(), QStringLiteral("N"));
            EXPECT_TRUE(design->undoStack()->isClean());
            EXPECT_EQ(reportBytes(design), before);

            // At rest again, the designer runs statements as before.
            datawaittest::comeToRest();
            EXPECT_FALSE(statementcancel::workStopped());
            setStatement(query, kQuick);
            EXPECT_NO_THROW(query->open());
            EXPECT_TRUE(query->active());
            query->close();
            setStatement(query, kEndless);
        }
        const QString path = dir.filePath(QStringLiteral("after.vtx"));
        ASSERT_TRUE(design->saveToFile(path));
        EXPECT_EQ(testsupport::readFile(path), testsupport::readFile(beforePath));
        window->closeAllDocuments();
    }
}

// A field list the person stopped is not read again by every edit that follows: the
// control stays editable without the window, and its field editor still shows its field.
TEST_F(DataWaitTest, AFieldListThePersonStoppedIsNotReadAgainByTheNextEdit)
{
    TVelDesignWindow* design = newReportInManager();
    TDataSet* query = addQuery(design, false);
    ASSERT_NE(query, nullptr);
    setStatement(query, kEndless);
    design->report()->setDataSet(query);
    design->invalidateFieldList();
    const Outcome stopped = cancelWhileWaiting(
        [&] {
            QTest::mouseClick(design->surface(), Qt::LeftButton, {}, designgeometry::offsetInReport(field) + QPoint(2, 2));
        },
        design);
    ASSERT_TRUE(stopped.waitWindowShown);
    datawaittest::comeToRest();

    auto* fontEditor = window->findChild<TVelPropEditor*>(QStringLiteral("propFont"));
    ASSERT_NE(fontEditor, nullptr);
    auto* bold = fontEditor->findChild<QToolButton*>(QStringLiteral("Bold"));
    ASSERT_NE(bold, nullptr);
    ASSERT_TRUE(bold->isVisible());
    const Outcome edited = cancelWhileWaiting([&] { QTest::mouseClick(bold, Qt::LeftButton); }, design);
    EXPECT_FALSE(edited.waitWindowShown) << "the edit read the fields again";
    EXPECT_TRUE(field->font()->style().testFlag(TFontStyle::fsBold));
    EXPECT_EQ(field->dataSet(), query);
    EXPECT_EQ(field->dataField(), QStringLiteral("N"));
    auto* fields = window->findChild<TVelPropEditor*>(QStringLiteral("propField"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->findChild<TDropDown*>()->text(), query->name() + QStringLiteral(".N"));
    EXPECT_FALSE(query->active());

    // Once the dataset changes, its fields are read again.
    setStatement(query, kQuick);
    design->invalidateFieldList();
    const QList<TFieldDescEntry> listed = design->fieldList();
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [query](const TFieldDescEntry& entry) {
        return entry.dataSet == query;
    })) << "the changed dataset's fields are listed";
    EXPECT_FALSE(query->active());
}

namespace {

// A widget that reads a dataset while it paints, as a data grid reads its rows, and asks
// to be painted again meanwhile.
class ReadingWidget : public QWidget {
public:
    explicit ReadingWidget(TDataSet& dataSet) : m_dataSet(dataSet) { resize(200, 100); }

    bool painting() const { return m_depth > 0; }

    bool readOnNextPaint = false;
    int deepest = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_depth;
        ++paints;
        deepest = std::max(deepest, m_depth);
        if (std::exchange(readOnNextPaint, false)) {
            update();
            m_dataSet.open();
            m_dataSet.close();
        }
        --m_depth;
    }

private:
    TDataSet& m_dataSet;
    int m_depth = 0;
};

} // namespace

// A statement that runs inside a paint waits without turns: the widget is not painted
// again from inside its own paint, and no window comes up over a paint in progress.
TEST_F(DataWaitTest, AStatementInsideAPaintWaitsWithoutTurns)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* query = addCustomersQuery(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
                                                     "WHERE n < 3000000) SELECT COUNT(*) AS N FROM r"));
    ASSERT_NE(query, nullptr);
    design->undoStack()->setClean();
    ReadingWidget widget(*query);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const int paintsBefore = widget.paints;
    widget.readOnNextPaint = true;
    bool eventsInPaint = false;
    bool windowInPaint = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        eventsInPaint = eventsInPaint || widget.painting();
        windowInPaint = windowInPaint || (widget.painting() && datawaittest::visibleWindow<TfrmDataWait>());
    });
    poll.start(10);
    QElapsedTimer timer;
    timer.start();
    widget.repaint();
    const qint64 took = timer.elapsed();
    poll.stop();
    datawaittest::comeToRest();
    EXPECT_GE(took, datawait::kShowDelay) << "the statement ran long enough for the window";
    EXPECT_EQ(widget.deepest, 1);
    EXPECT_FALSE(eventsInPaint) << "no events were handled inside the paint";
    EXPECT_FALSE(windowInPaint);
    EXPECT_EQ(datawaittest::visibleWindow<TfrmDataWait>(), nullptr);
    EXPECT_GE(widget.paints, paintsBefore + 2) << "the paint asked for meanwhile came afterwards";
    EXPECT_FALSE(query->active());
    EXPECT_TRUE(design->undoStack()->isClean());
}

// While the windows turn inside a statement, a second one (a timer's, a queued call's) is
// refused at once with a message instead of using a connection that is busy; the first
// one is still stopped by Cancel, and afterwards both open as before.
TEST_F(DataWaitTest, ASecondStatementWhileTheFirstWaitsIsRefused)
{
    TVelDesignWindow* design = newReportInManager();
    TQuery* endless = addCustomersQuery(kEndless);
    TQuery* quick = addCustomersQuery(kQuick);
    ASSERT_NE(endless, nullptr);
    ASSERT_NE(quick, nullptr);
    QString refusal;
    bool quickOpenedInside = false;
    const datawaittest::Outcome outcome = datawaittest::cancelWhileWaiting(
        [&] { EXPECT_THROW(endless->open(), EVelError); }, {},
        [&] {
            try {
                quick->open();
                quickOpenedInside = true;
            } catch (const EVelError& error) {
                refusal = error.message();
            }
        });
    EXPECT_TRUE(outcome.waitWindowShown);
    EXPECT_FALSE(quickOpenedInside);
    EXPECT_TRUE(refusal.contains(QLatin1String("still working on another statement"))) << refusal.toStdString();
    EXPECT_FALSE(endless->active());
    EXPECT_FALSE(quick->active());
    datawaittest::comeToRest();
    EXPECT_NO_THROW(quick->open());
    EXPECT_TRUE(quick->active());
    quick->close();
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
    EXPECT_TRUE(design->isVisible());
}
