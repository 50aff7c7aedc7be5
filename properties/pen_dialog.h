// TfrmPen: the tool dialog that edits a pen's mode, style, colour and width, with a
// preview.
#pragma once

#include "core/color.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QToolButton;
class QSpinBox;

struct TPenValues {
    int mode = 4;  // TPenMode ordinal (pmCopy)
    int style = 0; // TPenStyle ordinal
    int width = 1;
    TColor color = TColor::fromQColor(Qt::black);
};

class TfrmPen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPen(QWidget* parent = nullptr);
    void load(const TPenValues& pen);
    TPenValues pen() const { return m_working; }

    // Opens under `caller`; on OK the values change and the answer is true.
    static bool editPen(QWidget* caller, TPenValues& pen);

private:
    void showPreview();

    TPenValues m_working;
    QComboBox* m_mode = nullptr;
    QComboBox* m_style = nullptr;
    QSpinBox* m_width = nullptr;
    QLabel* m_preview = nullptr;
    QToolButton* m_color = nullptr;
};
