/*
 * Records report pages or sends them to a device. beginDocument chooses between recording, where
 * each page is drawn into a QPicture and appended as bytes to a page list, and drawing straight
 * onto a page target. A device job with more than one copy, on a device that cannot make copies,
 * records its pages and replays them when it finishes. newPage closes the open page and starts the
 * next; endDocument and abort both end the job through finishJob. Printing and saving need the
 * Finished state and a page list. m_factorX and m_factorY turn native units of 1/254 inch into
 * pixels of the surface being drawn on.
 */
#include "engine/sink/rp_printer.h"

#include "engine/sink/rp_errors.h"
#include "engine/sink/rp_page_list.h"
#include "engine/sink/rp_page_recoding.h"
#include "engine/sink/rp_page_target.h"
#include "engine/sink/rp_paper_sizes.h"
#include "engine/sink/rp_picture_check.h"

#include <QBuffer>

#include <cmath>
#include <vector>

namespace {

constexpr double kNativePerInch = 254.0;

ERpPrinterError notReady() { return ERpPrinterError(QStringLiteral("RpPrinter not ready")); }

// Header resolutions outside 24..9600 count as unknown; loadFromFile then uses the screen's
// resolution instead.
bool isPlausibleDpi(qint32 dpi) { return dpi >= 24 && dpi <= 9600; }
// Up to ten metres of paper.
bool isPlausiblePageSize(qint32 nativeLength) { return nativeLength > 0 && nativeLength <= 100000; }

// The pages in the order they go to the device: every page once per copy, the copies one
// after the other when collated, else each page repeated in place.
std::vector<int> printOrder(const std::vector<int>& pages, int copies, bool collate)
{
    // For pages {2,3} and 2 copies, collated gives 2,3,2,3 and uncollated gives 2,2,3,3.
    std::vector<int> order;
    order.reserve(pages.size() * static_cast<size_t>(copies));
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), pages.begin(), pages.end());
    } else {
        for (int number : pages)
            order.insert(order.end(), static_cast<size_t>(copies), number);
    }
    return order;
}

} // namespace

TRpPrinter::TRpPrinter(QObject* parent) : QObject(parent)
{
    setFactorsFromScreen();
}

TRpPrinter::~TRpPrinter()
{
    if (m_picturePainter.isActive())
        m_picturePainter.end();
    // Only a running job is dropped on the target; a finished job, or one that never started, is
    // left alone.
    if (m_state == TRpPrinterState::Busy && m_target)
        m_target->abort();
}

void TRpPrinter::setTarget(std::unique_ptr<TRpPageTarget> target)
{
    m_target = std::move(target);
}

void TRpPrinter::setPdfFile(const QString& fileName, int resolution)
{
    m_pdfFileName = fileName;
    m_pdfResolution = resolution;
}

void TRpPrinter::setFactorsFromDpi(int dpiX, int dpiY)
{
    // Pixels per native unit: 96 dpi gives about 0.378, and 1200 dpi about 4.72.
    m_factorX = dpiX / kNativePerInch;
    m_factorY = dpiY / kNativePerInch;
}

void TRpPrinter::setFactorsFromScreen()
{
    // Pages are recorded at the resolution QPicture reports, which is the screen's, so
    // point-sized fonts and pixel geometry agree.
    const QPicture probe;
    setFactorsFromDpi(probe.logicalDpiX(), probe.logicalDpiY());
}

QPointF TRpPrinter::toDevice(const QPointF& native) const
{
    return {toDeviceX(native.x()), toDeviceY(native.y())};
}

QRectF TRpPrinter::toDevice(const QRectF& native) const
{
    return QRectF(toDevice(native.topLeft()), toDevice(native.bottomRight()));
}

QSize TRpPrinter::devicePageSize() const
{
    // For example, a 2100 x 2970 page at 96 dpi rounds to 794 x 1123 pixels.
    return {static_cast<int>(std::lround(m_settings.pageWidth * m_factorX)),
            static_cast<int>(std::lround(m_settings.pageLength * m_factorY))};
}

void TRpPrinter::beginDocument()
{
    if (m_state != TRpPrinterState::Ready)
        throw notReady();
    // Every count and flag left by a previous job is reset before the destination decides how
    // pages are made.
    m_pagesGenerated = 0;
    m_pagesAvailable = 0;
    m_progress = 0;
    m_cancelled = false;
    m_offsetLeft = 0;
    m_offsetTop = 0;
    m_copiesReplayed = false;
    if (m_destination == TRpDestination::Screen)
        beginScreen();
    else
        beginDevice();
    // Busy is set last, so a throw from beginDevice, such as a missing PDF file name, leaves the
    // printer Ready.
    m_state = TRpPrinterState::Busy;
}

void TRpPrinter::beginScreen()
{
    m_pages = std::make_unique<TRpPageList>(m_compression);
    m_loadedFromFile = false;
    const QPicture probe;
    // Recording uses the resolution QPicture reports; the list's header keeps it together with the
    // page size, and loadFromFile reads both back.
    setFactorsFromDpi(probe.logicalDpiX(), probe.logicalDpiY());
    m_pages->setPageGeometry(probe.logicalDpiX(), probe.logicalDpiY(), m_settings.pageWidth, m_settings.pageLength);
}

void TRpPrinter::beginDevice()
{
    // A target set through setTarget is kept; otherwise the Printer and Pdf destinations make a
    // default one. m_target is dereferenced below, so any other destination needs a target set
    // beforehand.
    if (!m_target && m_destination == TRpDestination::Printer)
        m_target = std::make_unique<TRpPrinterTarget>();
    if (!m_target && m_destination == TRpDestination::Pdf) {
        if (m_pdfFileName.isEmpty())
            throw ERpPrinterError(QStringLiteral("No PDF file name is set"));
        m_target = std::make_unique<TRpPdfTarget>(m_pdfFileName, m_pdfResolution);
    }
    // More than one copy on a device that cannot make copies turns the job into a recording;
    // finishJob then sends every copy through printPages.
    m_copiesReplayed = m_settings.copies > 1 && !m_target->makesCopies();
    if (m_copiesReplayed) {
        beginScreen();
        return;
    }
    m_pages.reset();
    m_deviceStarted = false;
    m_drawingOnDevice = false;
    setFactorsFromDpi(m_target->dpiX(), m_target->dpiY());
}

void TRpPrinter::newPage()
{
    if (m_state != TRpPrinterState::Busy)
        throw notReady();
    // m_pagesGenerated counts every page started, including those outside the printed range.
    // beginDocument opens no page, so drawing starts only after the first newPage.
    ++m_pagesGenerated;
    if (recording()) {
        closeRecordedPage();
        startRecordedPage();
    } else {
        startDevicePage();
    }
}

QPainter* TRpPrinter::painter()
{
    // During a device page this is the target's painter; otherwise it is the recording painter
    // while a page is open, and null otherwise.
    if (m_drawingOnDevice)
        return m_devicePainter;
    return m_picturePainter.isActive() ? &m_picturePainter : nullptr;
}

IRpGlyphPainter* TRpPrinter::glyphPainter()
{
    return m_drawingOnDevice && m_target ? m_target->glyphPainter() : nullptr;
}

void TRpPrinter::startRecordedPage()
{
    m_picture = QPicture();
    // The picture keeps the paper's size, not just what was drawn on it.
    m_picture.setBoundingRect(QRect(QPoint(0, 0), devicePageSize()));
    m_picturePainter.begin(&m_picture);
}

void TRpPrinter::closeRecordedPage()
{
    if (!m_picturePainter.isActive())
        return;
    m_picturePainter.end();
    if (!recording())
        return; // a page outside the printed range
    // The bytes are copied out before the picture is reset, then appended to the list.
    const QByteArray bytes(m_picture.data(), m_picture.size());
    m_picture = QPicture();
    m_pages->append(bytes);
    // A direct print that records its pages to send each copy later counts only the
    // pages it will print, as printing straight onto the device does.
    if (!m_copiesReplayed)
        setPagesAvailable(m_pages->count());
    else if (m_settings.includesPage(m_pages->count()))
        setPagesAvailable(m_pagesAvailable + 1);
}

void TRpPrinter::startDevicePage()
{
    // An out-of-range page may still be recording; since nothing is being kept, closing it just
    // discards it.
    closeRecordedPage();
    // Each device page is wrapped in save and restore, so one page's painter state does not carry
    // into the next.
    if (m_drawingOnDevice)
        m_devicePainter->restore();
    m_drawingOnDevice = false;
    if (!m_settings.includesPage(m_pagesGenerated)) {
        // Pages outside the range are drawn into a picture nobody keeps.
        startRecordedPage();
        return;
    }
    // The first page inside the range starts the job. A range that excludes every page therefore
    // never calls begin, and closeDeviceJob has nothing to end.
    if (!m_deviceStarted) {
        m_devicePainter = &m_target->begin(m_settings, m_title);
        m_deviceStarted = true;
    } else {
        m_target->newPage();
    }
    m_devicePainter->save();
    m_drawingOnDevice = true;
    setPagesAvailable(m_pagesAvailable + 1);
}

void TRpPrinter::closeDeviceJob(bool aborted)
{
    closeRecordedPage();
    if (m_drawingOnDevice)
        m_devicePainter->restore();
    m_drawingOnDevice = false;
    m_devicePainter = nullptr;
    if (!m_deviceStarted)
        return;
    m_deviceStarted = false;
    if (aborted)
        m_target->abort();
    else
        m_target->end();
}

void TRpPrinter::endDocument()
{
    finishJob(false);
}

void TRpPrinter::abort()
{
    finishJob(true);
}

void TRpPrinter::finishJob(bool aborted)
{
    if (m_state != TRpPrinterState::Busy)
        return;
    // Finished is set before any work, so a throw while replaying does not leave the job Busy, and
    // a second call returns at once.
    m_state = TRpPrinterState::Finished;
    if (recording()) {
        // The pages so far stay viewable and the header counts them, so a saved file is whole.
        closeRecordedPage();
        m_pages->finish();
        if (m_destination == TRpDestination::Screen)
            return;
        // An aborted replay prints nothing, but the recorded pages stay available.
        if (!aborted)
            printPages(*m_target, m_settings);
    } else {
        closeDeviceJob(aborted);
    }
    // Runs only after a device job that ended normally; a screen job has already returned above.
    if (!aborted && onAfterPrint)
        onAfterPrint();
}

void TRpPrinter::setProgress(int percent)
{
    // Out-of-range values are clamped, so 150 becomes 100 and -5 becomes 0.
    m_progress = qBound(0, percent, 100);
    emit progressChanged(m_progress);
}

void TRpPrinter::setPagesAvailable(int pages)
{
    m_pagesAvailable = pages;
    emit pagesAvailableChanged(pages);
}

QPicture TRpPrinter::decodePicture(const QByteArray& bytes, int pageNumber) const
{
    // Qt plays a picture without bounding what its records claim; refuse an unsafe one first.
    rpCheckPagePicture(bytes, pageNumber);
    // QPicture::load reads from a device, so the bytes are read through a buffer over a local
    // copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPicture picture;
    if (!picture.load(&buffer))
        throw ERpPreparedFileError(
            QStringLiteral("The prepared report file is damaged: page %1 is not a page picture").arg(pageNumber));
    return picture;
}

std::optional<QPicture> TRpPrinter::page(int pageNumber) const
{
    // Gives nullopt when there is no page list (a direct device job) or the list returns no bytes
    // for that number.
    if (!m_pages)
        return std::nullopt;
    const std::optional<QByteArray> bytes = m_pages->page(pageNumber);
    if (!bytes)
        return std::nullopt;
    return decodePicture(*bytes, pageNumber);
}

void TRpPrinter::saveToFile(const QString& fileName) const
{
    if (m_state != TRpPrinterState::Finished || !m_pages)
        throw notReady();
    rpWritePageList(*m_pages, fileName);
}

void TRpPrinter::loadFromFile(const QString& fileName)
{
    if (m_state == TRpPrinterState::Busy)
        throw notReady();
    std::unique_ptr<TRpPageList> pages = TRpPageList::open(fileName);
    const TRpPreparedHeader header = pages->header();
    const QPicture probe;
    // Both resolutions must be plausible, or both are replaced by the screen's, so one bad value
    // is never paired with the screen's other value.
    const bool knownDpi = isPlausibleDpi(header.dpiX) && isPlausibleDpi(header.dpiY);
    const double factorX = (knownDpi ? header.dpiX : probe.logicalDpiX()) / kNativePerInch;
    const double factorY = (knownDpi ? header.dpiY : probe.logicalDpiY()) / kNativePerInch;

    TRpPrinterSettings settings = m_settings;
    TRpDetectedPaper paper;
    if (pages->count() > 0) {
        // A page size missing from the header is derived from the first page's frame: a 794-pixel
        // width at 96 dpi gives 794 / 0.378, about 2101 native units.
        const QRect frame = decodePicture(*pages->page(1), 1).boundingRect();
        // The header keeps the exact page size; the picture frame is only whole pixels.
        const bool knownSize = isPlausiblePageSize(header.pageWidth) && isPlausiblePageSize(header.pageLength);
        settings.pageWidth = knownSize ? header.pageWidth : static_cast<int>(std::lround(frame.width() / factorX));
        settings.pageLength = knownSize ? header.pageLength : static_cast<int>(std::lround(frame.height() / factorY));
        paper = rpDetectPaperSize(settings.pageWidth / 10.0, settings.pageLength / 10.0);
        // Orientation follows the detected paper when rpDetectPaperSize reports a nonzero size;
        // otherwise a page wider than it is long counts as landscape.
        settings.landscape = paper.paperSize != 0 ? paper.landscape : settings.pageWidth > settings.pageLength;
    }

    // Decoding and all checks on the file happen before this point, so a damaged first page throws
    // while the printer is still unchanged.
    if (m_picturePainter.isActive())
        m_picturePainter.end();
    m_target.reset();
    m_pages = std::move(pages);
    m_destination = TRpDestination::Screen;
    m_settings = settings;
    m_paperSize = paper.paperSize;
    m_factorX = factorX;
    m_factorY = factorY;
    m_offsetLeft = 0;
    m_offsetTop = 0;
    m_cancelled = false;
    m_state = TRpPrinterState::Finished;
    m_loadedFromFile = true;
    // The previous job's callbacks are cleared, and a loaded file counts all its pages as both
    // generated and available.
    onPrint = nullptr;
    onExport = nullptr;
    m_pagesGenerated = m_pages->count();
    setPagesAvailable(m_pagesGenerated);
}

void TRpPrinter::printPages(TRpPageTarget& target, const TRpPrinterSettings& settings) const
{
    if (m_state != TRpPrinterState::Finished || !m_pages)
        throw notReady();
    TRpPrinterSettings job = settings;
    // Paper size and orientation always come from the report; the page range, copies and collation
    // come from the caller's settings.
    job.pageWidth = m_settings.pageWidth;
    job.pageLength = m_settings.pageLength;
    job.landscape = m_settings.landscape;
    std::vector<int> selected;
    for (int number = 1; number <= m_pages->count(); ++number)
        if (job.includesPage(number))
            selected.push_back(number);
    // When the range selects no page, target.begin is never called, so no job or file is started.
    if (selected.empty())
        return;
    // A device that makes copies itself gets each page once; otherwise every copy is sent, and a
    // copy count of 0 still sends one.
    const int copies = target.makesCopies() ? 1 : qMax(1, job.copies);
    const std::vector<int> order = printOrder(selected, copies, job.collate);
    // Playing a picture scales it from the screen's resolution to the device's; pages
    // recorded at another resolution need the difference on top.
    const QPicture probe;
    // Pages recorded at the resolution QPicture reports get a scale of 1. A file recorded at 300
    // dpi, played where QPicture reports 96, gets 96/300 = 0.32 on top of Qt's own scaling.
    const double scaleX = probe.logicalDpiX() / kNativePerInch / m_factorX;
    const double scaleY = probe.logicalDpiY() / kNativePerInch / m_factorY;
    QPainter& painter = target.begin(job, m_title);
    try {
        bool firstPage = true;
        for (int number : order) {
            // Every number in the order was checked against the list's count, so the page is
            // dereferenced directly; decoding can still throw for a damaged page.
            const QPicture picture = *page(number);
            if (!firstPage)
                target.newPage();
            firstPage = false;
            painter.save();
            painter.scale(scaleX, scaleY);
            painter.drawPicture(0, 0, picture);
            painter.restore();
        }
    } catch (...) {
        // Any failure drops the job on the target before rethrowing, rather than ending a
        // half-drawn job.
        target.abort();
        throw;
    }
    target.end();
}

void TRpPrinter::previewClosed()
{
    // Closing the preview while a job is still running cancels it; onAfterPreview runs in either
    // case.
    if (m_state == TRpPrinterState::Busy)
        cancel();
    if (onAfterPreview)
        onAfterPreview();
}
