/*
 * Builds the "Database Login" dialog and installs it as the login prompt hook. The hook shows the
 * dialog modally over the active window; on OK it replaces the login with the typed user name and
 * password, keeping the database name it was given, and answers true; on Cancel it answers false
 * and leaves the login unchanged.
 */
#include "data_ui/login_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(const loginprompt::Login& login, QWidget* parent)
    : QDialog(parent), m_databaseName(login.databaseName), m_userName(new QLineEdit(this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(tr("Database Login"));
    auto* database = new QLabel(login.databaseName, this);
    database->setObjectName(QStringLiteral("lblDatabaseName"));
    database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = database->font();
    bold.setBold(true);
    database->setFont(bold);
    m_userName->setObjectName(QStringLiteral("edUserName"));
    m_userName->setText(login.userName);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setText(login.password);
    m_userName->setMinimumWidth(220);

    auto* form = new QFormLayout;
    form->addRow(tr("Database:"), database);
    form->addRow(tr("&User Name:"), m_userName);
    form->addRow(tr("&Password:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // SetFixedSize keeps the dialog at its layout's size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The stored user name usually stands; the password is what is asked for.
    if (login.userName.isEmpty())
        m_userName->setFocus();
    else {
        m_password->setFocus();
        // With the password selected, typing replaces the stored one instead of appending to it.
        m_password->selectAll();
    }
}

loginprompt::Login TfrmLogin::login() const
{
    // The database name is the one passed in, since the dialog only shows it.
    return {m_databaseName, m_userName->text(), m_password->text()};
}

namespace datawindows {

void installLoginWindow()
{
    loginprompt::setHook([](loginprompt::Login& login) {
        TfrmLogin window(login, QApplication::activeWindow());
        if (window.exec() != QDialog::Accepted)
            return false;
        login = window.login();
        return true;
    });
}

} // namespace datawindows
