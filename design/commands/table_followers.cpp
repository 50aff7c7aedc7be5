/*
 * Finds the graphic table controls that must be placed again after bands or headers change, and
 * places them. of() walks the given objects and gathers the controls lying on each band and the
 * lines and footers of each header into a Collector. The Collector keeps headers and other parts
 * in separate lists, skips the objects themselves, and at the end also takes the parts of every
 * header it collected. realign() asks each TRpBaseHeader in a list to place itself.
 */
#include "design/commands/table_followers.h"

#include "controls/rp_graphic_table.h"
#include "engine/rp_bands.h"

namespace {

TRpHeader* headerOf(const TControl* control)
{
    if (auto* line = qobject_cast<const TRpLine*>(control))
        return line->header();
    if (auto* footer = qobject_cast<const TRpFooter*>(control))
        return footer->header();
    return nullptr;
}

// Every line and footer of the document that refers to `header`.
QList<TControl*> partsOf(const TRpHeader* header)
{
    QList<TControl*> parts;
    // A header with no owner has no document to search, so it has no parts.
    if (!header->owner())
        return parts;
    for (TComponent* component : header->owner()->components()) {
        auto* control = qobject_cast<TControl*>(component);
        if (control && headerOf(control) == header)
            parts.append(control);
    }
    return parts;
}

class Collector {
public:
    explicit Collector(const QList<TComponent*>& objects) : m_objects(objects) {}

    void add(TControl* control)
    {
        // Only graphic table controls follow; an object that is itself among the edited objects is
        // left out of the result.
        if (!qobject_cast<TRpBaseHeader*>(control) || m_objects.contains(control))
            return;
        // Separate lists let result() put headers before parts, and the contains check keeps each
        // control once.
        QList<TControl*>& list = qobject_cast<TRpHeader*>(control) ? m_headers : m_parts;
        if (!list.contains(control))
            list.append(control);
    }
    void addOnBand(const TRpCustomBand* band)
    {
        for (TControl* control : band->controls())
            add(control);
    }
    void addPartsOf(const TRpHeader* header)
    {
        for (TControl* part : partsOf(header))
            add(part);
    }
    // A header that moves with its band takes its lines and footers along.
    QList<TControl*> result()
    {
        // Runs after every band and header was walked, so a header found lying on a band also
        // brings its lines and footers; add() drops parts already present.
        for (qsizetype i = 0; i < m_headers.size(); ++i)
            addPartsOf(static_cast<TRpHeader*>(m_headers[i]));
        return m_headers + m_parts;
    }

private:
    const QList<TComponent*>& m_objects;
    QList<TControl*> m_headers;
    QList<TControl*> m_parts;
};

} // namespace

namespace tablefollowers {

QList<TControl*> of(const QList<TComponent*>& objects)
{
    Collector collector(objects);
    for (TComponent* object : objects) {
        if (auto* band = qobject_cast<TRpCustomBand*>(object))
            collector.addOnBand(band);
        else if (auto* header = qobject_cast<TRpHeader*>(object))
            collector.addPartsOf(header);
    }
    return collector.result();
}

QList<TControl*> of(const QList<TControl*>& objects)
{
    QList<TComponent*> components;
    components.reserve(objects.size());
    // The control list is copied into a component list and handed to the other overload.
    for (TControl* object : objects)
        components.append(object);
    return of(components);
}

void realign(const QList<TControl*>& followers)
{
    for (TControl* follower : followers) {
        if (auto* table = qobject_cast<TRpBaseHeader*>(follower))
            table->realign();
    }
}

} // namespace tablefollowers
