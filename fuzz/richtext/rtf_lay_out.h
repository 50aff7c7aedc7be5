// Reading and laying out rich text as printing does, shared by the fuzz target and the
// replay of its kept inputs.
#pragma once

#include <QByteArray>
#include <QString>

namespace rtffuzz {

// Reads `rtf`, writes what it read and reads that again, lays the text out through the
// document and straight into glyph lines, and draws those onto a recorded page. What
// became of it: "document: N lines" when only the document takes the text, else
// "glyph lines: N lines". Lines the two layouts do not agree on give "broken: ...".
QString outcome(const QByteArray& rtf);

} // namespace rtffuzz
