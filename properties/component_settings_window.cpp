/*
 * A dialog that shows and edits a component's name, its band print condition (the Hint property),
 * its lock flags (bits of its tag) and its position and size. load fills the boxes and enables
 * them by kind: a band gets the condition and height, a printable control gets all four sizes. The
 * name, lock flags and condition are written to the component while they are edited. Sizes are
 * only reported through changedSize after the dialog closes. accept keeps the dialog open while
 * the condition has a syntax error.
 */
#include "properties/component_settings_window.h"

#include "core/component.h"
#include "core/error.h"
#include "core/property_access.h"
#include "data/data_notices.h"
#include "design/design_workspace.h"
#include "document/document_messages.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "properties/expression_check.h"
#include "properties/report_expression_builder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One lock check box: its bit in the tag, object name, caption and tooltip.
struct LockFlag {
    int bit;
    const char* name;
    const char* caption;
    const char* hint;
};

// Index i here matches m_locks[i].
constexpr LockFlag kLockFlags[] = {
    {TfrmProperties::kCantDelete, "cbCantDelete", "Can't delete this control", "This control can't be deleted from the report"},
    {TfrmProperties::kCantMove, "cbCantMove", "Can't be moved", "This control can't be moved on the report"},
    {TfrmProperties::kCantEdit, "cbCantEdit", "Can't be edited", "This control can't be edited all new settings wil be disgarded"},
};

// Three decimals in the current locale. A width of 12.5 shows as "12.500", or as "12,500" where
// the decimal sign is a comma.
QString sizeText(TComponent* component, const char* path)
{
    return QLocale().toString(props::get(component, QString::fromLatin1(path)).toDouble(), 'f', 3);
}

// A default QPalette restores the application's normal look. A refused name shows white on red.
void showNameState(QLineEdit* box, bool refused)
{
    QPalette palette;
    if (refused) {
        palette = box->palette();
        palette.setColor(QPalette::Base, Qt::red);
        palette.setColor(QPalette::Text, Qt::white);
    }
    box->setPalette(palette);
}

} // namespace

TfrmProperties::TfrmProperties(TComponent* component, QWidget* parent) : QDialog(parent), m_component(component)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("Component settings "));
    auto* form = new QGridLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edName"));
    form->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    form->addWidget(m_name, 0, 1, 1, 2);
    m_expressionLabel = new QLabel(QStringLiteral("Expression"), this);
    m_expression = new QLineEdit(this);
    m_expression->setObjectName(QStringLiteral("edExpression"));
    m_builder = new QToolButton(this);
    m_builder->setObjectName(QStringLiteral("btnExpression"));
    m_builder->setText(QStringLiteral("..."));
    m_builder->setToolTip(QStringLiteral("Expressionbuilder"));
    form->addWidget(m_expressionLabel, 1, 0);
    form->addWidget(m_expression, 1, 1);
    form->addWidget(m_builder, 1, 2);
    auto* locks = new QVBoxLayout;
    for (std::size_t i = 0; i < std::size(kLockFlags); ++i) {
        const LockFlag& flag = kLockFlags[i];
        m_locks[i] = new QCheckBox(QString::fromLatin1(flag.caption), this);
        m_locks[i]->setObjectName(QString::fromLatin1(flag.name));
        m_locks[i]->setToolTip(QString::fromLatin1(flag.hint));
        // The bit is captured by value, so each box sets or clears only its own flag.
        connect(m_locks[i], &QCheckBox::toggled, this, [this, bit = flag.bit](bool ticked) { lockToggled(bit, ticked); });
        locks->addWidget(m_locks[i]);
    }
    auto* sizeGroup = new QGroupBox(this);
    m_sizeGroup = sizeGroup;
    auto* sizes = new QGridLayout(sizeGroup);
    // Rows run top, left, width, height; each index selects the box in m_sizes and its label in
    // m_sizeLabels.
    const std::pair<SizeIndex, const char*> boxes[] = {{TopBox, "Top"}, {LeftBox, "Left"}, {WidthBox, "Width"}, {HeightBox, "Height"}};
    int row = 0;
    for (const auto& [index, caption] : boxes) {
        sizes->addWidget(m_sizeLabels[index] = new QLabel(QString::fromLatin1(caption), sizeGroup), row, 0);
        sizes->addWidget(sizeBox(index, QString::fromLatin1(caption), sizeGroup), row, 1);
        ++row;
    }
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setToolTip(QStringLiteral("Accept these settings"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmProperties::accept);
    auto* middle = new QHBoxLayout;
    middle->addLayout(locks);
    middle->addWidget(sizeGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resize(382, 212);
    // The lock boxes are already connected, so load's setChecked emits toggled and writes each bit
    // back with its current value, leaving the tag as it was.
    load();
    connect(m_name, &QLineEdit::textEdited, this, &TfrmProperties::nameEdited);
    connect(m_expression, &QLineEdit::textEdited, this, &TfrmProperties::expressionEdited);
    connect(m_builder, &QToolButton::clicked, this, &TfrmProperties::openBuilder);
}

QLineEdit* TfrmProperties::sizeBox(SizeIndex index, const QString& caption, QWidget* group)
{
    auto* box = new QLineEdit(group);
    box->setObjectName(QStringLiteral("ed") + caption);
    // textEdited comes only from typing, not from setText, so text filled in by load never marks a
    // box as changed.
    connect(box, &QLineEdit::textEdited, this, [this, index] { m_sizeChanged[index] = true; });
    m_sizes[index] = box;
    return box;
}

void TfrmProperties::load()
{
    const bool band = qobject_cast<TRpCustomBand*>(m_component) != nullptr;
    const bool printable = qobject_cast<TRpPrintable*>(m_component) != nullptr;
    m_name->setText(m_component->name());
    m_expression->setText(m_component->property("Hint").toString());
    for (std::size_t i = 0; i < std::size(kLockFlags); ++i)
        m_locks[i]->setChecked((m_component->tag() & kLockFlags[i].bit) != 0);
    // The condition widgets are enabled only for a band.
    for (QWidget* widget : {static_cast<QWidget*>(m_expressionLabel), static_cast<QWidget*>(m_expression),
                            static_cast<QWidget*>(m_builder)})
        widget->setEnabled(band);
    m_sizeGroup->setEnabled(band || printable);
    if (printable) {
        m_sizes[LeftBox]->setText(sizeText(m_component, "Size.Left"));
        m_sizes[TopBox]->setText(sizeText(m_component, "Size.Top"));
        m_sizes[WidthBox]->setText(sizeText(m_component, "Size.Width"));
        m_sizes[HeightBox]->setText(sizeText(m_component, "Size.Height"));
    } else if (band) {
        m_sizes[HeightBox]->setText(sizeText(m_component, "Size.Height"));
        for (SizeIndex index : {LeftBox, TopBox, WidthBox}) {
            m_sizes[index]->setEnabled(false);
            m_sizeLabels[index]->setEnabled(false);
        }
    }
    // Cleared after filling, so only later typing marks a size as changed.
    m_sizeChanged.fill(false);
}

void TfrmProperties::nameEdited(const QString& text)
{
    // An empty box is ignored and the component keeps its last accepted name.
    if (text.isEmpty())
        return;
    try {
        // Compared before setName, so the workspace is notified only on a real rename.
        const bool renamed = m_component->name() != text;
        m_component->setName(text);
        showNameState(m_name, false);
        if (IVelWorkspace* workspace = velWorkspace(); workspace && renamed)
            workspace->notify(m_component, 2, text);
    } catch (const EVelError&) {
        showNameState(m_name, true);
        datanotices::beep();
    }
}

// Runs on every keystroke, so while the text fails the check the band keeps the last text that
// passed.
void TfrmProperties::expressionEdited(const QString& text)
{
    // Only a condition the evaluator can read reaches the band; OK refuses any other.
    if (text.trimmed().isEmpty() || expressioncheck::syntaxError(text).isEmpty())
        m_component->setProperty("Hint", text);
}

void TfrmProperties::openBuilder()
{
    // An empty result leaves the box and the condition unchanged.
    if (const std::optional<QString> expression = openReportExpressionBuilder(m_expression->text(), m_component, this)) {
        m_expression->setText(*expression);
        expressionEdited(*expression);
    }
}

void TfrmProperties::lockToggled(int bit, bool ticked)
{
    m_component->setTag(ticked ? (m_component->tag() | bit) : (m_component->tag() & ~bit));
}

std::optional<double> TfrmProperties::changedSize(SizeIndex index) const
{
    // An unedited box gives no value, so applySizes leaves that size alone.
    if (!m_sizeChanged[index])
        return std::nullopt;
    bool ok = false;
    // Parsed in the current locale after trimming. In a comma locale " 1,5 " gives 1.5; text that
    // does not parse gives no value.
    const double value = QLocale().toDouble(m_sizes[index]->text().trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void TfrmProperties::accept()
{
    const QString condition = m_expression->text();
    // For a component that is not a band the box is disabled and the check is skipped. A blank
    // condition is accepted.
    if (m_expression->isEnabled() && !condition.trimmed().isEmpty()) {
        const QString error = expressioncheck::syntaxError(condition);
        if (!error.isEmpty()) {
            // The dialog stays open with focus on the condition, so the user can correct it.
            docmessages::show(error);
            m_expression->setFocus();
            return;
        }
    }
    QDialog::accept();
}
