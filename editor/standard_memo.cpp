/*
 * Adapts QPlainTextEdit to the text editor interface: the text and the selection go through its
 * cursor, and one change handler at a time is attached.
 */
#include "editor/standard_memo.h"

TVelStandardMemo::TVelStandardMemo(QWidget* parent) : QPlainTextEdit(parent) {}

QString TVelStandardMemo::getText() const
{
    return toPlainText();
}

void TVelStandardMemo::setText(const QString& text)
{
    setPlainText(text);
}

void TVelStandardMemo::setSelText(const QString& text)
{
    textCursor().insertText(text);
}

QString TVelStandardMemo::getSelText() const
{
    // Qt marks line breaks in a selection with the paragraph separator; they become newlines
    // before the cut to 1023 characters.
    return textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).left(kMaxSelText);
}

void TVelStandardMemo::setOnChange(std::function<void()> handler)
{
    // Dropping the earlier connection keeps one handler live; an empty handler only detaches.
    disconnect(m_changeConnection);
    if (handler)
        m_changeConnection = connect(this, &QPlainTextEdit::textChanged, this, std::move(handler));
}
