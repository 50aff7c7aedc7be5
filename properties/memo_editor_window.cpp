/*
 * Builds a dialog holding an editing box from the text editor factory, an expression button, OK
 * and Cancel. Placement is read once, on first show, or again when script mode switches the key
 * after that. It is written back on destruction only if it was read, under whichever key is
 * current. editText sets up the window, runs it modally and returns the editor's text only on OK.
 */
#include "properties/memo_editor_window.h"

#include "core/component.h"
#include "core/settings/settings_store.h"
#include "core/settings/window_settings.h"
#include "core/strings/ui_strings.h"
#include "design/text_editor_interface.h"
#include "editor/text_editor_class.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The window's texts in the string table.
enum TextId { kCaption = 33158, kExpression = 33207, kOk = 33264, kCancel = 33266 };

// Frame height of the visible top-level window named frmVelmor, or 0 when none is visible;
// readPlacement passes it on together with the screen size.
int mainWindowHeight()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmVelmor") && window->isVisible())
            return window->frameGeometry().height();
    }
    return 0;
}

} // namespace

TfrmVelMemo::TfrmVelMemo(TComponent* owner, QWidget* parent)
    : QDialog(parent), m_owner(owner), m_placementKey(kMemoEditorSection)
{
    setObjectName(QStringLiteral("frmVelMemo"));
    setWindowTitle(LoadMessageString(kCaption));
    setSizeGripEnabled(true);
    const texteditors::Created created = texteditors::createTextEditor(this);
    m_box = created.widget;
    m_editor = created.editor;
    m_box->setObjectName(QStringLiteral("Memo"));
    m_expression = new QPushButton(LoadUiString(kExpression), this);
    m_expression->setObjectName(QStringLiteral("btnExpression"));
    auto* ok = new QPushButton(LoadUiString(kOk), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    // With OK neither default nor auto-default, Enter never presses a button on the dialog's
    // behalf.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(LoadUiString(kCancel), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_expression, &QPushButton::clicked, this, &TfrmVelMemo::insertExpression);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_expression);
    bar->addStretch();
    bar->addWidget(ok);
    bar->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_box, 1);
    layout->addLayout(bar);
}

TfrmVelMemo::~TfrmVelMemo()
{
    if (m_placed)
        writeGeometry(userSettings(), m_placementKey, geometry());
}

void TfrmVelMemo::setExpressionButtonVisible(bool visible)
{
    m_expression->setVisible(visible);
}

void TfrmVelMemo::setScriptMode()
{
    m_editor->setHighlighter(QStringLiteral("VBScript"));
    setWindowTitle(QStringLiteral("VB Script"));
    // If the window was already placed under the memo key, placement is read again under the
    // script key; otherwise the first show reads it.
    m_placementKey = kScriptEditorSection;
    if (m_placed)
        readPlacement();
}

void TfrmVelMemo::showEvent(QShowEvent* event)
{
    if (!m_placed)
        readPlacement();
    QDialog::showEvent(event);
}

void TfrmVelMemo::readPlacement()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen, and then to 1024 by 768 when no screen is known.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    setGeometry(readCentredGeometry(userSettings(), m_placementKey, kTextEditorDefaultSize, screenSize,
                                    mainWindowHeight()));
    m_placed = true;
}

void TfrmVelMemo::insertExpression()
{
    const choosers::ExpressionEditor& edit = choosers::expressionEditor();
    // The expression editor is a callable that may be empty; when it is, the window only beeps.
    if (!edit) {
        QApplication::beep();
        return;
    }
    // The selection is handed to the editor, with the expression button as caller, and is replaced
    // only when a value comes back.
    if (const auto expression = edit(m_editor->getSelText(), m_owner, m_expression))
        m_editor->setSelText(*expression);
}

std::optional<QString> TfrmVelMemo::editText(const QString& text, TComponent* owner, bool scriptMode,
                                             bool expressionButton, QWidget* caller)
{
    TfrmVelMemo window(owner, caller ? caller->window() : nullptr);
    window.setExpressionButtonVisible(expressionButton);
    window.textEditor()->setText(text);
    if (scriptMode)
        window.setScriptMode();
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.textEditor()->getText();
}
