/*
 * Screens an ODBC connection string before it reaches the driver manager. The string is split into
 * key/value pairs twice: once honouring braced values as the driver manager does, and once
 * splitting at every ";" as a brace-unaware reader would. Every pair from both readings goes
 * through checkAttribute. That check raises EVelError for a DRIVER missing from the registered
 * names, a SETUP value that looks like a library path, or a FILEDSN or SAVEFILE key. The
 * one-argument checkConnectionString takes its registered names from registeredDrivers.
 */
#include "data/odbc/odbc_driver_check.h"

#include "core/error.h"

#include <sql.h>
#include <sqlext.h>

namespace odbcdrivercheck {

namespace {

struct Attribute {
    QString key;
    QString value;
};

// Trimming comes first, then one pair of enclosing braces is stripped and each doubled "}}" inside
// becomes "}", so " {a}}b} " gives "a}b". A value without both braces is only trimmed.
QString unbraced(const QString& value)
{
    const QString text = value.trimmed();
    if (text.size() >= 2 && text.startsWith(u'{') && text.endsWith(u'}'))
        return text.mid(1, text.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    return text;
}

// The "key=value" pairs as the driver manager reads them: a value in braces may hold ";".
QList<Attribute> bracedAttributes(const QString& text)
{
    QList<Attribute> attributes;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype equals = text.indexOf(u'=', at);
        const qsizetype separator = text.indexOf(u';', at);
        // Text that a ";" cuts off before the next "=" is not a pair and is skipped up to that
        // ";". The loop ends when no ";" follows.
        if (equals < 0 || (separator >= 0 && separator < equals)) {
            if (separator < 0)
                break;
            at = separator + 1;
            continue;
        }
        Attribute attribute{text.mid(at, equals - at).trimmed(), {}};
        qsizetype end = equals + 1;
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        // A braced value runs to the first "}" that is not doubled, stepping over "}}", so a ";"
        // inside stays in the value. For example, "PWD={a;b}}c};X=1" gives PWD "a;b}c" and X "1".
        if (end < text.size() && text.at(end) == u'{') {
            ++end;
            while (end < text.size()) {
                if (text.at(end) == u'}' && (end + 1 >= text.size() || text.at(end + 1) != u'}'))
                    break;
                end += text.at(end) == u'}' ? 2 : 1;
            }
            // An unclosed brace leaves end past the text, which the std::min below clamps.
            ++end;
        }
        // Anything after the value up to the next ";" is still taken into this value's text.
        end = text.indexOf(u';', std::min(end, text.size()));
        if (end < 0)
            end = text.size();
        attribute.value = unbraced(text.mid(equals + 1, end - equals - 1));
        attributes.append(attribute);
        at = end + 1;
    }
    return attributes;
}

// The pairs as a reader that knows no braces would see them: a value in braces must not
// hide a second DRIVER from one of them.
QList<Attribute> plainAttributes(const QString& text)
{
    QList<Attribute> attributes;
    for (const QString& part : text.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        // A part with no "=" or an empty key position is dropped. In this reading
        // "X={;DRIVER=other}" yields a DRIVER pair, whose value "other}" is then checked like any
        // other.
        if (equals > 0)
            attributes.append({part.left(equals).trimmed(), unbraced(part.mid(equals + 1))});
    }
    return attributes;
}

bool isKey(const Attribute& attribute, const char* key)
{
    return attribute.key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
}

bool looksLikePath(const QString& value)
{
    return value.contains(u'/') || value.contains(u'\\') || value.contains(QLatin1String(".so"), Qt::CaseInsensitive);
}

void checkAttribute(const Attribute& attribute, const QStringList& registered)
{
    // Registered names compare without regard to case. An unregistered value containing a slash,
    // backslash or ".so" gets the more specific message.
    if (isKey(attribute, "DRIVER") && !registered.contains(attribute.value, Qt::CaseInsensitive)) {
        if (looksLikePath(attribute.value))
            throw EVelError(QStringLiteral("The ODBC driver \"%1\" is a library path; only drivers registered "
                                           "with the driver manager by name can be used")
                                .arg(attribute.value));
        throw EVelError(QStringLiteral("The ODBC driver \"%1\" is not registered with the driver manager")
                            .arg(attribute.value));
    }
    // Any key beginning with SETUP is refused only when its value looks like a path; a plain name
    // passes.
    if (attribute.key.startsWith(QLatin1String("SETUP"), Qt::CaseInsensitive) && looksLikePath(attribute.value))
        throw EVelError(QStringLiteral("The ODBC setup library \"%1\" is a library path; it is not loaded")
                            .arg(attribute.value));
    // These keys are refused whatever their value.
    if (isKey(attribute, "FILEDSN") || isKey(attribute, "SAVEFILE"))
        throw EVelError(QStringLiteral("The ODBC connection string key %1 is not accepted; a file DSN is named "
                                       "with FILE NAME=")
                            .arg(attribute.key.toUpper()));
}

} // namespace

QStringList registeredDrivers()
{
    QStringList names;
    SQLHENV environment = SQL_NULL_HENV;
    // When no environment can be made the list is empty, and then any DRIVER key is refused.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return names;
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR attributes[2048];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // SQLDrivers starts at SQL_FETCH_FIRST, continues with SQL_FETCH_NEXT and returns SQL_NO_DATA
    // after the last driver, which ends the loop.
    while (SQL_SUCCEEDED(SQLDrivers(environment, direction, name, sizeof(name), &nameLength, attributes,
                                   sizeof(attributes), &attributesLength))) {
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
        direction = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return names;
}

void checkConnectionString(const QString& connectionString, const QStringList& registered)
{
    // A pair is refused if either reading shows it; the first refused pair raises and stops the
    // check.
    for (const Attribute& attribute : bracedAttributes(connectionString))
        checkAttribute(attribute, registered);
    for (const Attribute& attribute : plainAttributes(connectionString))
        checkAttribute(attribute, registered);
}

void checkConnectionString(const QString& connectionString)
{
    checkConnectionString(connectionString, registeredDrivers());
}

} // namespace odbcdrivercheck
