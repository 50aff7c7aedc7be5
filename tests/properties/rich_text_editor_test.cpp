// The rich text button: the rich text editor window edits a rich text control's RTF
// with its tool bar and ruler; OK writes it through undo, Cancel leaves it alone.
#include "editor_fixture.h"

#include "controls/vel_rp_rich_text.h"
#include "engine/text/rtf_reader.h"
#include "engine/text/rtf_writer.h"
#include "properties/rtf_edit_window.h"

#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

namespace {

QByteArray rtfOf(const QTextDocument& document)
{
    // Tests build RTF with the same writer the editor code uses, so the bytes match what the
    // editor would produce.
    return rpWriteRtf(document);
}

QByteArray rtfWithText(const QString& text)
{
    // A document with only plain text gives RTF with known content for seeding a control.
    QTextDocument document;
    document.setPlainText(text);
    return rtfOf(document);
}

// The control's RTF read back into a document.
void readInto(QObject* control, QTextDocument& document)
{
    // Both control classes are cast to the shared rich text base, so one helper reads either of
    // them.
    rpReadRtf(qobject_cast<TRpCustomRichText*>(control)->richText(nullptr), document);
}

void press(QWidget* window, const char* name)
{
    // The button is looked up by object name among all child buttons of the window.
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // ASSERT_TRUE in this void helper ends only the helper and reports the missing name; the
    // calling test carries on.
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types a line, makes all of it bold and centred and gives it bullets.
void formatLine(QWidget* window, const QString& text)
{
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("Editor"));
    ASSERT_TRUE(editor);
    editor->setFocus();
    // The first Ctrl+A selects any text already there, so the typed line replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    // The second Ctrl+A selects the new line, so bold, centre and bullets all apply to the whole
    // of it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    press(window, "BoldButton");
    press(window, "CenterAlign");
    press(window, "BulletsButton");
}

} // namespace

TEST_F(EditorTest, TheRichTextEditorFormatsTheTextOfBothRichTextControls)
{
    // One control of each rich text class is added, so the same editor window is checked against
    // both.
    auto* plain = add<TRpRichText>(QStringLiteral("Rich1"), {10, 10, 120, 60});
    auto* own = add<TVelRpRichText>(QStringLiteral("Rich2"), {150, 10, 120, 60});
    for (TControl* control : QList<TControl*>{plain, own}) {
        // Failures are tagged with the control's name, because both passes of the loop run the
        // same checks.
        SCOPED_TRACE(control->name().toStdString());
        click(control);
        whenModalOpens([](QWidget* editor) {
            ASSERT_TRUE(qobject_cast<TfrmRTFEdit*>(editor));
            // A control with no RTF yet opens as "Untitled - " followed by the application's
            // display name.
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("Untitled - ") + QApplication::applicationDisplayName());
            formatLine(editor, QStringLiteral("Total sales"));
            press(editor, "btnOk");
        });
        clickButton("propRTF", "RTF");
        QTextDocument document;
        readInto(control, document);
        EXPECT_EQ(document.toPlainText(), QStringLiteral("Total sales"));
        const QTextBlock block = document.firstBlock();
        // The weight is read from the first fragment of the first block, which holds all of the
        // typed line.
        EXPECT_EQ(block.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        // The alignment is masked to its horizontal flags, so a vertical flag in the format does
        // not spoil the comparison.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_TRUE(block.textList()) << "bullets";

        // The controls were added empty, so undo must empty them again; redo then restores the
        // formatted text so the saved file below holds RTF for both classes.
        window->undoStack()->undo();
        EXPECT_TRUE(qobject_cast<TRpCustomRichText*>(control)->richText(nullptr).isEmpty());
        window->undoStack()->redo();
    }
    const QString saved = dir.filePath(QStringLiteral("rich.vtx"));
    ASSERT_TRUE(window->saveToFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The two classes store their RTF in different forms, so the file is searched for both.
    EXPECT_TRUE(text.contains("Lines.Strings = (")) << "TRpRichText keeps its RTF in its lines";
    EXPECT_TRUE(text.contains("BinaryLines = {")) << "TVelRpRichText keeps its RTF as binary lines";
}

TEST_F(EditorTest, CancellingTheRichTextEditorLeavesTheControlAsItWas)
{
    auto* rich = add<TVelRpRichText>(QStringLiteral("Rich1"), {10, 10, 120, 60});
    // The control is seeded with "kept" so that the text the window opens with can be checked.
    rich->setRtf(rtfWithText(QStringLiteral("kept")));
    // The RTF bytes are copied before the window opens and compared after Cancel.
    const QByteArray before = rich->rtf();
    click(rich);
    whenModalOpens([](QWidget* editor) {
        auto* text = editor->findChild<QTextEdit*>(QStringLiteral("Editor"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toPlainText(), QStringLiteral("kept")) << "the window shows the control's text";
        formatLine(editor, QStringLiteral("thrown away"));
        press(editor, "btnCancel");
    });
    clickButton("propRTF", "RTF");
    EXPECT_EQ(rich->rtf(), before);
    EXPECT_FALSE(window->isModified());
}

TEST_F(EditorTest, TheRulerShowsAndSetsTheParagraphIndents)
{
    TfrmRTFEdit editor;
    // The editor is shown so the ruler has its laid-out height for the mouse positions used below.
    editor.show();
    QTextDocument source;
    source.setPlainText(QStringLiteral("Indented paragraph"));
    QTextBlockFormat indented;
    indented.setTextIndent(16.0); // 12 points
    QTextCursor(&source).setBlockFormat(indented);
    editor.setRichText(rtfOf(source));
    // With the left marker at x 2, a text indent of 16 puts the first line marker at 2 + 16 = 18.
    EXPECT_EQ(editor.ruler()->markerX(TRtfRuler::Marker::FirstLine), 18);
    EXPECT_EQ(editor.ruler()->markerX(TRtfRuler::Marker::Left), 2);

    // Dragging the left marker 30 pixels to the right indents every line but the first.
    const QPoint grab(2 + TRtfRuler::kMarkerWidth / 2, editor.ruler()->height() - 4);
    QTest::mousePress(editor.ruler(), Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(editor.ruler(), grab + QPoint(30, 0));
    QTest::mouseRelease(editor.ruler(), Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 0));
    QTextDocument result;
    rpReadRtf(editor.richText(), result);
    const QTextBlockFormat format = result.firstBlock().blockFormat();
    // The factors 4/3 and 3/4 cancel, so the expected left margin is 30, with 1.5 allowed for
    // rounding.
    EXPECT_NEAR(format.leftMargin(), 30.0 * 4 / 3 * 3 / 4, 1.5);
    // The first line sits at left margin plus text indent, so after the drag the indent becomes
    // about 16 − 30 = −14 to keep that sum at 16.
    EXPECT_NEAR(format.leftMargin() + format.textIndent(), 16.0, 1.5) << "the first line stays where it was";
}

TEST_F(EditorTest, TheRichTextToolBarSetsFontSizeStrikeOutAndColour)
{
    TfrmRTFEdit editor;
    editor.show();
    // The current colour chooser is copied to the heap so it can be put back after the presses;
    // the stub returns blue without opening a dialog.
    auto* previous = new choosers::ColorChooser(choosers::colorChooser());
    choosers::colorChooser() = [](const QColor&, QWidget*) { return std::optional<QColor>(QColor(0, 0, 255)); };
    auto* text = editor.findChild<QTextEdit*>(QStringLiteral("Editor"));
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral("Note"));
    // Selecting the whole word makes the size, strike-out and colour apply to all of it.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    auto* size = editor.findChild<QSpinBox*>(QStringLiteral("FontSize"));
    ASSERT_TRUE(size);
    size->setFocus();
    // Select-all makes the typed "14" replace the size shown in the box.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("14"));
    press(&editor, "StrikeButton");
    press(&editor, "ColorButton");
    choosers::colorChooser() = *previous;
    delete previous;

    QTextDocument result;
    rpReadRtf(editor.richText(), result);
    const QTextCharFormat format = result.firstBlock().begin().fragment().charFormat();
    // The point size comes back from RTF as a double, so it is rounded before comparing with 14.
    EXPECT_EQ(qRound(format.fontPointSize()), 14);
    EXPECT_TRUE(format.fontStrikeOut());
    EXPECT_EQ(format.foreground().color(), QColor(0, 0, 255));
}
