/*
 * Builds the user-facing texts of scripts and their hosts, filling each placeholder with
 * QString::arg.
 */
#include "scripting/script_messages.h"

namespace scriptmessages {

QString scriptError(const QString& description, int line, const QString& lineText)
{
    return QStringLiteral("Script Error\n%1\nAt line %2\n%3").arg(description).arg(line).arg(lineText);
}

QString duplicateDispatch(const QString& name)
{
    // The name is inserted after the colon.
    return QStringLiteral("A Dispatch object with the same name  : %1 is already installed.").arg(name);
}

QString dispatchNotFound(const QString& name)
{
    return QStringLiteral("The requested object is not found : %1").arg(name);
}

QString classNotCreated(const QString& name)
{
    return QStringLiteral("Class not created %1").arg(name);
}

QString noScriptSet()
{
    return QStringLiteral("No Script SET");
}

QString fieldsReadOnly()
{
    return QStringLiteral("Can't set fields value. The Fields are readonly.");
}

QString parameterNotFound(const QString& name)
{
    return QStringLiteral("Parameter '%1' not found").arg(name);
}

QString dataAccessReadOnly(const QString& member)
{
    return QStringLiteral("Scripts cannot change %1: datasets and their connections are read-only to scripts").arg(member);
}

QString objectGone()
{
    return QStringLiteral("The object no longer exists");
}

QString structureLocked(const QString& member)
{
    // The member name is inserted after "change".
    return QStringLiteral("Scripts cannot change %1 while the report prints: the bands and their links stay as they are "
                          "until the run ends")
        .arg(member);
}

QString scriptObjectName()
{
    return QStringLiteral("Script");
}

} // namespace scriptmessages
