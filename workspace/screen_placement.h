// Placing the shell's dialogs: centred on the screen their parent is on (the primary
// screen without a parent).
#pragma once

class QWidget;

void centreOnScreen(QWidget* window);
