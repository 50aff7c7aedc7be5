/*
 * Runs a drawing callback against a paint device whose engine draws nothing. The engine records
 * each text item QPainter hands it, with its position and its glyphs laid out by
 * rpLayoutGlyphLine, and notes whether a clip was set. probe builds the device, paints, ends the
 * painter and moves the result out. drawPlaced replays the recorded glyph lines through a glyph
 * painter at any origin.
 */
#include "controls/text_probe.h"

#include "engine/text/resolution_device.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace textprobe {

namespace {

// A paint engine that draws nothing and notes the text items it is given.
class TextItemProbe final : public QPaintEngine {
public:
    TextItemProbe() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // A clip region or path set at any point while drawing marks the whole result as clipped.
        if (state.state() & (DirtyClipRegion | DirtyClipPath))
            result.clipped = true;
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        // The item's right-to-left flag sets the direction its glyph line is laid out in.
        const Qt::LayoutDirection direction =
            (item.renderFlags() & QTextItem::RightToLeft) ? Qt::RightToLeft : Qt::LeftToRight;
        result.placed.push_back({position, rpLayoutGlyphLine(item.font(), glyphResolution, item.text(), direction)});
    }
    Type type() const override { return QPaintEngine::User; }

    int glyphResolution = 96; // of the glyph lines
    Probed result;
};

// A device of the page's resolution whose painting goes to the probe.
class ProbeDevice final : public QPaintDevice {
public:
    ProbeDevice(int dpi, int glyphResolution) : m_dpi(dpi) { m_probe.glyphResolution = glyphResolution; }
    QPaintEngine* paintEngine() const override { return const_cast<TextItemProbe*>(&m_probe); }
    Probed& result() { return m_probe.result; }

protected:
    // The device reports metrics for the page's dpi, so QPainter lays text out as it would on that
    // page.
    int metric(PaintDeviceMetric metric) const override { return rpResolutionMetric(metric, m_dpi, 100000); }

private:
    int m_dpi;
    TextItemProbe m_probe;
};

} // namespace

Probed probe(const QFont& font, int dpi, int glyphResolution, const std::function<void(QPainter&)>& draw)
{
    ProbeDevice device(dpi, glyphResolution);
    {
        // The painter lives in its own block so that it ends on the device before the result is
        // moved out.
        QPainter painter(&device);
        painter.setFont(font);
        draw(painter);
    }
    return std::move(device.result());
}

void drawPlaced(IRpGlyphPainter& glyphs, const std::vector<PlacedText>& placed, const QPointF& origin,
                const QColor& color)
{
    // Each offset is relative to the probe's drawing, so origin shifts the whole block of text.
    for (const PlacedText& text : placed)
        glyphs.drawGlyphLine(origin + text.offset, text.line, color);
}

} // namespace textprobe
