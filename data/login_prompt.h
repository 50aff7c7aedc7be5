// The login a database connection asks for when its LoginPrompt is set. A program with
// windows installs a hook that shows the login window; without a hook (the headless
// runner) the connection uses the user name and password of its stored parameters.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace loginprompt {

struct Login {
    QString databaseName; // shown to the user
    QString userName;     // the stored user name, or what the user typed
    QString password;
};

// Asks for the login: true with `login` holding the user's answer, false when the user
// cancelled.
using Hook = std::function<bool(Login& login)>;

// Installs the hook every prompting connection asks; an empty hook removes it.
void setHook(Hook hook);
bool hasHook();

// The parameter lines ("user_name=...", "password=...") a connection to `databaseName`
// uses: with a hook installed, the stored lines with the user name and password the user
// confirmed in place of the stored ones (the stored lines themselves are not changed, so
// a typed password is never written into a document); without a hook, the stored lines.
// Raises EVelError when the user cancels.
QStringList askParams(const QString& databaseName, const QStringList& params);

// The value of a "key=value" line, the key compared without regard to case; empty when
// there is none.
QString paramValue(const QStringList& params, QLatin1String key);

} // namespace loginprompt
