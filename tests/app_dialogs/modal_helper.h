// Runs a command that opens a modal window and acts on the window while it is open, as
// a person would between its appearing and its closing.
#pragma once

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

template <class Window>
void whileModal(QAction* command, std::function<void(Window*)> act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        seen = window != nullptr;
        if (window)
            act(window);
        if (QWidget* still = QApplication::activeModalWidget(); still && still == window)
            window->close();
    });
    command->trigger();
    EXPECT_TRUE(seen) << "the modal window did not open";
}
