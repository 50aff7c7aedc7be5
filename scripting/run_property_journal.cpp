#include "scripting/run_property_journal.h"

#include "core/property_access.h"

#include <algorithm>

namespace {

// Values that can be read and written back as they are. Sub-objects, string lists and
// references are copied or point elsewhere, so their old value is not a value to restore.
bool isPlainValue(const QMetaProperty& property)
{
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
    m_previous = automation::setPropertyWriteWatcher(
        [this](QObject* object, const QMetaProperty& property) { record(object, property); });
}

TRunPropertyJournal::~TRunPropertyJournal()
{
    automation::setPropertyWriteWatcher(std::move(m_previous));
    putBack();
}

void TRunPropertyJournal::record(QObject* object, const QMetaProperty& property)
{
    if (m_previous)
        m_previous(object, property);
    if (!object || !isPlainValue(property))
        return;
    const bool known = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        return entry.object == object && entry.property.propertyIndex() == property.propertyIndex();
    });
    if (!known)
        m_entries.push_back({object, property, property.read(object)});
}

// Latest first, so that a property written twice ends with its first recorded value.
void TRunPropertyJournal::putBack()
{
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->object && entry->property.read(entry->object) != entry->before)
            entry->property.write(entry->object, entry->before);
    }
    m_entries.clear();
}
