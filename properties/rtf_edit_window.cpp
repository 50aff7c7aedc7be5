/*
 * Runs a modal editor for formatted text: a QTextEdit with a menu, a tool bar row, an indent
 * ruler, OK and Cancel buttons and a status bar showing line, column and modified state. Text
 * comes in through setRichText, read as RTF when rpIsRtf accepts it and as UTF-8 plain text
 * otherwise, and always leaves as RTF through richText. The editor's cursor, format and selection
 * signals drive mirrorSelection, which copies the current format into the tool bar, the font boxes
 * and the ruler. Tool bar clicks and ruler drags flow back through mergeFormat and applyIndents.
 * The file actions share m_fileName, and askToSaveChanges runs before anything that would replace
 * modified text.
 */
#include "properties/rtf_edit_window.h"

#include "core/color.h"
#include "core/output_file.h"
#include "design/question_window.h"
#include "document/document_messages.h"
#include "engine/text/rtf_reader.h"
#include "engine/text/rtf_writer.h"
#include "properties/dialog_button.h"
#include "properties/glyph_icons.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pixels of viewport margin on each side of the text area; it matches the 6-pixel offset the
// ruler's own conversions use.
constexpr int kTextInset = 6;

// The editing box, its text area inset on the left and right like the ruler.
class InsetTextEdit : public QTextEdit {
public:
    explicit InsetTextEdit(QWidget* parent) : QTextEdit(parent) { setViewportMargins(kTextInset, 0, kTextInset, 0); }
};

// Uses a fixed ratio of 4/3 pixels per point (96 per 72), not the screen's real resolution, and
// keeps the fraction: 9 pt gives 12.0 px.
double pointsToPixels(int points)
{
    return points * 4.0 / 3.0;
}

// Truncates toward zero: 13 px gives 9.75, so 9 pt, and -5 px gives -3 pt.
int pixelsToPoints(double pixels)
{
    return int(pixels * 3.0 / 4.0);
}

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    // Falls back to a fixed name when the application has no display name set.
    return name.isEmpty() ? QStringLiteral("Velmor") : name;
}

} // namespace

// m_fileName starts as "Untitled", which save() takes to mean that no file has been chosen yet.
TfrmRTFEdit::TfrmRTFEdit(QWidget* parent) : QDialog(parent), m_fileName(QStringLiteral("Untitled"))
{
    setObjectName(QStringLiteral("frmRTFEdit"));
    setSizeGripEnabled(true);
    setAcceptDrops(true);
    resize(703, 443);

    // The editor is created before buildMenu and buildToolBar because both connect actions and
    // buttons straight to m_editor.
    m_editor = new InsetTextEdit(this);
    m_editor->setObjectName(QStringLiteral("Editor"));
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setAcceptRichText(true);
    m_editor->setAcceptDrops(false);
    // Arial 8 pt becomes both the document's default font and the widget's font, so text without
    // an explicit size shows 8 in the size box.
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    m_editor->document()->setDefaultFont(font);
    m_editor->setFont(font);

    auto* speedMenu = new QWidget(this);
    speedMenu->setObjectName(QStringLiteral("Speedmenu"));
    buildMenu();
    buildToolBar(speedMenu);
    m_ruler = new TRtfRuler(this);
    // The ruler's tick marks follow the document's default tab distance; setTabStopPixels keeps
    // its own 48 px if this is 1 px or less.
    m_ruler->setTabStopPixels(m_editor->document()->defaultTextOption().tabStopDistance());

    QPushButton* ok = dialogButton(QStringLiteral("&Ok"), QStringLiteral("btnOk"), this);
    QPushButton* cancel = dialogButton(QStringLiteral("&Cancel"), QStringLiteral("btnCancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    m_position = new QLabel(status);
    m_position->setObjectName(QStringLiteral("lbPosition"));
    m_position->setFixedWidth(120);
    m_modified = new QLabel(status);
    m_modified->setObjectName(QStringLiteral("lbModified"));
    m_modified->setFixedWidth(60);
    m_modified->setAlignment(Qt::AlignCenter);
    auto* spare = new QLabel(status);
    spare->setFixedWidth(50);
    status->addWidget(m_position);
    status->addWidget(m_modified);
    status->addWidget(spare);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);
    // Picks up the QMenuBar that buildMenu created, so buildMenu must have run before this line.
    layout->setMenuBar(findChild<QMenuBar*>());
    layout->addWidget(speedMenu);
    layout->addWidget(m_ruler);
    // Stretch factor 1 gives the editing box all extra height when the dialog grows.
    layout->addWidget(m_editor, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);

    // Caret moves, format changes and selection changes all resync the tool bar, the ruler and the
    // status line.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TfrmRTFEdit::mirrorSelection);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &TfrmRTFEdit::mirrorSelection);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TfrmRTFEdit::mirrorSelection);
    // modificationChanged fires only when the modified flag flips, so code that needs the status
    // line refreshed regardless calls updateStatus itself.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &TfrmRTFEdit::updateStatus);
    connect(m_ruler, &TRtfRuler::indentsChanged, this, &TfrmRTFEdit::applyIndents);
    // mirrorSelection dereferences every tool bar widget and m_ruler without checks, so this first
    // sync must come after all of them exist.
    updateCaption();
    mirrorSelection();
    updateStatus();
    m_editor->setFocus();
}

void TfrmRTFEdit::buildMenu()
{
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), this, &TfrmRTFEdit::open);
    open->setStatusTip(QStringLiteral("Open an existing file"));
    QAction* save = file->addAction(QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TfrmRTFEdit::save);
    save->setStatusTip(QStringLiteral("Save current file"));
    QAction* saveAs = file->addAction(QStringLiteral("Save &As..."), this, &TfrmRTFEdit::saveAs);
    saveAs->setStatusTip(QStringLiteral("Save current file under a new name"));

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    m_undo = edit->addAction(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), m_editor, &QTextEdit::undo);
    m_undo->setStatusTip(QStringLiteral("Undo the last action"));
    m_cut = edit->addAction(QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), m_editor, &QTextEdit::cut);
    m_cut->setStatusTip(QStringLiteral("Delete selected item"));
    m_copy = edit->addAction(QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), m_editor, &QTextEdit::copy);
    m_copy->setStatusTip(QStringLiteral("Copy selected item to clipboard"));
    QAction* paste = edit->addAction(QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), m_editor, &QTextEdit::paste);
    paste->setStatusTip(QStringLiteral("Paste contents of clipboard"));
    edit->addAction(QStringLiteral("&Font..."), this, &TfrmRTFEdit::chooseFont);
    // The editing box handles the clipboard and undo keys itself; the menu shows them.
    for (QAction* action : {m_undo, m_cut, m_copy, paste})
        action->setShortcutContext(Qt::WidgetShortcut);
    // Undo stays disabled until the editor reports through undoAvailable that there is something
    // to undo.
    m_undo->setEnabled(false);
    connect(m_editor, &QTextEdit::undoAvailable, m_undo, &QAction::setEnabled);
}

// Appends the button to row's existing layout, so the row must have a layout before the first
// call; several callers replace the glyph icon afterwards.
QToolButton* TfrmRTFEdit::toolButton(QWidget* row, const QString& name, const QString& glyph, const QString& hint,
                                     bool checkable)
{
    auto* button = new QToolButton(row);
    button->setObjectName(name);
    button->setIcon(glyphs::icon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(23, 23);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    row->layout()->addWidget(button);
    return button;
}

void TfrmRTFEdit::buildToolBar(QWidget* row)
{
    // Installed first because toolButton adds each button to row->layout().
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(1);
    QToolButton* open = toolButton(row, QStringLiteral("OpenButton"), QStringLiteral("Op"), QStringLiteral("Open"), false);
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(open, &QToolButton::clicked, this, &TfrmRTFEdit::open);
    QToolButton* saveAs = toolButton(row, QStringLiteral("SaveButton"), QStringLiteral("Sv"), QStringLiteral("Save as"), false);
    saveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(saveAs, &QToolButton::clicked, this, &TfrmRTFEdit::saveAs);
    layout->addSpacing(6);
    m_undoButton = toolButton(row, QStringLiteral("UndoButton"), QStringLiteral("Un"), QStringLiteral("Undo"), false);
    m_undoButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_cutButton = toolButton(row, QStringLiteral("CutButton"), QStringLiteral("Ct"), QStringLiteral("Cut"), false);
    m_copyButton = toolButton(row, QStringLiteral("CopyButton"), QStringLiteral("Cp"), QStringLiteral("Copy"), false);
    QToolButton* paste = toolButton(row, QStringLiteral("PasteButton"), QStringLiteral("Pa"), QStringLiteral("Paste"), false);
    connect(m_undoButton, &QToolButton::clicked, m_editor, &QTextEdit::undo);
    connect(m_cutButton, &QToolButton::clicked, m_editor, &QTextEdit::cut);
    connect(m_copyButton, &QToolButton::clicked, m_editor, &QTextEdit::copy);
    connect(paste, &QToolButton::clicked, m_editor, &QTextEdit::paste);
    m_undoButton->setEnabled(false);
    connect(m_editor, &QTextEdit::undoAvailable, m_undoButton, &QToolButton::setEnabled);
    layout->addSpacing(6);

    m_fontName = new QComboBox(row);
    m_fontName->setObjectName(QStringLiteral("FontName"));
    // The tooltip keeps only the text before the '|', "Font Name"; the status tip carries the
    // longer wording.
    m_fontName->setToolTip(QStringLiteral("Font Name|Select font name").section(u'|', 0, 0));
    m_fontName->setStatusTip(QStringLiteral("Select font name"));
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontName->addItems(families);
    // Editable with NoInsert, so a typed family name is applied on Enter through textActivated but
    // never added to the list.
    m_fontName->setEditable(true);
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setFixedWidth(150);
    layout->addWidget(m_fontName);
    m_fontSize = new QSpinBox(row);
    m_fontSize->setObjectName(QStringLiteral("FontSize"));
    // 0 is allowed so that a size of 0 can be shown; the valueChanged handler below ignores sizes
    // of 0 or less.
    m_fontSize->setRange(0, 1638);
    m_fontSize->setFixedWidth(52);
    m_fontSize->setToolTip(QStringLiteral("Font size"));
    layout->addWidget(m_fontSize);
    // textActivated fires only on a user's pick or Enter, so setCurrentText in mirrorSelection
    // does not reach this handler.
    connect(m_fontName, &QComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat format;
        format.setFontFamilies({family});
        mergeFormat(format);
    });
    // valueChanged also fires when mirrorSelection calls setValue; mergeFormat ignores it then
    // because m_mirroring is set.
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (size <= 0)
            return;
        QTextCharFormat format;
        format.setFontPointSize(size);
        mergeFormat(format);
    });
    layout->addSpacing(6);

    m_bold = toolButton(row, QStringLiteral("BoldButton"), QStringLiteral("bold"), QStringLiteral("Bold"), true);
    m_italic = toolButton(row, QStringLiteral("ItalicButton"), QStringLiteral("italic"), QStringLiteral("Italic"), true);
    m_underline = toolButton(row, QStringLiteral("UnderlineButton"), QStringLiteral("underline"),
                             QStringLiteral("Underline"), true);
    m_strike = toolButton(row, QStringLiteral("StrikeButton"), QStringLiteral("S"), QStringLiteral("Strike out"), true);
    QFont strikeFont = m_strike->font();
    strikeFont.setStrikeOut(true);
    // The strike-out button shows a struck-out letter S as text instead of an icon.
    m_strike->setIcon({});
    m_strike->setText(QStringLiteral("S"));
    m_strike->setFont(strikeFont);
    m_color = toolButton(row, QStringLiteral("ColorButton"), QStringLiteral("color"), QStringLiteral("Text colour"), false);
    // clicked passes the button's new checked state; unchecking sets the weight back to Normal.
    connect(m_bold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        mergeFormat(format);
    });
    connect(m_italic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        mergeFormat(format);
    });
    connect(m_underline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        mergeFormat(format);
    });
    connect(m_strike, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontStrikeOut(on);
        mergeFormat(format);
    });
    connect(m_color, &QToolButton::clicked, this, &TfrmRTFEdit::chooseColor);
    layout->addSpacing(6);

    m_alignLeft = toolButton(row, QStringLiteral("LeftAlign"), QStringLiteral("alignleft"), QStringLiteral("Align left"), true);
    m_alignCenter = toolButton(row, QStringLiteral("CenterAlign"), QStringLiteral("aligncenter"),
                               QStringLiteral("Center"), true);
    m_alignRight = toolButton(row, QStringLiteral("RightAlign"), QStringLiteral("alignright"),
                              QStringLiteral("Align right"), true);
    // The three alignment buttons are checkable on their own, with no group, so clicking a checked
    // one would uncheck it; calling mirrorSelection afterwards restores exactly one check from the
    // paragraph's real alignment.
    const auto align = [this](Qt::Alignment alignment) {
        m_editor->setAlignment(alignment);
        mirrorSelection();
    };
    // AlignAbsolute keeps left and right from swapping in a right-to-left layout.
    connect(m_alignLeft, &QToolButton::clicked, this, [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(m_alignCenter, &QToolButton::clicked, this, [align] { align(Qt::AlignHCenter); });
    connect(m_alignRight, &QToolButton::clicked, this, [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });
    m_bullets = toolButton(row, QStringLiteral("BulletsButton"), QStringLiteral("•"), QStringLiteral("Bullets"), true);
    connect(m_bullets, &QToolButton::clicked, this, &TfrmRTFEdit::toggleBullets);
    layout->addStretch();
}

void TfrmRTFEdit::setRichText(const QByteArray& text)
{
    // Loading replaces the whole document.
    if (rpIsRtf(text))
        rpReadRtf(text, *m_editor->document());
    else
        m_editor->setPlainText(QString::fromUtf8(text));
    // Clearing the undo stack keeps Undo from stepping back past the loaded text, and clearing the
    // modified flag makes the loaded text the unchanged baseline.
    m_editor->document()->clearUndoRedoStacks();
    m_editor->document()->setModified(false);
    m_editor->moveCursor(QTextCursor::Start);
    mirrorSelection();
}

// Always RTF, even when the text was loaded as plain text.
QByteArray TfrmRTFEdit::richText() const
{
    return rpWriteRtf(*m_editor->document());
}

void TfrmRTFEdit::mergeFormat(const QTextCharFormat& format)
{
    // Skipped while mirrorSelection is writing into the tool bar widgets, so showing a format
    // never applies it to the text.
    if (m_mirroring)
        return;
    // Merges into the selection, or with no selection into the format used for the next typed
    // characters, and then returns focus from the tool bar to the editor.
    m_editor->mergeCurrentCharFormat(format);
    m_editor->setFocus();
}

// The tool bar and the ruler show what the selection (or the caret) has.
void TfrmRTFEdit::mirrorSelection()
{
    // Guards mergeFormat for the length of the sync; it is reset before updateStatus runs.
    m_mirroring = true;
    const QTextCharFormat format = m_editor->currentCharFormat();
    const QTextCursor cursor = m_editor->textCursor();
    // Any weight from Bold upwards counts as bold.
    m_bold->setChecked(format.fontWeight() >= QFont::Bold);
    m_italic->setChecked(format.fontItalic());
    m_underline->setChecked(format.fontUnderline());
    m_strike->setChecked(format.fontStrikeOut());
    m_bullets->setChecked(cursor.currentList() != nullptr);
    const QFont font = format.font();
    // Uses the format's own point size when set, otherwise the resolved font's size; a font sized
    // in pixels reports -1, which the spin box's range clamps to 0.
    m_fontSize->setValue(qRound(format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                                 : font.pointSizeF()));
    const QStringList families = format.fontFamilies().toStringList();
    m_fontName->setCurrentText(families.isEmpty() ? font.family() : families.first());
    // Only the horizontal bits count; Left is checked whenever neither Right nor HCenter is set,
    // which covers justified text and the default alignment.
    const Qt::Alignment alignment = m_editor->alignment() & Qt::AlignHorizontal_Mask;
    m_alignRight->setChecked(alignment.testFlag(Qt::AlignRight));
    m_alignCenter->setChecked(alignment.testFlag(Qt::AlignHCenter));
    m_alignLeft->setChecked(!alignment.testFlag(Qt::AlignRight) && !alignment.testFlag(Qt::AlignHCenter));
    // A NoBrush foreground means no colour of its own, which is shown as black.
    m_color->setIcon(glyphs::colorIcon(QStringLiteral("color"),
                                       TColor::fromQColor(format.foreground().style() == Qt::NoBrush
                                                              ? QColor(Qt::black)
                                                              : format.foreground().color())));
    // The first-line indent is leftMargin plus textIndent: leftMargin 24 px with textIndent -12 px
    // gives firstLine 9 pt and left 18 pt.
    const QTextBlockFormat block = cursor.blockFormat();
    const int left = pixelsToPoints(block.leftMargin());
    m_ruler->showIndents({pixelsToPoints(block.leftMargin() + block.textIndent()), left,
                          pixelsToPoints(block.rightMargin())});
    // Cut and Copy, both menu item and button, are enabled only while text is selected.
    const bool selected = cursor.hasSelection();
    m_cut->setEnabled(selected);
    m_copy->setEnabled(selected);
    m_cutButton->setEnabled(selected);
    m_copyButton->setEnabled(selected);
    m_mirroring = false;
    updateStatus();
}

// Converts the ruler's points back to pixels; textIndent is stored relative to the left margin, so
// firstLine 9 and left 18 give leftMargin 24 px and textIndent -12 px.
void TfrmRTFEdit::applyIndents(const TRtfRuler::Indents& indents)
{
    QTextBlockFormat format;
    format.setLeftMargin(pointsToPixels(indents.left));
    format.setTextIndent(pointsToPixels(indents.firstLine) - pointsToPixels(indents.left));
    // A negative right indent is applied as 0.
    format.setRightMargin(pointsToPixels(qMax(0, indents.right)));
    QTextCursor cursor = m_editor->textCursor();
    // Merging applies the margins to every paragraph the selection touches, leaving their other
    // block properties alone.
    cursor.mergeBlockFormat(format);
    m_editor->setTextCursor(cursor);
    // Resyncs the ruler, which then shows the indents read back from the text after the
    // pixel-to-point truncation.
    mirrorSelection();
}

void TfrmRTFEdit::toggleBullets(bool on)
{
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes adding or removing bullets a single undo step.
    cursor.beginEditBlock();
    if (on) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = cursor.currentList()) {
        // Walks from the paragraph holding the selection start to the one holding the end, a
        // single paragraph when nothing is selected, and also stops at the document's end.
        const QTextBlock first = m_editor->document()->findBlock(cursor.selectionStart());
        const QTextBlock last = m_editor->document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            // Each paragraph leaves the list found at the cursor and gets indent level 0, so it no
            // longer sits indented like a list item.
            list->remove(block);
            QTextCursor blockCursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            blockCursor.setBlockFormat(format);
            if (block == last)
                break;
        }
    }
    cursor.endEditBlock();
    mirrorSelection();
}

void TfrmRTFEdit::chooseColor()
{
    // Starts the chooser from black when the text has no colour of its own, the same rule
    // mirrorSelection uses for the icon.
    const QBrush current = m_editor->currentCharFormat().foreground();
    const QColor initial = current.style() == Qt::NoBrush ? QColor(Qt::black) : current.color();
    // Calls the callable that choosers::colorChooser returns, with the starting colour and the
    // colour button; an empty result means the choice was cancelled and nothing changes.
    const std::optional<QColor> chosen = choosers::colorChooser()(initial, m_color);
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setForeground(*chosen);
    mergeFormat(format);
    // Refreshes the colour button's icon from the new current format.
    mirrorSelection();
}

void TfrmRTFEdit::chooseFont()
{
    bool ok = false;
    // ok stays false when the dialog is cancelled.
    const QFont font = QFontDialog::getFont(&ok, m_editor->currentCharFormat().font(), this);
    if (!ok)
        return;
    QTextCharFormat format;
    // setFont sets every font property at once, so the chosen family, size, weight and style all
    // replace the selection's.
    format.setFont(font);
    mergeFormat(format);
    mirrorSelection();
}

void TfrmRTFEdit::updateCaption()
{
    // Shows only the file name without its folder: "/docs/a.rtf" gives "a.rtf - " followed by the
    // application title.
    setWindowTitle(QStringLiteral("%1 - %2").arg(QFileInfo(m_fileName).fileName(), applicationTitle()));
}

void TfrmRTFEdit::updateStatus()
{
    const QTextCursor cursor = m_editor->textCursor();
    // Line is the paragraph number, not a wrapped screen line, and both numbers are 1-based and
    // padded to width 3, so the caret at the start shows "Line:   1   Col:   1".
    m_position->setText(QStringLiteral("Line: %1   Col: %2")
                            .arg(cursor.blockNumber() + 1, 3)
                            .arg(cursor.positionInBlock() + 1, 3));
    m_modified->setText(m_editor->document()->isModified() ? QStringLiteral("Modified") : QString());
}

// Returns true when the caller may go on replacing the text: nothing modified, the user declined
// to save, or the save succeeded.
bool TfrmRTFEdit::askToSaveChanges()
{
    if (!m_editor->document()->isModified())
        return true;
    switch (askYesNoCancel(this, QStringLiteral("Save changes to %1?").arg(m_fileName))) {
    // A cancelled Save As dialog or a failed write makes this false, so the caller stops.
    case TYesNoCancel::Yes: return save();
    case TYesNoCancel::No: return true;
    case TYesNoCancel::Cancel: break;
    }
    return false;
}

bool TfrmRTFEdit::openFile(const QString& path)
{
    QFile file(path);
    // On failure the message is shown and both the text and m_fileName stay as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        docmessages::show(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    setRichText(file.readAll());
    m_fileName = path;
    updateCaption();
    // Called directly because setRichText clears the modified flag without a signal when it was
    // already clear.
    updateStatus();
    return true;
}

bool TfrmRTFEdit::saveFile(const QString& path)
{
    TVelOutputFile out(path);
    // Short-circuits in order: a failed open skips the write, and a failed write skips the commit;
    // any of the three reports out's error.
    if (!out.openOutput() || out.write(richText()) < 0 || !out.commit()) {
        docmessages::show(QStringLiteral("Cannot save %1: %2").arg(path, out.errorString()));
        return false;
    }
    m_fileName = path;
    // Clearing the flag emits modificationChanged only if the text was modified; the explicit
    // updateStatus covers the other case.
    m_editor->document()->setModified(false);
    updateCaption();
    updateStatus();
    return true;
}

void TfrmRTFEdit::open()
{
    if (!askToSaveChanges())
        return;
    // The dialog starts in the application's folder; an empty path means it was cancelled.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QCoreApplication::applicationDirPath(),
                                                      QStringLiteral("Rich text files (*.rtf);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool TfrmRTFEdit::save()
{
    // A name still equal to the constructor's "Untitled" sends the save through the Save As
    // dialog.
    if (m_fileName == QLatin1String("Untitled"))
        return saveAs();
    return saveFile(m_fileName);
}

bool TfrmRTFEdit::saveAs()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own overwrite prompt is turned off; the Yes/No/Cancel question below asks
    // instead, and anything but Yes stops the save.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A typed name without a suffix gets ".rtf" appended.
    dialog.setDefaultSuffix(QStringLiteral("rtf"));
    dialog.setNameFilter(QStringLiteral("Rich text files (*.rtf);;All files (*)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().first();
    if (QFileInfo::exists(path)
        && askYesNoCancel(this, QStringLiteral("OK to overwrite %1").arg(path)) != TYesNoCancel::Yes)
        return false;
    return saveFile(path);
}

void TfrmRTFEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag carrying URLs is accepted here; the editing box refuses drops, so drops over it
    // reach this dialog.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmRTFEdit::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used, only a local file is opened, and a Cancel in the save prompt
    // abandons the drop.
    if (urls.isEmpty() || !urls.first().isLocalFile() || !askToSaveChanges())
        return;
    openFile(urls.first().toLocalFile());
    event->acceptProposedAction();
}

std::optional<QByteArray> TfrmRTFEdit::editRichText(const QByteArray& text, QWidget* caller)
{
    // A null caller gives the dialog no parent; otherwise it is parented to the caller's top-level
    // window so it centres over it.
    TfrmRTFEdit editor(caller ? caller->window() : nullptr);
    editor.setRichText(text);
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    // On OK the RTF is returned even when nothing was edited.
    return editor.richText();
}
