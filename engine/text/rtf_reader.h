// Reading rich text: the RTF that rich edit boxes write (fonts, colours, bold, italic,
// underline, strike-out, sizes, alignment, indents, tabs, bullets, paragraphs, special
// characters, 8-bit text in the font's code page and \uN Unicode) into a QTextDocument.
//
// Lengths in the document (indents, paragraph spacing, tab stops) are pixels at
// kRtfDocumentDpi, the resolution rich text is laid out at (see rich_text_layout.h).
#pragma once

#include <QList>
#include <QTextListFormat>

class QByteArray;
class QString;
class QTextCharFormat;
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

// The same, up to the end of paragraph `paragraphLimit` at most: the paragraphs read are
// laid out as in the whole text. False when the text goes on past them.
bool rpReadRtf(const QByteArray& rtf, QTextDocument& document, qint64 paragraphLimit);

// The properties RTF gives a paragraph as a whole.
struct TRpRtfParagraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0, right = 0, first = 0, before = 0, after = 0; // twips
    QList<int> tabs;                                            // twips
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

// What RTF text is read into, in reading order: text runs of the current paragraph, the
// paragraph's properties when it ends, and the start of the next paragraph. The first
// paragraph is open from the start.
class IRpRtfTarget {
public:
    virtual ~IRpRtfTarget() = default;
    virtual void text(const QString& text, const QTextCharFormat& format) = 0;
    // The current paragraph's properties and the character format of its end.
    virtual void paragraph(const TRpRtfParagraph& paragraph, const QTextCharFormat& chars) = 0;
    virtual void newParagraph() = 0;
    // Takes back the empty paragraph that the last paragraph mark opened.
    virtual void dropLastParagraph() = 0;
};

// Reads the RTF into `target`, as rpReadRtf reads it into a document.
void rpReadRtf(const QByteArray& rtf, IRpRtfTarget& target);
