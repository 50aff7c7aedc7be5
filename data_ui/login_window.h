// TfrmLogin: the "Database Login" window a database connection with LoginPrompt set shows
// before it connects: the database's name, the user name (the stored one to start with)
// and the password. OK (Enter) confirms, Cancel (Escape) gives up the connection.
#pragma once

#include "data/login_prompt.h"

#include <QDialog>

class QLineEdit;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(const loginprompt::Login& login, QWidget* parent = nullptr);

    // The login with what the user typed.
    loginprompt::Login login() const;

private:
    QString m_databaseName;
    QLineEdit* m_userName;
    QLineEdit* m_password;
};

namespace datawindows {

// Makes every prompting database connection ask through a modal TfrmLogin over the
// active window.
void installLoginWindow();

} // namespace datawindows
