#include "data_ui/commands/dataset_delete_command.h"

#include "core/component.h"
#include "data_ui/commands/component_order.h"

#include <algorithm>

TDataSetDeleteCommand::TDataSetDeleteCommand(const QString& text, TComponent* root,
                                             const QList<TComponent*>& removed)
    : TDeleteCommand(text, root, removed), m_root(root)
{
    for (TComponent* component : removed)
        m_places.append({component->name(), component->componentIndex()});
    std::sort(m_places.begin(), m_places.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

// Components read back are appended to their owner; the ones that stood before others
// go back to their places (the document root has no interest in such moves).
void TDataSetDeleteCommand::undo()
{
    TDeleteCommand::undo();
    QList<TComponent*> order = m_root->components();
    QList<QPair<TComponent*, int>> restored;
    for (const auto& [name, index] : std::as_const(m_places)) {
        TComponent* component = m_root->findComponent(name);
        if (component && order.removeOne(component))
            restored.append({component, index});
    }
    for (const auto& [component, index] : std::as_const(restored))
        order.insert(std::min<qsizetype>(index, order.size()), component);
    componentorder::apply(m_root, order);
}
