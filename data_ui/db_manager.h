// TfrmDbManager: the database manager, one tool window for the whole run that edits the
// data side of one document at a time (its target): a report design window's datasets,
// primary dataset and datamodule links, or a datamodule's datasets and name. The selected
// dataset is edited in the panel the edit manager registers for its class. Every edit is
// one command on the target's undo stack.
#pragma once

#include "design/document_listener.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTabWidget;
class QToolButton;
class QUndoCommand;
class QUndoStack;
class TComponent;
class TDataSet;
class TFieldsPage;
class TVelDataModule;
class TVelDataModuleLink;
class TVelDesignWindow;
class TVelDsgnPanel;
class TVelEditPanel;

class TfrmDbManager : public QWidget, public IVelDocumentListener {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 1050;
    static constexpr int kCaptionButtonWidth = 60;
    static constexpr int kCaptionButtonHeight = 50;
    static constexpr int kPlainButtonSize = 27;

    explicit TfrmDbManager(QWidget* parent = nullptr);
    ~TfrmDbManager() override;

    // The document edited. Setting the same target again only refreshes the pages.
    void setTarget(TVelDesignWindow* window);
    void setTarget(TVelDataModule* dataModule);
    void clearTarget();
    TVelDesignWindow* reportTarget() const;
    TVelDataModule* dataModuleTarget() const;
    // The report document or the datamodule; null without target.
    TComponent* targetRoot() const;
    QUndoStack* targetUndoStack() const;
    bool isTargetModified() const;

    // The datasets listed, in list order, and the selected one.
    QList<TDataSet*> dataSets() const;
    TDataSet* selectedDataSet() const;
    void selectDataSet(TDataSet* dataSet);

    // The edits, as the window's controls make them. Each is one undo step; a refused
    // edit shows its reason and leaves the document as it was.
    TDataSet* addDataSet(const QMetaObject& dataSetClass);
    bool deleteSelectedDataSet();
    bool renameDataSet(TDataSet* dataSet, const QString& name);
    void setPrimaryDataSet(TDataSet* dataSet);
    bool linkDataModule(TVelDataModule* dataModule);
    bool unlinkDataModule(TVelDataModuleLink* link);
    bool renameDataModule(const QString& name);
    // Writes the shown panel's controls into its dataset; false (with the reason shown)
    // when the panel refused.
    bool applyPanel();

    // The classes the Add menu offers: the edit manager's, in registration order; with
    // none registered, every storable dataset class.
    static QList<const QMetaObject*> dataSetClasses();

    // Answers the window's yes/no questions while set (tests); returns the previous one.
    using Confirmer = std::function<bool(const QString& question)>;
    static Confirmer setConfirmer(Confirmer confirmer);

    // Follows the active report; refreshes when components of its target change.
    void documentNotice(TComponent* component, TVelNotice notice, const QString& name) override;

    // The panel shown for the selected dataset, or null.
    TVelEditPanel* currentPanel() const { return m_currentPanel; }
    TFieldsPage* fieldsPage() const { return m_fieldsPage; }
    QString statusText() const;

signals:
    // A datamodule left the program through the window's close; its file goes to the
    // recent datamodules.
    void dataModuleClosed(const QString& fileName);
    // The target changed or the window became active: the main window's commands follow.
    void editTargetChanged();
    // The window became the active window: it is the edit target of the document commands.
    void activated();
    // An edit of the manager inserted, removed or renamed a component (a TVelNotice), for
    // the main window to pass on to every listener.
    void componentNotice(TComponent* component, int notice, const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct PanelSlot {
        TVelEditPanel* panel = nullptr;
        const QMetaObject* dataSetClass = nullptr;
        bool initialised = false;
    };

    void createToolBar(QWidget* bar);
    QWidget* createReportPage();
    QWidget* createDataModulePage();
    void createPanels();
    void buildAddMenu();
    // Places the buttons for the captions setting; the window's height follows the bar's
    // change when asked.
    void layoutToolBar(bool resizeWindow);
    void showToolBarMenu(const QPoint& position);
    void loadSettings();
    void saveSettings() const;

    void takeTarget(TVelDesignWindow* window, TVelDataModule* dataModule);
    void releaseTarget();
    void markLinkingReports();
    void selectFirstWhenNone();
    void showSelectedData();
    void fillDataSets();
    void refreshAfterUndo();
    void refreshCaption();
    void refreshPages();
    void fillReportPage();
    void dataSetChosen();
    void showPanelFor(TDataSet* dataSet);
    void hidePanel();
    PanelSlot* slotFor(const QMetaObject& dataSetClass);
    TVelDsgnPanel* connector() const;
    void answerHostQuery(TDataSet* dataSet, int kind, bool* answer);
    void markModified();
    void pushEdit(QUndoCommand* command);
    void announce(TComponent* component, TVelNotice notice, const QString& name);
    void syncItemNames();
    void itemRenamed(QListWidgetItem* item);
    void editLinks();
    void deleteLinkClicked();
    void linkDoubleClicked();
    void dataModuleNameEdited();
    bool confirm(const QString& question);
    QList<TComponent*> ownDataSources(TDataSet* dataSet) const;
    QStringList usersOf(const QList<TComponent*>& removed) const;
    TDataSet* createDataSet(const QMetaObject& dataSetClass, PanelSlot* slot);

    QPointer<TVelDesignWindow> m_report;
    QPointer<TVelDataModule> m_dataModule;
    QPointer<TComponent> m_targetRoot; // the root watched for its destruction
    QPointer<QUndoStack> m_watchedStack;

    QWidget* m_toolBar = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_showData = nullptr;
    QMenu* m_addMenu = nullptr;
    QMenu* m_toolBarMenu = nullptr;
    QListWidget* m_list = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_reportPage = nullptr;
    QWidget* m_dataModulePage = nullptr;
    QWidget* m_propertiesPage = nullptr;
    TFieldsPage* m_fieldsPage = nullptr;
    QLabel* m_noPanel = nullptr;
    QComboBox* m_primary = nullptr;
    QListWidget* m_links = nullptr;
    QToolButton* m_linkAdd = nullptr;
    QToolButton* m_linkDelete = nullptr;
    QLineEdit* m_dataModuleName = nullptr;
    QLabel* m_status = nullptr;

    QList<PanelSlot> m_panels;
    TVelEditPanel* m_currentPanel = nullptr;
    bool m_pending = false;
    bool m_filling = false;
    bool m_announcing = false;
    bool m_bigButtons = true;
    bool m_hints = true;
    bool m_onTop = true;
};
