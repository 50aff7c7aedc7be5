/*
 * Builds a font chooser group box whose name list, size list and three checkable style buttons
 * each write into the held TWizardFont m_font and then repaint the sample label through
 * showSample, so font() returns the last name, size and styles the user set. The wizardfonts
 * helpers supply the fixed size entries, parse a typed size and turn a choice into a QFont for the
 * sample.
 */
#include "wizard/wizard_font_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace wizardfonts {

QStringList sizeEntries()
{
    QStringList sizes;
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes << QString::number(size);
    return sizes;
}

// Reads at most six leading digits, so "12 pt" gives 12 and "1234567" gives 123456, which keeps
// toInt inside int range; empty text or text starting with a non-digit gives 0.
int leadingSize(const QString& text)
{
    int digits = 0;
    while (digits < text.size() && digits < 6 && text.at(digits).isDigit())
        ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}

QFont toQFont(const TWizardFont& choice)
{
    QFont font(choice.name);
    // A size of 0, from size text with no leading number, is not a valid point size, so the sample
    // uses at least 1 point.
    font.setPointSize(std::max(1, choice.size));
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    font.setUnderline(choice.underline);
    return font;
}

} // namespace wizardfonts

TWizardFontBox::TWizardFontBox(const QString& title, const TWizardFont& initial, QWidget* parent)
    : QGroupBox(title, parent), m_font(initial)
{
    m_name = new QComboBox(this);
    m_name->addItems(QFontDatabase::families());
    // The lists are set here before their change signals are connected below, so these starting
    // values do not write back into m_font.
    m_name->setCurrentText(m_font.name);
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->addItems(wizardfonts::sizeEntries());
    m_size->setCurrentText(QString::number(m_font.size));
    m_bold = styleButton(QStringLiteral("B"), m_font.bold, &TWizardFont::bold);
    QToolButton* italic = styleButton(QStringLiteral("I"), m_font.italic, &TWizardFont::italic);
    QToolButton* underline = styleButton(QStringLiteral("U"), m_font.underline, &TWizardFont::underline);
    m_transparent = new QCheckBox(tr("Transparent"), this);
    m_transparent->setChecked(true);
    m_sample = new QLabel(QStringLiteral("ABCDE abcde"), this);
    m_sample->setMinimumHeight(40);

    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(italic);
    styles->addWidget(underline);
    styles->addWidget(m_transparent);
    styles->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_name, 0, 0);
    grid->addWidget(m_size, 0, 1);
    grid->addLayout(styles, 1, 0, 1, 2);
    grid->addWidget(m_sample, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(m_name, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        m_font.name = name;
        showSample();
    });
    connect(m_size, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_font.size = wizardfonts::leadingSize(text);
        showSample();
    });
    // No change signal has fired yet, so the sample is shown once for the initial choice.
    showSample();
}

// The button's own caption is drawn in the style it toggles: comparing the member pointer sets
// only the matching one of bold, italic and underline. Its toggled signal writes the same member
// of m_font through that pointer.
QToolButton* TWizardFontBox::styleButton(const QString& text, bool down, bool TWizardFont::*style)
{
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    button->setChecked(down);
    QFont font = button->font();
    font.setBold(style == &TWizardFont::bold);
    font.setItalic(style == &TWizardFont::italic);
    font.setUnderline(style == &TWizardFont::underline);
    button->setFont(font);
    connect(button, &QToolButton::toggled, this, [this, style](bool on) {
        m_font.*style = on;
        showSample();
    });
    return button;
}

void TWizardFontBox::showSample()
{
    m_sample->setFont(wizardfonts::toQFont(m_font));
}
