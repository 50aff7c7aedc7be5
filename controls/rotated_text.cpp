#include "controls/rotated_text.h"

#include "controls/text_probe.h"
#include "engine/text/glyph_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

namespace rotated {

std::array<QPoint, 4> corners(double width, double height, double cosine, double sine, const QPoint& centre)
{
    const int a = int(width / 2 * cosine);
    const int b = int(height / 2 * cosine);
    const int c = int(width / 2 * sine);
    const int d = int(height / 2 * sine);
    const int cx = centre.x();
    const int cy = centre.y();
    return {QPoint(cx - a - d, cy + c - b), QPoint(cx + a - d, cy - c - b), QPoint(cx + a + d, cy - c + b),
            QPoint(cx - a + d, cy + c + b)};
}

QSize cornersExtent(const std::array<QPoint, 4>& points)
{
    auto [minX, maxX] = std::minmax({points[0].x(), points[1].x(), points[2].x(), points[3].x()});
    auto [minY, maxY] = std::minmax({points[0].y(), points[1].y(), points[2].y(), points[3].y()});
    return {maxX - minX + 1, maxY - minY + 1};
}

namespace {

// A caption as QPainter writes it on a device: its size and where its glyphs go.
struct PlacedCaption {
    QFont font;
    int dpi;
    int glyphResolution;
    QString text;
    QSizeF size;
    std::vector<textprobe::PlacedText> placed; // offsets from the start of the box's top edge
};

// Captions are printed again and again, mostly unchanged; a few are kept.
const PlacedCaption& placedCaption(const QFont& font, int dpi, int glyphResolution, const QString& text)
{
    thread_local std::deque<PlacedCaption> known;
    for (const PlacedCaption& caption : known)
        if (caption.dpi == dpi && caption.glyphResolution == glyphResolution && caption.text == text
            && caption.font == font)
            return caption;
    constexpr size_t kMaxCaptions = 64;
    if (known.size() >= kMaxCaptions)
        known.clear();
    const QFontMetricsF metrics = rpFontMetrics(font, dpi);
    const QPointF baseline(0, metrics.ascent());
    textprobe::Probed probed = textprobe::probe(font, dpi, glyphResolution,
                                                [&](QPainter& painter) { painter.drawText(baseline, text); });
    known.push_back({font, dpi, glyphResolution, text, QSizeF(metrics.horizontalAdvance(text), metrics.height()),
                     std::move(probed.placed)});
    return known.back();
}

// Whether the text can go to the page's glyph drawing as QPainter would draw it: plain
// letters (no outline, no lines through or under them, no background behind them) on a
// device of one resolution both ways.
bool glyphsApply(const QPainter& painter, const Style& style, const IRpGlyphPainter* glyphs)
{
    const QPaintDevice* device = painter.device();
    return glyphs && device && device->logicalDpiX() == device->logicalDpiY() && !style.outline
        && painter.backgroundMode() == Qt::TransparentMode && !style.font.underline() && !style.font.strikeOut()
        && !style.font.overline();
}

// Where the turned text starts: the top corner of its first letter, kept on the page.
QPoint textOrigin(const QSizeF& size, double cosine, double sine, const QPoint& centre)
{
    const QPoint origin = corners(size.width(), size.height(), cosine, sine, centre)[0];
    return origin.x() < 0 || origin.y() < 0 ? QPoint(0, 0) : origin;
}

// An angle's cosine and sine, and the turn QTransform's rotate makes of it, worked out
// once for the angle last asked for: a label prints at the same angle record after record.
struct Turn {
    int angle = 0;
    double cosine = 1;
    double sine = 0;
    QTransform rotation; // QTransform().rotate(-angle)
};

const Turn& turnFor(int angle)
{
    thread_local std::optional<Turn> last;
    if (!last || last->angle != angle) {
        const double radians = angle * M_PI / 180.0;
        last = Turn{angle, std::cos(radians), std::sin(radians), QTransform().rotate(-angle)};
    }
    return *last;
}

// `world` moved to `origin` and turned as `turn` says, as QTransform's translate and
// rotate make it. Upon a transform that only moves, rotate sets the turning part to the
// cosine and sine it works out for the angle and keeps the move.
QTransform movedAndTurned(const QTransform& world, const QPoint& origin, const Turn& turn)
{
    if (world.type() > QTransform::TxTranslate) {
        QTransform turned = world;
        turned.translate(origin.x(), origin.y());
        turned.rotate(-turn.angle);
        return turned;
    }
    const QTransform& rotation = turn.rotation;
    return QTransform(rotation.m11(), rotation.m12(), rotation.m21(), rotation.m22(), world.dx() + origin.x(),
                      world.dy() + origin.y());
}

// Plain text with nothing behind it changes nothing of the painter but its transform, so
// only that is set and put back, the same matrix QPainter's translate and rotate make,
// without saving and restoring the whole painter state.
void drawPlacedTurned(QPainter& painter, IRpGlyphPainter& glyphs, const PlacedCaption& placed, const QColor& color,
                      const Turn& turn, const QSizeF& size, const QPoint& centre)
{
    const QTransform saved = painter.worldTransform();
    const bool worldEnabled = painter.worldMatrixEnabled();
    const QPoint origin = textOrigin(size, turn.cosine, turn.sine, centre);
    painter.setWorldTransform(movedAndTurned(saved, origin, turn));
    textprobe::drawPlaced(glyphs, placed.placed, QPointF(0, 0), color);
    painter.setWorldTransform(saved);
    if (!worldEnabled)
        painter.setWorldMatrixEnabled(false);
}

} // namespace

QSizeF draw(QPainter& painter, const QString& text, const Style& style, int angle, const QPoint& centre,
            IRpGlyphPainter* glyphs)
{
    const Turn& turn = turnFor(angle);
    const double cosine = turn.cosine;
    const double sine = turn.sine;
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    const PlacedCaption* placed =
        glyphsApply(painter, style, glyphs) ? &placedCaption(style.font, dpi, glyphs->glyphResolution(), text) : nullptr;
    // The placed caption knows its size; only QPainter's own text needs the metrics.
    const std::optional<QFontMetricsF> metrics =
        placed ? std::nullopt : std::optional<QFontMetricsF>(rpFontMetrics(style.font, dpi));
    const QSizeF size = placed ? placed->size : QSizeF(metrics->horizontalAdvance(text), metrics->height());

    if (placed && style.transparent) {
        drawPlacedTurned(painter, *glyphs, *placed, style.textColor, turn, size, centre);
        return size;
    }
    painter.save();
    if (!style.transparent && !style.outline) {
        const auto box = corners(size.width() + 7, size.height() + 5, cosine, sine, centre);
        // Filled in the label's colour and outlined with a plain one-pixel pen.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(style.background);
        painter.drawPolygon(box.data(), 4);
    }
    painter.translate(textOrigin(size, cosine, sine, centre));
    painter.rotate(-angle);
    if (placed) {
        textprobe::drawPlaced(*glyphs, placed->placed, QPointF(0, 0), style.textColor);
        painter.restore();
        return size;
    }
    const QPointF baseline(0, metrics->ascent());
    if (style.outline) {
        // Outlines are made in pixels of the painter's device.
        QFont pathFont = style.font;
        if (pathFont.pointSizeF() > 0)
            pathFont.setPixelSize(std::max(1, int(std::lround(pathFont.pointSizeF() * dpi / 72.0))));
        QPainterPath path;
        path.addText(baseline, pathFont, text);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(style.textColor, 0));
        painter.setBrush(style.outlineFill);
        painter.drawPath(path);
    } else {
        painter.setFont(style.font);
        painter.setPen(style.textColor);
        painter.drawText(baseline, text);
    }
    painter.restore();
    return size;
}

} // namespace rotated
