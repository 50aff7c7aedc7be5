/*
 * Builds a fixed-size tool dialog with five checkable side buttons, a None button and a width spin
 * box, all placed by hand. Each button edits m_sides and closes the dialog at once, while the spin
 * box only raises m_widthChanged. editFrame loads a frame, places the dialog under its caller,
 * runs it and copies the result back when either of those happened.
 */
#include "properties/frame_dialog.h"

#include "core/strings/ui_strings.h"
#include "properties/glyph_icons.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The dialog's texts in the string table.
enum TextId { kCaption = 33419, kAllSidesHint, kTopHint, kBottomHint, kLeftHint, kRightHint, kNone };

} // namespace

TfrmFrame::TfrmFrame(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmFrame"));
    setWindowTitle(LoadMessageString(kCaption));
    setFixedSize(135, 76);
    addSideButton(QStringLiteral("sbAll"), QStringLiteral("frame"), TFrameSides::kAll, kAllSidesHint, 4);
    addSideButton(QStringLiteral("sbTop"), QStringLiteral("frametop"), TFrameSides::kTop, kTopHint, 29);
    addSideButton(QStringLiteral("sbBottom"), QStringLiteral("framebottom"), TFrameSides::kBottom, kBottomHint, 54);
    addSideButton(QStringLiteral("sbLeft"), QStringLiteral("frameleft"), TFrameSides::kLeft, kLeftHint, 79);
    addSideButton(QStringLiteral("sbRight"), QStringLiteral("frameright"), TFrameSides::kRight, kRightHint, 104);
    auto* none = new QToolButton(this);
    none->setObjectName(QStringLiteral("sbNone"));
    none->setText(LoadUiString(kNone));
    none->setToolTip(LoadUiString(kNone));
    none->setGeometry(4, 40, 50, 23);
    connect(none, &QToolButton::clicked, this, [this] {
        m_sides = 0;
        accept();
    });
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("udWidth"));
    m_width->setRange(0, 20);
    m_width->setGeometry(79, 40, 50, 23);
    connect(m_width, &QSpinBox::valueChanged, this, [this] { m_widthChanged = true; });
}

QToolButton* TfrmFrame::addSideButton(const QString& name, const QString& glyph, int bits, int hintId, int x)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(glyphs::icon(glyph));
    button->setToolTip(LoadUiString(hintId));
    button->setCheckable(true);
    button->setGeometry(x, 8, 23, 23);
    connect(button, &QToolButton::clicked, this, [this, bits] {
        // XOR flips the bits: with sides 5 (top and left), the all-sides button gives 5 ^ 15 = 10,
        // which is bottom and right.
        m_sides ^= bits;
        accept();
    });
    m_buttons.append({button, bits});
    return button;
}

void TfrmFrame::refreshButtons()
{
    for (const auto& [button, bits] : std::as_const(m_buttons))
        button->setChecked((m_sides & bits) == bits);
}

void TfrmFrame::load(const TFrameSides& frame)
{
    m_sides = frame.sides;
    // Signals are blocked so that loading a width is not counted as the user changing it.
    m_width->blockSignals(true);
    m_width->setValue(frame.width);
    m_width->blockSignals(false);
    m_widthChanged = false;
    refreshButtons();
}

TFrameSides TfrmFrame::frame() const
{
    return {m_sides, m_width->value()};
}

void TfrmFrame::placeUnder(QWidget* window, QWidget* caller)
{
    if (!caller)
        return;
    QPoint topLeft = caller->mapToGlobal(QPoint(0, caller->height() + 2));
    if (const QScreen* screen = caller->screen()) {
        const QRect available = screen->geometry();
        // Only the right edge is corrected: a window that would cross it is pulled left so that it
        // ends there.
        if (topLeft.x() + window->width() > available.right())
            topLeft.setX(available.right() - window->width());
    }
    window->move(topLeft);
}

bool TfrmFrame::editFrame(QWidget* caller, TFrameSides& frame)
{
    TfrmFrame dialog(caller ? caller->window() : nullptr);
    dialog.load(frame);
    placeUnder(&dialog, caller);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A dialog closed without any button still reports a change when the width was edited; the
    // sides are then copied back unchanged.
    if (!accepted && !dialog.widthChanged())
        return false;
    frame = dialog.frame();
    return true;
}
