/*
 * A tool window that drives a TVelMWEdit's search. The constructor builds the find field, an
 * optional replace field, three option boxes, a status line and buttons wired to findNext,
 * replaceOne and replaceAll. Each action reads the boxes afresh, calls the editor and reports the
 * result in the status line. The replace field and its two buttons are only created when the
 * dialog is built with replace set, so replaceOne and replaceAll are reachable only then, while
 * m_replace stays null otherwise.
 */
#include "editor/search_dialog.h"

#include "editor/vel_mw_edit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVelSearch::TfrmVelSearch(TVelMWEdit* editor, bool replace, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_editor(editor)
{
    setObjectName(QStringLiteral("frmVelSearch"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto* form = new QFormLayout;
    // Seeded with the editor's selection if there is one, else its last search text, so a selected
    // word is ready to search at once.
    m_find = new QLineEdit(editor->hasSelectedText() ? editor->selectedText() : editor->lastSearch(), this);
    m_find->setObjectName(QStringLiteral("edFind"));
    form->addRow(QStringLiteral("&Text to find:"), m_find);
    if (replace) {
        m_replace = new QLineEdit(this);
        m_replace->setObjectName(QStringLiteral("edReplace"));
        form->addRow(QStringLiteral("&Replace with:"), m_replace);
    }
    m_caseSensitive = new QCheckBox(QStringLiteral("&Case sensitive"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("&Whole words only"), this);
    m_backward = new QCheckBox(QStringLiteral("Search &backward"), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("&Find next"), QDialogButtonBox::ActionRole);
    next->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button it runs on Enter in the find field.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TfrmVelSearch::findNext);
    if (replace) {
        QPushButton* one = buttons->addButton(QStringLiteral("Re&place"), QDialogButtonBox::ActionRole);
        one->setObjectName(QStringLiteral("btnReplace"));
        connect(one, &QPushButton::clicked, this, &TfrmVelSearch::replaceOne);
        QPushButton* all = buttons->addButton(QStringLiteral("Replace &all"), QDialogButtonBox::ActionRole);
        all->setObjectName(QStringLiteral("btnReplaceAll"));
        connect(all, &QPushButton::clicked, this, &TfrmVelSearch::replaceAll);
    }
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_caseSensitive);
    layout->addWidget(m_wholeWord);
    layout->addWidget(m_backward);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    // With the seeded text selected, typing replaces it outright.
    m_find->selectAll();
    m_find->setFocus();
}

void TfrmVelSearch::findNext()
{
    // The boxes are read at each click, so a toggled option takes effect on the next search;
    // forward is the inverse of the backward box.
    const TVelMWEdit::SearchOptions options{m_caseSensitive->isChecked(), m_wholeWord->isChecked(),
                                            !m_backward->isChecked()};
    // An empty status on success clears any earlier not-found message.
    setStatus(m_editor->find(m_find->text(), options) ? QString()
                                                      : QStringLiteral("'%1' was not found").arg(m_find->text()));
}

void TfrmVelSearch::replaceOne()
{
    // The editor replaces only a selection equal to its last search text; otherwise this just
    // moves to the next match, so a first click finds and a second one replaces.
    if (!m_editor->replaceSelection(m_replace->text()))
        findNext();
}

void TfrmVelSearch::replaceAll()
{
    // Replace all always runs forward from the start of the text, whatever the backward box says.
    const TVelMWEdit::SearchOptions options{m_caseSensitive->isChecked(), m_wholeWord->isChecked(), true};
    const int count = m_editor->replaceAll(m_find->text(), m_replace->text(), options);
    // The editor's count, for example "3 replaced", or "0 replaced" when nothing matched or the
    // find text is empty.
    setStatus(QStringLiteral("%1 replaced").arg(count));
}

void TfrmVelSearch::setStatus(const QString& text)
{
    m_status->setText(text);
}
