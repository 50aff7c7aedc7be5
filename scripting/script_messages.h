// The texts scripts and their hosts show.
#pragma once

#include <QString>

namespace scriptmessages {

// "Script Error", the description, "At line " with the 0-based line, and that line's text.
QString scriptError(const QString& description, int line, const QString& lineText);
QString duplicateDispatch(const QString& name);
QString dispatchNotFound(const QString& name);
QString classNotCreated(const QString& name);
QString fieldsReadOnly();
// A control's event names a procedure, but no script was given to its invoker.
QString noScriptSet();
QString parameterNotFound(const QString& name);
QString dataAccessReadOnly(const QString& member);
QString objectGone();
QString structureLocked(const QString& member);
// The name under which each script sees its own host.
QString scriptObjectName();

} // namespace scriptmessages
