// TfrmStartUp: the borderless window with the start-up picture shown on top of
// everything while the program starts. Its OK button appears once the main window is
// ready; OK closes it. Once the main window exists the window belongs to it and keeps
// itself above the program's windows that open while it shows, also where no window
// manager honours its stay-on-top hint.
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
    // Makes the window a child window of `mainWindow`, shown above it.
    void showOver(QWidget* mainWindow);
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_panel = nullptr;
    QPushButton* m_ok = nullptr;
};
