/*
 * Reorders an owner's components by taking out and reinserting each one from the first mismatch
 * on. For example, now A,B,C,D with order A,C,B,D reinserts C, B and D.
 */
#include "data_ui/commands/component_order.h"

#include "core/component.h"

namespace componentorder {

void apply(TComponent* owner, const QList<TComponent*>& order)
{
    const QList<TComponent*> now = owner->components();
    qsizetype first = 0;
    while (first < order.size() && first < now.size() && order[first] == now[first])
        ++first;
    for (qsizetype i = first; i < order.size(); ++i) {
        owner->removeComponent(order[i]);
        owner->insertComponent(order[i]);
    }
}

} // namespace componentorder
