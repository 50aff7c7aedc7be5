// Writing rich text: a QTextDocument as RTF of the kind rich edit boxes write, holding
// what the RTF reader reads (fonts, colours, bold, italic, underline, strike-out, sizes,
// alignment, indents, tabs, bullets and numbered lists, paragraphs, special characters).
// Characters outside Windows-1252 are written as \uN with a "?" for older readers.
#pragma once

class QByteArray;
class QTextDocument;

QByteArray rpWriteRtf(const QTextDocument& document);
