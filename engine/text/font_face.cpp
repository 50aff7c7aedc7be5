/*
 * Works out, once per font and resolution on each thread, the font data text layout needs.
 * rpFontFace tries the face it last returned, then each kept face, and otherwise builds one. A
 * face resolves the font through a device of that resolution and takes its raw face, metrics and
 * plain glyph table from the result.
 */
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
      metrics(deviceFont), height(metrics.height()), ascent(metrics.ascent()),
      plainGlyphs(raw, font.kerning())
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

// isCopyOf compares only shared data and is cheap, so remembered copies skip the full comparison;
// past 16, equal fonts still match, but only through ==.
bool TRpFontFace::isFaceOf(const QFont& other)
{
    for (const QFont& known : std::as_const(m_equalFonts)) {
        if (other.isCopyOf(known))
            return true;
    }
    if (!(other == font))
        return false;
    constexpr qsizetype kKeptFonts = 16;
    if (m_equalFonts.size() < kKeptFonts)
        m_equalFonts.append(other);
    return true;
}

TRpFontFace& rpFontFace(const QFont& font, int dpi)
{
    // A deque keeps the faces in place while others are added and dropped.
    thread_local std::deque<TRpFontFace> faces;
    thread_local TRpFontFace* last = nullptr;
    if (last && last->dpi == dpi && last->isFaceOf(font))
        return *last;
    for (TRpFontFace& face : faces) {
        if (face.dpi == dpi && face.isFaceOf(font)) {
            last = &face;
            return face;
        }
    }
    constexpr size_t kMaxFaces = 64;
    // Dropping the front ends the oldest face, which last may point to; last is set again just
    // below.
    if (faces.size() >= kMaxFaces)
        faces.pop_front();
    last = &faces.emplace_back(font, dpi);
    return *last;
}
