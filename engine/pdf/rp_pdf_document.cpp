/*
 * Writes a PDF file one page at a time through m_file, with the page's drawing collected in
 * m_content. begin opens the file, reserves object numbers for the catalogue, page tree, shared
 * resources and info dictionary, and starts the first page. newPage writes the current page as a
 * content stream plus a page object and starts an empty one. end does that for the last page, then
 * writes the resources, catalogue, tree and info and commits the file. begin must come first; end
 * or abort closes the document, and newPage and end return false once it is closed.
 */
#include "engine/pdf/rp_pdf_document.h"

#include "core/creation_time.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kMillimetresPerInch = 25.4;
// Room for one typical report page, so the content buffer does not regrow on each page.
constexpr size_t kPageReserve = 64 * 1024;

// Picks how many decimals a coordinate in device units gets, from 1 to 3, adding one until a step
// of the last decimal is at most a hundredth of a point. At 600 units per inch a unit is 0.12 pt:
// with 1 decimal a step is 0.012 pt, so 2 decimals are used, where a step is 0.0012 pt.
int decimalsFor(int resolution)
{
    const double pointsPerUnit = kPointsPerInch / resolution;
    int decimals = 1;
    while (decimals < 3 && std::pow(10.0, -decimals) * pointsPerUnit > 0.01)
        ++decimals;
    return decimals;
}

// Formats a time as a PDF date, D:yyyyMMddHHmmss followed by the UTC offset. For an offset of
// minus 90 minutes this gives the sign '-', then 01 and 30, so the string ends in -01'30'.
QByteArray pdfDate(const QDateTime& time)
{
    const int offsetMinutes = time.offsetFromUtc() / 60;
    const QChar sign = offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const QString text = QStringLiteral("D:%1%2%3'%4'")
                             .arg(time.toString(QStringLiteral("yyyyMMddHHmmss")), sign)
                             .arg(std::abs(offsetMinutes) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offsetMinutes) % 60, 2, 10, QLatin1Char('0'));
    return text.toLatin1();
}

} // namespace

// Resources exist from construction, so resources() is usable before begin; begin replaces them
// with a fresh set.
TRpPdfDocument::TRpPdfDocument() : m_resources(std::make_unique<TRpPdfResources>(m_file))
{
}

bool TRpPdfDocument::begin(const QString& fileName, const QSizeF& pageSizeMillimetres, int resolution,
                           const QString& title, const QString& creator)
{
    // Any document still open is cancelled first, so calling begin twice starts over instead of
    // mixing two files.
    abort();
    m_error.clear();
    // The negated comparisons also reject NaN sizes.
    if (resolution <= 0 || !(pageSizeMillimetres.width() > 0) || !(pageSizeMillimetres.height() > 0)) {
        m_error = QStringLiteral("Cannot write the PDF file \"%1\": the page size or resolution is not valid")
                      .arg(fileName);
        return false;
    }
    if (!m_file.open(fileName)) {
        m_error = m_file.errorString();
        return false;
    }
    m_resolution = resolution;
    m_decimals = decimalsFor(resolution);
    // Millimetres become device units: 210 mm at 600 units per inch is 210 / 25.4 * 600, about
    // 4960.6.
    m_pageSize = pageSizeMillimetres / kMillimetresPerInch * resolution;
    m_title = title;
    m_creator = creator;
    m_pages.clear();
    // A new resource set, so no fonts, images or states cached for an earlier file are referenced.
    m_resources = std::make_unique<TRpPdfResources>(m_file);
    // Numbers are reserved before anything is written, so every page object can point at the tree
    // and the shared resources before those objects exist.
    m_catalogue = m_file.reserveObject();
    m_pageTree = m_file.reserveObject();
    m_resourceObject = m_file.reserveObject();
    m_info = m_file.reserveObject();
    m_open = true;
    m_content.bytes().reserve(kPageReserve);
    // The first page is open right away, so drawing can start straight after begin.
    startPage();
    return true;
}

void TRpPdfDocument::startPage()
{
    // The content gets the page height, for flipping y, and the points per unit and decimals used
    // to write coordinates.
    m_content.start(m_pageSize.height(), kPointsPerInch / m_resolution, m_decimals);
}

void TRpPdfDocument::finishPage()
{
    // Saves still open are closed, so the stream's q and Q operators balance.
    while (m_content.saveDepth() > 0)
        m_content.restore();
    // The content stream gets its own object, written before the page object that refers to it.
    const int contents = m_file.reserveObject();
    const TRpPdfBytes& bytes = m_content.bytes();
    m_file.writeStream(contents, {}, bytes.data(), bytes.size());

    const int page = m_file.reserveObject();
    m_file.beginObject(page);
    TRpPdfBytes& out = m_file.body();
    out << "<</Type/Page/Parent ";
    out.appendInt(m_pageTree);
    out << " 0 R/MediaBox[0 0 ";
    // MediaBox is in points: 4960.6 units at 600 per inch times 72 / 600 gives about 595.3.
    out.appendReal(m_pageSize.width() * kPointsPerInch / m_resolution, 2);
    out << ' ';
    out.appendReal(m_pageSize.height() * kPointsPerInch / m_resolution, 2);
    out << "]/Resources ";
    out.appendInt(m_resourceObject);
    out << " 0 R/Contents ";
    out.appendInt(contents);
    out << " 0 R>>";
    m_file.endObject();
    // Page numbers are kept in drawing order for the tree's Kids array.
    m_pages.push_back(page);
}

bool TRpPdfDocument::newPage()
{
    if (!m_open)
        return false;
    finishPage();
    startPage();
    // Only failures of the file are reported here; the page change itself cannot fail.
    return !m_file.failed();
}

void TRpPdfDocument::writeCatalogue()
{
    m_file.beginObject(m_catalogue);
    TRpPdfBytes& catalogue = m_file.body();
    catalogue << "<</Type/Catalog/Pages ";
    catalogue.appendInt(m_pageTree);
    catalogue << " 0 R>>";
    m_file.endObject();

    m_file.beginObject(m_pageTree);
    TRpPdfBytes& tree = m_file.body();
    tree << "<</Type/Pages/Count ";
    tree.appendInt(static_cast<int64_t>(m_pages.size()));
    tree << "/Kids[";
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (i > 0)
            tree << (i % 16 == 0 ? '\n' : ' ');
        tree.appendInt(m_pages[i]);
        tree << " 0 R";
    }
    tree << "]>>";
    m_file.endObject();

    m_file.beginObject(m_info);
    TRpPdfBytes& info = m_file.body();
    info << "<</Title";
    info.appendTextString(m_title);
    info << "/Creator";
    info.appendTextString(m_creator);
    info << "/Producer";
    info.appendTextString(QStringLiteral("Velmor"));
    info << "/CreationDate(" << pdfDate(velCreationTime()) << ")>>";
    m_file.endObject();
}

bool TRpPdfDocument::end()
{
    if (!m_open)
        return false;
    // Cleared first, so a repeated end, or a newPage after it, returns false.
    m_open = false;
    finishPage();
    // Resources are written only after the last page, since pages refer to them only by the object
    // number reserved in begin.
    m_resources->write(m_resourceObject);
    writeCatalogue();
    const bool committed = m_file.commit(m_catalogue, m_info);
    if (!committed)
        m_error = m_file.errorString();
    return committed;
}

void TRpPdfDocument::abort()
{
    m_open = false;
    m_file.cancel();
}

QString TRpPdfDocument::errorString() const
{
    // A message set by begin or end takes priority over the file's own.
    return m_error.isEmpty() ? m_file.errorString() : m_error;
}
