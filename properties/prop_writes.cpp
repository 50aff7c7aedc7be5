#include "properties/prop_writes.h"

#include "core/component.h"
#include "core/property_access.h"

bool TVelPropWrites::setText(TComponent* component, const QString& path, const QString& text)
{
    if (!component)
        return false;
    const props::Target target = props::resolve(component, path);
    if (!target || !target.property.isWritable())
        return false;
    const props::Kind kind = props::kindOf(target.property);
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
    return setText(component, path, props::toText(target.property, value, target.object));
}

void TVelPropWrites::refuse(const QString& message)
{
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
        if (write.component)
            props::setText(write.component.data(), write.path, write.text);
    }
}
