// Glyph lines done with give their room back to the next plain layout.
//
// A report lays out and draws a few short texts for every record; taking fresh room for
// each line's glyphs, positions and characters, and giving it back once the line is
// drawn, costs more than laying the text out. A line handed back here keeps its lists
// for the next plain layout on the same thread, as long as nothing else shares them.
#pragma once

#include "engine/text/glyph_layout.h"

// Takes the line's room for later layouts and leaves `line` empty.
void rpGiveBackGlyphLine(TRpGlyphLine& line);

// An empty line, with the room of a line given back when there is one: one run whose
// lists are the caller's alone.
TRpGlyphLine rpSpareGlyphLine();
