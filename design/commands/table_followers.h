// Graphic table controls follow what they stand on: a header sits on its band's bottom
// edge, a line fills its band's height, and lines and footers span their header's width.
// The engine places them when a report loads or prints; an edit in the designer places
// them again as part of the same undoable step, so undo gives both back together.
#pragma once

#include <QList>

class TComponent;
class TControl;

namespace tablefollowers {

// The graphic table controls whose place depends on `objects`: those lying on a band
// among them, and the lines and footers of a header among them (headers first, each
// once, none that is itself among `objects`).
QList<TControl*> of(const QList<TComponent*>& objects);
QList<TControl*> of(const QList<TControl*>& objects);

// Places each follower again by its own rule.
void realign(const QList<TControl*>& followers);

} // namespace tablefollowers
