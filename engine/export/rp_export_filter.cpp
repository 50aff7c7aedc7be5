/*
 * The defaults of the export filter base, plus font size helpers. In the base, start and finish
 * only switch the active flag, the page and text calls do nothing, and cellOut hands its text to
 * textOut without the cell's details. The helpers give a font's size in points and in native
 * units.
 */
#include "engine/export/rp_export_filter.h"

namespace {

// Tenths of a millimetre per point: 25.4 / 72 × 10.
constexpr double kNativeUnitsPerPoint = 3.5277777777777777778;
constexpr double kFallbackPointSize = 10;

} // namespace

double rpFontPointSize(const QFont& font)
{
    // A font given in pixels (no point size) counts at 96 pixels per inch.
    double points = font.pointSizeF();
    // Example: a 16-pixel font counts as 12 points. A font with neither a point size nor a pixel
    // size counts as 10 points.
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / 96.0;
    return points > 0 ? points : kFallbackPointSize;
}

double rpFontSizeInNativeUnits(const QFont& font)
{
    // Example: 12 points is about 42.33 native units.
    return rpFontPointSize(font) * kNativeUnitsPerPoint;
}

TRpExportFilter::~TRpExportFilter() = default;

QString TRpExportFilter::description() const { return QStringLiteral("Abstract non-working export filter"); }
QString TRpExportFilter::fileExtension() const { return {}; }
QString TRpExportFilter::name() const { return QStringLiteral("Abstract filter"); }
QString TRpExportFilter::vendor() const { return {}; }
bool TRpExportFilter::continuousOutput() const { return false; }

void TRpExportFilter::start(int, int, const TRpExportFont&) { m_active = true; }
void TRpExportFilter::endPage() {}
void TRpExportFilter::finish() { m_active = false; }
void TRpExportFilter::newPage() {}
void TRpExportFilter::textOut(const TRpExportFont&, const QColor&, const QString&, Qt::Alignment, double, double) {}
void TRpExportFilter::cellOut(const TRpExportFont& font, const QColor& background, const QString& text,
                              Qt::Alignment alignment, double y, double x, const TRpExportCell&)
{
    // A filter that overrides only textOut still receives every cell's text.
    textOut(font, background, text, alignment, y, x);
}
