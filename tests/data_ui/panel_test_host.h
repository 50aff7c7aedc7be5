// TDataSetPanelHost: a small host for testing the dataset editor panels on their own,
// without the database manager around them. It makes one panel of every class
// registered with the edit manager, shows the panel registered for the class of the
// chosen dataset, answers the panels' questions about the edited document, and turns
// every write of a panel into one command on the undo stack given, as the manager does.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;
class QUndoStack;
class TComponent;
class TDataSet;
class TReport;
class TVelDsgnPanel;
class TVelEditPanel;

// The document the panels edit.
struct TDataSetTarget {
    // The document's root: a report document (TfrmVelDesign) or a datamodule.
    TComponent* root = nullptr;
    // The report whose primary dataset the panels may set; null for a datamodule.
    TReport* report = nullptr;
    // Where each write of a panel goes as one command.
    QUndoStack* undoStack = nullptr;
    // What a modification means to the document beyond its undo stack (the caption of a
    // report window, the reports that link a datamodule); may be empty.
    std::function<void()> markModified;
};

class TDataSetPanelHost : public QWidget {
    Q_OBJECT
public:
    // Registers the panels with the edit manager unless that was done, and makes one
    // hidden panel of every class registered there.
    explicit TDataSetPanelHost(QWidget* parent = nullptr);
    ~TDataSetPanelHost() override;

    // Leaves the shown dataset (writing it back) and edits `target` from now on.
    void setTarget(const TDataSetTarget& target);
    const TDataSetTarget& target() const { return m_target; }

    // Shows `dataSet` in the panel of its class (none: no panel). Before leaving the
    // dataset shown now, its panel is written back; when that fails the message is shown,
    // the old dataset stays and the answer is false.
    bool showDataSet(TDataSet* dataSet);
    TDataSet* dataSet() const;
    // Writes the shown panel back as one undo command; false (message shown) on failure.
    bool applyShownPanel();

    // A new dataset of the registered class `className` made by its panel in the target's
    // root (with its data source), or null. Adding it to the undo stack is the caller's.
    TDataSet* createDataSet(const QString& className);
    // Deletes `dataSet` through its panel; false when the panel kept it.
    bool deleteDataSet(TDataSet* dataSet);

    TVelEditPanel* shownPanel() const;
    // The panel registered for exactly this class, or null.
    TVelEditPanel* panelFor(const QMetaObject& dataSetClass) const;
    const QList<TVelEditPanel*>& panels() const { return m_panels; }

signals:
    // After every write of a panel (the manager refreshes its list and status line).
    void modified();

private:
    TVelDsgnPanel* connectorOf(TVelEditPanel* panel);
    void onPanelModified(TVelDsgnPanel* connector);
    void answerHostQuery(TDataSet* dataSet, int kind, bool* answer);
    bool writeBack(TVelDsgnPanel* connector);
    void showError(const QString& message);

    QStackedLayout* m_stack;
    QList<TVelEditPanel*> m_panels;
    QList<TVelEditPanel*> m_initialised;
    TVelEditPanel* m_shown = nullptr;
    TDataSetTarget m_target;
};
