// Putting the components of an owner back in a recorded order, so that a file written
// after an undo lists them as before.
#pragma once

#include <QList>

class TComponent;

namespace componentorder {

// Gives `owner`'s components the order of `order` (which holds each of them once). Only
// the components from the first one out of place on are taken out and in again, which
// appends them in order.
void apply(TComponent* owner, const QList<TComponent*>& order);

} // namespace componentorder
