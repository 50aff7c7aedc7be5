// An output file that is never left half-written. A regular file is written beside its
// final name and takes that name only once every byte has reached the disk, so a failed
// or interrupted write keeps the old file as it was. A device or FIFO cannot be replaced
// and is written directly, as is standard output, named "-" as in other tools.
// Every write, the flush and the final rename are checked, and a failure keeps the
// system's own reason ("No space left on device") in errorString().
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <sys/types.h>

class TVelOutputFile : public QIODevice {
public:
    explicit TVelOutputFile(QString fileName);
    ~TVelOutputFile() override; // an uncommitted file is discarded

    // Opens for writing; false with errorString() when it cannot.
    bool openOutput();
    // Writes what is buffered and flushes it to the disk; false on failure.
    bool sync();
    // Puts the written file in place. False with errorString() when any write, the
    // flush or the rename failed; the old file then stays untouched.
    bool commit();
    // Drops what was written; the old file stays untouched.
    void discard();

    const QString& fileName() const { return m_fileName; }
    bool failed() const { return m_errorNumber != 0; }
    // True when the file replaces its old version only at commit (a regular file).
    bool replacesOnCommit() const { return m_kind == Kind::Replace; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum class Kind { None, Replace, Direct, StandardOutput };

    bool openReplacing(const QByteArray& target, bool exists, mode_t mode, uid_t owner, gid_t group);
    bool openDirect(const QByteArray& path);
    bool flushBuffer();
    bool writeAll(const char* data, qint64 size);
    bool linkUnnamed();
    bool putInPlace();
    bool fail(int errorNumber);
    void closeDescriptor();

    QString m_fileName;
    Kind m_kind = Kind::None;
    int m_descriptor = -1;
    QByteArray m_target;        // the final path (a symbolic link's target)
    QByteArray m_temporaryPath; // empty while the new file has no name
    int m_cleanupHandle = -1;
    QByteArray m_buffer;
    int m_errorNumber = 0;
};

// While one exists, regular output files are put in place whole as each is committed,
// without waiting for the disk; the file systems they went to are flushed together when
// it is flushed or ends. A run that writes thousands of files (a batch, a burst) would
// otherwise spend most of its time waiting for two disk flushes per file. An interrupted
// process still leaves each committed file whole; only a machine that stops before the
// flush may lose the newest files.
class TVelDeferredSync {
public:
    TVelDeferredSync();
    ~TVelDeferredSync(); // flushes what was not flushed yet
    TVelDeferredSync(const TVelDeferredSync&) = delete;
    TVelDeferredSync& operator=(const TVelDeferredSync&) = delete;

    // Flushes every file system a file was committed to since the last flush; false with
    // errorString() when the system reports that written data could not reach the disk.
    bool flush();
    const QString& errorString() const { return m_errorString; }

    // The deferral in force, or null; used by TVelOutputFile.
    static TVelDeferredSync* current();
    // Notes that a file was put in place in this folder.
    void committedIn(const QByteArray& folder);

private:
    TVelDeferredSync* m_outer = nullptr;
    struct FileSystem {
        dev_t device;
        QByteArray folder;
        int descriptor; // open from the first file committed there, so a flush sees every write-back error since
        int openError;
    };
    QList<FileSystem> m_fileSystems;
    QString m_errorString;
};

// True when both names lead to the same existing file.
bool velSameFile(const QString& first, const QString& second);
