/*
 * A small modal dialog that asks for a new speed bar's name with a label, an edit box and
 * OK/Cancel buttons. It accepts or rejects through the button box, and name() returns the text the
 * caller reads after it closes.
 */
#include "workspace/toolbar_name_window.h"

#include "core/strings/ui_strings.h"
#include "workspace/screen_placement.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSpdName::TfrmSpdName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSpdName"));
    setWindowTitle(LoadUiString(33306));
    m_label = new QLabel(LoadUiString(33329), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edName"));
    // Through the buddy link, the label's mnemonic moves focus to the edit box.
    m_label->setBuddy(m_edit);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(LoadUiString(33264), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    // As the default button, OK accepts the dialog when Enter is pressed in the edit box.
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(LoadUiString(33266), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    setMinimumWidth(260);
    resize(sizeHint());
    centreOnScreen(this);
}

QString TfrmSpdName::name() const
{
    // Surrounding spaces are dropped, so a name of only spaces comes back empty.
    return m_edit->text().trimmed();
}
