// Replays the scripts kept beside the bridge fuzz target: scripts that once crashed or
// hung the bridge, and the starting inputs. Each input's expected outcome is listed in
// the folder's outcome file.
#include "fuzz/scripts/bridge_script_run.h"

#include "support/corpus_replay.h"

#include <gtest/gtest.h>

TEST(BridgeCorpusReplay, EveryKeptScriptEndsAsListed)
{
    testsupport::replayCorpus(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/scripts/corpus"),
                              QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/scripts/outcomes.txt"),
                              [](const QByteArray& input) { return bridgefuzz::describe(bridgefuzz::run(input)); });
}
