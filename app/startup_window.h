// TfrmStartUp: the borderless window with the start-up picture shown on top of
// everything while the program starts. Its OK button appears once the main window is
// ready; OK closes it.
#pragma once

#include <QWidget>

class QFrame;
class QPushButton;

class TfrmStartUp : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStartUp(QWidget* parent = nullptr);

    // Shows the OK button; the start is done.
    void showOkButton();
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFrame* m_panel = nullptr;
    QPushButton* m_ok = nullptr;
};
