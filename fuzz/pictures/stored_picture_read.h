// Reading a picture as report files store it (graphic class, length, file bytes), shared
// by the fuzz target and the replay of its kept inputs.
#pragma once

#include <QByteArray>
#include <QString>

namespace storedpicturefuzz {

// What became of the stored bytes: "refused", "draws W x H", or "kept, not drawn: why".
// A picture that reads back but breaks a rule (written back differently, drawn and
// still given a problem, more decoded bytes held than the limit) gives "broken: ...".
QString outcome(const QByteArray& stored);

} // namespace storedpicturefuzz
