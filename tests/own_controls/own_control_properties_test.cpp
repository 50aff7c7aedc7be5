// What a saved text report holds for each own control: a property left at its declared
// default is not written, a changed one is, and properties the control does not offer are
// never written. New controls start at their documented sizes.
#include "tests/own_controls/report_builder.h"

#include "core/property_access.h"
#include "engine/design/design_paint.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>

namespace {

using reportbuilder::Report;

// The property lines of one object of a text report, without the lines of the objects
// inside it ("Size.Values = (" and its values count as one line each).
QStringList objectLines(const QByteArray& vtx, const QString& name)
{
    // The report is split into lines and trimmed, so the indentation of nested objects plays no
    // part.
    const QStringList lines = QString::fromUtf8(vtx).split(QLatin1Char('\n'));
    QStringList own;
    // depth is -1 until the object's header line is found. After that it counts the nested objects
    // currently open inside it.
    int depth = -1;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (depth < 0) {
            // The trailing colon keeps a name such as "Own" from matching a longer name like
            // "Own2".
            if (line.startsWith(QLatin1String("object ") + name + QLatin1Char(':')))
                depth = 0;
            continue;
        }
        // A nested object's lines are skipped until its own "end" brings depth back. The
        // comparison uses the old depth, so only the "end" met at depth 0 stops the loop. For
        // example, with one nested object, depth goes 0, 1, back to 0, and the next "end" breaks
        // out.
        if (line.startsWith(QLatin1String("object ")))
            ++depth;
        else if (line == QLatin1String("end") && depth-- == 0)
            break;
        else if (depth == 0)
            own.append(line);
    }
    // Empty when no object of that name is in the text.
    return own;
}

bool writesProperty(const QStringList& lines, const QString& property)
{
    // Matching "Name = " exactly means "Size.Values = (" counts as the Size.Values property, not
    // as Size.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(property + QLatin1String(" = ")); });
}

// One case of the stored-property test, keyed by a name that also becomes the gtest case name.
struct StoredCase {
    const char* name;
    // Builds the control on the given band.
    std::function<TRpPrintable*(Report&, TRpBand*)> create;
    const char* property;
    // The line written after `change` ran; empty when the property is never written.
    std::function<void(TRpPrintable&)> change;
    // The exact line expected after the change.
    const char* changedLine;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const StoredCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Control>
std::function<TRpPrintable*(Report&, TRpBand*)> place()
{
    // Every control is named "Own" at (0, 0) with size 500 by 100, the name objectLines looks for.
    return [](Report& built, TRpBand* band) { return built.add<Control>(band, QStringLiteral("Own"), 0, 0, 500, 100); };
}

template <class Control>
std::function<void(TRpPrintable&)> on(std::function<void(Control&)> change)
{
    // Downcasts to the control type the case was built with. place and on must name the same class
    // for the cast to hold.
    return [change](TRpPrintable& control) { change(static_cast<Control&>(control)); };
}

class OwnControlStoredProperty : public ::testing::TestWithParam<StoredCase> {
protected:
    // Builds a fresh report each time, so the unchanged and changed saves share no state. Both
    // write to the same file in the temporary folder.
    QStringList savedLines(bool changed)
    {
        Report built;
        TRpBand* band = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 300);
        TRpPrintable* control = GetParam().create(built, band);
        if (changed)
            GetParam().change(*control);
        const QString file = dir.filePath(QStringLiteral("stored.vtx"));
        built.save(file);
        return objectLines(testsupport::readFile(file), QStringLiteral("Own"));
    }
    QTemporaryDir dir;
};

TEST_P(OwnControlStoredProperty, IsWrittenOnlyWhenItDiffersFromItsDefault)
{
    const QString property = QString::fromLatin1(GetParam().property);
    const QStringList fresh = savedLines(false);
    // An empty list means no object named "Own" was found, which would make the absence check
    // below pass without testing anything.
    ASSERT_FALSE(fresh.isEmpty()) << "the control was not saved";
    EXPECT_FALSE(writesProperty(fresh, property)) << fresh.join(QLatin1Char('\n')).toStdString();
    const QStringList changed = savedLines(true);
    const QString expected = QString::fromLatin1(GetParam().changedLine);
    // An empty expected line means the property must stay unwritten even after the change.
    if (expected.isEmpty())
        EXPECT_FALSE(writesProperty(changed, property)) << changed.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_TRUE(changed.contains(expected)) << changed.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnControlStoredProperty,
    ::testing::Values(
        StoredCase{"DbTextPrintDuplicates", place<TVelRpDbText>(), "PrintDuplicates",
                   on<TVelRpDbText>([](auto& c) { c.setPrintDuplicates(true); }), "PrintDuplicates = True"},
        StoredCase{"ImageAutoSize", place<TVelRpImage>(), "AutoSize",
                   on<TVelRpImage>([](auto& c) { c.setAutoSize(true); }), "AutoSize = True"},
        StoredCase{"ImageCenter", place<TVelRpImage>(), "Center",
                   on<TVelRpImage>([](auto& c) { c.setCenter(true); }), "Center = True"},
        StoredCase{"ImageStretch", place<TVelRpImage>(), "Stretch",
                   on<TVelRpImage>([](auto& c) { c.setStretch(true); }), "Stretch = True"},
        StoredCase{"ParamName", place<TVelRpParam>(), "ParamName",
                   on<TVelRpParam>([](auto& c) { c.setParamName(QStringLiteral("CITY")); }), "ParamName = 'CITY'"},
        StoredCase{"ParamMask", place<TVelRpParam>(), "Mask",
                   on<TVelRpParam>([](auto& c) { c.setMask(QStringLiteral("0.00")); }), "Mask = '0.00'"},
        StoredCase{"ParamParentFont", place<TVelRpParam>(), "ParentFont",
                   on<TVelRpParam>([](auto& c) { c.setParentFont(false); }), "ParentFont = False"},
        // The parameter text offers no reading order, so none is kept in its files.
        StoredCase{"ParamBiDiMode", place<TVelRpParam>(), "BiDiMode",
                   on<TVelRpParam>([](auto& c) { c.setBiDiMode(TBiDiMode::bdRightToLeft); }), ""},
        StoredCase{"ParamParentBiDiMode", place<TVelRpParam>(), "ParentBiDiMode",
                   on<TVelRpParam>([](auto& c) { c.setParentBiDiMode(false); }), ""}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// A control class and the property names it must expose through its meta-object.
struct OfferedCase {
    const QMetaObject* metaObject;
    QStringList properties;
};

TEST(OwnControlProperties, EachControlOffersItsPropertiesByName)
{
    const OfferedCase cases[] = {
        {&TVelRpDbText::staticMetaObject, {"PrintDuplicates", "DataSet", "DataField", "Mask", "AutoStretch", "OnPrint"}},
        {&TVelRpParam::staticMetaObject,
         {"Query", "ParamName", "Mask", "Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Color", "Font",
          "OnPrint", "ParentFont", "Transparent", "WordWrap"}},
        {&TVelRpImage::staticMetaObject, {"Picture", "AutoSize", "Center", "Stretch", "Frame", "Size"}},
        {&TVelRpRichText::staticMetaObject, {"Alignment", "AutoStretch", "Color", "Font"}},
    };
    for (const OfferedCase& c : cases) {
        // props::find looks a property up by name on the meta-object; each missing name fails on
        // its own.
        for (const QString& property : c.properties)
            EXPECT_TRUE(props::find(c.metaObject, property)) << c.metaObject->className() << " lacks " << property.toStdString();
    }
}

TEST(OwnControlProperties, NewControlsHaveTheirDocumentedSizesAndSettings)
{
    // Each control is made without a parent or band, so only the defaults from construction are
    // read.
    TVelRpImage image;
    EXPECT_EQ(QSize(image.width(), image.height()), QSize(105, 105));
    EXPECT_FALSE(image.autoSize() || image.center() || image.stretch());
    TVelRpRichText rich;
    EXPECT_EQ(QSize(rich.width(), rich.height()), QSize(100, 100));
    EXPECT_FALSE(rich.autoStretch());
    TVelRpDbText text;
    EXPECT_FALSE(text.printDuplicates());
    TVelRpParam param;
    EXPECT_TRUE(param.parentFont());
    // A new parameter text has no query set.
    EXPECT_EQ(param.query(), nullptr);
}

TEST(OwnControlProperties, ParameterTextLetsGoOfADestroyedQuery)
{
    Report built;
    TRpBand* band = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 300);
    // The control and the query both belong to the built report, and only the query is deleted.
    auto* param = built.add<TVelRpParam>(band, QStringLiteral("Param"), 0, 0, 500, 100);
    TQuery* query = built.addQuery(QStringLiteral("Cities"), QStringLiteral("none.db"), QStringLiteral("SELECT 1"));
    param->setQuery(query);
    ASSERT_EQ(param->query(), query);
    // Deleting the query must clear the control's pointer; reading it afterwards relies on that.
    delete query;
    EXPECT_EQ(param->query(), nullptr);
}

int countDark(const QImage& image, const QRect& area)
{
    // Counts pixels with lightness below 60 in the area, edges included, since bottom() and
    // right() are the last row and column.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 60 ? 1 : 0;
    return dark;
}

QByteArray pngOf(QSize size)
{
    // A one-colour dark cyan picture, so any pixel of it can be compared with Qt::darkCyan.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded as PNG bytes so the test loads it the way a stored picture would be read.
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(OwnImage, AutoSizeTakesThePicturesPixelSizeWhenEitherChanges)
{
    TVelRpImage image;
    ASSERT_TRUE(image.picture()->loadFromData(pngOf({30, 20})));
    // Loading alone keeps the default 105 by 105.
    EXPECT_EQ(QSize(image.width(), image.height()), QSize(105, 105)) << "without AutoSize the size stays";
    image.setAutoSize(true);
    // Turning AutoSize on takes the loaded picture's 30 by 20 at once.
    EXPECT_EQ(QSize(image.width(), image.height()), QSize(30, 20));
    ASSERT_TRUE(image.picture()->loadFromData(pngOf({44, 12})));
    // With AutoSize on, a new picture resizes straight away, here to 44 by 12.
    EXPECT_EQ(QSize(image.width(), image.height()), QSize(44, 12));
    image.picture()->clear();
    // Clearing the picture leaves the last size, 44 by 12, rather than shrinking to zero.
    EXPECT_EQ(QSize(image.width(), image.height()), QSize(44, 12)) << "no picture leaves the size alone";
}

// The own image on the design surface: the picture at its size, centred or not, or
// stretched; around it the band shows through; a dashed outline goes round the control.
TEST(OwnImage, PaintsItsPictureOverTheBandWithADashedOutline)
{
    struct Case {
        const char* name;
        bool center;
        bool stretch;
        QPoint cyan;   // inside the picture, relative to the control
        QPoint band;   // beside the picture
    };
    // The control is 105 by 105 and the picture 30 by 20. At the top left, (5, 5) is inside the
    // picture and (50, 50) is past it. Centred, the picture starts near (37, 42) and ends near
    // (67, 62), so (52, 52) is inside and (5, 5) is band. Stretched, the picture fills the
    // control, so (90, 90) is cyan and no band point is checked.
    const Case cases[] = {
        {"TopLeft", false, false, {5, 5}, {50, 50}},
        {"Centred", true, false, {52, 52}, {5, 5}},
        {"Stretched", false, true, {90, 90}, {}},
    };
    for (const Case& c : cases) {
        Report built;
        TRpBand* band = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 600);
        auto* image = new TVelRpImage(&built.document);
        image->setParentControl(band);
        // setBounds gives the control's place inside the band.
        image->setBounds(20, 20, 105, 105);
        ASSERT_TRUE(image->picture()->loadFromData(pngOf({30, 20})));
        image->setCenter(c.center);
        image->setStretch(c.stretch);
        // The light grey fill stands for the band, which is what shows around the picture.
        QImage painted(800, 600, QImage::Format_RGB32);
        painted.fill(Qt::lightGray);
        QPainter painter(&painted);
        // Paints at 96 dots per inch onto the whole image.
        rpdesign::paintControl(painter, *image, painted.rect(), 96);
        painter.end();
        // The band's top left is added to the control's place to get the control's corner in the
        // painted image.
        const QPoint origin = image->bounds().translated(band->bounds().topLeft()).topLeft();
        EXPECT_EQ(painted.pixelColor(origin + c.cyan), QColor(Qt::darkCyan)) << c.name;
        if (!c.stretch)
            EXPECT_EQ(painted.pixelColor(origin + c.band), QColor(Qt::lightGray)) << c.name << ": the band shows through";
        // A one-pixel column down the control's left edge, rows 20 to 79 of the control. More than
        // 10 dark pixels shows there is an outline, and fewer than 60 shows it has gaps.
        const int dark = countDark(painted, QRect(origin + QPoint(0, 20), QSize(1, 60)));
        EXPECT_GT(dark, 10) << c.name << ": the outline runs down the left edge";
        EXPECT_LT(dark, 60) << c.name << ": the outline is dashed";
    }
}

TEST(BandNameTag, StartsInGreyArialOfTenPointsAndKeepsItOnABandWithAnotherFont)
{
    Report built;
    TRpBand* band = built.addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 300);
    // The band is given a different font and size, so the tag's own font is checked against a band
    // that does not match it.
    band->font()->setName(QStringLiteral("Courier New"));
    band->font()->setSize(14);
    auto* tag = new TRpName(band);
    tag->setParentControl(band);
    EXPECT_EQ(tag->font()->name(), QStringLiteral("Arial"));
    EXPECT_EQ(tag->font()->size(), 10);
    // The tag's colour is mid grey, 128 in each channel.
    EXPECT_EQ(tag->font()->color().toQColor(), QColor(128, 128, 128));
}

} // namespace
