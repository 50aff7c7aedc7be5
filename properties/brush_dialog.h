// TfrmBrush: the tool dialog that edits a brush's style and colour, with a preview.
#pragma once

#include "core/color.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QToolButton;

struct TBrushValues {
    int style = 0; // TBrushStyle ordinal
    TColor color = TColor::fromQColor(Qt::white);
};

class TfrmBrush : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBrush(QWidget* parent = nullptr);
    void load(const TBrushValues& brush);
    TBrushValues brush() const { return m_working; }

    // Opens under `caller`; on OK the values change and the answer is true.
    static bool editBrush(QWidget* caller, TBrushValues& brush);

private:
    void showPreview();

    TBrushValues m_working;
    QComboBox* m_style = nullptr;
    QLabel* m_preview = nullptr;
    QToolButton* m_color = nullptr;
};
