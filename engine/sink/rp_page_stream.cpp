/*
 * Holds page bytes in a seekable store guarded by one mutex. A writable stream starts in a memory
 * buffer and moves to a temporary file as soon as a write would pass the memory limit; a read-only
 * stream reads an opened prepared report file. Every public call takes the lock and works through
 * m_device, which points at whichever store is current, so no caller sees the switch half done.
 * All writes pass through writeLocked, which refuses read-only streams, triggers the move and
 * flushes the temporary file.
 */
#include "engine/sink/rp_page_stream.h"

#include "engine/sink/rp_errors.h"

#include "core/exit_cleanup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>

TRpPageStream::TRpPageStream(qint64 memoryLimit) : m_memoryLimit(memoryLimit)
{
    m_memory.open(QIODevice::ReadWrite);
    m_device = &m_memory;
}

// A zero memory limit with m_readOnly set makes every write throw; the file is already open for
// reading.
TRpPageStream::TRpPageStream(std::unique_ptr<QFile> file)
    : m_memoryLimit(0), m_readOnly(true), m_file(std::move(file))
{
    m_device = m_file.get();
}

TRpPageStream::~TRpPageStream()
{
    // Dropping the temporary file removes it from disk through its auto-remove flag; only then is
    // its exit-cleanup entry forgotten.
    m_temporary.reset();
    exitcleanup::forget(m_cleanupHandle);
}

std::unique_ptr<TRpPageStream> TRpPageStream::openReadOnly(const QString& fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly))
        throw ERpPreparedFileError(QStringLiteral("Cannot open the prepared report \"%1\": %2")
                                       .arg(fileName, file->errorString()));
    // Pages are read where their records lie, which a pipe or a device cannot offer.
    if (file->isSequential())
        throw ERpPreparedFileError(
            QStringLiteral("Cannot open the prepared report \"%1\": it is not a file").arg(fileName));
    return std::unique_ptr<TRpPageStream>(new TRpPageStream(std::move(file)));
}

qint64 TRpPageStream::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_device->size();
}

qint64 TRpPageStream::pos() const
{
    QMutexLocker lock(&m_mutex);
    return m_device->pos();
}

bool TRpPageStream::seek(qint64 position)
{
    QMutexLocker lock(&m_mutex);
    // A position past the end is refused rather than growing the store; a position equal to the
    // size, the append point, is allowed.
    return position >= 0 && position <= m_device->size() && m_device->seek(position);
}

QByteArray TRpPageStream::read(qint64 count)
{
    QMutexLocker lock(&m_mutex);
    return count > 0 ? m_device->read(count) : QByteArray();
}

void TRpPageStream::write(QByteArrayView bytes)
{
    QMutexLocker lock(&m_mutex);
    writeLocked(bytes);
}

QByteArray TRpPageStream::readAt(qint64 position, qint64 count)
{
    QMutexLocker lock(&m_mutex);
    // A non-positive count or a position past the end gives an empty array, and so does a read
    // starting exactly at the end.
    if (count <= 0 || position < 0 || position > m_device->size() || !m_device->seek(position))
        return {};
    return m_device->read(count);
}

void TRpPageStream::writeAt(qint64 position, QByteArrayView bytes)
{
    QMutexLocker lock(&m_mutex);
    if (!m_device->seek(position))
        throw ERpPrinterError(QStringLiteral("Cannot position the page stream"));
    writeLocked(bytes);
}

qint64 TRpPageStream::append(QByteArrayView bytes)
{
    QMutexLocker lock(&m_mutex);
    // The start offset is returned so a caller can note where the bytes lie, e.g. 4096 for a store
    // already holding 4096 bytes.
    const qint64 start = m_device->size();
    if (!m_device->seek(start))
        throw ERpPrinterError(QStringLiteral("Cannot position the page stream"));
    writeLocked(bytes);
    return start;
}

void TRpPageStream::writeLocked(QByteArrayView bytes)
{
    if (m_readOnly)
        throw ERpPrinterError(QStringLiteral("The prepared report is open for reading only"));
    // The limit is checked against where the write ends: with a limit of 1000, a 200-byte write at
    // position 900 would end at 1100, so everything moves to a file first.
    if (m_device == &m_memory && m_device->pos() + bytes.size() > m_memoryLimit)
        moveToTemporaryFile();
    // The temporary file is flushed at once, so that a full disk is reported here and not
    // as a damaged page when the pages are read back.
    errno = 0;
    // errno was cleared just before, so writeFailure reports only a system reason set by this
    // write.
    if (m_device->write(bytes.data(), bytes.size()) != bytes.size() || (m_temporary && !m_temporary->flush()))
        throw ERpPrinterError(QStringLiteral("Cannot write the page stream: %1").arg(writeFailure()));
}

QString TRpPageStream::writeFailure() const
{
    // A write cut short leaves Qt without a reason of its own; the system's is in errno.
    if (errno != 0)
        return qt_error_string(errno);
    return m_device->errorString();
}

void TRpPageStream::moveToTemporaryFile()
{
    // QTemporaryFile replaces the XXXXXX with a unique suffix inside the system's temporary
    // folder.
    auto temporary = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/RPPXXXXXX"));
    temporary->setAutoRemove(true);
    if (!temporary->open())
        throw ERpPrinterError(QStringLiteral("Cannot create a temporary file for the pages: %1")
                                  .arg(temporary->errorString()));
    // Removed with the stream, or by the signal handlers if the process is killed first.
    m_cleanupHandle = exitcleanup::remember(temporary->fileName(), false);
    const QByteArray& kept = m_memory.buffer();
    errno = 0;
    if (temporary->write(kept) != kept.size() || !temporary->flush())
        throw ERpPrinterError(QStringLiteral("Cannot write the temporary page file: %1")
                                  .arg(errno != 0 ? qt_error_string(errno) : temporary->errorString()));
    // The file is placed at the buffer's old cursor, so the write that triggered the move lands at
    // the same offset.
    temporary->seek(m_memory.pos());
    m_memory.close();
    // The buffer is emptied to free its memory; from here on m_device points at the file for the
    // stream's whole life.
    m_memory.setData(QByteArray());
    m_temporary = std::move(temporary);
    m_device = m_temporary.get();
}

bool TRpPageStream::copyTo(QIODevice& target, qint64 blockSize)
{
    QMutexLocker lock(&m_mutex);
    const qint64 total = m_device->size();
    if (!m_device->seek(0))
        return false;
    // Copies in blocks of at most blockSize; an empty read before total is reached, or a short
    // write, fails the copy. The store's position is left wherever the copy stopped.
    for (qint64 done = 0; done < total;) {
        const QByteArray block = m_device->read(qMin(blockSize, total - done));
        if (block.isEmpty() || target.write(block) != block.size())
            return false;
        done += block.size();
    }
    return true;
}

bool TRpPageStream::isInTemporaryFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_temporary != nullptr;
}

QString TRpPageStream::temporaryFileName() const
{
    QMutexLocker lock(&m_mutex);
    return m_temporary ? m_temporary->fileName() : QString();
}
