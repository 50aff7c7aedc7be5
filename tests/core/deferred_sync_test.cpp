// Output files committed while the disk flush is deferred: each is in place and whole at
// once, replacing its old version, and the deferral ends where it was opened.
#include "core/output_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opens, writes and commits in that order and stops at the first step that fails, so a short write
// (fewer bytes written than given) also counts as a failure.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    TVelOutputFile file(path);
    return file.openOutput() && file.write(bytes) == bytes.size() && file.commit();
}

// A file that cannot be opened reads as "<missing>", so it fails any comparison with expected
// bytes, even an empty expectation.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(DeferredSync, FilesCommittedMeanwhileAreInPlaceAtOnceAndTheDeferralEndsWithItsScope)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    const QString second = dir.filePath(QStringLiteral("sub/second.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(writeWhole(first, "old"));
    // No deferral is current outside every scope; each one opened becomes current, and closing the
    // inner one makes the outer one current again.
    ASSERT_EQ(TVelDeferredSync::current(), nullptr);
    {
        TVelDeferredSync outer;
        EXPECT_EQ(TVelDeferredSync::current(), &outer);
        ASSERT_TRUE(writeWhole(first, "new text"));
        {
            TVelDeferredSync inner;
            EXPECT_EQ(TVelDeferredSync::current(), &inner);
            ASSERT_TRUE(writeWhole(second, QByteArray(200000, 'x')));
        }
        EXPECT_EQ(TVelDeferredSync::current(), &outer);
        EXPECT_EQ(contents(first), "new text");
        EXPECT_EQ(contents(second), QByteArray(200000, 'x'));
        // A second flush right after the first still succeeds because nothing is left to flush.
        EXPECT_TRUE(outer.flush()) << outer.errorString().toStdString();
        EXPECT_TRUE(outer.flush()) << "a second flush has nothing left to do";
    }
    EXPECT_EQ(TVelDeferredSync::current(), nullptr);
    // Listing hidden files as well catches any leftover temporary file; second.txt sits under
    // "sub", which the Files filter leaves out.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u','), QStringLiteral("first.txt"))
        << "no temporary file is left beside the output";
}
