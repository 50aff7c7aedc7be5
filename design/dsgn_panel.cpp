/*
 * Forwards each host or panel call to the matching handler when one is set, so a call whose
 * handler is unset does nothing.
 */
#include "design/dsgn_panel.h"

#include "data/dataset.h"

TVelDsgnPanel::TVelDsgnPanel(TComponent* owner) : TComponent(owner) {}

TVelDsgnPanel::~TVelDsgnPanel()
{
    if (onDestroy)
        onDestroy(this);
}

TDataSet* TVelDsgnPanel::dataSet() const
{
    return m_dataSet;
}

void TVelDsgnPanel::setDataSet(TDataSet* dataSet)
{
    // Setting the same dataset again is a no-op. Otherwise pending edits are written to the old
    // dataset before the switch, and a null dataset only clears the panel. Because m_dataSet is a
    // QPointer, an old dataset that was deleted reads as null and is not written back.
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        panelToComponent();
    m_dataSet = dataSet;
    if (dataSet)
        componentToPanel();
}

void TVelDsgnPanel::componentToPanel()
{
    if (onComponentToPanel)
        onComponentToPanel(this);
}

void TVelDsgnPanel::panelToComponent()
{
    if (onPanelToComponent)
        onPanelToComponent(this);
}

void TVelDsgnPanel::panelInit()
{
    if (onPanelInit)
        onPanelInit(this);
}

void TVelDsgnPanel::createObj(TComponent* owner, QWidget* parent, int x, int y, int w, int h, TComponent*& object)
{
    if (onCreateObj)
        onCreateObj(owner, parent, x, y, w, h, object);
}

void TVelDsgnPanel::deleteObj(TComponent* object, bool& deleted)
{
    // Cleared first, so without a handler the answer is that nothing was deleted.
    deleted = false;
    if (onDeleteObj)
        onDeleteObj(object, deleted);
}

void TVelDsgnPanel::modified()
{
    if (onModified)
        onModified(this);
}

void TVelDsgnPanel::hostQuery(TDataSet* dataSet, int kind, bool* answer)
{
    if (onHostQuery)
        onHostQuery(dataSet, kind, answer);
}
