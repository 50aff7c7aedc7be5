// TfrmReportManager, "Report inspector": the report of the active design window as a
// tree (the report, its bands, the printable controls on each band) that follows the
// designer through the document notifications. Choosing a node selects its object;
// nodes are renamed in place, controls dragged onto another band, and a context menu
// opens the component settings, hides or shows a band and restacks. Every edit is one
// step of the document's undo stack.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TComponent;
class TControl;
class TVelDesignWindow;

class TfrmReportManager : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1041;
    // The node images.
    enum Image { ReportImage = 0, BandImage = 1, HiddenBandImage = 2, ControlImage = 3 };

    explicit TfrmReportManager(QWidget* parent = nullptr);
    // Writes the window's placement to the settings.
    ~TfrmReportManager() override;

    // Document notifications: 0 inserted, 1 removed, 2 renamed (to `name`).
    void notification(TComponent* object, int operation, const QString& name);
    // The active design window changed (none: nothing is shown); a document that became
    // ready is shown afresh even when it is the one shown.
    void showDesignWindow(TVelDesignWindow* window, bool documentReady = false);
    TVelDesignWindow* designWindow() const { return m_window; }

    // What "Properties" opens for a node's object (the component settings dialog).
    using PropertiesCommand = std::function<void(TVelDesignWindow* window, TComponent* component)>;
    void setPropertiesCommand(PropertiesCommand command) { m_propertiesCommand = std::move(command); }

    QTreeWidget* tree() const;
    QMenu* menu() const { return m_menu; }
    // The first node in tree order that carries the object, or null.
    QTreeWidgetItem* nodeOf(const QObject* object) const;
    static QObject* objectOf(const QTreeWidgetItem* node);
    // Moves a control onto the band or report of the target node, as a drop does; false
    // when the drop is refused.
    bool moveToNode(QTreeWidgetItem* controlNode, QTreeWidgetItem* target);
    bool acceptsDrop(const QTreeWidgetItem* controlNode, const QTreeWidgetItem* target) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, QObject* object, const QString& text, Image image);
    void nodeChosen();
    void nodeRenamed(QTreeWidgetItem* node);
    void openMenu(const QPoint& position);
    void toggleBand();
    void restack(bool toFront);
    void readPlacement();
    bool owns(const TComponent* object) const;
    static Image imageOf(const QObject* object);

    class Tree;
    Tree* m_tree = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_bandAction = nullptr;
    QPointer<TVelDesignWindow> m_window;
    QMetaObject::Connection m_undoFollow;
    PropertiesCommand m_propertiesCommand;
    bool m_filling = false;
    bool m_visible = false;
};
