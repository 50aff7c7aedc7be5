// The login window of an InterBase database with LoginPrompt set, driven by the keyboard
// against a Firebird server: what the person types is what the connection logs in with,
// a wrong password gives the server's message naming the dataset, Escape gives up the
// connection, and without the window (the runner) the stored parameters are used.
#include "data/data_source.h"
#include "data/field.h"
#include "data/firebird/ib_database.h"
#include "data/firebird/ib_dataset.h"
#include "data/login_prompt.h"
#include "data_ui/login_window.h"
#include "server_engines.h"

#include "core/error.h"
#include "core/strings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using serverengines::Engine;

// What the window showed when it came up.
struct Shown {
    QString databaseName;
    QString userName;
    QString focused; // object name of the field the typing went to first
};

// Types `keys` into the next login window as a person would, starting in the field that
// has the focus; "\t" moves to the next field, "\n" presses Enter and "\x1b" Escape.
class LoginTyper {
public:
    // The window is modal and blocks inside open(), so the typer polls every 10 ms from that
    // window's event loop. It starts in the constructor, so it must be made before the call that
    // opens the window.
    explicit LoginTyper(QString keys) : m_keys(std::move(keys))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { typeIntoOpenWindow(); });
        m_timer.start();
    }

    // Empty when no login window came up while the typer lived.
    const std::optional<Shown>& shown() const { return m_shown; }

private:
    // Does nothing until a TfrmLogin is the active modal widget. It then stops the timer so the
    // keys are typed only once, and records the window's state before typing. "sysdba\t" followed
    // by the password and "\n" sends six letters to the user field, Tab, the password, then
    // Return.
    void typeIntoOpenWindow()
    {
        auto* window = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
        if (!window)
            return;
        m_timer.stop();
        m_shown = Shown{window->findChild<QLabel*>(QStringLiteral("lblDatabaseName"))->text(),
                        window->findChild<QLineEdit*>(QStringLiteral("edUserName"))->text(),
                        window->focusWidget() ? window->focusWidget()->objectName() : QString()};
        for (const QChar key : std::as_const(m_keys)) {
            // The focus is read again for each key, so after a Tab the later keys go to the next
            // field.
            QWidget* target = window->focusWidget() ? window->focusWidget() : window;
            if (key == u'\t')
                QTest::keyClick(target, Qt::Key_Tab);
            else if (key == u'\n')
                QTest::keyClick(target, Qt::Key_Return);
            else if (key == u'\x1b')
                QTest::keyClick(target, Qt::Key_Escape);
            else
                QTest::keyClick(target, key.toLatin1());
            // Return or Escape closes the window; the remaining keys are dropped instead of being
            // sent to a hidden window.
            if (!window->isVisible())
                return;
        }
    }

    QString m_keys;
    QTimer m_timer;
    std::optional<Shown> m_shown;
};

class LoginWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing server fails the test when services are required and skips it otherwise.
        if (const QString reason = serverengines::unavailableReason(Engine::FirebirdServer); !reason.isEmpty()) {
            if (serverengines::servicesRequired())
                FAIL() << reason.toStdString();
            GTEST_SKIP() << reason.toStdString();
        }
        m_server = serverengines::createDatabase(Engine::FirebirdServer, m_folder.path());
        const serverengines::Connection& connection = m_server.connection();
        m_password = connection.password;
        // Host, port and database file joined as "host/port:file"; for example localhost, 3050 and
        // /tmp/a.fdb give "localhost/3050:/tmp/a.fdb", which the window's label is expected to
        // show.
        m_databaseName = QStringLiteral("%1/%2:%3").arg(connection.host).arg(connection.port).arg(connection.database);
        datawindows::installLoginWindow();
    }

    // Clears the login hook so later tests do not see a window installed here.
    void TearDown() override { loginprompt::setHook({}); }

    // A database with the stored parameters and a query over it named "People".
    TIBQuery* queryWithStoredLogin(const QStringList& params)
    {
        // Each call makes a fresh root and releases the previous one, so every case starts from
        // new components. The query reads CURRENT_USER to show which user the server let in.
        m_root = std::make_unique<TComponent>();
        m_database = new TIBDatabase(m_root.get());
        m_database->setName(QStringLiteral("IBDatabase1"));
        m_database->setDatabaseName(m_databaseName);
        m_database->params()->setLines(params);
        auto* query = new TIBQuery(m_root.get());
        query->setName(QStringLiteral("People"));
        query->setDatabase(m_database);
        query->sql()->setText(QStringLiteral("SELECT CURRENT_USER AS WHO FROM RDB$DATABASE"));
        return query;
    }

    // Opens the query; the error message, or empty when it opened.
    static QString openError(TIBQuery& query)
    {
        // Only EVelError is turned into a message; any other exception passes through.
        try {
            query.open();
            return {};
        } catch (const EVelError& error) {
            return error.message();
        }
    }

    QTemporaryDir m_folder;
    serverengines::TestDatabase m_server;
    QString m_password;
    QString m_databaseName;
    std::unique_ptr<TComponent> m_root;
    TIBDatabase* m_database = nullptr;
};

TEST_F(LoginWindow, TheTypedLoginConnectsAndIsNotStored)
{
    struct Case {
        const char* what;
        QStringList stored;
        QString keys;
        QString shownUser;
        QString firstField;
    };
    // A stored user fills the user field and puts the focus on the password; with nothing stored
    // the user field is empty and the typing starts there. A stored wrong password is overridden
    // by the typed one.
    const std::vector<Case> cases{
        {"stored user, password typed", {QStringLiteral("user_name=SYSDBA")}, m_password + u'\n',
         QStringLiteral("SYSDBA"), QStringLiteral("edPassword")},
        {"nothing stored, both typed", {}, QStringLiteral("sysdba\t") + m_password + u'\n', QString(),
         QStringLiteral("edUserName")},
        {"stored wrong password replaced", {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=wrong")},
         m_password + u'\n', QStringLiteral("SYSDBA"), QStringLiteral("edPassword")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIBQuery* query = queryWithStoredLogin(c.stored);
        LoginTyper typer(c.keys);
        EXPECT_EQ(openError(*query), QString());
        ASSERT_TRUE(typer.shown().has_value()) << "no login window";
        EXPECT_EQ(typer.shown()->databaseName, m_databaseName);
        EXPECT_EQ(typer.shown()->userName, c.shownUser);
        EXPECT_EQ(typer.shown()->focused, c.firstField);
        ASSERT_TRUE(query->active());
        // Expected as SYSDBA even in the case where "sysdba" was typed.
        EXPECT_EQ(query->fieldByName(u"WHO")->asString().trimmed(), QStringLiteral("SYSDBA"));
        // The stored parameters are unchanged after the login, whatever was typed.
        EXPECT_EQ(m_database->params()->lines(), c.stored) << "the typed login stays out of the document";
        // Closed before the next case replaces the root.
        query->close();
    }
}

TEST_F(LoginWindow, AWrongPasswordGivesTheServersMessageNamingTheDataSet)
{
    TIBQuery* query = queryWithStoredLogin({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + m_password});
    // The typed wrong password overrides the right stored one. The error names the dataset People
    // and mentions the password, and the database is left disconnected.
    LoginTyper typer(QStringLiteral("not-") + m_password + u'\n');
    const QString message = openError(*query);
    ASSERT_TRUE(typer.shown().has_value());
    EXPECT_TRUE(message.contains(QStringLiteral("People"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << message.toStdString();
    EXPECT_FALSE(query->active());
    EXPECT_FALSE(m_database->connected());
}

TEST_F(LoginWindow, EscapeGivesUpTheConnection)
{
    TIBQuery* query = queryWithStoredLogin({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + m_password});
    // Escape cancels the login, and the error names People and says cancelled.
    LoginTyper typer(QStringLiteral("\x1b"));
    const QString message = openError(*query);
    ASSERT_TRUE(typer.shown().has_value());
    EXPECT_TRUE(message.contains(QStringLiteral("People"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("cancelled"))) << message.toStdString();
    EXPECT_FALSE(query->active());
    EXPECT_FALSE(m_database->connected());
}

TEST_F(LoginWindow, WithoutTheWindowOrThePromptTheStoredLoginIsUsed)
{
    const QStringList stored{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + m_password};
    // First pass: no hook at all while LoginPrompt is on. Second pass: the window is installed but
    // LoginPrompt is off. Both passes have to log in with the stored parameters.
    for (const bool windowInstalled : {false, true}) {
        SCOPED_TRACE(windowInstalled ? "prompt off" : "no window (the runner)");
        if (!windowInstalled)
            loginprompt::setHook({});
        else
            datawindows::installLoginWindow();
        TIBQuery* query = queryWithStoredLogin(stored);
        m_database->setLoginPrompt(!windowInstalled);
        // Escape is ready so that a window coming up would be cancelled and recorded in shown(),
        // which makes the failure visible.
        LoginTyper typer(QStringLiteral("\x1b"));
        EXPECT_EQ(openError(*query), QString());
        EXPECT_TRUE(query->active());
        EXPECT_FALSE(typer.shown().has_value()) << "a login window came up";
    }
}

} // namespace
