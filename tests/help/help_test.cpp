// The manual: a page for every help context, a reference entry for every function, and the
// help window opened by Help and by F1 on the page of the window asking.
#include "app/configuration_window.h"
#include "app/help_access.h"
#include "app/help_topics.h"
#include "app/help_window.h"
#include "core/help_request.h"
#include "core/settings/settings_store.h"
#include "data/firebird/ib_alias.h"
#include "data/local/table.h"
#include "data_ui/ado_connection_window.h"
#include "data_ui/datamodule_link_window.h"
#include "data_ui/db_manager.h"
#include "data_ui/ib_alias_window.h"
#include "data_ui/lookup_field_window.h"
#include "data_ui/master_detail_window.h"
#include "data_ui/table_panel.h"
#include "document/document_messages.h"
#include "document/new_document.h"
#include "document/vel_design.h"
#include "engine/expr/expr_function_library.h"
#include "labels/etik_repository.h"
#include "labels_ui/etik_config_window.h"
#include "labels_ui/etik_manager_window.h"
#include "labels_ui/etiket_start_window.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpLink>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>

#include <algorithm>

namespace {

// The help context numbers listed by the VELMOR_HELP_CONTEXTS macro.
const QList<int> kSourceContexts = {VELMOR_HELP_CONTEXTS};

// Reads a page of the manual through the help engine; a page that is not in the collection gives
// an empty array.
QByteArray pageData(QHelpEngine* engine, const QString& page)
{
    return engine->fileData(QUrl(QStringLiteral("qthelp://org.velmor.velmor/doc/") + page));
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Windows keep their places in the settings: these go to a file of the test's own.
        useSettingsFile(settingsDir.filePath(QStringLiteral("settings.conf")));
        // Only the collection named by VELMOR_HELP_COLLECTION is looked for, unless a test sets
        // other candidates.
        velhelp::setCollectionCandidates({QStringLiteral(VELMOR_HELP_COLLECTION)});
        // Collects messages meant for the user so tests can check them. The handler it replaces is
        // put back in TearDown.
        previousHandler = docmessages::setHandler([this](const QString& text) { messages.append(text); });
    }
    void TearDown() override
    {
        // Deleting the help window makes each test start without one.
        delete velhelp::helpWindow();
        velhelp::setCollectionCandidates({});
        docmessages::setHandler(previousHandler);
    }
    TfrmHelp* openManual()
    {
        // Context 0 opens the contents page. If no window opens, the collected messages explain
        // why in the failure.
        TfrmHelp* window = velhelp::showTopic(0);
        EXPECT_NE(window, nullptr) << messages.join(QLatin1Char('\n')).toStdString();
        return window;
    }

    QTemporaryDir settingsDir;
    docmessages::Handler previousHandler;
    QStringList messages;
};

TEST_F(HelpTest, EveryHelpContextOfTheWindowsHasItsOwnPage)
{
    // Guards against the loop below passing with nothing to check.
    ASSERT_FALSE(kSourceContexts.isEmpty());
    TfrmHelp* window = openManual();
    ASSERT_NE(window, nullptr);
    for (int context : kSourceContexts) {
        const QString page = helptopics::pageForContext(context);
        // pageForContext falls back to the contents page for an unknown context, so landing there
        // means the context has no page.
        EXPECT_NE(page, helptopics::contentsPage()) << "help context " << context << " has no page";
        EXPECT_TRUE(pageData(window->engine(), page).contains("<h1>")) << page.toStdString() << " is not in the manual";
    }
    for (const helptopics::Topic& topic : helptopics::topics())
        EXPECT_FALSE(pageData(window->engine(), QLatin1String(topic.page)).isEmpty()) << topic.page;
}

TEST_F(HelpTest, EveryFunctionOfTheLibraryHasItsReferenceEntry)
{
    TfrmHelp* window = openManual();
    ASSERT_NE(window, nullptr);
    const QString reference = QString::fromUtf8(pageData(window->engine(), QStringLiteral("functions.html")));
    const QList<const TRpEvFunctionEntry*> entries = TRpEvFunctionLibrary::instance().entries();
    ASSERT_FALSE(entries.isEmpty());
    for (const TRpEvFunctionEntry* entry : entries) {
        // The row must carry the function's name as its anchor and its HTML-escaped signature.
        const QString row = QStringLiteral("<tr id=\"fn-%1\"><td><code>%2</code>")
                                .arg(entry->name, entry->signature().trimmed().toHtmlEscaped());
        EXPECT_TRUE(reference.contains(row)) << entry->name.toStdString();
        EXPECT_TRUE(reference.contains(entry->help().trimmed().toHtmlEscaped())) << entry->name.toStdString();
    }
    // The index leads to each function too.
    for (const TRpEvFunctionEntry* entry : entries)
        EXPECT_FALSE(window->engine()->documentsForKeyword(entry->name).isEmpty()) << entry->name.toStdString();
}

TEST_F(HelpTest, HelpOpensThePageOfTheContextAndTheContentsForAnUnknownOne)
{
    struct Case {
        int context;
        QString page;
        QString heading;
    };
    const QList<Case> cases = {
        {1027, "window_list.html", "The window list"},
        {1004, "design_window.html", "Design windows"},
        {1040, "report_wizard.html", "The report wizard"},
        {4242, "index.html", "Velmor manual"},
        {0, "index.html", "Velmor manual"},
    };
    for (const Case& c : cases) {
        TfrmHelp* window = velhelp::showTopic(c.context);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->currentPage(), c.page) << c.context;
        EXPECT_TRUE(window->browser()->toPlainText().startsWith(c.heading)) << c.context;
    }
}

TEST_F(HelpTest, APageTakesTheManualsStyleSheetAndIsSelectedInTheContents)
{
    TfrmHelp* window = velhelp::showTopic(TfrmDbManager::kHelpContext);
    ASSERT_NE(window, nullptr);
    // manual.css colours the headings.
    const QTextBlock heading = window->browser()->document()->begin();
    ASSERT_EQ(heading.text(), QStringLiteral("The database manager"));
    // The heading's colour comes from the manual's style sheet.
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x1d, 0x4a, 0x94));

    // The contents select the page's entry once they are built, and follow the pages shown.
    QHelpContentWidget* contents = window->engine()->contentWidget();
    // qWaitFor spins the event loop until the condition holds or its timeout runs out.
    EXPECT_TRUE(QTest::qWaitFor([contents] {
        return contents->currentIndex().data().toString() == QStringLiteral("The database manager");
    }));
    window->showPage(QStringLiteral("label_start.html"));
    EXPECT_EQ(contents->currentIndex().data().toString(), QStringLiteral("Starting a label run"));
    // The entry's parent is expanded so the selected entry can be seen.
    EXPECT_TRUE(contents->isExpanded(contents->currentIndex().parent()));

    // One click on an entry opens its page.
    const QModelIndex runner = contents->indexOf(QUrl(QStringLiteral("qthelp://org.velmor.velmor/doc/runner.html")));
    ASSERT_TRUE(runner.isValid());
    // Clicks the centre of the entry's rectangle in the viewport, as a user would.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualRect(runner).center());
    EXPECT_EQ(window->currentPage(), QStringLiteral("runner.html"));
}

TEST_F(HelpTest, F1OpensThePageOfTheWindowWithTheFocus)
{
    // 1001 is the context used when the focused window has none; it opens main_window.html, as the
    // second half shows.
    velhelp::THelpKey key(1001, [](int context) { velhelp::showTopic(context); }, nullptr);
    // Installed on the application, the filter sees F1 pressed in any widget.
    qApp->installEventFilter(&key);
    TfrmConfiguration configuration;
    configuration.show();
    QTest::keyClick(&configuration, Qt::Key_F1);
    ASSERT_NE(velhelp::helpWindow(), nullptr);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("configuration.html"));

    // A window without a context of its own gets the main window's page.
    QWidget plain;
    plain.show();
    QTest::keyClick(&plain, Qt::Key_F1);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("main_window.html"));
    // The filter is removed before the key object is destroyed at the end of the test.
    qApp->removeEventFilter(&key);
}

// The data and label windows: F1 anywhere in them, and their Help button where they have
// one, open their own page. A dataset panel shown inside the database manager opens the
// panels' page, the manager around it the manager's.
TEST_F(HelpTest, F1AndHelpOnTheDataAndLabelWindowsOpenTheirOwnPages)
{
    QTemporaryDir dir;
    std::unique_ptr<TfrmVelDesign> document = newdocument::createReportDocument();
    TTable master;
    TTable detail;
    TDMAlias aliases;
    aliases.setFileName(dir.filePath(QStringLiteral("IBAlias.CFG")));
    TVelEtikRepository repository(dir.filePath(QStringLiteral("velmor.ETI")));

    TfrmDbManager manager;
    // The panel is a child of the manager, so F1 in its edName field must reach the panel's page,
    // not the manager's.
    auto* panel = new TTablePanel(&manager);
    TfrmVelIBAlias aliasWindow(&aliases);
    TfrmADOConnectionSetup connection;
    TfrmMasterDetail masterDetail(master, detail);
    TfrmLookUp lookUp(detail);
    TfrmDmLink links(*document);
    TfrmVelEtikManager labelManager(repository);
    TfrmEtikConf labelDefinition(TVelEtikInfo(), true);
    TfrmEtiket labelStart(*document->report());

    struct Case {
        QWidget* window;
        QWidget* pressed;  // where F1 is pressed
        const char* page;
        bool helpButton;
    };
    const QList<Case> cases = {
        {&manager, &manager, "database_manager.html", false},
        {&manager, panel->findChild<QWidget*>(QStringLiteral("edName")), "dataset_panels.html", false},
        {&aliasWindow, &aliasWindow, "interbase_aliases.html", false},
        {&connection, &connection, "ado_connection.html", true},
        {&masterDetail, &masterDetail, "master_detail.html", true},
        {&lookUp, lookUp.nameEdit(), "lookup_field.html", true},
        {&links, links.reportList(), "datamodule_links.html", true},
        {&labelManager, &labelManager, "label_manager.html", true},
        {&labelDefinition, &labelDefinition, "label_definition.html", true},
        {&labelStart, &labelStart, "label_start.html", false},
    };

    velhelp::THelpKey key(1001, [](int context) { velhelp::showTopic(context); }, nullptr);
    qApp->installEventFilter(&key);
    // The Help buttons go through the help request handler; the previous handler is put back after
    // the loop.
    const helprequest::Handler previous = helprequest::setHandler([](int context) { velhelp::showTopic(context); });
    for (const Case& c : cases) {
        ASSERT_NE(c.pressed, nullptr) << c.page;
        // The topic's title is looked up so the shown page's text can be checked against it.
        const auto topic = std::find_if(helptopics::topics().begin(), helptopics::topics().end(),
                                        [&c](const helptopics::Topic& t) { return qstrcmp(c.page, t.page) == 0; });
        ASSERT_NE(topic, helptopics::topics().end()) << c.page;
        c.window->show();
        QTest::keyClick(c.pressed, Qt::Key_F1);
        ASSERT_NE(velhelp::helpWindow(), nullptr);
        EXPECT_EQ(velhelp::helpWindow()->currentPage().toStdString(), c.page) << "F1";
        EXPECT_TRUE(velhelp::helpWindow()->browser()->toPlainText().startsWith(QLatin1String(topic->title))) << c.page;

        QAbstractButton* help = nullptr;
        // A Help button is any button holding HelpRole in any button box of the window.
        for (QDialogButtonBox* box : c.window->findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::HelpRole)
                    help = button;
            }
        }
        EXPECT_EQ(help != nullptr, c.helpButton) << c.page;
        if (help) {
            // Going back to the contents first means the click must change the page for the check
            // to pass.
            velhelp::showTopic(0);
            QTest::mouseClick(help, Qt::LeftButton);
            EXPECT_EQ(velhelp::helpWindow()->currentPage().toStdString(), c.page) << "Help button";
        }
        // Each window is hidden before the next case, so F1 goes to the window under test.
        c.window->hide();
    }
    helprequest::setHandler(previous);
    qApp->removeEventFilter(&key);
}

TEST_F(HelpTest, AMissingOrDamagedCollectionIsReportedWithThePlacesLookedIn)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing/velmor.qhc"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.qhc"));
    ASSERT_TRUE(testsupport::writeFile(damaged, "this is no help collection"));
    velhelp::setCollectionCandidates({missing, damaged});

    EXPECT_EQ(velhelp::showTopic(1001), nullptr);
    // One message names both places looked in, missing and damaged.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(missing)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(damaged)) << messages[0].toStdString();

    // Once the collection is there again, Help works without a restart.
    velhelp::setCollectionCandidates({missing, QStringLiteral(VELMOR_HELP_COLLECTION)});
    ASSERT_NE(velhelp::showTopic(1001), nullptr);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("main_window.html"));
}

} // namespace
