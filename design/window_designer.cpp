/*
 * Answers the designer queries for one design window by passing them to the static TVelDesigner
 * helpers and to the window's field list. The window can be swapped at any time with setWindow,
 * and each query reads whichever window is held at that moment.
 */
#include "design/window_designer.h"

#include "design/design_window.h"
#include "design/designer.h"

TVelWindowDesigner::TVelWindowDesigner(TVelDesignWindow* window) : m_window(window) {}

TVelDesignWindow* TVelWindowDesigner::window() const
{
    return m_window;
}

void TVelWindowDesigner::setWindow(TVelDesignWindow* window)
{
    m_window = window;
}

QString TVelWindowDesigner::getComponentPath(const TComponent* component) const
{
    return TVelDesigner::componentName(component);
}

QStringList TVelWindowDesigner::getComponentNames(const QMetaObject& classFilter) const
{
    return TVelDesigner::componentNames(m_window, classFilter);
}

QList<TFieldDescEntry> TVelWindowDesigner::getFieldNames() const
{
    // With no window, or one already destroyed, the guarded pointer reads as null and the field
    // list is empty.
    return m_window ? m_window->fieldList() : QList<TFieldDescEntry>();
}
