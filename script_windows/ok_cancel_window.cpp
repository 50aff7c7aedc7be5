/*
 * A script-facing dialog. TfrmVelOkCancel owns a top-level QDialog that holds a TDialogScrollBox
 * above an OK/Cancel strip, and keeps its TWinControl bounds and the window in step. setBounds
 * pushes the size to the window, and the event filter pulls the window's moves and resizes back
 * into the bounds. The invoker adds "showmodal" for scripts, which returns 1 for OK or 2 for
 * anything else.
 */
#include "script_windows/ok_cancel_window.h"

#include "script_windows/script_dialog_controls.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kDesignedWidth = 257;
constexpr int kDesignedHeight = 123;

} // namespace

TfrmVelOkCancel::TfrmVelOkCancel(TComponent* owner) : TWinControl(owner)
{
    // The dialog has no parent, so the destructor deletes it; m_window is a QPointer and becomes
    // null if the dialog is destroyed elsewhere.
    m_window = new QDialog;
    m_window->setObjectName(QStringLiteral("frmVelOkCancel"));
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollBox = new TDialogScrollBox(this);
    m_scrollBox->setNameUnchecked(QStringLiteral("ScrollBox"));
    layout->addWidget(m_scrollBox->widget(), 1);
    m_scrollBox->widget()->show();

    auto* buttons = new QDialogButtonBox(m_window);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, m_window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, m_window, &QDialog::reject);
    auto* strip = new QVBoxLayout;
    strip->setContentsMargins(8, 4, 8, 8);
    strip->addWidget(buttons);
    layout->addLayout(strip);
    // The override resizes the window to the designed 257x123; left and top only set the bounds.
    setBounds(0, 0, kDesignedWidth, kDesignedHeight);
    // The filter lets eventFilter see the dialog's Move and Resize events.
    m_window->installEventFilter(this);
}

TfrmVelOkCancel::~TfrmVelOkCancel()
{
    // A dialog still on the screen (a script that lets go of it from inside one of its
    // own events) is closed and goes once its event has returned.
    if (m_window && m_window->isVisible()) {
        m_window->reject();
        m_window->deleteLater();
    } else {
        // Deleting a null pointer does nothing, so a dialog already destroyed is fine here.
        delete m_window.data();
    }
}

QString TfrmVelOkCancel::caption() const
{
    return m_window->windowTitle();
}

void TfrmVelOkCancel::setCaption(const QString& caption)
{
    m_window->setWindowTitle(caption);
}

void TfrmVelOkCancel::setBounds(int left, int top, int width, int height)
{
    TWinControl::setBounds(left, top, width, height);
    // Only the size reaches the window, and the window's next move overwrites left and top through
    // eventFilter.
    m_window->resize(width, height);
}

bool TfrmVelOkCancel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a window that is whole moves or resizes; one being destroyed is no dialog any more.
    const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    auto* window = placed ? qobject_cast<QDialog*>(watched) : nullptr;
    if (window && window == m_window) {
        const QRect frame = window->geometry();
        // This calls the base setBounds rather than the override, so the window's own resize is
        // not pushed back into it.
        TWinControl::setBounds(frame.x(), frame.y(), frame.width(), frame.height());
    }
    return TWinControl::eventFilter(watched, event);
}

int TfrmVelOkCancel::showModal()
{
    // The window is centred on its screen's available area; with 1920x1040 at the origin and a
    // 257x123 window, (959,519) minus (128,61) puts it at (831,458).
    if (QScreen* screen = m_window->screen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
    // Any result other than Accepted, including closing the window, counts as kCancel.
    return m_window->exec() == QDialog::Accepted ? kOk : kCancel;
}

bool TfrmVelOkCancelInvoke::hasName(const QString& name) const
{
    return name == QLatin1String("showmodal") || TWinControlInvoke::hasName(name);
}

bool TfrmVelOkCancelInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    // Base members are tried first, so a windowed-control member of the same name wins.
    if (TWinControlInvoke::execute(name, args, result))
        return true;
    // Both "showmodal" and the property form "get_showmodal" run the dialog.
    if (name != QLatin1String("showmodal") && name != QLatin1String("get_showmodal"))
        return false;
    result = vbs::Variant::fromLong(qobject_cast<TfrmVelOkCancel*>(liveTarget())->showModal());
    return true;
}
