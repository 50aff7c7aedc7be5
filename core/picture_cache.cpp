/*
 * Keeps a process-wide cache of decoded images, keyed by the file bytes together with the size
 * asked for, within a byte budget (kDefaultLimitBytes until setLimit() changes it). A list holds
 * the entries in order of use and a hash maps each key to its list position; both change only
 * under the mutex. decoded() looks an image up, decodes it on a miss and offers the result back,
 * and keep() then evicts the least recently used images until the held bytes fit the budget.
 */
#include "core/picture_cache.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

#include <list>

namespace picturecache {
namespace {

struct Key {
    QByteArray bytes;
    QSize size;
    // Sizes are compared first, which is cheap, before the byte arrays.
    bool operator==(const Key& other) const { return size == other.size && bytes == other.bytes; }
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.bytes, key.size.width(), key.size.height());
}

struct Entry {
    Key key;
    QImage image;
};

// Most recently drawn first.
class Cache {
public:
    QImage find(const Key& key)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return {};
        // splice moves the entry to the front without invalidating the iterators the hash holds.
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return m_entries.front().image;
    }

    void keep(const Key& key, const QImage& image)
    {
        QMutexLocker lock(&m_mutex);
        // An image larger than the whole budget is not kept; a key already present, as when two
        // threads decoded the same picture at once, keeps its first image.
        if (image.sizeInBytes() > m_limit || m_index.contains(key))
            return;
        m_entries.push_front({key, image});
        m_index.insert(key, m_entries.begin());
        m_held += image.sizeInBytes();
        // The new image fits the budget and sits at the front, so trimming removes only older
        // entries.
        trimTo(m_limit);
        // Recorded after trimming, so the peak never exceeds the limit in force at the time.
        m_peak = std::max(m_peak, m_held);
    }

    qint64 held() const { QMutexLocker lock(&m_mutex); return m_held; }
    qint64 peak() const { QMutexLocker lock(&m_mutex); return m_peak; }
    qint64 limit() const { QMutexLocker lock(&m_mutex); return m_limit; }

    void setLimit(qint64 bytes)
    {
        QMutexLocker lock(&m_mutex);
        m_limit = bytes;
        // Lowering the limit evicts at once.
        trimTo(m_limit);
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        trimTo(0);
        m_peak = 0;
    }

private:
    void trimTo(qint64 bytes)
    {
        while (m_held > bytes && !m_entries.empty()) {
            m_held -= m_entries.back().image.sizeInBytes();
            m_index.remove(m_entries.back().key);
            m_entries.pop_back();
        }
    }

    mutable QMutex m_mutex;
    std::list<Entry> m_entries;
    QHash<Key, std::list<Entry>::iterator> m_index;
    qint64 m_limit = kDefaultLimitBytes;
    qint64 m_held = 0;
    qint64 m_peak = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

QImage decode(const QByteArray& fileBytes, QSize size)
{
    QBuffer buffer;
    buffer.setData(fileBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A valid, non-empty size makes the reader scale while decoding, rather than decoding the
    // whole picture and scaling afterwards.
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size);
    return reader.read();
}

} // namespace

QImage decoded(const QByteArray& fileBytes, QSize size)
{
    if (fileBytes.isEmpty())
        return {};
    const Key key{fileBytes, size};
    QImage image = cache().find(key);
    if (!image.isNull())
        return image;
    // Decoded outside the lock: other threads draw their own pictures meanwhile.
    image = decode(fileBytes, size);
    // A failed decode is not cached, so each later request for those bytes decodes them again.
    if (!image.isNull())
        cache().keep(key, image);
    return image;
}

qint64 bytesHeld()
{
    return cache().held();
}

qint64 peakBytesHeld()
{
    return cache().peak();
}

qint64 limit()
{
    return cache().limit();
}

void setLimit(qint64 bytes)
{
    cache().setLimit(bytes);
}

void clear()
{
    cache().clear();
}

} // namespace picturecache
