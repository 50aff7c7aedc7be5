// Pictures in reports run by velmor-run: many large ones all print, whole, and one that
// cannot be drawn is named with its control and report, and kept as it was read.
#include "runner_support.h"
#include "support/picture_bytes.h"

#include "core/picture.h"
#include "data/local/query.h"
#include "document/class_registration.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

using namespace runnertest;

namespace {

using testpictures::pngWithoutPixels;
using testpictures::solidPng;
using testpictures::storedPicture;

// One picture for the report: the control name and the bytes handed to fromStoredData.
struct Placed {
    QString name;
    QByteArray stored;
};

// A report printing the pictures, 30 mm square each and stretched, four to a row, once
// per record of `sql`.
void savePictureReport(const QString& fileName, const QList<Placed>& pictures, const QString& sql)
{
    // Registers the storable classes; saveToFile needs them.
    classregistration::registerStorableClasses();
    TfrmVelDesign document;
    auto* query = new TQuery(&document);
    query->setNameUnchecked(QStringLiteral("Orders"));
    query->setDatabaseName(kExamples + QStringLiteral("/velmor_examples.db"));
    query->sql()->setText(sql);
    document.report()->setDataSet(query);
    auto* detail = new TRpBand(&document);
    detail->setNameUnchecked(QStringLiteral("Detail"));
    detail->setParentControl(document.report());
    // Native units are tenths of a millimetre: a picture is 300 (30 mm) and each grid cell is 400.
    // The band height is 400 per row of four, rounded up, so 12 pictures give 3 rows and a height
    // of 1200, and 3 pictures give 1 row and 400.
    detail->size()->setNativeValue(TRpBandSize::HeightValue, 400 * ((pictures.size() + 3) / 4));
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        auto* image = new TRpImage(&document);
        image->setNameUnchecked(pictures[i].name);
        image->setParentControl(detail);
        image->setStretch(true);
        // Picture i goes to column i % 4 and row i / 4; for example, i = 5 sits at left 400 and
        // top 400.
        image->size()->setNativeValue(TRpPrintableSize::LeftValue, 400 * (i % 4));
        image->size()->setNativeValue(TRpPrintableSize::TopValue, 400 * (i / 4));
        image->size()->setNativeValue(TRpPrintableSize::WidthValue, 300);
        image->size()->setNativeValue(TRpPrintableSize::HeightValue, 300);
        ASSERT_TRUE(image->picture()->fromStoredData(pictures[i].stored));
    }
    ASSERT_TRUE(document.saveToFile(fileName)) << document.lastError().toStdString();
}

// The first page of the PDF at 30 dots per inch.
QImage firstPage(const QString& pdf, const QString& prefix)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    // With -singlefile, pdftoppm writes just `prefix`.png, so that file is loaded. If the
    // conversion failed, the image is null and every pixel count is 0.
    process.waitForFinished(60000);
    return QImage(prefix + QStringLiteral(".png"));
}

// How many pixels of the page show `colour` (give or take rounding).
int pixelsOf(const QImage& page, const QColor& colour)
{
    // Allows a difference of 2 per channel for rounding in the rendering.
    auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            count += near(qRed(pixel), colour.red()) && near(qGreen(pixel), colour.green())
                     && near(qBlue(pixel), colour.blue());
        }
    }
    return count;
}

// The sizes `pdfimages -list` gives for the images the PDF embeds, as "W x H".
QStringList embeddedSizes(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    process.waitForFinished(60000);
    QStringList sizes;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Skips the two header lines of the listing. Only rows of type "image" count, so soft masks
    // are not reported as pictures; columns 3 and 4 are width and height.
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() > 4 && columns[2] == QLatin1String("image"))
            sizes.append(columns[3] + QStringLiteral(" x ") + columns[4]);
    }
    return sizes;
}

} // namespace

TEST_F(RunnerTest, ManyLargePicturesAllPrintWholeIntoThePdf)
{
    const QString report = path("pictures.vtx");
    QList<Placed> pictures;
    QList<QColor> colours;
    for (int i = 0; i < 12; ++i) {
        // Hues 30 degrees apart give twelve colours far enough apart to count separately.
        colours.append(QColor::fromHsv(i * 30, 255, 200).toRgb());
        pictures.append({QStringLiteral("Picture%1").arg(i + 1),
                         storedPicture("TPngImage", solidPng({1500, 1500}, colours.last()))});
    }
    savePictureReport(report, pictures, QStringLiteral("SELECT 1 AS ONE"));
    const RunResult result = run({QStringLiteral("--pdf"), path("pictures.pdf"), report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // Each 1500 × 1500 picture is embedded at full size, without being scaled down.
    EXPECT_EQ(embeddedSizes(path("pictures.pdf")), QStringList(12, QStringLiteral("1500 x 1500")));
    const QImage page = firstPage(path("pictures.pdf"), path("page"));
    // 30 mm at 30 dots per inch is 35 pixels a side.
    for (const QColor& colour : colours)
        EXPECT_GT(pixelsOf(page, colour), 900) << colour.name().toStdString();
}

TEST_F(RunnerTest, APictureThatCannotBeDrawnIsNamedWithItsReportOnceAndKeptAsRead)
{
    const QString report = path("broken.vtx");
    // Eight bytes of the PNG signature followed by 300 filler bytes: 308 bytes in all, the size
    // the message quotes.
    const QByteArray garbage = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x');
    savePictureReport(report,
                      {{QStringLiteral("Broken"), storedPicture("TPngImage", garbage)},
                       {QStringLiteral("Huge"), storedPicture("TPngImage", pngWithoutPixels({30000, 30000}))},
                       {QStringLiteral("Fine"), storedPicture("TPngImage", solidPng({40, 40}, Qt::green))}},
                      QStringLiteral("SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"));
    const RunResult result = run({QStringLiteral("--pdf"), path("broken.pdf"), report});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString prefix = QStringLiteral("velmor-run: %1: ").arg(report);
    const QStringList expected{
        prefix + QStringLiteral("Broken: its picture (308 bytes stored as TPngImage) cannot be decoded; "
                                "the picture is not printed"),
        prefix + QStringLiteral("Huge: its picture of 30000 x 30000 pixels is too large to draw: decoded it would "
                                "take 3434 MB, and at most %1 MB are allowed for one picture; the picture is not "
                                "printed")
                     .arg(QImageReader::allocationLimit())};
    // Three records print each picture three times; each is reported once.
    // Qt's own warnings about the broken bytes come first.
    const QStringList told =
        result.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^velmor-run: ")));
    // Only lines that begin with the runner's prefix are compared, so Qt's warnings do not count,
    // and each picture is reported once.
    EXPECT_EQ(told, expected) << result.err.toStdString();
    // Fine prints once per record, three squares in all, so more than 3 × 900 green pixels are
    // expected.
    EXPECT_GT(pixelsOf(firstPage(path("broken.pdf"), path("page")), Qt::green), 3 * 900);

    // Saved again, the pictures that cannot be drawn keep every byte.
    const RunResult saved = run({QStringLiteral("--save"), path("again.vtx"), report});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    QFile original(report);
    QFile again(path("again.vtx"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && again.open(QIODevice::ReadOnly));
    // The saved copy equals the report byte for byte, including the stored data of the pictures
    // that could not be drawn.
    EXPECT_EQ(again.readAll(), original.readAll());
}
