/*
 * Lays out the waiting text above a box with a single Cancel button. The box's rejected signal and
 * the dialog's own reject() both lead to cancel().
 */
#include "controls_ui/cancel_wait_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCancelWait::TfrmCancelWait(const QString& title, const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("WaitText"));
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmCancelWait::cancel);
    layout->addWidget(buttons);
}

void TfrmCancelWait::cancel()
{
    if (m_cancelled)
        return;
    // The flag is set before stop() runs, so a Cancel, Escape or close that arrives while stop()
    // is working returns early.
    m_cancelled = true;
    m_cancelButton->setEnabled(false);
    stop();
}

// This does not call QDialog::reject, so Escape or closing does not hide the window by itself.
void TfrmCancelWait::reject()
{
    cancel();
}
