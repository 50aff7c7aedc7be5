// Replays the scripts kept beside the VBScript fuzz target (inputs that once failed and
// inputs the fuzzer found reaching new code): each must end as its line in the folder's
// outcome file says, with the same error number, position and description.
#include "fuzz/vbscript/script_run.h"

#include "support/corpus_replay.h"

#include <gtest/gtest.h>

TEST(VbscriptCorpusReplay, EveryKeptScriptEndsAsListed)
{
    testsupport::replayCorpus(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/vbscript/corpus"),
                              QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/vbscript/corpus-outcomes.txt"),
                              [](const QByteArray& input) { return vbsfuzz::runScript(input); });
}
