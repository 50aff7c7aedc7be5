#include "controls/caption_glyphs.h"

#include "controls/text_probe.h"
#include "engine/pdf/rp_clipped_glyphs.h"
#include "engine/text/glyph_layout.h"

#include <QPaintDevice>
#include <QPainter>

#include <deque>
#include <memory>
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

// Appends `line` drawn at `offset` to `joined`, continuing its last run in the same face.
void appendLine(TRpGlyphLine& joined, const TRpGlyphLine& line, const QPointF& offset)
{
    for (const TRpGlyphRun& run : line.runs) {
        if (joined.runs.isEmpty() || !(joined.runs.last().font == run.font))
            joined.runs.append(TRpGlyphRun{run.font, {}, {}, {}});
        TRpGlyphRun& target = joined.runs.last();
        target.glyphs += run.glyphs;
        for (const QPointF& position : run.positions)
            target.positions.append(position + offset);
        target.characters += run.characters;
    }
}

// Room in `joined` for the glyphs of all `captions`, so that it is not grown digit by digit.
void reserveGlyphs(TRpGlyphLine& joined, const std::vector<const PlacedCaption*>& captions)
{
    qsizetype glyphs = 0;
    for (const PlacedCaption* caption : captions)
        for (const PlacedText& placed : caption->placed)
            for (const TRpGlyphRun& run : placed.line.runs)
                glyphs += run.glyphs.size();
    if (glyphs == 0 || captions.front()->placed.empty() || captions.front()->placed.front().line.runs.isEmpty())
        return;
    TRpGlyphRun first{captions.front()->placed.front().line.runs.front().font, {}, {}, {}};
    first.glyphs.reserve(glyphs);
    first.positions.reserve(glyphs);
    first.characters.reserve(glyphs);
    joined.runs.append(std::move(first));
}

// A group of digits written side by side, one every pitch, from the cell's top-left corner.
struct PlacedGroup {
    QString digits;
    std::vector<const PlacedCaption*> captions; // of each digit
    bool clipped = false;                        // some digit is clipped to its part
    QRectF ink;                                  // of all digits, each clipped as drawn
    TRpGlyphLine joined;                         // all digits as one line, when none is clipped
};

// The texts written in cells of one font and size, each placed once, and the groups of
// them written last.
class CellCaptions {
public:
    explicit CellCaptions(const CaptionKey& key) : m_key(key) {}
    const CaptionKey& key() const { return m_key; }

    const PlacedCaption& placed(QChar text)
    {
        for (const auto& [known, caption] : m_texts)
            if (known == text)
                return caption;
        m_texts.emplace_back(text, probe(QString(text)));
        return m_texts.back().second;
    }

    // Barcodes of a report mostly share some groups (a maker's prefix, a leading digit)
    // and change others from one symbol to the next; the groups written last are kept.
    const PlacedGroup& group(const QString& digits)
    {
        for (const PlacedGroup& known : m_groups)
            if (known.digits == digits)
                return known;
        constexpr size_t kMaxGroups = 8;
        if (m_groups.size() >= kMaxGroups)
            m_groups.pop_front();
        m_groups.push_back(placeGroup(digits));
        return m_groups.back();
    }

private:
    PlacedCaption probe(const QString& text) const
    {
        const QRect cell(QPoint(0, 0), m_key.cell);
        textprobe::Probed probed = textprobe::probe(m_key.font, m_key.dpi, m_key.glyphResolution, [&](QPainter& painter) {
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop, text);
        });
        const QRectF ink = inkBox(probed.placed);
        const bool clipped = probed.clipped && !QRectF(QPointF(0, 0), QSizeF(m_key.cell)).contains(ink);
        return {std::move(probed.placed), clipped, ink};
    }

    PlacedGroup placeGroup(const QString& digits)
    {
        PlacedGroup group;
        group.digits = digits;
        const int pitch = m_key.cell.width();
        for (const QChar digit : digits) {
            const PlacedCaption& caption = placed(digit);
            group.captions.push_back(&caption);
            group.clipped = group.clipped || caption.clipped;
            const QRectF digitCell(int(group.captions.size() - 1) * pitch, 0, pitch, m_key.cell.height());
            const QRectF digitInk = caption.ink.translated(digitCell.topLeft());
            group.ink |= caption.clipped ? digitInk & digitCell : digitInk;
        }
        if (!group.clipped) {
            // One text object for the whole group, each glyph where QPainter would put it.
            reserveGlyphs(group.joined, group.captions);
            for (size_t i = 0; i < group.captions.size(); ++i)
                for (const PlacedText& placed : group.captions[i]->placed)
                    appendLine(group.joined, placed.line, QPointF(int(i) * pitch, 0) + placed.offset);
        }
        return group;
    }

    CaptionKey m_key;
    std::deque<std::pair<QChar, PlacedCaption>> m_texts; // keeps its elements in place
    std::deque<PlacedGroup> m_groups;
};

// The captions of one font and cell size. Shared, so that captions in use stay valid
// when the cache drops them.
std::shared_ptr<CellCaptions> cellCaptions(const CaptionKey& key)
{
    // Barcodes of a report write digits at one or two sizes.
    thread_local std::vector<std::shared_ptr<CellCaptions>> cells;
    for (const std::shared_ptr<CellCaptions>& cell : cells)
        if (cell->key() == key)
            return cell;
    constexpr size_t kMaxCells = 32;
    if (cells.size() >= kMaxCells)
        cells.clear();
    cells.push_back(std::make_shared<CellCaptions>(key));
    return cells.back();
}

} // namespace

bool glyphCaptionsApply(const QPainter& painter, const IRpGlyphPainter* glyphs)
{
    return glyphs && painter.device() && painter.backgroundMode() == Qt::TransparentMode
        && painter.worldTransform().type() <= QTransform::TxTranslate;
}

QRect drawCaptionDigits(QPainter& painter, IRpGlyphPainter& glyphs, const QFont& font, const QString& digits, int pitch,
                        const QRect& cell, const QColor& color)
{
    const std::shared_ptr<CellCaptions> cells = cellCaptions(
        {font, painter.device()->logicalDpiY(), glyphs.glyphResolution(), QSize(pitch, cell.height())});
    const PlacedGroup& group = cells->group(digits);
    if (!group.clipped) {
        glyphs.drawGlyphLine(cell.topLeft(), group.joined, color);
    } else if (auto* clipped = dynamic_cast<IRpClippedGlyphs*>(&glyphs)) {
        for (size_t i = 0; i < group.captions.size(); ++i) {
            const QRect digitCell(cell.left() + int(i) * pitch, cell.top(), pitch, cell.height());
            for (const PlacedText& text : group.captions[i]->placed)
                clipped->drawClippedGlyphLine(digitCell.topLeft() + text.offset, text.line, color, digitCell);
        }
    } else {
        for (size_t i = 0; i < group.captions.size(); ++i) {
            const QRect digitCell(cell.left() + int(i) * pitch, cell.top(), pitch, cell.height());
            painter.save();
            painter.setClipRect(QRectF(digitCell), Qt::IntersectClip);
            textprobe::drawPlaced(glyphs, group.captions[i]->placed, digitCell.topLeft(), color);
            painter.restore();
        }
    }
    if (group.ink.isEmpty())
        return {};
    // Glyph boxes come from the face at this size; the page may render the outlines a
    // little differently, which the margin allows for.
    const double margin = 2 + font.pixelSize() / 32.0;
    return group.ink.translated(cell.topLeft()).adjusted(-margin, -margin, margin, margin).toAlignedRect();
}
} // namespace barcode
