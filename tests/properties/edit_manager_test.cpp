// The edit manager finds a dataset's editor panel by its exact class; the panel
// connector writes pending edits back before it shows another dataset.
#include "design/dsgn_panel.h"
#include "design/edit_manager.h"
#include "design/edit_panel.h"

#include "data/local/query.h"
#include "derived_query.h"
#include "data/local/table.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A panel that records what its connector is asked to do.
class RecordingPanel : public TVelEditPanel {
public:
    explicit RecordingPanel(QWidget* parent = nullptr) : TVelEditPanel(parent)
    {
        // Each panel makes its own connector on components(), where findDsgnPanel finds it. The
        // two handlers append to `log`, so the order of show and store calls can be read back.
        auto* connector = new TVelDsgnPanel(components());
        connector->onComponentToPanel = [this](TVelDsgnPanel* sender) {
            log.append(QStringLiteral("show ") + sender->dataSet()->name());
        };
        connector->onPanelToComponent = [this](TVelDsgnPanel* sender) {
            log.append(QStringLiteral("store ") + sender->dataSet()->name());
        };
    }
    QStringList log;
};

// A class of its own, so the panels can show which factory made them.
class QueryPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;
};

} // namespace

TEST(EditManager, FindsThePanelOfExactlyTheDatasetsClass)
{
    TVelEditManager manager;
    manager.registerEditor(TTable::staticMetaObject, QStringLiteral("TTablePanel"),
                           [](QWidget* parent) -> TVelEditPanel* { return new RecordingPanel(parent); });
    manager.registerEditor(TQuery::staticMetaObject, QStringLiteral("TQueryPanel"),
                           [](QWidget* parent) -> TVelEditPanel* { return new QueryPanel(parent); });
    // The lookup compares exact metaobjects. TDerivedQuery inherits TQuery but finds nothing, and
    // classNames keeps registration order.
    ASSERT_TRUE(manager.editorClass(TQuery::staticMetaObject));
    EXPECT_EQ(manager.editorClass(TQuery::staticMetaObject)->panelClassName, QStringLiteral("TQueryPanel"));
    EXPECT_EQ(manager.editorClass(TDerivedQuery::staticMetaObject), nullptr) << "derived classes have no panel";
    EXPECT_EQ(manager.classNames(), (QStringList{"TTable", "TQuery"}));

    QWidget host;
    host.resize(300, 200);
    // One panel per registered class, in registration order. Each one starts hidden, fills the
    // host's rect and has its own connector.
    const QList<TVelEditPanel*> panels = manager.createEditors(&host);
    ASSERT_EQ(panels.size(), 2);
    EXPECT_NE(dynamic_cast<QueryPanel*>(panels[1]), nullptr);
    for (TVelEditPanel* panel : panels) {
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(panel->geometry(), host.rect());
        EXPECT_NE(panel->findDsgnPanel(), nullptr);
    }
}

TEST(EditManager, TheConnectorStoresTheOldDatasetBeforeShowingTheNext)
{
    RecordingPanel panel;
    TComponent root;
    auto* first = new TTable(&root);
    first->setName(QStringLiteral("First"));
    auto* second = new TTable(&root);
    second->setName(QStringLiteral("Second"));
    TVelDsgnPanel* connector = panel.findDsgnPanel();
    // Trace: setting First shows it, and setting First again does nothing. Second first stores
    // First, then shows Second. Null stores Second and shows nothing.
    connector->setDataSet(first);
    connector->setDataSet(first);
    connector->setDataSet(second);
    connector->setDataSet(nullptr);
    EXPECT_EQ(panel.log, (QStringList{"show First", "store First", "show Second", "store Second"}));

    bool deleted = true;
    // With no handler set, deleteObj sets `deleted` to false.
    connector->deleteObj(first, deleted);
    EXPECT_FALSE(deleted) << "without a handler nothing is deleted";
}
