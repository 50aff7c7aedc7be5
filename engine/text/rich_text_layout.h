// Rich text laid out for printing: a QTextDocument laid out once at a fixed resolution
// and a given width in native units (tenths of a millimetre), so that lines break the
// same way on every destination; its lines can then be printed a range at a time, so
// that the text continues on the next band print, column or page. Most rich text can be
// laid out without the document, straight into the same lines (see rich_glyph_lines.h),
// which is several times faster and takes a few bytes a line, and every device draws them.
#pragma once

#include "engine/text/rich_glyph_lines.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

class IRpGlyphPainter;
class QPainter;
class QTextDocument;

class TRpRichTextLayout {
public:
    static constexpr double kNativePerInch = 254.0;

    TRpRichTextLayout();
    ~TRpRichTextLayout();
    TRpRichTextLayout(const TRpRichTextLayout&) = delete;
    TRpRichTextLayout& operator=(const TRpRichTextLayout&) = delete;

    // The document to fill before layOut; it keeps its content until filled again.
    QTextDocument& document() { return *m_document; }

    // Fills the document through `fill` and lays it out `width` native units wide, as
    // layOut does, in one layout pass: the document is filled as one edit at its final
    // width, and the glyphs shaped for the layout are kept for drawing.
    // `defaultFont` is the font `fill` gives text without a font of its own.
    void fill(double width, const QByteArray& source, const QFont& defaultFont,
              const std::function<void(QTextDocument&)>& fill);
    // Fills the document as `fill` above does, but only with the paragraphs up to a limit
    // that grows until their lines reach `height` native units or the text ends: the
    // lines that start above `height` are then those of the whole text. `fillUpTo` fills up
    // to the end of paragraph `paragraphLimit` and answers whether it took the whole text.
    void fillShowing(double width, double height, const QByteArray& source, const QFont& defaultFont,
                     const std::function<bool(QTextDocument&, qint64 paragraphLimit)>& fillUpTo);
    // Lays out `source` (see TRpRichGlyphText) straight into glyph lines; false when the
    // text needs the document, which is left as it was.
    bool fillGlyphLines(double width, const QByteArray& source, const QFont& defaultFont, Qt::Alignment plainAlignment);
    // Lays the document out `width` native units wide and lists its lines. `source`
    // names what the document was filled from, so that a print of the same text at the
    // same width can keep this layout (see holds).
    void layOut(double width, const QByteArray& source = {});
    // Whether the layout holds `source` filled with `defaultFont` and laid out `width`
    // wide, with the lines of the whole text down to `height` native units.
    bool holds(const QByteArray& source, double width, const QFont& defaultFont,
               double height = std::numeric_limits<double>::infinity()) const
    {
        return m_laidOut && width == m_width && source == m_source && defaultFont == m_defaultFont
            && m_shownHeight >= height;
    }

    int lineCount() const { return m_glyphLinesOnly ? m_glyphText.lineCount() : int(m_lines.size()); }
    // Whether the lines are those of the whole text, and else how far down they are.
    bool holdsAll() const { return m_shownHeight == std::numeric_limits<double>::infinity(); }
    double shownHeight() const { return m_shownHeight; }
    // Top and bottom of a line in native units from the top of the document.
    double lineTop(int line) const;
    double lineBottom(int line) const;
    // The bytes the lines laid out without the document hold.
    size_t glyphLineBytes() const { return m_glyphText.heldBytes(); }

    // Draws lines [first, last) so that the top of line `first` is at `origin` (device
    // pixels), scaled by the device's pixels per native unit; text without a colour of its
    // own takes `textColor`. Glyph lines go through the device's glyph painter when it has
    // one, through the painter otherwise.
    void draw(QPainter& painter, IRpGlyphPainter* glyphs, const QPointF& origin, double factorX, double factorY,
              int first, int last, const QColor& textColor) const;

    using LineText = TRpRichLineText;
    LineText lineText(int line) const;

private:
    void setWidth(double width);
    void listLines();
    void drawGlyphLines(IRpGlyphPainter& glyphs, int first, int last, const QColor& textColor) const;
    void paintGlyphLines(QPainter& painter, int first, int last, const QColor& textColor) const;
    void drawRunText(QPainter& painter, const QPointF& baselineStart, const QFont& font, const QString& text) const;

    struct Line {
        int block;
        int index; // within its block
        double top, bottom;
    };

    std::unique_ptr<QPaintDevice> m_device;
    std::unique_ptr<QTextDocument> m_document;
    std::vector<Line> m_lines;
    // Lines laid out without the document.
    TRpRichGlyphText m_glyphText;
    bool m_glyphLinesOnly = false;
    QByteArray m_source;
    QFont m_defaultFont;
    double m_width = 0;
    double m_shownHeight = 0; // native units down to which the lines are those of the whole text
    qint64 m_paragraphLimit = 0; // the paragraphs the document holds, when not the whole text
    bool m_laidOut = false;
};
