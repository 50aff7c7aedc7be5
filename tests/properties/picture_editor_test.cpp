// The picture button of image controls: the picture editor window loads a file in any
// format the image readers take, clears and saves the picture; OK writes every selected
// image as one undoable edit, Cancel and a file that is no picture change nothing.
#include "editor_fixture.h"

#include "controls/vel_rp_image.h"
#include "core/picture.h"
#include "properties/picture_editor_window.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>

namespace {

TPicture* pictureOf(QObject* control)
{
    // qvariant_cast gives null when the property holds something other than a TPicture pointer.
    return qvariant_cast<TPicture*>(props::get(control, u"Picture"));
}

// Writes a solid image of `size` in an explicit `format`, so the file's content matches the format
// whatever its suffix. EXPECT is used instead of ASSERT because the function returns a value.
QString writeImage(const QTemporaryDir& dir, const QString& name, const char* format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, format)) << name.toStdString();
    return path;
}

QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    // QFile closes itself when it goes out of scope at the return, so the bytes are flushed before
    // the editor loads the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

void press(QWidget* window, const char* buttonName)
{
    auto* button = window->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    // In a void helper, ASSERT_TRUE returns before the click when no button has that object name.
    ASSERT_TRUE(button) << buttonName;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The file choosers are shared by the whole program, so SetUp keeps the current ones and TearDown
// puts them back. Otherwise a later test would be answered with this test's file.
class PictureEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        previousChooser = choosers::pictureChooser();
        previousSaveChooser = choosers::pictureSaveChooser();
    }
    void TearDown() override
    {
        // The choosers are restored before the base TearDown.
        choosers::pictureChooser() = previousChooser;
        choosers::pictureSaveChooser() = previousSaveChooser;
        EditorTest::TearDown();
    }

    // Opens the picture editor from the strip, loads `file` with its Load button and
    // leaves with `closeButton`.
    void loadThrough(const QString& file, const char* closeButton)
    {
        // Answers the Load button's file question with `file` and opens no dialog. `file` is
        // captured by value because the chooser is called after this function's arguments are
        // gone.
        choosers::pictureChooser() = [file](QWidget*) { return std::optional<QString>(file); };
        // Registered before the click because the editor is modal: clickButton only returns once
        // the editor has closed.
        whenModalOpens([closeButton](QWidget* editor) {
            ASSERT_TRUE(qobject_cast<TfrmPictureEditor*>(editor));
            press(editor, "btnLoad");
            press(editor, closeButton);
        });
        clickButton("propPicture", "Picture");
    }

    choosers::FileChooser previousChooser;
    choosers::SaveFileChooser previousSaveChooser;
};

} // namespace

TEST_F(PictureEditorTest, LoadingPicturesOfEveryReadableFormat)
{
    struct Case {
        const char* file;
        const char* format;
        const char* keptAs;
    };
    // The fourth case writes PPM, which a picture does not keep as-is, so the loaded picture is
    // kept as PNG.
    const Case cases[] = {
        {"red.png", "PNG", "TPngImage"},
        {"red.bmp", "BMP", "TBitmap"},
        {"red.jpg", "JPEG", "TJPEGImage"},
        {"red.ppm", "PPM", "TPngImage"}, // a format pictures do not keep is kept as PNG
    };
    // Each image is placed 100 to the right of the last one (10, 110, 210, 310), so the 80-wide
    // images never overlap.
    int left = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The name comes from the file suffix, e.g. "red.png" gives "pngImage", so every case has
        // a distinct control name.
        auto* image = add<TRpImage>(QString::fromLatin1(c.file).section(u'.', 1) + QStringLiteral("Image"),
                                    {left, 10, 80, 60});
        left += 100;
        // Clicking selects this image alone, so the load goes only to it.
        click(image);
        loadThrough(writeImage(dir, QString::fromLatin1(c.file), c.format, {24, 16}), "btnOk");
        EXPECT_EQ(pictureOf(image)->graphicClass(), QString::fromLatin1(c.keptAs));
        EXPECT_EQ(pictureOf(image)->image().size(), QSize(24, 16));
    }
}

TEST_F(PictureEditorTest, OkWritesEverySelectedImageOnceAndUndoTakesItBack)
{
    auto* first = add<TRpImage>(QStringLiteral("Image1"), {10, 10, 80, 60});
    auto* second = add<TVelRpImage>(QStringLiteral("Image2"), {120, 10, 80, 60});
    // Both images are selected, one TRpImage and one TVelRpImage, so a single OK must write the
    // picture into both.
    select({first, second});
    const int steps = window->undoStack()->count();
    loadThrough(writeImage(dir, QStringLiteral("logo.png"), "PNG", {30, 20}), "btnOk");
    EXPECT_EQ(pictureOf(first)->image().size(), QSize(30, 20));
    EXPECT_EQ(pictureOf(second)->image().size(), QSize(30, 20));
    // Both writes count as one undo step.
    EXPECT_EQ(window->undoStack()->count(), steps + 1);

    const QString saved = dir.filePath(QStringLiteral("pictures.vtx"));
    ASSERT_TRUE(window->saveToFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved report must hold the picture data twice, once per image.
    EXPECT_EQ(file.readAll().count("Picture.Data = {"), 2) << "both pictures are stored";

    // One undo empties both images, because they had no picture before the single step.
    window->undoStack()->undo();
    EXPECT_TRUE(pictureOf(first)->isEmpty());
    EXPECT_TRUE(pictureOf(second)->isEmpty());
    window->undoStack()->redo();
    EXPECT_EQ(pictureOf(second)->image().size(), QSize(30, 20));
}

TEST_F(PictureEditorTest, CancelAndFilesThatAreNoPictureChangeNothing)
{
    auto* image = add<TRpImage>(QStringLiteral("Image1"), {10, 10, 80, 60});
    click(image);
    loadThrough(writeImage(dir, QStringLiteral("logo.png"), "PNG", {30, 20}), "btnOk");
    // The stored bytes after the first load are the reference that every later case must leave
    // unchanged.
    const QByteArray before = pictureOf(image)->fileData();
    const int steps = window->undoStack()->count();

    // The other.png file is loaded in the editor but left with Cancel.
    loadThrough(writeImage(dir, QStringLiteral("other.png"), "PNG", {5, 5}), "btnCancel");
    EXPECT_EQ(pictureOf(image)->fileData(), before) << "Cancel keeps the picture";

    // Four inputs that are not a picture: text with a .png name, an empty .bmp, a PNG cut after 40
    // bytes, and a path that does not exist.
    const QString bad[] = {writeBytes(dir, QStringLiteral("notes.png"), "this is text, not a picture"),
                           writeBytes(dir, QStringLiteral("empty.bmp"), {}),
                           writeBytes(dir, QStringLiteral("cut.png"), before.left(40)),
                           dir.filePath(QStringLiteral("missing.png"))};
    for (const QString& file : bad) {
        SCOPED_TRACE(file.toStdString());
        // Cleared for each file, so each failed load must add exactly one message.
        messages.clear();
        loadThrough(file, "btnOk");
        EXPECT_EQ(pictureOf(image)->fileData(), before);
        ASSERT_EQ(messages.size(), 1) << "the person is told why";
        EXPECT_TRUE(messages.first().contains(QFileInfo(file).fileName())) << messages.first().toStdString();
    }
    // Neither the Cancel nor any failed load adds an undo step.
    EXPECT_EQ(window->undoStack()->count(), steps);
}

TEST_F(PictureEditorTest, ClearRemovesThePictureAndSaveWritesItToAFile)
{
    auto* image = add<TRpImage>(QStringLiteral("Image1"), {10, 10, 80, 60});
    click(image);
    loadThrough(writeImage(dir, QStringLiteral("logo.png"), "PNG", {30, 20}), "btnOk");

    const QString copy = dir.filePath(QStringLiteral("copy.bmp"));
    // The save chooser is told "png", the format the picture was loaded in. It answers with a .bmp
    // path, and the file name's suffix decides the written format.
    choosers::pictureSaveChooser() = [copy](const QString& suffix, QWidget*) {
        EXPECT_EQ(suffix, QStringLiteral("png"));
        return std::optional<QString>(copy);
    };
    whenModalOpens([](QWidget* editor) {
        // Save comes before Clear, while the picture is still there to be written.
        press(editor, "btnSave");
        press(editor, "btnClear");
        press(editor, "btnOk");
    });
    clickButton("propPicture", "Picture");
    EXPECT_TRUE(pictureOf(image)->isEmpty());
    QImage written(copy);
    EXPECT_EQ(written.size(), QSize(30, 20)) << "saved in the format the name gives";
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "BM" is how every BMP file begins, so the picture was converted and not copied as PNG bytes.
    EXPECT_TRUE(file.read(2) == "BM");

    // Undo brings the picture back, so Clear followed by OK was recorded as one step.
    window->undoStack()->undo();
    EXPECT_EQ(pictureOf(image)->image().size(), QSize(30, 20));
}
