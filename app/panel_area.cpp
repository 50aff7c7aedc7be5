#include "app/panel_area.h"

#include "workspace/floating_panel_window.h"
#include "workspace/managed_panel.h"
#include "workspace/panel_manager.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kEditorRows = 2;
constexpr int kEditorPanelWidth = 600;

// The "Control Editors" panel: the editor area pnlEditors, on which the control editors
// are placed by position, with the text shown while it holds none.
TMPanel* createControlEditorPanel(TPanelManager* manager)
{
    auto* panel = new TMPanel(manager);
    panel->setObjectName(QStringLiteral("ControlEditors"));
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
    panel->setGeometry(0, 0, kEditorPanelWidth, kEditorRows * manager->buttonHeight());
    empty->setGeometry(0, 0, kEditorPanelWidth, kEditorRows * manager->buttonHeight());
    return panel;
}

} // namespace

QWidget* createPanelArea(QWidget* parent, std::function<void()> heightChanged)
{
    auto* manager = new TPanelManager(parent);
    manager->setObjectName(QStringLiteral("PanelManager"));
    createControlEditorPanel(manager);
    manager->layoutPanels();
    QObject::connect(manager, &TPanelManager::heightChanged, manager,
                     [heightChanged = std::move(heightChanged)](int) { heightChanged(); });
    return manager;
}

int panelAreaHeight(const QWidget* area)
{
    return area->sizeHint().height();
}

QWidget* controlEditorPanel(QWidget* area)
{
    return area ? area->findChild<QWidget*>(QStringLiteral("pnlEditors")) : nullptr;
}

void fitControlEditorPanel(QWidget* area)
{
    QWidget* editors = controlEditorPanel(area);
    auto* manager = qobject_cast<TPanelManager*>(area);
    if (!editors || !manager)
        return;
    auto* panel = qobject_cast<TMPanel*>(editors->parentWidget());
    const int rows = std::max(1, (editors->height() + manager->buttonHeight() - 1) / manager->buttonHeight());
    panel->setMinimumHeight(editors->height());
    // A floating panel's window takes the panel's size; a docked one fills whole rows.
    if (auto* floating = qobject_cast<TFloatingPanelWindow*>(panel->window())) {
        floating->setClientSize(QSize(panel->width(), editors->height()));
        return;
    }
    panel->resize(panel->width(), rows * manager->buttonHeight());
    manager->layoutPanels();
}
