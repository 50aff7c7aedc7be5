// The manual: a page for every help context, a reference entry for every function, and the
// help window opened by Help and by F1 on the page of the window asking.
#include "app/configuration_window.h"
#include "app/help_access.h"
#include "app/help_topics.h"
#include "app/help_window.h"
#include "document/document_messages.h"
#include "engine/expr/expr_function_library.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QHelpEngine>
#include <QHelpLink>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QList<int> kSourceContexts = {VELMOR_HELP_CONTEXTS};

QByteArray pageData(QHelpEngine* engine, const QString& page)
{
    return engine->fileData(QUrl(QStringLiteral("qthelp://org.velmor.velmor/doc/") + page));
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velhelp::setCollectionCandidates({QStringLiteral(VELMOR_HELP_COLLECTION)});
        previousHandler = docmessages::setHandler([this](const QString& text) { messages.append(text); });
    }
    void TearDown() override
    {
        delete velhelp::helpWindow();
        velhelp::setCollectionCandidates({});
        docmessages::setHandler(previousHandler);
    }
    TfrmHelp* openManual()
    {
        TfrmHelp* window = velhelp::showTopic(0);
        EXPECT_NE(window, nullptr) << messages.join(QLatin1Char('\n')).toStdString();
        return window;
    }

    docmessages::Handler previousHandler;
    QStringList messages;
};

TEST_F(HelpTest, EveryHelpContextOfTheWindowsHasItsOwnPage)
{
    ASSERT_FALSE(kSourceContexts.isEmpty());
    TfrmHelp* window = openManual();
    ASSERT_NE(window, nullptr);
    for (int context : kSourceContexts) {
        const QString page = helptopics::pageForContext(context);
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

TEST_F(HelpTest, F1OpensThePageOfTheWindowWithTheFocus)
{
    velhelp::THelpKey key(1001, [](int context) { velhelp::showTopic(context); }, nullptr);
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
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(missing)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(damaged)) << messages[0].toStdString();

    // Once the collection is there again, Help works without a restart.
    velhelp::setCollectionCandidates({missing, QStringLiteral(VELMOR_HELP_COLLECTION)});
    ASSERT_NE(velhelp::showTopic(1001), nullptr);
    EXPECT_EQ(velhelp::helpWindow()->currentPage(), QStringLiteral("main_window.html"));
}

} // namespace
