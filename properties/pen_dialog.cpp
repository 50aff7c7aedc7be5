/*
 * Builds a small tool window that edits a TPenValues copy held in m_working. Each widget writes
 * its one field into that copy and redraws the preview and colour icon. load() fills the widgets
 * from a pen without going through those handlers, and pen() hands the copy back. editPen ties
 * these together: it builds the dialog, loads the pen, places it under the caller and writes the
 * copy back only when the user presses OK.
 */
#include "properties/pen_dialog.h"

#include "core/strings/ui_strings.h"
#include "core/vcl_types.h"
#include "properties/frame_dialog.h"
#include "properties/glyph_icons.h"
#include "properties/style_preview.h"
#include "properties/value_choosers.h"

#include <QComboBox>
#include <QLabel>
#include <QMetaEnum>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The dialog's texts in the string table.
enum TextId { kCaption = 33189, kMode = 33213, kStyle, kColorHint, kOk = 33264 };

// Lists the enum's keys in declaration order, so item index i is the i-th key of the meta-enum,
// and that index is the value the dialog stores.
QComboBox* enumList(QWidget* parent, const QString& name, const QMetaEnum& values, QRect bounds)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(LoadUiString(kStyle));
    box->setGeometry(bounds);
    for (int i = 0; i < values.keyCount(); ++i)
        box->addItem(QString::fromLatin1(values.key(i)));
    return box;
}

} // namespace

TfrmPen::TfrmPen(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPen"));
    setWindowTitle(LoadMessageString(kCaption));
    setFixedSize(159, 124);
    auto* modeLabel = new QLabel(LoadUiString(kMode), this);
    modeLabel->setGeometry(4, 2, 70, 14);
    m_mode = enumList(this, QStringLiteral("cbMode"), QMetaEnum::fromType<Vcl::TPenMode>(), {4, 16, 110, 22});
    auto* styleLabel = new QLabel(LoadUiString(kStyle), this);
    styleLabel->setGeometry(4, 40, 70, 14);
    m_style = enumList(this, QStringLiteral("cbStyle"), QMetaEnum::fromType<Vcl::TPenStyle>(), {4, 54, 110, 22});
    // activated is raised only by the user's choice, not by setCurrentIndex, so load() does not
    // come back through here.
    connect(m_mode, &QComboBox::activated, this, [this](int index) {
        m_working.mode = index;
        showPreview();
    });
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        m_working.style = index;
        showPreview();
    });
    auto* color = m_color = new QToolButton(this);
    color->setObjectName(QStringLiteral("sbColor"));
    color->setToolTip(LoadUiString(kColorHint));
    color->setIcon(glyphs::icon(QStringLiteral("color")));
    color->setGeometry(120, 16, 23, 23);
    connect(color, &QToolButton::clicked, this, [this, color] {
        // The chooser answers nothing when cancelled, and then the colour stays as it was.
        if (const auto chosen = choosers::colorChooser()(m_working.color.toQColor(), color)) {
            m_working.color = TColor::fromQColor(*chosen);
            showPreview();
        }
    });
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("udWidth"));
    // The width can be 0 to 100, which matches the range the preview is asked to draw.
    m_width->setRange(0, 100);
    m_width->setGeometry(120, 54, 36, 22);
    connect(m_width, &QSpinBox::valueChanged, this, [this](int width) {
        m_working.width = width;
        showPreview();
    });
    m_preview = new QLabel(this);
    m_preview->setGeometry(4, 86, 60, 27);
    auto* ok = new QPushButton(LoadUiString(kOk), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setGeometry(100, 88, 50, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmPen::load(const TPenValues& pen)
{
    m_working = pen;
    m_mode->setCurrentIndex(pen.mode);
    m_style->setCurrentIndex(pen.style);
    // Unlike activated, valueChanged also fires for setValue, so signals are blocked while the
    // loaded width is set, and one preview follows at the end.
    m_width->blockSignals(true);
    m_width->setValue(pen.width);
    m_width->blockSignals(false);
    showPreview();
}

void TfrmPen::showPreview()
{
    m_color->setIcon(glyphs::colorIcon(QStringLiteral("color"), m_working.color));
    m_preview->setPixmap(stylepreview::pen(m_preview->size(), m_working.style, m_working.width, m_working.color));
}

bool TfrmPen::editPen(QWidget* caller, TPenValues& pen)
{
    // The dialog lives on the stack and is parented to the caller's top-level window, or to none
    // without a caller; the caller's pen changes only after Accepted.
    TfrmPen dialog(caller ? caller->window() : nullptr);
    dialog.load(pen);
    TfrmFrame::placeUnder(&dialog, caller);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    pen = dialog.pen();
    return true;
}
