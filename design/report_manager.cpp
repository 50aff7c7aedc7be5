/*
 * Shows the report of one design window as a tree in a tool window, and turns actions on the tree
 * into edits of that window. showDesignWindow picks the window and rebuilds the tree. After that,
 * each change of the window's undo stack rebuilds it again, while notification patches single
 * insertions, removals and renamings in place. Every node keeps its object under Qt::UserRole.
 * Renames and moves go back to the window as commands. m_filling is raised whenever the code
 * itself edits nodes, so those edits are not taken for user renames.
 */
#include "design/report_manager.h"

#include "core/component.h"
#include "core/property_access.h"
#include "core/settings/settings_store.h"
#include "core/strings/ui_strings.h"
#include "design/commands/rename_command.h"
#include "design/commands/reparent_command.h"
#include "design/design_window.h"
#include "design/design_workspace.h"
#include "document/document_messages.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// A band at or below this height counts as hidden, both for its node picture and for the menu
// text; hiding a band sets its height to 0.
constexpr double kHiddenHeight = 0.01;
// Settings section holding the window's placement and whether it was last shown.
const QString kSection = QStringLiteral("RepManag");

// The node pictures: the report as a page, a band as a bar, a hidden band as a thin
// dashed line, a control as a framed box.
QIcon nodeIcon(TfrmReportManager::Image image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 40));
    switch (image) {
    case TfrmReportManager::ReportImage:
        painter.setBrush(Qt::white);
        painter.drawRect(3, 1, 10, 13);
        painter.drawLine(5, 5, 11, 5);
        painter.drawLine(5, 8, 11, 8);
        break;
    case TfrmReportManager::BandImage:
        painter.setBrush(QColor(120, 160, 220));
        painter.drawRect(1, 4, 13, 7);
        break;
    case TfrmReportManager::HiddenBandImage:
        painter.setPen(QPen(QColor(120, 160, 220), 2, Qt::DashLine));
        painter.drawLine(1, 8, 14, 8);
        break;
    case TfrmReportManager::ControlImage:
        painter.setBrush(QColor(250, 230, 150));
        painter.drawRect(2, 3, 11, 9);
        break;
    }
    return QIcon(pixmap);
}

double bandHeight(const QObject* band)
{
    // Reads the height through the "Size.Height" property path; props::get takes a non-const
    // object, hence the cast.
    return props::get(const_cast<QObject*>(band), u"Size.Height").toDouble();
}

// The height a shown band takes back, by the report's units.
double defaultBandHeight(const TReport* report)
{
    // Without a report, the same height as for millimetres is used.
    if (!report)
        return 10;
    switch (report->units()) {
    case TRpUnit::MM:
        return 10;
    case TRpUnit::Inches:
        return 0.33;
    case TRpUnit::Pixels:
    case TRpUnit::Native:
        return 75;
    case TRpUnit::Characters:
        return 2;
    }
    return 10;
}

} // namespace

// The tree accepts drops of its own control nodes onto bands and the report.
class TfrmReportManager::Tree : public QTreeWidget {
public:
    explicit Tree(TfrmReportManager* manager) : QTreeWidget(manager), m_manager(manager) {}

protected:
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        // Only drags started in this tree are taken, and the dragged node is the current item.
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        if (event->source() == this && m_manager->acceptsDrop(currentItem(), target))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override
    {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // The base dropEvent is never called, so the tree does not move the item itself.
        // moveToNode pushes a command instead, and the resulting undo-stack change rebuilds the
        // tree.
        if (event->source() == this && m_manager->moveToNode(currentItem(), target))
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    TfrmReportManager* m_manager;
};

TfrmReportManager::TfrmReportManager(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmReportManager"));
    setWindowTitle(LoadUiString(33598));
    m_tree = new Tree(this);
    m_tree->setObjectName(QStringLiteral("Tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(19);
    // Renaming starts with the edit key or with a click on a node that is already selected;
    // nodeRenamed picks up the result.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    m_tree->setDragEnabled(true);
    m_tree->setAcceptDrops(true);
    m_tree->setDropIndicatorShown(true);
    // InternalMove lets nodes be dragged, but Tree decides what a drop does.
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("Menu"));
    QAction* properties = m_menu->addAction(QStringLiteral("Properties"));
    properties->setObjectName(QStringLiteral("miProperties"));
    m_bandAction = m_menu->addAction(LoadUiString(33099));
    m_bandAction->setObjectName(QStringLiteral("miBandHide"));
    m_menu->addSeparator();
    QAction* front = m_menu->addAction(LoadUiString(33091));
    front->setObjectName(QStringLiteral("miBringToFront"));
    QAction* back = m_menu->addAction(LoadUiString(33089));
    back->setObjectName(QStringLiteral("miSendToBack"));
    connect(properties, &QAction::triggered, this, [this] {
        auto* component = qobject_cast<TComponent*>(objectOf(m_tree->currentItem()));
        if (m_propertiesCommand && m_window && component)
            m_propertiesCommand(m_window, component);
    });
    connect(m_bandAction, &QAction::triggered, this, &TfrmReportManager::toggleBand);
    connect(front, &QAction::triggered, this, [this] { restack(true); });
    connect(back, &QAction::triggered, this, [this] { restack(false); });

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { nodeChosen(); });
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { nodeRenamed(node); });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &TfrmReportManager::openMenu);
    resize(148, 311);
    readPlacement();
}

TfrmReportManager::~TfrmReportManager()
{
    // Saves the placement that readPlacement reads back, and the visibility flag kept by showEvent
    // and closeEvent.
    SettingsSection section = userSettings().section(kSection);
    section.writeInteger(QStringLiteral("Top"), y());
    section.writeInteger(QStringLiteral("Left"), x());
    section.writeInteger(QStringLiteral("Width"), width());
    section.writeInteger(QStringLiteral("Height"), height());
    section.writeBoolInt(QStringLiteral("Visible"), m_visible);
}

void TfrmReportManager::readPlacement()
{
    const SettingsSection section = userSettings().section(kSection);
    const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize() : QSize(1024, 768);
    resize(section.readInteger(QStringLiteral("Width"), width()), section.readInteger(QStringLiteral("Height"), height()));
    // Missing entries default to 5000, which puts the window off the screen so the checks below
    // correct it. On a 1920 by 1080 area with a width of 148, top becomes 153 and left becomes
    // 1920 - 148 = 1772, against the right edge.
    int top = section.readInteger(QStringLiteral("Top"), 5000);
    int left = section.readInteger(QStringLiteral("Left"), 5000);
    if (top > screen.height())
        top = 153;
    if (left + width() > screen.width())
        left = screen.width() - width();
    move(left, top);
}

QTreeWidget* TfrmReportManager::tree() const
{
    return m_tree;
}

void TfrmReportManager::showEvent(QShowEvent* event)
{
    m_visible = true;
    QWidget::showEvent(event);
}

void TfrmReportManager::closeEvent(QCloseEvent* event)
{
    m_visible = false;
    QWidget::closeEvent(event);
}

void TfrmReportManager::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_tree->clearSelection();
    QWidget::changeEvent(event);
}

QObject* TfrmReportManager::objectOf(const QTreeWidgetItem* node)
{
    // Every node stores its object under Qt::UserRole; a null node gives null.
    return node ? node->data(0, Qt::UserRole).value<QObject*>() : nullptr;
}

QTreeWidgetItem* TfrmReportManager::nodeOf(const QObject* object) const
{
    // A depth-first walk over all nodes, so each lookup costs one pass over the tree; it returns
    // null when no node holds the object.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (objectOf(*it) == object)
            return *it;
    }
    return nullptr;
}

TfrmReportManager::Image TfrmReportManager::imageOf(const QObject* object)
{
    if (qobject_cast<const TReport*>(object))
        return ReportImage;
    if (qobject_cast<const TRpCustomBand*>(object))
        return bandHeight(object) <= kHiddenHeight ? HiddenBandImage : BandImage;
    return ControlImage;
}

QTreeWidgetItem* TfrmReportManager::addNode(QTreeWidgetItem* parent, QObject* object, const QString& text, Image image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    node->setText(0, text);
    node->setIcon(0, nodeIcon(image));
    node->setData(0, Qt::UserRole, QVariant::fromValue(object));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    return node;
}

void TfrmReportManager::rebuild()
{
    // Raised so that the itemChanged signals caused by clearing and filling the tree are ignored
    // by nodeRenamed.
    m_filling = true;
    m_tree->clear();
    TReport* report = m_window ? m_window->report() : nullptr;
    if (report) {
        QTreeWidgetItem* root = addNode(nullptr, report, report->name(), ReportImage);
        // Only two levels are shown: named printables and bands directly on the report, and named
        // printables on each band. Unnamed printables, other controls and anything deeper are left
        // out.
        for (TControl* child : report->controls()) {
            if (qobject_cast<TRpPrintable*>(child) && !child->name().isEmpty()) {
                addNode(root, child, child->name(), ControlImage);
            } else if (qobject_cast<TRpCustomBand*>(child)) {
                QTreeWidgetItem* band = addNode(root, child, child->name(), imageOf(child));
                for (TControl* control : child->controls()) {
                    if (qobject_cast<TRpPrintable*>(control) && !control->name().isEmpty())
                        addNode(band, control, control->name(), ControlImage);
                }
                band->setExpanded(true);
            }
        }
        root->setExpanded(true);
    }
    m_filling = false;
}

void TfrmReportManager::showDesignWindow(TVelDesignWindow* window, bool documentReady)
{
    // The same window is skipped unless its document was made ready, which needs a rebuild.
    if (window == m_window && !documentReady)
        return;
    // Drops the previous window's undo connection, so only the shown window's edits rebuild the
    // tree; a null window leaves the tree empty.
    disconnect(m_undoFollow);
    m_window = window;
    // Edits that add, remove or restore objects (paste, delete, undo, redo) rebuild the
    // tree; single insertions and renamings come as notifications.
    if (window)
        m_undoFollow = connect(window->undoStack(), &QUndoStack::indexChanged, this, [this] { rebuild(); });
    rebuild();
}

bool TfrmReportManager::owns(const TComponent* object) const
{
    // Only bands and printables of the shown window's document are handled; root() is non-const,
    // hence the cast.
    return m_window && object && const_cast<TComponent*>(object)->root() == m_window->document()
        && (qobject_cast<const TRpCustomBand*>(object) || qobject_cast<const TRpPrintable*>(object));
}

void TfrmReportManager::notification(TComponent* object, int operation, const QString& name)
{
    if (!owns(object))
        return;
    QTreeWidgetItem* node = nodeOf(object);
    // Codes 0, 1 and 2 add, remove and rename a node. An insertion of an object that already has a
    // node becomes a rename, and a rename of an object without a node becomes an insertion, so the
    // tree neither gains a duplicate node nor misses one.
    if (operation == 0 && node)
        operation = 2;
    else if (operation == 2 && !node)
        operation = 0;
    m_filling = true;
    if (operation == 0) {
        auto* control = qobject_cast<TControl*>(object);
        QTreeWidgetItem* parent = control ? nodeOf(control->parentControl()) : nullptr;
        // Nothing is added when the parent has no node, for example a control nested deeper than a
        // band. The name argument stands in when the object has no name yet, and a new band always
        // gets the shown-band picture.
        if (parent)
            addNode(parent, object, object->name().isEmpty() ? name : object->name(),
                    qobject_cast<TRpCustomBand*>(object) ? BandImage : ControlImage);
    } else if (operation == 1) {
        // Deleting a node also removes its children; when there is no node, nothing happens.
        delete node;
    } else if (operation == 2) {
        node->setText(0, name);
    }
    m_filling = false;
}

void TfrmReportManager::nodeChosen()
{
    auto* control = qobject_cast<TControl*>(objectOf(m_tree->currentItem()));
    // After the control is selected in the design window, the workspace shows that window's
    // editors.
    if (!m_window || !control)
        return;
    m_window->selectControl(control);
    if (IVelWorkspace* workspace = velWorkspace())
        workspace->showControlEditors(m_window);
}

void TfrmReportManager::nodeRenamed(QTreeWidgetItem* node)
{
    auto* component = qobject_cast<TComponent*>(objectOf(node));
    // Ignores the tree's own edits and texts that did not change, which also keeps the revert
    // below from running this again.
    if (m_filling || !m_window || !component || node->text(0) == component->name())
        return;
    const QString name = node->text(0);
    // A taken or invalid name puts the old text back under m_filling and shows a message; no
    // command is pushed.
    if (!TRenameCommand::isFree(component, name)) {
        m_filling = true;
        node->setText(0, component->name());
        m_filling = false;
        docmessages::show(QStringLiteral("Not a valid or Duplicate name"));
        return;
    }
    // The rename is pushed as a command holding the old and new names; its undo-stack change then
    // rebuilds the tree.
    m_window->pushCommand(new TRenameCommand(m_window->document(), component->name(), name));
    m_window->refreshView();
}

void TfrmReportManager::openMenu(const QPoint& position)
{
    QTreeWidgetItem* node = m_tree->itemAt(position);
    if (!node)
        return;
    // The clicked node becomes current because every menu action works on the current node.
    m_tree->setCurrentItem(node);
    const QObject* object = objectOf(node);
    const bool band = qobject_cast<const TRpCustomBand*>(object) != nullptr;
    m_bandAction->setVisible(band);
    if (band)
        m_bandAction->setText(LoadUiString(bandHeight(object) <= kHiddenHeight ? 33100 : 33099));
    m_menu->popup(m_tree->viewport()->mapToGlobal(position));
}

void TfrmReportManager::toggleBand()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    auto* band = qobject_cast<TRpCustomBand*>(objectOf(node));
    if (!m_window || !band)
        return;
    const bool hidden = bandHeight(band) <= kHiddenHeight;
    // A hidden band gets the default height for the report's units, and a shown band gets 0. A
    // hidden band in a millimetre report comes back 10 high.
    const double height = hidden ? defaultBandHeight(m_window->report()) : 0;
    m_window->editProperties(LoadUiString(hidden ? 33100 : 33099), {band}, {QStringLiteral("Size.Height")},
                             [band, height] { props::set(band, u"Size.Height", height); });
    // The node is looked up again and its picture redrawn for the new height.
    if ((node = nodeOf(band)))
        node->setIcon(0, nodeIcon(imageOf(band)));
    m_window->refreshView();
}

void TfrmReportManager::restack(bool toFront)
{
    auto* control = qobject_cast<TControl*>(objectOf(m_tree->currentItem()));
    // The report node is refused; any other control is selected in the window before the window
    // restacks.
    if (!m_window || !control || qobject_cast<TReport*>(control))
        return;
    m_window->selectControl(control);
    if (toFront)
        m_window->bringToFront();
    else
        m_window->sendToBack();
}

bool TfrmReportManager::acceptsDrop(const QTreeWidgetItem* controlNode, const QTreeWidgetItem* target) const
{
    // Only a printable node may move, only onto a band or the report, and not onto the parent it
    // already has. A control on Band1 dropped on Band1 is refused.
    auto* control = qobject_cast<TRpPrintable*>(objectOf(controlNode));
    QObject* destination = objectOf(target);
    if (!control || !destination)
        return false;
    if (!qobject_cast<TRpCustomBand*>(destination) && !qobject_cast<TReport*>(destination))
        return false;
    return destination != control->parentControl();
}

bool TfrmReportManager::moveToNode(QTreeWidgetItem* controlNode, QTreeWidgetItem* target)
{
    if (!m_window || !acceptsDrop(controlNode, target))
        return false;
    auto* control = qobject_cast<TControl*>(objectOf(controlNode));
    auto* destination = qobject_cast<TControl*>(objectOf(target));
    // The command names the control, its old parent and its new parent; a control without a parent
    // gives an empty old name.
    const QString from = control->parentControl() ? control->parentControl()->name() : QString();
    m_window->pushCommand(new TReparentCommand(m_window->document(), control->name(), from, destination->name()));
    m_window->refreshView();
    // The undo stack's change has rebuilt the tree with the control under its new band.
    if (QTreeWidgetItem* moved = nodeOf(control))
        m_tree->setCurrentItem(moved);
    return true;
}
