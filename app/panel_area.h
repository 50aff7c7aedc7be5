// The area below the main window's menus that holds the speed bars, the component
// palette and the control editors: the panel manager with the palette panel and the
// control editor panel in its empty state. The speed bars are added by the main window.
#pragma once

#include <functional>

class QWidget;
class TPanelManager;
class TVelComponentPalette;
class TVelSpeedBars;
struct MainPreferences;

// `heightChanged` is told whenever the area's height changes, so the window can follow.
QWidget* createPanelArea(QWidget* parent, std::function<void()> heightChanged);

// The height the area asks for.
int panelAreaHeight(const QWidget* area);

TPanelManager* panelAreaManager(QWidget* area);
TVelComponentPalette* panelAreaPalette(QWidget* area);

// Puts the stored arrangement in place: speed bars, palette pages and hints, and the
// places of the palette and the control editors.
void applyStoredArrangement(QWidget* area, TVelSpeedBars& speedBars, const MainPreferences& stored);
// Takes the arrangement as it is now into the values to store.
void storeArrangement(QWidget* area, const TVelSpeedBars& speedBars, MainPreferences& values);
// The area of the Control Editors panel on which the control editors are placed.
QWidget* controlEditorPanel(QWidget* area);
// Makes the Control Editors panel as tall as its editors need, in whole rows.
void fitControlEditorPanel(QWidget* area);
