/*
 * A Scintilla-based code editor behind the text editor interface, with SQL or VBScript
 * highlighting, a gutter of line numbers and bookmarks, find and replace, and keyboard shortcuts.
 * setHighlighter switches highlighting by name, and each lexer change clears the previous one
 * first. find, findNext, findPrevious and replaceSelection share the last search text and options,
 * which replaceAll also records. Bookmarks are one Scintilla marker on the bookmark margin,
 * toggled by clicking the margin or with Ctrl+F2. keyPressEvent takes the editor's shortcuts
 * before Scintilla's own key handling.
 */
#include "editor/vel_mw_edit.h"

#include "editor/search_dialog.h"

#include <Qsci/qscilexersql.h>

#include <QInputDialog>

#include <QFont>
#include <QKeyEvent>

namespace {

// Margin 0 shows line numbers and margin 1 the bookmark symbols; showGutter shows or hides them as
// a pair.
constexpr int kLineNumberMargin = 0;
// Style numbers of Scintilla's VBScript lexer.
enum VBStyle { kVbComment = 1, kVbNumber = 2, kVbKeyword = 3, kVbString = 4, kVbOperator = 6, kVbDate = 8,
               kVbStringEol = 9, kVbLastStyle = 12 };
constexpr int kBookmarkMargin = 1;

// Space-separated words passed as keyword set 0 to the VBScript lexer in useVBScriptLexer.
const char* const kVBScriptKeywords =
    "and as boolean byref byte byval call case class const currency dim do double each else elseif empty end "
    "eqv erase error exit explicit false for function get goto if imp in integer is let like long loop me mod "
    "new next not nothing null on option or preserve private property public randomize redim rem resume select "
    "set single static step string sub then to true until wend while with xor";

QFont editorFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSize(10);
    return font;
}

} // namespace

TVelMWEdit::TVelMWEdit(QWidget* parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("VelMWEdit"));
    // The document is kept as UTF-8, so text beyond Latin-1 is held as it was typed.
    setUtf8(true);
    setFont(editorFont());
    setMarginsFont(editorFont());
    setMarginType(kLineNumberMargin, QsciScintilla::NumberMargin);
    setMarginType(kBookmarkMargin, QsciScintilla::SymbolMargin);
    // markerDefine returns the number it allocated, and the mask below admits only that marker, so
    // no other marker shows in the bookmark margin.
    m_bookmarkMarker = markerDefine(QsciScintilla::Circle);
    setMarkerBackgroundColor(QColor(0, 90, 200), m_bookmarkMarker);
    setMarginMarkerMask(kBookmarkMargin, 1 << m_bookmarkMarker);
    // Clicks on the bookmark margin emit marginClicked instead of selecting lines, and the handler
    // turns them into toggleBookmark.
    setMarginSensitivity(kBookmarkMargin, true);
    connect(this, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == kBookmarkMargin)
                    toggleBookmark(line);
            });
    // A change in the line count can add a digit, for example going from 99 to 100 lines, so the
    // number margin is resized.
    connect(this, &QsciScintilla::linesChanged, this, &TVelMWEdit::updateLineNumberWidth);
    setAutoIndent(true);
    setTabWidth(4);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    showGutter(true);
}

TVelMWEdit::~TVelMWEdit()
{
    disconnect(m_changeConnection);
}

QString TVelMWEdit::getText() const
{
    return text();
}

void TVelMWEdit::setText(const QString& text)
{
    QsciScintilla::setText(text);
}

QString TVelMWEdit::getHighlighter() const
{
    switch (m_highlighting) {
    case Highlighting::Sql:
        return QStringLiteral("SQL");
    case Highlighting::VBScript:
        return QStringLiteral("VBScript");
    case Highlighting::None:
        break;
    }
    // None and any value not listed above give this fallback name.
    return QStringLiteral("Not assigned yet");
}

void TVelMWEdit::setHighlighter(const QString& name)
{
    // Names match without regard to case. The lexer is rebuilt only when the mode changes, but the
    // gutter is set each time: hidden for SQL, shown for VBScript.
    if (name.compare(u"SQL", Qt::CaseInsensitive) == 0) {
        if (m_highlighting != Highlighting::Sql)
            useSqlLexer();
        showGutter(false);
    } else if (name.compare(u"VBScript", Qt::CaseInsensitive) == 0) {
        if (m_highlighting != Highlighting::VBScript)
            useVBScriptLexer();
        showGutter(true);
    } else {
        // Any other name, including an empty one, drops highlighting but leaves the gutter as it
        // was.
        clearHighlighting();
    }
}

void TVelMWEdit::clearHighlighting()
{
    // Detaching the lexer before deleting it leaves Scintilla no pointer to the freed object;
    // container lexing and clearing all styles then leave the text unstyled.
    setLexer(nullptr);
    delete m_lexer;
    m_lexer = nullptr;
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    SendScintilla(SCI_STYLECLEARALL);
    m_highlighting = Highlighting::None;
}

void TVelMWEdit::useSqlLexer()
{
    // Clearing first frees the previous lexer and resets the styles, so no VBScript styling
    // carries over.
    clearHighlighting();
    auto* lexer = new QsciLexerSQL(this);
    lexer->setDefaultFont(editorFont());
    lexer->setFont(editorFont());
    m_lexer = lexer;
    setLexer(lexer);
    m_highlighting = Highlighting::Sql;
}

// Scintilla's own VBScript lexer, reached through its message interface since the
// library offers no lexer class for it.
void TVelMWEdit::useVBScriptLexer()
{
    clearHighlighting();
    // The lexer is set by message, so m_lexer stays null in this mode and there is nothing to free
    // later.
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_VBSCRIPT));
    SendScintilla(SCI_SETKEYWORDS, 0ul, kVBScriptKeywords);
    const QFont font = editorFont();
    // Styles 0 to kVbLastStyle (12) get the editor font's family; the size is not set here.
    for (int style = 0; style <= kVbLastStyle; ++style)
        SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(style), font.family().toUtf8().constData());
    const auto colour = [this](int style, const QColor& colour, bool bold = false) {
        SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(style), colour);
        SendScintilla(SCI_STYLESETBOLD, static_cast<unsigned long>(style), static_cast<long>(bold));
    };
    colour(kVbComment, QColor(0, 128, 0));
    colour(kVbNumber, QColor(0, 0, 160));
    colour(kVbKeyword, QColor(0, 0, 200), true);
    colour(kVbString, QColor(160, 0, 0));
    colour(kVbStringEol, QColor(160, 0, 0));
    colour(kVbOperator, QColor(80, 80, 80));
    colour(kVbDate, QColor(128, 0, 128));
    // Restyles the whole text (an end of -1), so text already present shows the new colours at
    // once.
    SendScintilla(SCI_COLOURISE, 0ul, -1l);
    m_highlighting = Highlighting::VBScript;
}

void TVelMWEdit::showGutter(bool visible)
{
    // 14 pixels for the bookmark margin; its width also serves as the gutter's shown state, which
    // updateLineNumberWidth checks.
    setMarginWidth(kBookmarkMargin, visible ? 14 : 0);
    if (visible)
        updateLineNumberWidth();
    else
        setMarginWidth(kLineNumberMargin, 0);
}

bool TVelMWEdit::gutterVisible() const
{
    // The number margin is non-zero only while the gutter is shown, because updateLineNumberWidth
    // returns early while the bookmark margin is hidden.
    return marginWidth(kLineNumberMargin) > 0;
}

void TVelMWEdit::updateLineNumberWidth()
{
    if (marginWidth(kBookmarkMargin) == 0)
        return;
    // The width is measured on a string of nines one digit longer than the line count; for
    // example, 250 lines give "9999", leaving room for a spare digit.
    setMarginWidth(kLineNumberMargin, QString(QString::number(lines()).size() + 1, QLatin1Char('9')));
}

void TVelMWEdit::setSelText(const QString& text)
{
    if (hasSelectedText())
        replaceSelectedText(text);
    else
        insert(text);
}

QString TVelMWEdit::getSelText() const
{
    // Unlike the standard memo, the selection is returned whole, with no length cut.
    return selectedText();
}

void TVelMWEdit::setOnChange(std::function<void()> handler)
{
    disconnect(m_changeConnection);
    if (handler)
        m_changeConnection = connect(this, &QsciScintilla::textChanged, this, std::move(handler));
}

bool TVelMWEdit::find(const QString& text, const SearchOptions& options)
{
    // The text and options are stored before the empty check, so even an empty search becomes the
    // one F3 repeats.
    m_lastSearch = text;
    m_lastOptions = options;
    if (text.isEmpty())
        return false;
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    // A backward search starts at the start of the selection rather than at the cursor, so a match
    // that is already selected is not found again.
    if (!options.forward && hasSelectedText()) {
        int lineTo = 0;
        int indexTo = 0;
        getSelection(&line, &index, &lineTo, &indexTo);
    }
    // Plain text, not a regular expression, with wrapping on, so the search goes on from the other
    // end of the text.
    return findFirst(text, false, options.caseSensitive, options.wholeWord, true, options.forward, line, index);
}

bool TVelMWEdit::findNext()
{
    // F3 repeats the last search forward and Shift+F3 backward, whatever direction it was first
    // made in.
    SearchOptions options = m_lastOptions;
    options.forward = true;
    return find(m_lastSearch, options);
}

bool TVelMWEdit::findPrevious()
{
    SearchOptions options = m_lastOptions;
    options.forward = false;
    return find(m_lastSearch, options);
}

bool TVelMWEdit::replaceSelection(const QString& replacement)
{
    // Only a selection equal to the last search text under its case rule qualifies; after a
    // case-insensitive search for "Name", a selected "NAME" does. The next match is then selected.
    if (!hasSelectedText()
        || selectedText().compare(m_lastSearch, m_lastOptions.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
        return false;
    replaceSelectedText(replacement);
    findNext();
    return true;
}

int TVelMWEdit::replaceAll(const QString& text, const QString& replacement, const SearchOptions& options)
{
    if (text.isEmpty())
        return 0;
    int count = 0;
    // One undo action, so a single undo restores every replacement.
    beginUndoAction();
    // From the start, never wrapping, so that a replacement containing the text is not
    // found again.
    bool found = findFirst(text, false, options.caseSensitive, options.wholeWord, false, true, 0, 0);
    while (found) {
        replace(replacement);
        ++count;
        // QsciScintilla::findNext continues the findFirst search above; this class's findNext
        // would instead start a new search with wrapping.
        found = QsciScintilla::findNext();
    }
    endUndoAction();
    // Recorded afterwards, so F3 and Replace continue with the same text.
    m_lastSearch = text;
    m_lastOptions = options;
    return count;
}

void TVelMWEdit::toggleBookmark(int line)
{
    if (hasBookmark(line))
        markerDelete(line, m_bookmarkMarker);
    else
        markerAdd(line, m_bookmarkMarker);
}

bool TVelMWEdit::hasBookmark(int line) const
{
    // markersAtLine is not const, hence the cast; it returns a bit mask of the markers on the
    // line.
    return const_cast<TVelMWEdit*>(this)->markersAtLine(line) & (1u << m_bookmarkMarker);
}

QList<int> TVelMWEdit::bookmarks() const
{
    QList<int> lines;
    auto* self = const_cast<TVelMWEdit*>(this);
    // markerFindNext returns -1 when no marked line remains, which ends the loop; the lines come
    // in ascending order.
    for (int line = self->markerFindNext(0, 1 << m_bookmarkMarker); line >= 0;
         line = self->markerFindNext(line + 1, 1 << m_bookmarkMarker))
        lines.append(line);
    return lines;
}

bool TVelMWEdit::gotoNextBookmark(bool forward)
{
    const QList<int> marked = bookmarks();
    if (marked.isEmpty())
        return false;
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    int target = forward ? marked.first() : marked.last();
    for (int candidate : marked) {
        if (forward && candidate > line) {
            target = candidate;
            break;
        }
        if (!forward && candidate < line)
            target = candidate;
    }
    setCursorPosition(target, 0);
    ensureLineVisible(target);
    return true;
}

void TVelMWEdit::gotoLine(int line)
{
    const int target = std::clamp(line - 1, 0, std::max(lines() - 1, 0));
    setCursorPosition(target, 0);
    ensureLineVisible(target);
}

void TVelMWEdit::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl, Shift and Alt count, so a keypad state does not stop a shortcut from matching.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    if (key == Qt::Key_F2 && modifiers == Qt::ControlModifier)
        return toggleBookmark(line);
    if (key == Qt::Key_F2 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        // F2 goes to the next bookmark, Shift+F2 to the previous one.
        gotoNextBookmark(modifiers == Qt::NoModifier);
        return;
    }
    if (key == Qt::Key_F3 && modifiers == Qt::NoModifier) {
        findNext();
        return;
    }
    if (key == Qt::Key_F3 && modifiers == Qt::ShiftModifier) {
        findPrevious();
        return;
    }
    if (modifiers == Qt::ControlModifier && (key == Qt::Key_F || key == Qt::Key_R)) {
        openSearch(key == Qt::Key_R);
        return;
    }
    if (modifiers == Qt::ControlModifier && key == Qt::Key_G) {
        bool ok = false;
        // Offers the current line, 1-based, with the line count as the upper bound, which is at
        // least 1 even for an empty text.
        const int target = QInputDialog::getInt(this, QStringLiteral("Go to line"), QStringLiteral("Line:"), line + 1,
                                                1, std::max(lines(), 1), 1, &ok);
        if (ok)
            gotoLine(target);
        return;
    }
    // Keys not handled above get Scintilla's usual editing.
    QsciScintilla::keyPressEvent(event);
}

void TVelMWEdit::openSearch(bool replace)
{
    // Any open search window is deleted first, so at most one exists at a time.
    delete m_search;
    m_search = new TfrmVelSearch(this, replace, this);
    // The window frees itself when it is closed.
    m_search->setAttribute(Qt::WA_DeleteOnClose);
    // Below the editor's window, so that the text, its selected match and the window's
    // buttons stay in sight.
    m_search->adjustSize();
    // Placed in screen coordinates 2 pixels below the bottom edge of the editor's top-level
    // window.
    m_search->move(window()->mapToGlobal(QPoint(0, window()->height() + 2)));
    m_search->show();
    m_search->raise();
    m_search->activateWindow();
}
