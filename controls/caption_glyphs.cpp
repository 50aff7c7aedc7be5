#include "controls/caption_glyphs.h"

#include "controls/text_probe.h"
#include "engine/pdf/rp_clipped_glyphs.h"
#include "engine/text/glyph_layout.h"

#include <QPaintDevice>
#include <QPainter>

#include <array>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace barcode {

namespace {

using textprobe::PlacedText;

struct CaptionKey {
    QFont font;          // as set on a painter of the device
    int dpi;             // of the painter's device
    int glyphResolution; // of the glyph painter
    QSize cell;

    bool operator==(const CaptionKey&) const = default;
};

struct PlacedCaption {
    std::vector<PlacedText> placed;
    // Whether QPainter clips the text to its cell and the clip cuts into a glyph; a clip
    // that cuts nothing away is left out.
    bool clipped = false;
    // The glyphs' boxes together, from the cell's top-left corner.
    QRectF ink;
    // A text handed over as one glyph in one face, as a digit is: the run that holds it,
    // taken straight from there.
    const TRpGlyphRun* single = nullptr;
};

QRectF inkBox(const std::vector<PlacedText>& placed)
{
    QRectF ink;
    for (const PlacedText& text : placed)
        for (const TRpGlyphRun& run : text.line.runs)
            for (qsizetype i = 0; i < std::min(run.glyphs.size(), run.positions.size()); ++i)
                ink |= run.font.boundingRect(run.glyphs[i]).translated(text.offset + run.positions[i]);
    return ink;
}

// What a group of digits inks and whether QPainter clips a digit of it, from the
// cell's top-left corner.
struct GroupInk {
    bool clipped = false;
    QRectF ink;
};

// The texts written in cells of one font and size, each placed once.
class CellCaptions {
public:
    explicit CellCaptions(const CaptionKey& key) : m_key(key) {}
    const CaptionKey& key() const { return m_key; }

    const PlacedCaption& placed(QChar text)
    {
        const char16_t code = text.unicode();
        if (code >= u'0' && code <= u'9') {
            const PlacedCaption*& digit = m_digits[code - u'0'];
            if (digit == nullptr)
                digit = &find(text);
            return *digit;
        }
        return find(text);
    }

    GroupInk groupInk(const QString& digits)
    {
        GroupInk group;
        const int pitch = m_key.cell.width();
        // The union of the digits' boxes, by their edges: a group asks this per digit.
        double left = 0, top = 0, right = 0, bottom = 0;
        bool any = false;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const PlacedCaption& caption = placed(digits[i]);
            group.clipped = group.clipped || caption.clipped;
            QRectF digitInk = caption.ink.translated(int(i) * pitch, 0);
            if (caption.clipped)
                digitInk &= QRectF(int(i) * pitch, 0, pitch, m_key.cell.height());
            if (digitInk.isNull())
                continue;
            left = any ? std::min(left, digitInk.left()) : digitInk.left();
            top = any ? std::min(top, digitInk.top()) : digitInk.top();
            right = any ? std::max(right, digitInk.right()) : digitInk.right();
            bottom = any ? std::max(bottom, digitInk.bottom()) : digitInk.bottom();
            any = true;
        }
        if (any)
            group.ink = QRectF(QPointF(left, top), QPointF(right, bottom));
        return group;
    }

private:
    const PlacedCaption& find(QChar text)
    {
        for (const auto& [known, caption] : m_texts)
            if (known == text)
                return caption;
        m_texts.emplace_back(text, probe(QString(text)));
        PlacedCaption& caption = m_texts.back().second;
        if (caption.placed.size() == 1 && caption.placed.front().line.runs.size() == 1) {
            const TRpGlyphRun& run = caption.placed.front().line.runs.front();
            if (run.glyphs.size() == 1 && run.positions.size() == 1 && run.characters.size() == 1)
                caption.single = &run;
        }
        return caption;
    }

    PlacedCaption probe(const QString& text) const
    {
        const QRect cell(QPoint(0, 0), m_key.cell);
        textprobe::Probed probed = textprobe::probe(m_key.font, m_key.dpi, m_key.glyphResolution, [&](QPainter& painter) {
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, text);
        });
        const QRectF ink = inkBox(probed.placed);
        const bool clipped = probed.clipped && !QRectF(QPointF(0, 0), QSizeF(m_key.cell)).contains(ink);
        return {std::move(probed.placed), clipped, ink, nullptr};
    }

    CaptionKey m_key;
    std::deque<std::pair<QChar, PlacedCaption>> m_texts; // keeps its elements in place
    std::array<const PlacedCaption*, 10> m_digits{};
};

// The captions of one font and cell size, valid until the next call: a report's
// barcodes write digits at one or two sizes, and a writer uses what it gets at once.
CellCaptions& cellCaptions(const CaptionKey& key)
{
    thread_local std::vector<std::unique_ptr<CellCaptions>> cells;
    for (const std::unique_ptr<CellCaptions>& cell : cells)
        if (cell->key() == key)
            return *cell;
    constexpr size_t kMaxCells = 32;
    if (cells.size() >= kMaxCells)
        cells.clear();
    cells.push_back(std::make_unique<CellCaptions>(key));
    return *cells.back();
}

// Room for glyph lines, handed from one symbol's writer to the next.
TRpGlyphLine& spareLine()
{
    thread_local TRpGlyphLine line;
    return line;
}

// Starts run `index` of `line` in `face`, reusing a spare run and its room.
TRpGlyphRun& startRun(TRpGlyphLine& line, qsizetype index, const QRawFont& face)
{
    if (index == line.runs.size())
        line.runs.append(TRpGlyphRun{face, {}, {}, {}});
    TRpGlyphRun& run = line.runs[index];
    run.font = face;
    return run;
}

void clearRuns(TRpGlyphLine& line)
{
    for (TRpGlyphRun& run : line.runs) {
        run.glyphs.clear();
        run.positions.clear();
        run.characters.clear();
    }
}

} // namespace

bool glyphCaptionsApply(const QPainter& painter, const IRpGlyphPainter* glyphs)
{
    return glyphs && painter.device() && painter.backgroundMode() == Qt::TransparentMode
        && painter.worldTransform().type() <= QTransform::TxTranslate;
}

CaptionWriter::CaptionWriter(QPainter& painter, IRpGlyphPainter& glyphs, const QColor& color)
    : m_painter(painter), m_glyphs(glyphs), m_color(color), m_line(std::exchange(spareLine(), TRpGlyphLine()))
{
}

CaptionWriter::~CaptionWriter()
{
    clearRuns(m_line);
    spareLine() = std::move(m_line);
}

QRect CaptionWriter::add(const QFont& font, const QString& digits, int pitch, const QRect& cell)
{
    CellCaptions& cells = cellCaptions(
        {font, m_painter.device()->logicalDpiY(), m_glyphs.glyphResolution(), QSize(pitch, cell.height())});
    const GroupInk group = cells.groupInk(digits);
    if (!group.clipped) {
        // Each digit's glyphs where QPainter would put them, from the page origin as
        // cell corner plus place in the cell, the sum the page would make of them.
        const QPointF corner = cell.topLeft();
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const PlacedCaption& caption = cells.placed(digits[i]);
            if (const TRpGlyphRun* single = caption.single) {
                // Each sum as the general case below makes it, so the glyph lands on
                // the same place to the last bit.
                const QPointF offset = QPointF(int(i) * pitch, 0) + caption.placed.front().offset;
                TRpGlyphRun& target = runIn(single->font);
                target.glyphs.append(single->glyphs.front());
                target.positions.append(corner + (single->positions.front() + offset));
                target.characters.append(single->characters.front());
                continue;
            }
            for (const PlacedText& placed : caption.placed) {
                const QPointF offset = QPointF(int(i) * pitch, 0) + placed.offset;
                for (const TRpGlyphRun& run : placed.line.runs) {
                    TRpGlyphRun& target = runIn(run.font);
                    target.glyphs += run.glyphs;
                    for (const QPointF& position : run.positions)
                        target.positions.append(corner + (position + offset));
                    target.characters += run.characters;
                }
            }
        }
    } else if (IRpClippedGlyphs* clipped = m_glyphs.clippedGlyphs()) {
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const QRect digitCell(cell.left() + int(i) * pitch, cell.top(), pitch, cell.height());
            for (const PlacedText& text : cells.placed(digits[i]).placed)
                clipped->drawClippedGlyphLine(digitCell.topLeft() + text.offset, text.line, m_color, digitCell);
        }
    } else {
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const QRect digitCell(cell.left() + int(i) * pitch, cell.top(), pitch, cell.height());
            m_painter.save();
            m_painter.setClipRect(QRectF(digitCell), Qt::IntersectClip);
            textprobe::drawPlaced(m_glyphs, cells.placed(digits[i]).placed, digitCell.topLeft(), m_color);
            m_painter.restore();
        }
    }
    if (group.ink.isEmpty())
        return {};
    // Glyph boxes come from the face at this size; the page may render the outlines a
    // little differently, which the margin allows for.
    const double margin = 2 + font.pixelSize() / 32.0;
    return group.ink.translated(cell.topLeft()).adjusted(-margin, -margin, margin, margin).toAlignedRect();
}

TRpGlyphRun& CaptionWriter::runIn(const QRawFont& face)
{
    if (m_current == nullptr || !(m_current->font == face))
        m_current = &startRun(m_line, m_runs++, face);
    return *m_current;
}

void CaptionWriter::finish()
{
    if (m_runs == 0)
        return;
    // Runs past those in use are empty and draw nothing.
    m_glyphs.drawGlyphLine(QPointF(0, 0), m_line, m_color);
    clearRuns(m_line);
    m_runs = 0;
    m_current = nullptr;
}

} // namespace barcode
