// The small pictures on the control editors' buttons, drawn in code: alignment lines,
// frame sides, and short letters for the rest, with an optional colour bar below.
#pragma once

#include <QIcon>
#include <QString>

class TColor;

namespace glyphs {

// Names with their own drawing: "alignleft", "aligncenter", "alignright", "frame",
// "bold", "italic", "underline", "color", "frametop", "framebottom", "frameleft",
// "frameright". Any other name is drawn as its text.
QIcon icon(const QString& glyph);
// The glyph with a bar of the colour along its bottom edge.
QIcon colorIcon(const QString& glyph, const TColor& color);

} // namespace glyphs
