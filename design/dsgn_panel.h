// TVelDsgnPanel: the non-visual connector between a dataset editor panel and its host
// (the database manager). The panel sets the published handlers; the host sets the
// dataset, asks the panel to create or delete datasets, and answers its questions.
#pragma once

#include "core/component.h"

#include <QPointer>

#include <functional>

class QWidget;
class TDataSet;

class TVelDsgnPanel : public TComponent {
    Q_OBJECT
public:
    using Notify = std::function<void(TVelDsgnPanel* sender)>;
    using CreateObj = std::function<void(TComponent* owner, QWidget* parent, int x, int y, int w, int h,
                                         TComponent*& object)>;
    using DeleteObj = std::function<void(TComponent* object, bool& deleted)>;
    // Kinds of HostQuery.
    enum HostQueryKind { kSetMainDataSet = 0, kIsMainDataSet = 1, kEditsDataModule = 2 };
    using HostQueryHandler = std::function<void(TDataSet* dataSet, int kind, bool* answer)>;

    explicit TVelDsgnPanel(TComponent* owner = nullptr);
    ~TVelDsgnPanel() override;

    TDataSet* dataSet() const;
    // Writes pending edits back to the old dataset, then shows the new one.
    void setDataSet(TDataSet* dataSet);

    // Set by the panel.
    Notify onComponentToPanel;
    Notify onPanelToComponent;
    Notify onPanelInit;
    Notify onDestroy;
    CreateObj onCreateObj;
    DeleteObj onDeleteObj;
    // Set by the host.
    Notify onModified;
    HostQueryHandler onHostQuery;

    // Called by the host.
    void componentToPanel();
    void panelToComponent();
    void panelInit();
    void createObj(TComponent* owner, QWidget* parent, int x, int y, int w, int h, TComponent*& object);
    void deleteObj(TComponent* object, bool& deleted);

    // Called by the panel.
    void modified();
    void hostQuery(TDataSet* dataSet, int kind, bool* answer);

private:
    QPointer<TDataSet> m_dataSet;
};
