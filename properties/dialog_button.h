// A named push button of the property windows that does not take Enter for itself, so
// that Enter in a text box does not close the window.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

QPushButton* dialogButton(const QString& caption, const QString& name, QWidget* parent);
