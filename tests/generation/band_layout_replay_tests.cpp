// Replays the band layouts kept beside the generation fuzz target: layouts that once
// crashed, recursed without bound or started pages without end, and starting layouts. Each
// input's expected outcome is listed in the folder's outcome file.
#include "fuzz/generation/band_layout_builder.h"

#include "support/corpus_replay.h"

#include <gtest/gtest.h>

TEST(BandLayoutReplay, EveryKeptLayoutEndsAsListed)
{
    testsupport::replayCorpus(QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/generation/band-layout-corpus"),
                              QStringLiteral(VELMOR_SOURCE_DIR "/fuzz/generation/band-layout-outcomes.txt"),
                              [](const QByteArray& input) { return bandlayout::describe(bandlayout::run(input)); });
}
