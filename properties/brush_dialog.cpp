/*
 * A small tool window edits a brush's style and colour on a working copy. The constructor fills
 * the style list from the keys of the TBrushStyle enumeration in order, and the code treats the
 * list index as the style ordinal in both directions. Choosing a style or a colour updates
 * m_working and redraws the preview. editBrush builds the dialog on the stack, loads it, places it
 * under the caller and copies m_working back only when OK accepts it.
 */
#include "properties/brush_dialog.h"

#include "core/strings/ui_strings.h"
#include "core/vcl_types.h"
#include "properties/frame_dialog.h"
#include "properties/glyph_icons.h"
#include "properties/value_choosers.h"
#include "properties/style_preview.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QToolButton>

namespace {

// The dialog's texts in the string table.
enum TextId { kCaption = 33188, kStyle = 33211, kColorHint = 33212, kOk = 33264 };

} // namespace

TfrmBrush::TfrmBrush(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmBrush"));
    setWindowTitle(LoadMessageString(kCaption));
    setFixedSize(171, 82);
    auto* label = new QLabel(LoadUiString(kStyle), this);
    label->setGeometry(4, 4, 80, 16);
    m_style = new QComboBox(this);
    m_style->setObjectName(QStringLiteral("cbStyle"));
    m_style->setToolTip(LoadUiString(kStyle));
    m_style->setGeometry(4, 22, 119, 22);
    const QMetaEnum styles = QMetaEnum::fromType<Vcl::TBrushStyle>();
    for (int i = 0; i < styles.keyCount(); ++i)
        m_style->addItem(QString::fromLatin1(styles.key(i)));
    // activated fires only for a user's choice, not for load's setCurrentIndex, so loading does
    // not rewrite the working style.
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        m_working.style = index;
        showPreview();
    });
    auto* color = m_color = new QToolButton(this);
    color->setObjectName(QStringLiteral("sbColor"));
    color->setToolTip(LoadUiString(kColorHint));
    color->setIcon(glyphs::icon(QStringLiteral("color")));
    color->setGeometry(128, 22, 23, 23);
    connect(color, &QToolButton::clicked, this, [this, color] {
        // When the chooser gives no colour, as on cancel, the working colour and the preview stay
        // as they are.
        if (const auto chosen = choosers::colorChooser()(m_working.color.toQColor(), color)) {
            m_working.color = TColor::fromQColor(*chosen);
            showPreview();
        }
    });
    m_preview = new QLabel(this);
    m_preview->setGeometry(4, 50, 119, 27);
    auto* ok = new QPushButton(LoadUiString(kOk), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(128, 52, 39, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmBrush::load(const TBrushValues& brush)
{
    m_working = brush;
    m_style->setCurrentIndex(brush.style);
    showPreview();
}

void TfrmBrush::showPreview()
{
    // The colour button's icon is redrawn from the working colour as well, so it shows the current
    // choice next to the preview.
    m_color->setIcon(glyphs::colorIcon(QStringLiteral("color"), m_working.color));
    m_preview->setPixmap(stylepreview::brush(m_preview->size(), m_working.style, m_working.color));
}

bool TfrmBrush::editBrush(QWidget* caller, TBrushValues& brush)
{
    // The parent is the caller's top-level window rather than the caller; with no caller the
    // dialog has no parent.
    TfrmBrush dialog(caller ? caller->window() : nullptr);
    dialog.load(brush);
    TfrmFrame::placeUnder(&dialog, caller);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    brush = dialog.brush();
    return true;
}
