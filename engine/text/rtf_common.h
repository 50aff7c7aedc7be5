// What the RTF reader and writer share: length units, the code pages of font character
// sets, and the block properties that keep list indents as they were read.
#pragma once

#include <QTextFormat>

class QTextCodec;

namespace rtf {

double twipsToPixels(double twips);
int pixelsToTwips(double pixels);

// The Windows code page of an RTF font character set (\fcharset); 0 when the set names
// none (the document's own code page applies).
int codePageOfCharset(int charset);
// The codec of a Windows code page; Windows-1252 for a page Qt does not know.
QTextCodec* codecOfCodePage(int codePage);

// List paragraphs keep the indents they were read with (in twips), since their bullet
// takes the place of the hanging first line.
inline constexpr int kListLeftIndentProperty = QTextFormat::UserProperty + 1;
inline constexpr int kListFirstIndentProperty = QTextFormat::UserProperty + 2;

} // namespace rtf
