// Reading rich text: the RTF that rich edit boxes write (fonts, colours, bold, italic,
// underline, strike-out, sizes, alignment, indents, tabs, bullets, paragraphs, special
// characters, 8-bit text in the font's code page and \uN Unicode) into a QTextDocument.
//
// Lengths in the document (indents, paragraph spacing, tab stops) are pixels at
// kRtfDocumentDpi, the resolution rich text is laid out at (see rich_text_layout.h).
#pragma once

class QByteArray;
class QTextDocument;

inline constexpr double kRtfDocumentDpi = 96.0;
inline constexpr double kTwipsPerInch = 1440.0;

// True when the bytes start, after white space, with "{\rtf".
bool rpIsRtf(const QByteArray& bytes);

// Replaces the content of `document` by the text the RTF holds. Text without a font or
// size of its own takes the document's default font. Malformed RTF (unbalanced groups,
// unknown control words, huge numbers, truncated text) gives whatever could be read;
// reading never fails and takes time in proportion to the input.
void rpReadRtf(const QByteArray& rtf, QTextDocument& document);
