#include "engine/text/spare_glyph_lines.h"

#include <vector>

namespace {

// A few lines are drawn between layouts; more are not worth keeping.
constexpr size_t kSpareLines = 8;
// Room for longer lines (whole paragraphs) is given back to the system.
constexpr qsizetype kLongestSpareLine = 512;

std::vector<TRpGlyphLine>& spares()
{
    thread_local std::vector<TRpGlyphLine> lines;
    return lines;
}

bool reusable(const TRpGlyphLine& line)
{
    if (line.runs.size() != 1 || !line.runs.isDetached())
        return false;
    const TRpGlyphRun& run = line.runs.first();
    return run.glyphs.isDetached() && run.positions.isDetached() && run.characters.isDetached()
        && run.glyphs.capacity() <= kLongestSpareLine && run.positions.capacity() <= kLongestSpareLine
        && run.characters.capacity() <= kLongestSpareLine;
}

} // namespace

void rpGiveBackGlyphLine(TRpGlyphLine& line)
{
    TRpGlyphLine done = std::move(line);
    line = TRpGlyphLine();
    std::vector<TRpGlyphLine>& lines = spares();
    if (lines.size() < kSpareLines && reusable(done))
        lines.push_back(std::move(done));
}

TRpGlyphLine rpSpareGlyphLine()
{
    std::vector<TRpGlyphLine>& lines = spares();
    if (lines.empty())
        return {};
    TRpGlyphLine line = std::move(lines.back());
    lines.pop_back();
    line.advance = 0;
    return line;
}
