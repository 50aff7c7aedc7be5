// Replays the rich text kept beside the RTF fuzz target; each input's outcome is listed in
// the folder's outcome file.
#include "fuzz/richtext/rtf_lay_out.h"

#include "support/corpus_replay.h"

#include <gtest/gtest.h>

TEST(RtfCorpusReplay, EveryKeptTextEndsAsListed)
{
    testsupport::replayCorpus(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/richtext/corpus"),
                              QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/richtext/outcomes.txt"), rtffuzz::outcome);
}
