// Rich text laid out for printing: a QTextDocument laid out once at a fixed resolution
// and a given width in native units (tenths of a millimetre), so that lines break the
// same way on every destination; its lines can then be printed a range at a time, so
// that the text continues on the next band print, column or page.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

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
    void fill(double width, const QByteArray& source, const std::function<void(QTextDocument&)>& fill);
    // Lays the document out `width` native units wide and lists its lines. `source`
    // names what the document was filled from, so that a print of the same text at the
    // same width can keep this layout (see holds).
    void layOut(double width, const QByteArray& source = {});
    // Whether the layout holds `source` laid out `width` wide.
    bool holds(const QByteArray& source, double width) const
    {
        return m_laidOut && width == m_width && source == m_source;
    }

    int lineCount() const { return int(m_lines.size()); }
    // Top and bottom of a line in native units from the top of the document.
    double lineTop(int line) const { return m_lines[size_t(line)].top; }
    double lineBottom(int line) const { return m_lines[size_t(line)].bottom; }

    // Draws lines [first, last) so that the top of line `first` is at `origin` (device
    // pixels), scaled by the device's pixels per native unit; text without a colour of its
    // own takes `textColor`.
    void draw(QPainter& painter, const QPointF& origin, double factorX, double factorY, int first, int last,
              const QColor& textColor) const;

    // One printed line as export filters take it.
    struct LineText {
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment = Qt::AlignLeft;
        double left = 0;  // native units from the document's left edge
        double width = 0; // native units
    };
    LineText lineText(int line) const;

private:
    void setWidth(double width);
    void listLines();

    struct Line {
        int block;
        int index; // within its block
        double top, bottom;
    };

    std::unique_ptr<QPaintDevice> m_device;
    std::unique_ptr<QTextDocument> m_document;
    std::vector<Line> m_lines;
    QByteArray m_source;
    double m_width = 0;
    bool m_laidOut = false;
};
