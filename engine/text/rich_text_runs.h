// Rich text read for laying out into glyph lines (see rich_glyph_lines.h), held in little
// room: the text of every paragraph once, one after another, its format runs as indexes
// into tables of the few fonts, colours and paragraph styles it uses, and a few numbers
// per paragraph. Millions of paragraphs take some bytes each, not a QString, a list and
// formats each.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <vector>

struct TRpRichTextRuns {
    // Characters that take one format; `start` counts from the start of `text`.
    struct Run {
        qint32 start;
        qint32 font;
        qint32 color; // -1: the text colour
    };
    // What a paragraph takes as a whole (lengths in twips) and the font of its end, which
    // sizes the line of an empty paragraph.
    struct Style {
        Qt::Alignment alignment = Qt::AlignLeft;
        qint32 left = 0, right = 0, first = 0, before = 0, after = 0;
        qint32 endFont = 0;
        bool operator==(const Style&) const = default;
    };
    struct Paragraph {
        qint32 textStart; // its text ends where the next paragraph's starts
        qint32 style;
    };

    QString text;
    std::vector<Run> runs; // in order of their starts, a run at the start of every paragraph with text
    std::vector<QFont> fonts;
    std::vector<QColor> colors;
    std::vector<Style> styles;
    std::vector<Paragraph> paragraphs;

    qsizetype textEnd(size_t paragraph) const
    {
        return paragraph + 1 < paragraphs.size() ? paragraphs[paragraph + 1].textStart : text.size();
    }
    // The first run of the paragraph (runs.size() when it has no text).
    size_t firstRun(size_t paragraph) const;
    size_t heldBytes() const;
};

// Reads `source` (RTF, or plain text whose paragraphs are aligned by `plainAlignment`);
// text without a font of its own takes `defaultFont`. False when the text holds what the
// glyph lines do not draw (lists, justified or decorated text, super- and subscripts,
// highlights) or more characters than a run can count.
bool rpReadRichTextRuns(const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment,
                        TRpRichTextRuns& runs);
