// Replays the stored pictures kept beside their fuzz target; each input's outcome is
// listed in the folder's outcome file.
#include "fuzz/pictures/stored_picture_read.h"

#include "support/corpus_replay.h"

#include <gtest/gtest.h>

TEST(StoredPictureCorpusReplay, EveryKeptPictureEndsAsListed)
{
    testsupport::replayCorpus(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/pictures/stored-corpus"),
                              QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/pictures/stored-outcomes.txt"),
                              storedpicturefuzz::outcome);
}
