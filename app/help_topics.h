// The manual's page for each help context the windows use, and the windows that F1 finds
// a context for.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace helptopics {

struct Topic {
    int context;
    const char* page;  // file name inside the manual
    const char* title;
};

// Every help context a window of the program asks for, with its page.
const QList<Topic>& topics();

// The page for a context; the contents page for a context with no page of its own.
QString pageForContext(int context);
QString contentsPage();

// The help context of the window a key press in `widget` belongs to: the nearest window
// (the widget or one of its parents) whose class has a context, otherwise 0.
int contextForWidget(const QWidget* widget);

} // namespace helptopics
