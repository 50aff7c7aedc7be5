/*
 * Reads and writes native geometry through the unit object of a printable or band, and records it
 * before and after a change. TGeometryCommand's constructor performs the change itself, so its
 * first redo does nothing. Undo and later redos find each object by name in root, apply the
 * recorded values, and then call the refresh callback.
 */
#include "design/commands/geometry_command.h"

#include "design/commands/table_followers.h"

#include "engine/rp_bands.h"
#include "engine/rp_printable.h"

#include <QPointer>

namespace {

TRpUnitBase* unitsOf(const TControl* control)
{
    // Only printables and bands have unit objects; any other control yields no geometry here.
    if (auto* printable = qobject_cast<const TRpPrintable*>(control))
        return printable->size();
    if (auto* band = qobject_cast<const TRpCustomBand*>(control))
        return band->size();
    return nullptr;
}

} // namespace

namespace geometry {


QList<double> nativeValues(const TControl* control)
{
    const TRpUnitBase* units = unitsOf(control);
    return units ? units->nativeValues() : QList<double>();
}

void setNativeValues(TControl* control, const QList<double>& values)
{
    TRpUnitBase* units = unitsOf(control);
    if (!units)
        return;
    // Values are written by index, so a shorter list leaves the later values as they were.
    for (int i = 0; i < values.size(); ++i)
        units->setNativeValue(i, values[i]);
}

} // namespace geometry

TGeometryCommand::TGeometryCommand(const QString& text, TComponent* root, const QList<TControl*>& objects,
                                   const std::function<void()>& change)
    : QUndoCommand(text), m_root(root)
{
    const QList<TControl*> followers = tablefollowers::of(objects);
    QList<Entry> entries;
    QList<QPointer<TControl>> changed;
    entries.reserve(objects.size() + followers.size());
    // Followers are recorded after the requested objects; unnamed objects are skipped because
    // apply finds objects by name.
    for (TControl* object : objects + followers) {
        if (!object->name().isEmpty()) {
            entries.append({object->name(), geometry::nativeValues(object), {}});
            // QPointer lets an object that the change freed be detected and dropped instead of
            // read.
            changed.append(object);
        }
    }
    change();
    tablefollowers::realign(followers);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!changed[i])
            continue;
        entries[i].after = geometry::nativeValues(changed[i]);
        // An object whose values are the same before and after, such as a nudge that hit a limit,
        // is left out.
        if (entries[i].after != entries[i].before)
            m_entries.append(std::move(entries[i]));
    }
}

void TGeometryCommand::apply(bool after)
{
    for (const Entry& entry : m_entries) {
        if (auto* object = qobject_cast<TControl*>(m_root->findComponent(entry.name)))
            geometry::setNativeValues(object, after ? entry.after : entry.before);
    }
    if (m_refresh)
        m_refresh();
}

void TGeometryCommand::undo()
{
    apply(false);
}

void TGeometryCommand::redo()
{
    // The constructor already ran the change, so the redo that pushing triggers must not apply it
    // again.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    apply(true);
}

bool TGeometryCommand::mergeWith(const QUndoCommand* other)
{
    auto* next = dynamic_cast<const TGeometryCommand*>(other);
    // Only commands on the same root with the same names in the same order merge. This command
    // keeps its own before and takes the other's after, so three nudges of 1 become one step that
    // moves from the start to the end.
    if (!next || next->m_root != m_root || next->m_entries.size() != m_entries.size())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name != next->m_entries[i].name)
            return false;
    }
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        m_entries[i].after = next->m_entries[i].after;
    return true;
}
