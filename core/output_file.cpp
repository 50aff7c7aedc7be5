/*
 * Writes output to one of three places: standard output, an existing device or FIFO written
 * directly, or, for a regular or new file, an unnamed or hidden temporary file in the target's
 * folder that commit() renames over the target. openOutput() picks the kind and resets any earlier
 * state. writeData() gathers bytes in a 64 KiB buffer, sync() and commit() flush them, and
 * discard() (also run by the destructor) closes and removes whatever was not put in place. The
 * first system error is kept in m_errorNumber and errorString(), and every later write, sync or
 * commit then fails. While a TVelDeferredSync is in force, commits skip the per-file fsync and
 * instead collect one folder descriptor per file system for a later syncfs.
 */
#include "core/output_file.h"

#include "core/exit_cleanup.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <utility>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes are gathered to this size before they go to the file.
constexpr qint64 kBufferSize = 64 * 1024;

// A test can make the Nth write of output files in this process fail as a full disk
// would: VELMOR_TEST_FAILING_WRITE=N.
bool injectedWriteFailure()
{
    // Read once per process; a missing, non-numeric or non-positive value gives 0, which turns the
    // injection off.
    static std::atomic<long> countdown{[] {
        bool ok = false;
        const long n = qEnvironmentVariableIntValue("VELMOR_TEST_FAILING_WRITE", &ok);
        return ok && n > 0 ? n : 0L;
    }()};
    long left = countdown.load();
    // Decrements atomically so concurrent writers each take a distinct count, and only the call
    // that takes it from 1 to 0 fails: with N=3 the third write fails and no later one does.
    while (left > 0 && !countdown.compare_exchange_weak(left, left - 1)) {
    }
    return left == 1;
}

ssize_t writeOnce(int descriptor, const char* data, size_t size)
{
    if (injectedWriteFailure()) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(descriptor, data, size);
}

// "a/b/c" gives "a/b", "/c" gives "/", and a bare "c" gives ".".
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray temporaryNameFor(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray name = slash < 0 ? target : target.mid(slash + 1);
    // "dir/out.txt" becomes "dir/.out.txt." followed by a random number in base 36: a hidden name
    // in the same folder, so the later rename stays within one file system.
    return folder + '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

mode_t newFileMode()
{
    // The mask can only be read by setting it, so it is put straight back; with a mask of 022 a
    // new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TVelOutputFile::TVelOutputFile(QString fileName) : m_fileName(std::move(fileName)) {}

TVelOutputFile::~TVelOutputFile()
{
    discard();
}

bool TVelOutputFile::openOutput()
{
    // Closes and removes anything a previous open left, so one object can be opened again.
    discard();
    m_errorNumber = 0;
    setErrorString(QString());
    if (m_fileName.isEmpty()) {
        setErrorString(QStringLiteral("The file name is empty"));
        m_errorNumber = ENOENT;
        return false;
    }
    if (m_fileName == QLatin1String("-")) {
        m_kind = Kind::StandardOutput;
        m_descriptor = STDOUT_FILENO;
    } else {
        const QByteArray path = QFile::encodeName(m_fileName);
        struct stat status {};
        if (::stat(path.constData(), &status) == 0) {
            if (S_ISDIR(status.st_mode))
                return fail(EISDIR);
            // The canonical path resolves symbolic links, so a link's target is replaced and the
            // link itself stays; the new file keeps the old one's permission bits and, when run as
            // root, its owner and group.
            const bool opened = S_ISREG(status.st_mode)
                                    ? openReplacing(QFile::encodeName(QFileInfo(m_fileName).canonicalFilePath()), true,
                                                    status.st_mode & 07777, status.st_uid, status.st_gid)
                                    : openDirect(path);
            if (!opened)
                return false;
        } else if (errno != ENOENT || !openReplacing(path, false, newFileMode(), 0, 0)) {
            // openReplacing may already have recorded its own error, which is kept.
            return m_errorNumber ? false : fail(errno);
        }
    }
    m_buffer.reserve(kBufferSize);
    // Opening the QIODevice is what lets write() reach writeData(); the descriptor is already open
    // by now.
    QIODevice::open(QIODevice::WriteOnly);
    return true;
}

bool TVelOutputFile::openReplacing(const QByteArray& target, bool exists, mode_t mode, uid_t owner, gid_t group)
{
    m_kind = Kind::Replace;
    m_target = target;
    // An unnamed file vanishes by itself if the process dies before it is put in place.
    m_descriptor = ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // These errors are how open() reports that an unnamed file cannot be made in that folder, so a
    // hidden named file is created instead; O_EXCL makes a name clash fail rather than reuse
    // another file.
    if (m_descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray name = temporaryNameFor(target);
        m_descriptor = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (m_descriptor >= 0) {
            m_temporaryPath = name;
            // The handle is kept so that putInPlace() or discard() can forget the name again.
            m_cleanupHandle = exitcleanup::remember(QFile::decodeName(name), false);
        }
    }
    if (m_descriptor < 0)
        return fail(errno);
    if (exists) {
        ::fchmod(m_descriptor, mode);
        // Changing the owner needs root; for anyone else the file keeps the running user as owner.
        if (::geteuid() == 0 && ::fchown(m_descriptor, owner, group) != 0) {
            // The new file then belongs to whoever runs this; it is still written.
        }
    }
    return true;
}

bool TVelOutputFile::openDirect(const QByteArray& path)
{
    m_kind = Kind::Direct;
    m_descriptor = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return m_descriptor >= 0 || fail(errno);
}

qint64 TVelOutputFile::readData(char*, qint64)
{
    return -1;
}

qint64 TVelOutputFile::writeData(const char* data, qint64 size)
{
    // Once any error is recorded every write is refused, so later data cannot land after a gap.
    if (failed() || m_descriptor < 0)
        return -1;
    // With 60 KiB buffered, an 8 KiB write first flushes the 60 KiB and is then buffered; a write
    // of 64 KiB or more flushes any buffered bytes and goes straight to the file.
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    if (size >= kBufferSize)
        return writeAll(data, size) ? size : -1;
    m_buffer.append(data, size);
    return size;
}

bool TVelOutputFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return !failed();
    const bool written = writeAll(m_buffer.constData(), m_buffer.size());
    // The buffer is dropped even when the write failed; the recorded error already fails the
    // output.
    m_buffer.clear();
    return written;
}

bool TVelOutputFile::writeAll(const char* data, qint64 size)
{
    if (failed())
        return false;
    while (size > 0) {
        const ssize_t written = writeOnce(m_descriptor, data, size_t(size));
        if (written < 0) {
            // A write interrupted by a signal before writing anything is retried; a partial write
            // advances the pointer and the loop continues with the rest.
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A write that makes no progress would loop for ever, so it counts as an I/O error.
        if (written == 0)
            return fail(EIO);
        data += written;
        size -= written;
    }
    return true;
}

bool TVelOutputFile::sync()
{
    if (m_descriptor < 0)
        return false;
    if (!flushBuffer())
        return false;
    // Pipes, terminals and devices have nothing to flush; a regular file must reach the disk,
    // now or, while a deferral is in force, when it flushes.
    if (m_kind == Kind::Replace && TVelDeferredSync::current())
        return true;
    // Only a Replace file must reach the disk before its rename; an fsync error on standard output
    // or a device is ignored.
    if (::fsync(m_descriptor) != 0 && m_kind == Kind::Replace)
        return fail(errno);
    return true;
}

bool TVelOutputFile::commit()
{
    // Covers a commit after a failed open, after an earlier commit, or after discard().
    if (m_descriptor < 0 || !isOpen()) {
        if (!failed())
            setErrorString(QStringLiteral("The file is not open"));
        discard();
        return false;
    }
    bool done = sync();
    // Standard output is neither closed nor renamed; sync() above is all it gets.
    if (done && m_kind == Kind::Replace)
        done = putInPlace();
    else if (done && m_kind == Kind::Direct && ::close(std::exchange(m_descriptor, -1)) != 0)
        done = fail(errno);
    // After a successful rename the temporary path is already empty, so discard() only closes and
    // resets.
    discard();
    return done;
}

bool TVelOutputFile::putInPlace()
{
    // An unnamed file needs a name before rename() can move it onto the target.
    if (m_temporaryPath.isEmpty() && !linkUnnamed())
        return false;
    // The descriptor is closed and its result checked before the rename, so a failure here still
    // leaves the old file in place.
    if (::close(std::exchange(m_descriptor, -1)) != 0)
        return fail(errno);
    // rename() replaces the target in one step: readers see either the old file or the new one,
    // never a mix.
    if (::rename(m_temporaryPath.constData(), m_target.constData()) != 0)
        return fail(errno);
    m_temporaryPath.clear(); // it is the file now
    exitcleanup::forget(std::exchange(m_cleanupHandle, -1));
    if (TVelDeferredSync* deferred = TVelDeferredSync::current()) {
        deferred->committedIn(folderOf(m_target));
        return true;
    }
    // Syncing the folder makes the rename itself durable, not only the file's contents.
    const int folder = ::open(folderOf(m_target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder); // the rename itself reaches the disk; nothing to undo if it cannot
        ::close(folder);
    }
    return true;
}

// Gives the unnamed file a name beside the target, from which it is renamed into place.
bool TVelOutputFile::linkUnnamed()
{
    // Linking this /proc path with AT_SYMLINK_FOLLOW gives the open unnamed file a directory
    // entry.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryNameFor(m_target);
        // The name is noted before the link is made, so no linked file ever exists without being
        // noted.
        m_cleanupHandle = exitcleanup::remember(QFile::decodeName(name), false);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporaryPath = name;
            return true;
        }
        const int error = errno;
        exitcleanup::forget(std::exchange(m_cleanupHandle, -1));
        // Only a clash with an existing name is retried, each time with a new random name, up to
        // 100 times.
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

void TVelOutputFile::discard()
{
    closeDescriptor();
    // Still set only when the file was never renamed into place, so the target itself is never
    // removed here.
    if (!m_temporaryPath.isEmpty())
        ::unlink(m_temporaryPath.constData());
    m_temporaryPath.clear();
    exitcleanup::forget(std::exchange(m_cleanupHandle, -1));
    m_buffer.clear();
    m_kind = Kind::None;
    if (isOpen()) {
        const QString reason = errorString(); // closing the device forgets it
        QIODevice::close();
        setErrorString(reason);
    }
}

void TVelOutputFile::closeDescriptor()
{
    // Standard output belongs to the process and is left open.
    if (m_descriptor >= 0 && m_kind != Kind::StandardOutput)
        ::close(m_descriptor);
    m_descriptor = -1;
}

bool TVelOutputFile::fail(int errorNumber)
{
    if (m_errorNumber == 0) {
        // The first error wins, so later consequences do not hide the cause; an errno of 0 is
        // recorded as EIO so that failed() still turns true.
        m_errorNumber = errorNumber ? errorNumber : EIO;
        setErrorString(qt_error_string(m_errorNumber));
    }
    return false;
}

bool velSameFile(const QString& first, const QString& second)
{
    struct stat a {}, b {};
    // Device and inode together identify a file, so two paths through different links compare
    // equal; a name that does not exist makes the result false.
    return ::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {
// The innermost deferral; each one's m_outer holds the one it shadows, so deferrals nest as a
// stack.
TVelDeferredSync* currentDeferral = nullptr;
}

// Constructing a deferral makes it current; the destructor flushes it and then restores the outer
// one.
TVelDeferredSync::TVelDeferredSync() : m_outer(std::exchange(currentDeferral, this)) {}

TVelDeferredSync::~TVelDeferredSync()
{
    flush();
    currentDeferral = m_outer;
}

TVelDeferredSync* TVelDeferredSync::current()
{
    return currentDeferral;
}

void TVelDeferredSync::committedIn(const QByteArray& folder)
{
    struct stat status {};
    // A folder that cannot be stat'ed is skipped and will not be flushed.
    if (::stat(folder.constData(), &status) != 0)
        return;
    // One entry per device: a single syncfs covers every file committed to that file system.
    for (const FileSystem& known : std::as_const(m_fileSystems)) {
        if (known.device == status.st_dev)
            return;
    }
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failed open is kept with its errno so that flush() can report it later.
    m_fileSystems.append({status.st_dev, folder, descriptor, descriptor < 0 ? errno : 0});
}

bool TVelDeferredSync::flush()
{
    bool flushed = true;
    // Taking the list empties it, so the next flush covers only files committed after this one.
    for (const FileSystem& fileSystem : std::exchange(m_fileSystems, {})) {
        // syncfs reports a write-back failure of any file on the file system since the
        // descriptor was opened.
        if (fileSystem.descriptor < 0 || ::syncfs(fileSystem.descriptor) != 0) {
            const int error = fileSystem.descriptor < 0 ? fileSystem.openError : errno;
            // Only the first failure's folder and reason go into the message; later failures still
            // make the result false.
            if (flushed)
                m_errorString = QStringLiteral("the files written in \"%1\" could not be flushed to the disk: %2")
                                    .arg(QFile::decodeName(fileSystem.folder), QString::fromLocal8Bit(std::strerror(error)));
            flushed = false;
        }
        // Every descriptor is closed, whether or not its flush worked.
        if (fileSystem.descriptor >= 0)
            ::close(fileSystem.descriptor);
    }
    return flushed;
}
