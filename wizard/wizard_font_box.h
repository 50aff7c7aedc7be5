// One font choice of the wizard's fonts page: a font-name list, a size list, bold, italic
// and underline toggles, a transparency toggle and a sample "ABCDE abcde" in the font.
#pragma once

#include "wizard/wizard_generation.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

class TWizardFontBox : public QGroupBox {
    Q_OBJECT
public:
    TWizardFontBox(const QString& title, const TWizardFont& initial, QWidget* parent = nullptr);

    TWizardFont font() const { return m_font; }
    QComboBox* nameList() const { return m_name; }
    QComboBox* sizeList() const { return m_size; }
    QToolButton* boldButton() const { return m_bold; }
    QLabel* sample() const { return m_sample; }

private:
    QToolButton* styleButton(const QString& text, bool down, bool TWizardFont::*style);
    void showSample();

    TWizardFont m_font;
    QComboBox* m_name = nullptr;
    QComboBox* m_size = nullptr;
    QToolButton* m_bold = nullptr;
    QCheckBox* m_transparent = nullptr;
    QLabel* m_sample = nullptr;
};

namespace wizardfonts {
// The size list's entries: 8 to 72 points.
QStringList sizeEntries();
// The size at the start of a size list's text; 0 when it starts with no number.
int leadingSize(const QString& text);
// A QFont of the choice, for measuring and samples.
QFont toQFont(const TWizardFont& font);
} // namespace wizardfonts
