/*
 * Checks each proposed write against its property as it is recorded, keeps the accepted ones in
 * order, and later replays them through the property layer. setText and setValue work on a
 * published property path, and setExtra on a named defined value of the object at a path. refuse
 * keeps a message for the whole edit. Callers record every write, check isRefused, and call apply
 * last.
 */
#include "properties/prop_writes.h"

#include "core/component.h"
#include "core/property_access.h"
#include "design/commands/defined_values.h"

#include <algorithm>

bool TVelPropWrites::setText(TComponent* component, const QString& path, const QString& text)
{
    if (!component)
        return false;
    // A path that resolves to nothing, or to a read-only property, is skipped with false and no
    // refusal, so a component that lacks it leaves the rest of a selection's edit intact.
    const props::Target target = props::resolve(component, path);
    if (!target || !target.property.isWritable())
        return false;
    const props::Kind kind = props::kindOf(target.property);
    // Properties of the string-list kind take any text and skip the check. For every other kind a
    // failed conversion refuses the edit, and the generic message is used only when the conversion
    // gives none.
    if (kind != props::Kind::Strings) {
        QString error;
        if (!props::fromText(target.property, text, target.object, &error)) {
            refuse(error.isEmpty() ? QStringLiteral("'%1' is not a valid value for %2").arg(text, path) : error);
            return false;
        }
    }
    m_writes.append({component, path, text});
    return true;
}

bool TVelPropWrites::setValue(TComponent* component, const QString& path, const QVariant& value)
{
    if (!component)
        return false;
    const props::Target target = props::resolve(component, path);
    if (!target)
        return false;
    // The typed value is turned into the property's text form and then passes through setText's
    // checks.
    return setText(component, path, props::toText(target.property, value, target.object));
}

bool TVelPropWrites::setExtra(TComponent* component, const QString& objectPath, const QString& name,
                              const TStreamValue& value, bool present)
{
    QObject* holder = component ? definedvalues::objectAt(component, objectPath) : nullptr;
    if (!holder)
        return false;
    const QList<definedvalues::Value> kept = definedvalues::read(holder);
    // The name has to be among the object's defined values already; the comparison ignores case.
    const bool defined = std::any_of(kept.begin(), kept.end(), [&name](const definedvalues::Value& v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!defined)
        return false;
    m_writes.append({component, objectPath, {}, name, value, present});
    return true;
}

void TVelPropWrites::refuse(const QString& message)
{
    // Only the first refusal is kept, and later messages are dropped.
    if (m_error.isEmpty())
        m_error = message;
}

QList<TComponent*> TVelPropWrites::components() const
{
    QList<TComponent*> result;
    for (const Write& write : m_writes) {
        if (write.component && !result.contains(write.component.data()))
            result.append(write.component.data());
    }
    return result;
}

void TVelPropWrites::apply() const
{
    for (const Write& write : m_writes) {
        // A component destroyed since it was recorded leaves the guarded pointer null and is
        // passed over.
        if (!write.component)
            continue;
        // Entries from setExtra carry a name and go to the object found again at their path. A
        // path that no longer finds an object is passed over.
        if (write.extraName.isEmpty())
            props::setText(write.component.data(), write.path, write.text);
        else if (QObject* holder = definedvalues::objectAt(write.component.data(), write.path))
            definedvalues::write(holder, write.extraName, write.extraValue, write.extraPresent);
    }
}
