// The shown top-level window of a class, as a test looks for a window that came up.
#pragma once

#include <QApplication>
#include <QWidget>

namespace testsupport {

template <class T>
T* visibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace testsupport
