#include "engine/design/design_rich_text.h"

#include "engine/design/design_context.h"
#include "engine/rp_printable.h"
#include "engine/text/rich_text_layout.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

namespace rpdesign {

namespace {

// A long text takes far longer to lay out than a paint may; each control keeps its layout
// until what it was made from changes.
struct KeptLayout {
    QPointer<const QObject> control;
    TAlignment alignment{};
    std::unique_ptr<TRpRichTextLayout> layout;
};

// More controls than a design window shows at once; beyond it the oldest go.
constexpr std::size_t kMaxKept = 64;

std::unordered_map<const TRpPrintable*, KeptLayout>& keptLayouts()
{
    static std::unordered_map<const TRpPrintable*, KeptLayout> layouts;
    return layouts;
}

int& layoutsMade()
{
    static int count = 0;
    return count;
}

int& linesLaidOut()
{
    static int count = 0;
    return count;
}

// Only the lines that show are drawn, and only the paragraphs up to them are laid out:
// a text of millions of paragraphs takes no more room than its first page.
const TRpRichTextLayout& layoutOf(const TRpCustomRichText& rich, const QByteArray& text, double height)
{
    auto& layouts = keptLayouts();
    const double width = rich.size()->nativeValue(TRpPrintableSize::WidthValue);
    const QFont font = rich.font()->toQFont();
    KeptLayout& kept = layouts[&rich];
    if (kept.control == &rich && kept.alignment == rich.alignment() && kept.layout
        && kept.layout->holds(text, width, font, height))
        return *kept.layout;
    if (layouts.size() > kMaxKept) {
        std::erase_if(layouts, [&](const auto& entry) { return entry.first != &rich; });
    }
    KeptLayout& fresh = layouts[&rich];
    fresh.control = &rich;
    fresh.alignment = rich.alignment();
    fresh.layout = std::make_unique<TRpRichTextLayout>();
    fresh.layout->fillShowing(width, height, text, font, [&](QTextDocument& document, qint64 limit) {
        return rich.fillDocument(document, text, limit);
    });
    ++layoutsMade();
    linesLaidOut() = fresh.layout->lineCount();
    return *fresh.layout;
}

// The first line whose top lies below `height` native units: the lines after it cannot show.
int linesWithin(const TRpRichTextLayout& layout, double height)
{
    int low = 0;
    int high = layout.lineCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (layout.lineTop(middle) < height)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

void drawRichText(TDesignPaintContext& context, const TRpPrintable& control, const QRect& area)
{
    const auto& rich = static_cast<const TRpCustomRichText&>(control);
    const QByteArray text = rich.richText(nullptr);
    if (text.isEmpty() || area.isEmpty())
        return;
    const double scale = context.toPixelsF(1.0);
    const double height = scale > 0 ? area.height() / scale : std::numeric_limits<double>::infinity();
    const TRpRichTextLayout& layout = layoutOf(rich, text, height);
    const QColor color = rich.font()->color().toQColor();
    const int last = linesWithin(layout, height);
    QPainter& painter = context.painter();
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(painter, nullptr, area.topLeft(), scale, scale, 0, last, color.isValid() ? color : Qt::black);
    painter.restore();
}

int designLayoutsMade()
{
    return layoutsMade();
}

int designLinesLaidOut()
{
    return linesLaidOut();
}

} // namespace rpdesign
