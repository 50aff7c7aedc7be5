#include "design/edit_panel.h"

#include "design/dsgn_panel.h"

TVelEditPanel::TVelEditPanel(QWidget* parent) : QFrame(parent), m_components(new TComponent())
{
    setFrameShape(QFrame::NoFrame);
}

TVelEditPanel::~TVelEditPanel()
{
    delete m_components;
}

TVelDsgnPanel* TVelEditPanel::findDsgnPanel() const
{
    for (TComponent* component : m_components->components()) {
        if (auto* connector = qobject_cast<TVelDsgnPanel*>(component))
            return connector;
    }
    return nullptr;
}
