// Picture properties keep their stored bytes and decode only through the shared cache of
// decoded pictures, which stays within its limit in bytes.
#include "support/picture_bytes.h"
#include "support/test_support.h"

#include "core/picture.h"
#include "core/picture_cache.h"

#include <QImageReader>

#include <gtest/gtest.h>

namespace {

using testpictures::pngWithoutPixels;
using testpictures::solidPng;
using testpictures::storedPicture;

// Every test here starts with an empty shared cache. TearDown restores the default limit and
// clears again, so a limit set by one test, or pictures it left behind, cannot change what the
// next test measures.
class PictureCache : public ::testing::Test {
protected:
    void SetUp() override { picturecache::clear(); }
    void TearDown() override
    {
        picturecache::setLimit(picturecache::kDefaultLimitBytes);
        picturecache::clear();
    }
};

// A 100 by 100 picture at four bytes per pixel takes 40000 bytes, the unit the limits below are
// set in.
constexpr qint64 kPictureBytes = 100 * 100 * 4;

TEST_F(PictureCache, HoldsNoMoreThanItsLimitAndDropsTheLeastRecentlyDrawnFirst)
{
    // This leaves room for exactly three of the five pictures decoded below, so two must be
    // dropped.
    picturecache::setLimit(3 * kPictureBytes);
    QList<QByteArray> files;
    QList<qint64> keys;
    for (int i = 0; i < 5; ++i) {
        // Hues 0, 60, 120, 180 and 240 give each picture its own colour, so the centre pixel shows
        // which file was decoded.
        files.append(solidPng({100, 100}, QColor::fromHsv(i * 60, 255, 255)));
        const QImage image = picturecache::decoded(files.last());
        ASSERT_EQ(image.size(), QSize(100, 100));
        EXPECT_EQ(image.pixel(50, 50), QColor::fromHsv(i * 60, 255, 255).rgb());
        // A QImage keeps its cacheKey while it is shared, so getting the same key back later shows
        // the cache handed out the kept image instead of decoding again.
        keys.append(image.cacheKey());
        EXPECT_LE(picturecache::bytesHeld(), 3 * kPictureBytes);
        // Traced with room for three: at i == 3 picture 0 is dropped and 1, 2 and 3 remain.
        // Drawing 2 again leaves 1 as the oldest, so at i == 4 picture 1 goes, not 2.
        if (i == 3) // drawn again: it becomes the most recent
            EXPECT_EQ(picturecache::decoded(files[2]).cacheKey(), keys[2]);
    }
    EXPECT_EQ(picturecache::bytesHeld(), 3 * kPictureBytes);
    // A peak equal to the limit shows a fourth picture was never held, not even for a moment while
    // one was added.
    EXPECT_EQ(picturecache::peakBytesHeld(), 3 * kPictureBytes);
    // Kept: the last two and the one drawn again; dropped: the first two.
    for (int kept : {2, 3, 4})
        EXPECT_EQ(picturecache::decoded(files[kept]).cacheKey(), keys[kept]) << kept;
    // This check comes last because decoding picture 0 again adds it back and drops another
    // picture, which would spoil the checks of the kept ones above.
    EXPECT_NE(picturecache::decoded(files[0]).cacheKey(), keys[0]);
}

TEST_F(PictureCache, APictureLargerThanTheLimitIsDecodedButNotKept)
{
    // The limit is one byte short of a single 100 by 100 picture.
    picturecache::setLimit(kPictureBytes - 1);
    const QImage image = picturecache::decoded(solidPng({100, 100}, Qt::red));
    EXPECT_EQ(image.pixel(0, 0), QColor(Qt::red).rgb());
    // The picture is still handed back whole, but nothing is counted as held.
    EXPECT_EQ(picturecache::bytesHeld(), 0);
}

TEST_F(PictureCache, PicturesShownSmallAreKeptAtTheSizeShown)
{
    TPicture picture;
    ASSERT_TRUE(picture.loadFromData(solidPng({400, 200}, Qt::blue)));
    // Clearing after loading makes bytesHeld below count only what the call to image adds.
    picturecache::clear();
    const QImage shown = picture.image(QSize(40, 20));
    EXPECT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(shown.pixel(20, 10), QColor(Qt::blue).rgb());
    // What is kept is the scaled image of 40 by 20 pixels, a hundredth of the 400 by 200 pixels of
    // the whole picture.
    EXPECT_EQ(picturecache::bytesHeld(), shown.sizeInBytes());
    // Shown at its size or larger, the whole picture is decoded.
    EXPECT_EQ(picture.image(QSize(800, 400)).size(), QSize(400, 200));
}

TEST_F(PictureCache, PropertiesHoldingTheSameBytesShareOneDecodedPicture)
{
    const QByteArray png = solidPng({60, 60}, Qt::green);
    TPicture first;
    TPicture second;
    ASSERT_TRUE(first.loadFromData(png));
    ASSERT_TRUE(second.fromStoredData(storedPicture("TPngImage", png)));
    // The same bytes, loaded directly and read from their stored form, give one image. Only one 60
    // by 60 picture, 14400 bytes, is held.
    EXPECT_EQ(first.image().cacheKey(), second.image().cacheKey());
    EXPECT_EQ(picturecache::bytesHeld(), 60 * 60 * 4);
}

struct StoredCase {
    const char* name;
    QByteArray stored;
    QSize size;        // from the header
    QString problem;   // empty: it draws
};

// Deriving from the PictureCache fixture gives each stored case the emptied cache and the restored
// limit.
class StoredPicture : public PictureCache, public ::testing::WithParamInterface<StoredCase> {};

// Whatever reads back is written back byte for byte, and one that cannot be drawn says why
// without anything being decoded or kept.
TEST_P(StoredPicture, IsWrittenBackAsReadAndSaysWhyItCannotBeDrawn)
{
    const StoredCase& c = GetParam();
    TPicture picture;
    ASSERT_TRUE(picture.fromStoredData(c.stored));
    EXPECT_EQ(picture.toStoredData(), c.stored);
    EXPECT_EQ(picture.size(), c.size);
    EXPECT_EQ(picture.problem(), c.problem);
    // A picture draws exactly when it reports no problem.
    EXPECT_EQ(picture.image().isNull(), !c.problem.isEmpty());
    // SetUp emptied the cache, so zero shows that a refused picture decoded nothing into it.
    if (!c.problem.isEmpty())
        EXPECT_EQ(picturecache::bytesHeld(), 0);
    TPicture copy;
    // assign carries over the stored bytes and the problem, not only a drawable image.
    copy.assign(picture);
    EXPECT_EQ(copy.toStoredData(), c.stored);
    EXPECT_EQ(copy.problem(), c.problem);
}

// In TooLarge, 20000 by 20000 pixels at four bytes each are 1600000000 bytes, which round to 1526
// MB at 1048576 bytes per MB. The allowed amount in the message comes from
// QImageReader::allocationLimit, and the size is still read from the header. PngStoredAsBitmap
// shows that PNG bytes draw under another stored class name.
INSTANTIATE_TEST_SUITE_P(
    Pictures, StoredPicture,
    ::testing::Values(
        StoredCase{"Png", storedPicture("TPngImage", solidPng({30, 20}, Qt::red)), {30, 20}, {}},
        StoredCase{"PngStoredAsBitmap", storedPicture("TBitmap", solidPng({30, 20}, Qt::red)), {30, 20}, {}},
        StoredCase{"Garbage", storedPicture("TPngImage", QByteArray("\x89PNG\r\n\x1a\nxxxx", 12)), {},
                   QStringLiteral("its picture (12 bytes stored as TPngImage) cannot be decoded")},
        StoredCase{"UnknownGraphic", storedPicture("TMetafile", QByteArray("\x01\x00\x00\x00", 4)), {},
                   QStringLiteral("its picture (4 bytes stored as TMetafile) cannot be decoded")},
        StoredCase{"TooLarge", storedPicture("TPngImage", pngWithoutPixels({20000, 20000})), {20000, 20000},
                   QStringLiteral("its picture of 20000 x 20000 pixels is too large to draw: decoded it would take "
                                  "1526 MB, and at most %1 MB are allowed for one picture")
                       .arg(QImageReader::allocationLimit())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Picture, StoredDataThatDoesNotHoldItsOwnLengthIsRefused)
{
    TPicture picture;
    QByteArray shortened = storedPicture("TPngImage", solidPng({10, 10}, Qt::red));
    // The data is now one byte short of the length the stored form gives for itself.
    shortened.chop(1);
    EXPECT_FALSE(picture.fromStoredData(shortened));
    // This is a length byte and a class name with no picture bytes after them.
    EXPECT_FALSE(picture.fromStoredData(QByteArray("\x09TPngImage", 10)));
    // A refused read leaves the picture empty.
    EXPECT_TRUE(picture.isEmpty());
}

} // namespace
