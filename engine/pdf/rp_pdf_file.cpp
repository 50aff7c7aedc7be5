/*
 * Turns numbered PDF objects into file bytes: each object's "n 0 obj" header and body are appended
 * to one buffer that goes to the output file once it passes the flush size, and the offset of each
 * header is recorded by object number. A caller opens the file, reserves numbers, fills objects
 * between beginObject and endObject or hands over whole streams, and finishes with commit, which
 * writes the cross-reference table and trailer, or with cancel. When the writer queue exists, the
 * placing, compressing and buffering run as queued jobs. The caller's side keeps only the object
 * numbers and the body being filled. Errors reach both sides through a mutex and an atomic flag.
 */
#include "engine/pdf/rp_pdf_file.h"

#include "engine/pdf/rp_pdf_deflate.h"
#include "engine/pdf/rp_pdf_writer_queue.h"

#include "core/output_file.h"

#include <QByteArray>

#include <cstdio>

namespace {

// Bytes kept before they go to the file: large enough that writes stay few.
constexpr size_t kFlushSize = 1 << 20;
// Objects waiting for the writer thread: a few pages' worth.
constexpr size_t kWriterQueueLength = 16;

// Measured on two cores, handing compression and output to a second thread made the
// orders report no faster (2 to 25 percent slower), so files are written on the calling
// thread unless asked otherwise.
std::atomic<bool> g_backgroundWriting{false};

} // namespace

TRpPdfFile::TRpPdfFile() = default;

void TRpPdfFile::setBackgroundWriting(bool background)
{
    // Read only by open, so a change takes effect for files opened afterwards.
    g_backgroundWriting = background;
}

bool TRpPdfFile::backgroundWriting()
{
    return g_backgroundWriting;
}

TRpPdfFile::~TRpPdfFile()
{
    cancel();
}

bool TRpPdfFile::open(const QString& fileName)
{
    // Drains and drops any file still open from before, so that its queued jobs cannot write into
    // the state reset below.
    cancel();
    {
        std::lock_guard lock(m_errorMutex);
        m_error.clear();
        m_failed = false;
    }
    m_fileName = fileName;
    m_file = std::make_unique<TVelOutputFile>(fileName);
    if (!m_file->openOutput()) {
        fail(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(fileName, m_file->errorString()));
        // With the output file gone, isOpen reports false and commit returns false.
        m_file.reset();
        return false;
    }
    m_written = 0;
    m_objectCount = 0;
    // Indexed by object number. Entry 0 is never read, because commit writes the free head entry
    // for object 0 as fixed text.
    m_offsets.assign(1, 0); // object 0 heads the free list
    m_buffer.clear();
    // A flush happens only after an append has crossed kFlushSize, so the extra 64 KiB of headroom
    // takes that last append in most cases without a reallocation.
    m_buffer.reserve(kFlushSize + (1 << 16));
    // The binary comment marks the file as binary for transfer programs.
    m_buffer << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Only here is the queue made; every later call chooses between queued and direct writing by
    // whether m_writer is set.
    if (g_backgroundWriting)
        m_writer = std::make_unique<TRpPdfWriterQueue>(kWriterQueueLength);
    return true;
}

QString TRpPdfFile::errorString() const
{
    std::lock_guard lock(m_errorMutex);
    return m_error;
}

void TRpPdfFile::submit(std::function<void()> job)
{
    if (m_writer)
        m_writer->post(std::move(job));
    else
        job();
}

void TRpPdfFile::drain()
{
    // Without a queue every job has already run on the caller's thread.
    if (!m_writer)
        return;
    try {
        m_writer->waitIdle();
    } catch (const std::exception& error) {
        // An exception from a queued job comes out of waitIdle and becomes the file's error, like
        // any failed write.
        fail(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(m_fileName, QString::fromLocal8Bit(error.what())));
    }
}

bool TRpPdfFile::isOpen() const
{
    return m_file != nullptr;
}

int TRpPdfFile::reserveObject()
{
    // Numbers start at 1 and only rise. Reserving does not touch m_offsets; commit later finds a
    // reserved number that was never placed.
    return ++m_objectCount;
}

void TRpPdfFile::beginObject(int number)
{
    // Nothing reaches the buffer yet; the header is written by placeObject when endObject hands
    // the body over.
    m_pendingObject = number;
    m_objectBody.clear();
}

void TRpPdfFile::endObject()
{
    if (!m_writer) {
        writeObjectNow(m_pendingObject, m_objectBody);
        return;
    }
    // The body is moved into the job, so the caller can begin the next object while this one waits
    // in the queue.
    submit([this, number = m_pendingObject, body = std::move(m_objectBody)] { writeObjectNow(number, body); });
    m_objectBody = TRpPdfBytes();
}

void TRpPdfFile::placeObject(int number)
{
    const auto index = static_cast<size_t>(number);
    // Numbers skipped in between get -1, which commit treats as never written.
    if (index >= m_offsets.size())
        m_offsets.resize(index + 1, -1);
    // The absolute file position of the header: bytes already flushed plus bytes still buffered.
    // For example, 1048600 flushed and 300 buffered give 1048900.
    m_offsets[index] = m_written + static_cast<int64_t>(m_buffer.size());
    m_buffer.appendInt(number);
    m_buffer << " 0 obj\n";
}

void TRpPdfFile::writeObjectNow(int number, const TRpPdfBytes& body)
{
    placeObject(number);
    m_buffer << body.view() << "\nendobj\n";
    if (m_buffer.size() >= kFlushSize)
        flushBuffer();
}

void TRpPdfFile::writeStream(int number, std::string_view dictionary, const char* data, size_t size, bool compress)
{
    if (!m_writer) {
        writeStreamNow(number, dictionary, data, size, compress);
        return;
    }
    // Copies of the dictionary and the data go into the job, because the caller's pointers need
    // not outlive it.
    submit([this, number, dictionary = std::string(dictionary), bytes = std::string(data, size), compress] {
        writeStreamNow(number, dictionary, bytes.data(), bytes.size(), compress);
    });
}

void TRpPdfFile::writeStreamNow(int number, std::string_view dictionary, const char* data, size_t size, bool compress)
{
    QByteArray compressed;
    // Empty data and compress == false both store the bytes as they are.
    if (compress && size > 0) {
        compressed = rpPdfDeflate(data, size);
        if (compressed.isEmpty()) {
            fail(QStringLiteral("Cannot compress the PDF file \"%1\"").arg(m_fileName));
            // The stream is still written, uncompressed, so that the offsets of later objects stay
            // in place; failed() makes commit return false.
            compress = false;
        } else {
            data = compressed.constData();
            size = static_cast<size_t>(compressed.size());
        }
    } else {
        compress = false;
    }
    placeObject(number);
    m_buffer << "<<" << dictionary << "/Length ";
    m_buffer.appendInt(static_cast<int64_t>(size));
    if (compress)
        m_buffer << "/Filter/FlateDecode";
    m_buffer << ">>\nstream\n";
    // A stream this large skips the buffer. The buffer is flushed first to keep the byte order,
    // and m_written still counts the stream so that later offsets include it.
    if (size >= kFlushSize) {
        flushBuffer();
        if (m_file && m_file->write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
            fail(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(m_fileName, m_file->errorString()));
        m_written += static_cast<int64_t>(size);
    } else {
        m_buffer << std::string_view(data, size);
    }
    m_buffer << "\nendstream\nendobj\n";
    if (m_buffer.size() >= kFlushSize)
        flushBuffer();
}

void TRpPdfFile::writeStream(int number, std::string_view dictionary, const QByteArray& data, bool compress)
{
    writeStream(number, dictionary, data.constData(), static_cast<size_t>(data.size()), compress);
}

bool TRpPdfFile::commit(int catalogObject, int infoObject)
{
    if (!m_file)
        return false;
    // Every queued job has finished, and with the queue gone this thread alone touches the writing
    // side.
    drain();
    m_writer.reset();
    if (m_offsets.size() < static_cast<size_t>(m_objectCount) + 1)
        m_offsets.resize(static_cast<size_t>(m_objectCount) + 1, -1);
    // The first gap is enough to mark the file failed; the table is still written, and the failure
    // check below cancels the file.
    for (size_t number = 1; number < m_offsets.size(); ++number) {
        if (m_offsets[number] < 0) {
            fail(QStringLiteral("The PDF file \"%1\" is incomplete").arg(m_fileName));
            break;
        }
    }
    // The position of "xref", which startxref at the end points to.
    const int64_t xrefOffset = m_written + static_cast<int64_t>(m_buffer.size());
    m_buffer << "xref\n0 ";
    m_buffer.appendInt(static_cast<int64_t>(m_offsets.size()));
    m_buffer << "\n0000000000 65535 f \n";
    for (size_t number = 1; number < m_offsets.size(); ++number) {
        char entry[24];
        // Each entry must take exactly 20 bytes: 10 offset digits, space, 5 generation digits,
        // space, 'n', space and newline. The array leaves room for snprintf's terminator, and the
        // view drops it.
        std::snprintf(entry, sizeof(entry), "%010lld 00000 n \n", static_cast<long long>(m_offsets[number]));
        m_buffer << std::string_view(entry, 20);
        if (m_buffer.size() >= kFlushSize)
            flushBuffer();
    }
    m_buffer << "trailer\n<</Size ";
    m_buffer.appendInt(static_cast<int64_t>(m_offsets.size()));
    m_buffer << "/Root ";
    m_buffer.appendInt(catalogObject);
    m_buffer << " 0 R/Info ";
    m_buffer.appendInt(infoObject);
    m_buffer << " 0 R>>\nstartxref\n";
    m_buffer.appendInt(xrefOffset);
    m_buffer << "\n%%EOF\n";
    flushBuffer();
    if (failed()) {
        // Cancelling discards the temporary output, so an existing file of that name stays as it
        // was.
        cancel();
        return false;
    }
    if (!m_file->commit()) {
        fail(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(m_fileName, m_file->errorString()));
        m_file.reset();
        return false;
    }
    m_file.reset();
    return true;
}

void TRpPdfFile::cancel()
{
    // Queued jobs are finished before the file under them is discarded.
    drain();
    m_writer.reset();
    if (m_file) {
        m_file->discard();
        m_file.reset();
    }
    m_buffer.clear();
}

void TRpPdfFile::flushBuffer()
{
    if (m_buffer.empty())
        return;
    // After a failure nothing more is written, but m_written still advances, so later offsets stay
    // consistent with the bytes counted.
    if (m_file && !failed()) {
        const auto size = static_cast<qint64>(m_buffer.size());
        if (m_file->write(m_buffer.data(), size) != size)
            fail(QStringLiteral("Cannot write the PDF file \"%1\": %2").arg(m_fileName, m_file->errorString()));
    }
    m_written += static_cast<int64_t>(m_buffer.size());
    m_buffer.clear();
}

void TRpPdfFile::fail(const QString& message)
{
    std::lock_guard lock(m_errorMutex);
    if (m_error.isEmpty())
        m_error = message;
    m_failed = true;
}
