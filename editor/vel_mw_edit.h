// TVelMWEdit: the code editor of the script and SQL windows, a Scintilla editor with
// VBScript or SQL highlighting, a gutter with line numbers and bookmarks, search and
// replace, and these keys:
//   Ctrl+F find, Ctrl+R replace, F3 find next, Shift+F3 find previous,
//   Ctrl+F2 set or clear a bookmark on the caret's line, F2 next bookmark,
//   Shift+F2 previous bookmark, Ctrl+G go to line.
#pragma once

#include "design/text_editor_interface.h"
#include "editor/search_dialog.h"

#include <Qsci/qsciscintilla.h>

#include <QPointer>

class QsciLexer;

class TVelMWEdit : public QsciScintilla, public IVelTextEditor {
    Q_OBJECT
public:
    enum class Highlighting { None, Sql, VBScript };

    explicit TVelMWEdit(QWidget* parent = nullptr);
    ~TVelMWEdit() override;

    // IVelTextEditor
    QString getText() const override;
    void setText(const QString& text) override;
    QString getHighlighter() const override;
    void setHighlighter(const QString& name) override;
    void setSelText(const QString& text) override;
    QString getSelText() const override;
    void setOnChange(std::function<void()> handler) override;

    Highlighting highlighting() const { return m_highlighting; }
    bool gutterVisible() const;

    // Search. Finding selects the match and answers whether there was one; the search
    // wraps around the end of the text.
    struct SearchOptions {
        bool caseSensitive = false;
        bool wholeWord = false;
        bool forward = true;
    };
    bool find(const QString& text, const SearchOptions& options);
    bool findNext() override;
    bool findPrevious();
    // Replaces the selected match and finds the next; answers whether one was replaced.
    bool replaceSelection(const QString& replacement);
    // Replaces every match; answers how many.
    int replaceAll(const QString& text, const QString& replacement, const SearchOptions& options);
    QString lastSearch() const { return m_lastSearch; }

    // Bookmarks (0-based lines).
    void toggleBookmark(int line);
    bool hasBookmark(int line) const;
    QList<int> bookmarks() const;
    // Moves the caret to the next (or previous) bookmarked line, wrapping; false without any.
    bool gotoNextBookmark(bool forward = true);

    // Moves the caret to the start of a 1-based line.
    void gotoLine(int line);

    // Opens the find (or replace) window for this editor.
    void openSearch(bool replace);
    TfrmVelSearch* searchWindow() const { return m_search; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clearHighlighting();
    void useVBScriptLexer();
    void useSqlLexer();
    void showGutter(bool visible);
    void updateLineNumberWidth();

    Highlighting m_highlighting = Highlighting::None;
    QsciLexer* m_lexer = nullptr;
    QString m_lastSearch;
    SearchOptions m_lastOptions;
    QMetaObject::Connection m_changeConnection;
    int m_bookmarkMarker = 1;
    QPointer<TfrmVelSearch> m_search;
};
