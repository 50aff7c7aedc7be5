/*
 * Records what a script run changes in the document and writes it all back when the journal ends.
 * The constructor installs a change watcher whose handlers first call the watcher that was in
 * place, then record the change here; the destructor puts that earlier watcher back and then
 * undoes everything. Each property of each object is recorded once, with the value read at its
 * first notice; each string list is recorded once with its lines; each created component is kept
 * so it can be deleted. Put-back deletes the created components first, then restores property
 * values, then string lists.
 */
#include "scripting/run_property_journal.h"

#include "core/component.h"
#include "core/property_access.h"
#include "core/strings.h"

#include <algorithm>

namespace {

// Values that can be read and written back as they are. Sub-objects and string lists are
// recorded by what they hold; references point elsewhere and are not a value to restore.
bool isPlainValue(const QMetaProperty& property)
{
    // Only these kinds are restored by a plain read and write; string lists and sub-objects are
    // handled in record, and other kinds are not recorded.
    switch (props::kindOf(property)) {
    case props::Kind::Integer:
    case props::Kind::Int64:
    case props::Kind::Float:
    case props::Kind::String:
    case props::Kind::Boolean:
    case props::Kind::Enumeration:
    case props::Kind::Set:
    case props::Kind::Color:
    case props::Kind::Variant:
        return true;
    default:
        return false;
    }
}

} // namespace

TRunPropertyJournal::TRunPropertyJournal(QObject* owner) : QObject(owner)
{
    automation::TRunChangeWatcher watcher;
    watcher.propertyWriting = [this](QObject* object, const QMetaProperty& property) {
        // The earlier watcher is called before this journal records, so chained watchers keep
        // seeing every change.
        if (m_previous.propertyWriting)
            m_previous.propertyWriting(object, property);
        record(object, property);
    };
    watcher.linesChanging = [this](TStrings* lines) {
        if (m_previous.linesChanging)
            m_previous.linesChanging(lines);
        recordLines(lines);
    };
    watcher.componentCreated = [this](TComponent* component) {
        if (m_previous.componentCreated)
            m_previous.componentCreated(component);
        // Held by QPointer, so a component already deleted before put-back is null there, and
        // deleting null does nothing.
        m_created.emplace_back(component);
    };
    m_previous = automation::setRunChangeWatcher(std::move(watcher));
}

TRunPropertyJournal::~TRunPropertyJournal()
{
    // The earlier watcher is back in place before values are written back, so any notice those
    // writes raise does not reach this journal.
    automation::setRunChangeWatcher(std::move(m_previous));
    putBack();
}

void TRunPropertyJournal::record(QObject* object, const QMetaProperty& property)
{
    if (!object)
        return;
    switch (props::kindOf(property)) {
    case props::Kind::Strings:
        // A string-list property is recorded by the lines it holds, not by which list it points
        // to.
        if (auto* lines = qobject_cast<TStrings*>(automation::propertyObject(object, property)))
            recordLines(lines);
        return;
    case props::Kind::Object:
        // An object property records every published property of its current sub-object, recursing
        // through nested sub-objects.
        if (QObject* subObject = automation::propertyObject(object, property))
            recordSubObject(subObject);
        return;
    default:
        recordValue(object, property);
    }
}

void TRunPropertyJournal::recordValue(QObject* object, const QMetaProperty& property)
{
    if (!isPlainValue(property))
        return;
    // Matching by object and property index means only the first value of a property is kept;
    // later writes to it add nothing.
    const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.object == object && entry.property.propertyIndex() == property.propertyIndex();
    });
    if (!known)
        m_entries.push_back({object, property, property.read(object)});
}

void TRunPropertyJournal::recordSubObject(QObject* object)
{
    for (const QMetaProperty& property : props::published(object->metaObject()))
        record(object, property);
}

void TRunPropertyJournal::recordLines(TStrings* lines)
{
    const bool known = std::any_of(m_lines.begin(), m_lines.end(), [&](const LinesEntry& entry) { return entry.lines == lines; });
    // A null list, or one already recorded, is skipped.
    if (lines && !known)
        m_lines.push_back({lines, lines->lines()});
}

// Latest first, so that a property written twice ends with its first recorded value.
void TRunPropertyJournal::putBack()
{
    // Components made during the run are deleted latest first, before any value is restored.
    for (auto entry = m_created.rbegin(); entry != m_created.rend(); ++entry)
        delete entry->data();
    m_created.clear();
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        // Objects gone since recording are skipped, and a value that already matches is not
        // written again.
        if (entry->object && entry->property.read(entry->object) != entry->before)
            entry->property.write(entry->object, entry->before);
    }
    m_entries.clear();
    for (auto entry = m_lines.rbegin(); entry != m_lines.rend(); ++entry) {
        if (entry->lines && entry->lines->lines() != entry->before)
            entry->lines->setLines(entry->before);
    }
    m_lines.clear();
}
