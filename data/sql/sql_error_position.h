// Where in a statement an engine's error message says the error is: Firebird names a line
// and column, PostgreSQL a character position, SQLite and PostgreSQL the token "near"
// which they stopped. Only what the message states is used.
#pragma once

#include <QString>

namespace sqlerrors {

// The 0-based offset into `statement` the message points at, or -1 when it names none.
int errorOffset(const QString& message, const QString& statement);

} // namespace sqlerrors
