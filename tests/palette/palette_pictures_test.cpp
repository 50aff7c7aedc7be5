// Every band and control class on the palette brings its own picture; a class without
// one gets the neutral picture.
#include "main_window_fixture.h"

#include "core/class_registry.h"
#include "workspace/palette_images.h"

TEST_F(MainWindowFixture, BandAndControlClassesHaveTheirOwnPalettePictures)
{
    // Image indexes come from the registry's shared image list, and the palette icons are looked
    // up against it.
    const TClassRegistry& registry = TClassRegistry::instance();
    int checked = 0;
    // Only the Bands and Controls pages are checked. Any other page is skipped.
    for (const PalettePage& page : palettearrangement::registryPages()) {
        if (page.name != QLatin1String("Bands") && page.name != QLatin1String("Controls"))
            continue;
        for (const QString& className : page.classNames) {
            SCOPED_TRACE(className.toStdString());
            const TClassDescription description = registry.describe(className);
            ASSERT_GE(description.imageIndex, 3) << "the first three images are the arrows";
            const QImage& image = registry.images().at(description.imageIndex);
            // Each class picture must be 24 by 24 pixels.
            EXPECT_EQ(image.size(), QSize(24, 24));
            // Drawn, not blank: some pixel is opaque.
            bool opaque = false;
            for (int y = 0; y < image.height() && !opaque; ++y)
                for (int x = 0; x < image.width() && !opaque; ++x)
                    opaque = qAlpha(image.pixel(x, y)) == 255;
            EXPECT_TRUE(opaque);
            // A cache key that differs from the neutral icon's key shows that the class got a
            // picture of its own, not the fallback.
            EXPECT_NE(paletteimages::classIconByName(className).cacheKey(), paletteimages::neutralIcon().cacheKey());
            ++checked;
        }
    }
    // 17 is the 6 classes on the Bands page plus the 11 on the Controls page, as listed in the
    // placing test.
    EXPECT_EQ(checked, 17);
}

TEST_F(MainWindowFixture, AClassWithoutPictureGetsTheNeutralOne)
{
    // An unknown class name falls back to the neutral icon.
    EXPECT_EQ(paletteimages::classIconByName(QStringLiteral("TRpNotThere")).cacheKey(),
              paletteimages::neutralIcon().cacheKey());
    // An index of -1 falls back to the neutral icon too.
    EXPECT_EQ(paletteimages::classIcon(-1).cacheKey(), paletteimages::neutralIcon().cacheKey());
}
