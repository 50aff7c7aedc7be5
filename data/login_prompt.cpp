/*
 * One hook is kept for the whole process. askParams copies it, fills a Login from the stored
 * lines, lets the hook edit it and hands back a copy of the lines with the answered user name and
 * password.
 */
#include "data/login_prompt.h"

#include "core/error.h"

namespace loginprompt {

namespace {

Hook& installedHook()
{
    static Hook hook;
    return hook;
}

const QLatin1String kUserName("user_name");
const QLatin1String kPassword("password");

bool hasKey(const QString& line, QLatin1String key)
{
    const qsizetype equals = line.indexOf(u'=');
    // A line has a key only when text comes before its first '='; the key is trimmed and compared
    // without case, so " User_Name =x" matches user_name and "=x" matches nothing.
    return equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// The lines with every line of `key` dropped and "key=value" appended.
QStringList withValue(QStringList params, QLatin1String key, const QString& value)
{
    // Every matching line is dropped, duplicates included, so the result holds exactly one line
    // for the key, placed last.
    params.removeIf([key](const QString& line) { return hasKey(line, key); });
    params.append(key + u'=' + value);
    return params;
}

} // namespace

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

bool hasHook()
{
    return bool(installedHook());
}

QString paramValue(const QStringList& params, QLatin1String key)
{
    // The first matching line wins; later duplicates are ignored.
    for (const QString& line : params) {
        if (hasKey(line, key))
            return line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return {};
}

QStringList askParams(const QString& databaseName, const QStringList& params)
{
    // A copy: the hook may be replaced while its window is shown.
    const Hook hook = installedHook();
    if (!hook)
        return params;
    Login login{databaseName, paramValue(params, kUserName), paramValue(params, kPassword)};
    if (!hook(login))
        throw EVelError(QStringLiteral("Login to the database %1 cancelled").arg(databaseName));
    return withValue(withValue(params, kUserName, login.userName), kPassword, login.password);
}

} // namespace loginprompt
