#include "engine/text/font_face.h"

#include "engine/text/resolution_device.h"

#include <deque>

namespace {

QFont resolvedFont(const QFont& font, int dpi)
{
    const TRpResolutionDevice device(dpi);
    return QFont(font, &device);
}

} // namespace

TRpFontFace::TRpFontFace(const QFont& font, int dpi)
    : font(font), dpi(dpi), deviceFont(resolvedFont(font, dpi)), raw(QRawFont::fromFont(deviceFont)),
      metrics(deviceFont), height(metrics.height()), ascent(metrics.ascent())
{
}

double TRpFontFace::advance(const QString& text)
{
    if (const std::optional<double> known = m_advances.find(text))
        return *known;
    const double width = metrics.horizontalAdvance(text);
    m_advances.remember(text, width);
    return width;
}

TRpFontFace& rpFontFace(const QFont& font, int dpi)
{
    // A deque keeps the faces in place while others are added and dropped.
    thread_local std::deque<TRpFontFace> faces;
    thread_local TRpFontFace* last = nullptr;
    if (last && last->dpi == dpi && last->font == font)
        return *last;
    for (TRpFontFace& face : faces) {
        if (face.dpi == dpi && face.font == font) {
            last = &face;
            return face;
        }
    }
    constexpr size_t kMaxFaces = 64;
    if (faces.size() >= kMaxFaces)
        faces.pop_front();
    last = &faces.emplace_back(font, dpi);
    return *last;
}
