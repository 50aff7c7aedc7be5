// Paints a barcode plan with a QPainter whose units are the device pixels it was
// planned in.
#pragma once

#include "controls/barcode_plan.h"

#include <QColor>
#include <QPoint>

class QPainter;

namespace barcode {

void paintPlan(QPainter& painter, const Plan& plan, const QPoint& origin, const QColor& barColor,
               const QColor& background);

} // namespace barcode
