/*
 * Builds the panel area across the main window: a panel manager holding the component palette and
 * the "Control Editors" panel, each placed at default positions and sized in rows of the manager's
 * button height. The other functions take the widget that createPanelArea returns and find the
 * panels again by type or by object name. Stored settings are applied in one batch and are written
 * back only for docked panels. The editor panel is refitted after its contents change height.
 */
#include "app/panel_area.h"

#include "core/settings/main_preferences.h"
#include "workspace/component_palette.h"
#include "workspace/floating_panel_window.h"
#include "workspace/managed_panel.h"
#include "workspace/palette_arrangement.h"
#include "workspace/panel_manager.h"
#include "workspace/speed_bars.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Given to the manager as its button height, so every panel height here is a multiple of it.
constexpr int kRowHeight = 28;
constexpr int kEditorRows = 2;
constexpr int kPaletteRows = 2;
constexpr int kEditorPanelWidth = 600;
// editorPanel finds the editor panel again by this object name.
const char* const kEditorPanelName = "ControlEditors";

// The "Control Editors" panel: the editor area pnlEditors, on which the control editors
// are placed by position, with the text shown while it holds none.
TMPanel* createControlEditorPanel(TPanelManager* manager)
{
    auto* panel = new TMPanel(manager);
    panel->setObjectName(QLatin1String(kEditorPanelName));
    panel->setTabCaption(QStringLiteral("Control Editors"));
    panel->setMaximize(true);
    auto* editors = new QWidget(panel);
    editors->setObjectName(QStringLiteral("pnlEditors"));
    auto* empty = new QLabel(QStringLiteral("No control(s) selected."), editors);
    empty->setObjectName(QStringLiteral("lbNoControls"));
    QFont font = empty->font();
    font.setBold(true);
    font.setPointSize(12);
    empty->setFont(font);
    empty->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(16, 0, 4, 0);
    layout->addWidget(editors);
    // A default-constructed PanelPositions gives the starting corner. The button height is already
    // set when this runs, so the panel starts 600 wide and 2 × 28 = 56 high.
    const PanelPositions defaults;
    panel->setGeometry(defaults.editorsLeft, defaults.editorsTop, kEditorPanelWidth, kEditorRows * manager->buttonHeight());
    empty->setGeometry(0, 0, kEditorPanelWidth, kEditorRows * manager->buttonHeight());
    return panel;
}

TVelComponentPalette* createPalettePanel(TPanelManager* manager)
{
    auto* palette = new TVelComponentPalette(manager);
    const PanelPositions defaults;
    // The palette starts at its minimum width and two rows tall.
    palette->setGeometry(defaults.paletteLeft, defaults.paletteTop, TVelComponentPalette::kMinWidth,
                         kPaletteRows * manager->buttonHeight());
    return palette;
}

TMPanel* editorPanel(QWidget* area)
{
    return area->findChild<TMPanel*>(QLatin1String(kEditorPanelName));
}

} // namespace

QWidget* createPanelArea(QWidget* parent, std::function<void()> heightChanged)
{
    auto* manager = new TPanelManager(parent);
    manager->setObjectName(QStringLiteral("PanelManager"));
    manager->setPanelKind(TPanelKind::pkDovrand);
    manager->setButtonHeight(kRowHeight);
    createPalettePanel(manager);
    createControlEditorPanel(manager);
    manager->layoutPanels();
    // The lambda ignores the new height and only calls heightChanged. With the manager as context
    // object, the connection ends when the manager is destroyed.
    QObject::connect(manager, &TPanelManager::heightChanged, manager,
                     [heightChanged = std::move(heightChanged)](int) { heightChanged(); });
    return manager;
}

int panelAreaHeight(const QWidget* area)
{
    return area->sizeHint().height();
}

TPanelManager* panelAreaManager(QWidget* area)
{
    // Null when the area is not a TPanelManager.
    return qobject_cast<TPanelManager*>(area);
}

TVelComponentPalette* panelAreaPalette(QWidget* area)
{
    return area->findChild<TVelComponentPalette*>();
}

void applyStoredArrangement(QWidget* area, TVelSpeedBars& speedBars, const MainPreferences& stored)
{
    TPanelManager* manager = panelAreaManager(area);
    // All moves and the palette rebuild happen between the two setBatchUpdate calls, followed by a
    // single layoutPanels.
    manager->setBatchUpdate(true);
    speedBars.load(stored.speedBars);
    TVelComponentPalette* palette = panelAreaPalette(area);
    palette->move(stored.panels.paletteLeft, stored.panels.paletteTop);
    // The editor panel is moved only when it is found among the area's children.
    if (TMPanel* editors = editorPanel(area))
        editors->move(stored.panels.editorsLeft, stored.panels.editorsTop);
    palettearrangement::applyStoredEntries(stored.palette.entries);
    palette->setShowHints(stored.palette.showHint);
    palette->rebuild();
    speedBars.refreshHints();
    manager->setBatchUpdate(false);
    manager->layoutPanels();
}

void storeArrangement(QWidget* area, const TVelSpeedBars& speedBars, MainPreferences& values)
{
    values.speedBars = speedBars.layouts();
    const TVelComponentPalette* palette = panelAreaPalette(area);
    values.palette.showHint = palette->showHints();
    values.palette.entries = palettearrangement::storedEntries();
    // A floating panel's position is not written, so the values keep whatever they held before for
    // that panel.
    if (!palette->isFloating()) {
        values.panels.paletteLeft = palette->x();
        values.panels.paletteTop = palette->y();
    }
    if (TMPanel* editors = editorPanel(area); editors && !editors->isFloating()) {
        values.panels.editorsLeft = editors->x();
        values.panels.editorsTop = editors->y();
    }
}
QWidget* controlEditorPanel(QWidget* area)
{
    // A null area gives null.
    return area ? area->findChild<QWidget*>(QStringLiteral("pnlEditors")) : nullptr;
}

void fitControlEditorPanel(QWidget* area)
{
    QWidget* editors = controlEditorPanel(area);
    auto* manager = qobject_cast<TPanelManager*>(area);
    if (!editors || !manager)
        return;
    auto* panel = qobject_cast<TMPanel*>(editors->parentWidget());
    // Rows are the ceiling of the editors' height over the button height, at least 1. For example,
    // 60 pixels with 28-pixel rows gives (60 + 27) / 28 = 3, and 0 pixels gives 1.
    const int rows = std::max(1, (editors->height() + manager->buttonHeight() - 1) / manager->buttonHeight());
    panel->setMinimumHeight(editors->height());
    // A floating panel's window takes the panel's size; a docked one fills whole rows.
    if (auto* floating = qobject_cast<TFloatingPanelWindow*>(panel->window())) {
        floating->setClientSize(QSize(panel->width(), editors->height()));
        return;
    }
    // A docked panel's height rounds up to whole rows (3 rows make 84 pixels), then the manager
    // lays the panels out again.
    panel->resize(panel->width(), rows * manager->buttonHeight());
    manager->layoutPanels();
}
