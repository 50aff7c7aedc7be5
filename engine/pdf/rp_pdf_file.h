// The object layer of a PDF file: numbered objects written in order through an output file,
// their offsets for the cross-reference table, and the trailer.
//
// Objects are numbered and filled on the caller's thread; compressing their streams and
// writing them to the file happens, in the order they were given, on a writer thread of
// the file's own (or on the caller's thread when background writing is off). Either way
// the file's bytes are the same.
#pragma once

#include "engine/pdf/rp_pdf_bytes.h"

#include <QString>

#include <functional>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class QByteArray;
class TRpPdfWriterQueue;
class TVelOutputFile;

class TRpPdfFile {
public:
    TRpPdfFile();
    ~TRpPdfFile();

    // Whether files opened from now on compress and write on a thread of their own (off
    // by default); the bytes written are the same either way.
    static void setBackgroundWriting(bool background);
    static bool backgroundWriting();

    // Opens the file for writing (through a temporary file until commit) and writes the
    // header; false with errorString() when it cannot.
    bool open(const QString& fileName);
    bool isOpen() const;
    // True once a write has failed; the file is then cancelled on commit.
    bool failed() const { return m_failed.load(std::memory_order_relaxed); }
    QString errorString() const;

    // A number for an object written later.
    int reserveObject();
    // Starts the object (writing "n 0 obj"); its body follows through body().
    void beginObject(int number);
    TRpPdfBytes& body() { return m_objectBody; }
    void endObject();
    // A whole stream object: `dictionary` holds the entries other than /Length and /Filter;
    // the data is compressed when `compress` is set.
    void writeStream(int number, std::string_view dictionary, const char* data, size_t size, bool compress = true);
    void writeStream(int number, std::string_view dictionary, const QByteArray& data, bool compress = true);

    // Writes the cross-reference table and trailer and commits the file; false with
    // errorString() when any write failed or an object was reserved but never written.
    bool commit(int catalogObject, int infoObject);
    // Drops the file; an existing file of that name stays untouched.
    void cancel();

private:
    // Runs the job on the writer thread, or at once without one.
    void submit(std::function<void()> job);
    // Waits until everything given has been written.
    void drain();
    void writeObjectNow(int number, const TRpPdfBytes& body);
    void writeStreamNow(int number, std::string_view dictionary, const char* data, size_t size, bool compress);
    void placeObject(int number);
    void flushBuffer();
    void fail(const QString& message);

    // The caller's side.
    TRpPdfBytes m_objectBody;
    int m_pendingObject = 0;
    int m_objectCount = 0;
    std::unique_ptr<TRpPdfWriterQueue> m_writer;

    // The writing side (the writer thread while it runs).
    std::unique_ptr<TVelOutputFile> m_file;
    QString m_fileName;
    TRpPdfBytes m_buffer;
    int64_t m_written = 0;
    std::vector<int64_t> m_offsets; // by object number; -1 until written

    mutable std::mutex m_errorMutex;
    QString m_error;
    std::atomic<bool> m_failed{false};
};
