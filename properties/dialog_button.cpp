/*
 * Creates a push button with a parent, an object name and auto-default turned off.
 */
#include "properties/dialog_button.h"

#include <QPushButton>

QPushButton* dialogButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
