// Replays a folder of kept fuzz inputs against the outcome file beside it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// The outcome file has one "input name<TAB>outcome" line per input. Every input must be
// listed and end as listed, every listed input must exist, and the folder must not be
// empty. Failures are reported through GoogleTest, naming the input.
void replayCorpus(const QString& inputsFolder, const QString& outcomesFile,
                  const std::function<QString(const QByteArray& input)>& outcomeOf);

} // namespace testsupport
