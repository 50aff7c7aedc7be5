// TfrmFrame: the small tool dialog that edits the sides and width of a frame. Clicking a
// side button flips that side (all sides flips all four bits) and closes the dialog at
// once; "None" clears every side. It opens right under the button that called it.
#pragma once

#include <QDialog>

class QSpinBox;
class QToolButton;

struct TFrameSides {
    static constexpr int kTop = 1;
    static constexpr int kBottom = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
    static constexpr int kAll = 15;
    int sides = 0;
    int width = 1;
};

class TfrmFrame : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFrame(QWidget* parent = nullptr);

    void load(const TFrameSides& frame);
    TFrameSides frame() const;
    bool widthChanged() const { return m_widthChanged; }

    // Shows the dialog under `caller`; answers whether the frame changed (closed by a
    // side button, or the width changed).
    static bool editFrame(QWidget* caller, TFrameSides& frame);
    // Puts a window's top-left corner 2 pixels below the caller's bottom-left corner,
    // kept on the screen.
    static void placeUnder(QWidget* window, QWidget* caller);

private:
    QToolButton* addSideButton(const QString& name, const QString& glyph, int bits, int hintId, int x);
    void refreshButtons();

    int m_sides = 0;
    bool m_widthChanged = false;
    QSpinBox* m_width = nullptr;
    QList<QPair<QToolButton*, int>> m_buttons;
};
