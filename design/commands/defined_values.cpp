/*
 * Works through the TPersistent defineProperties hook with two definers. Collector records every
 * defined name together with its writer's output. SingleWriter gives one value to the reader of
 * the first name that matches.
 */
#include "design/commands/defined_values.h"

#include "core/persistent.h"
#include "core/picture.h"
#include "core/property_access.h"

namespace definedvalues {
namespace {

class Collector : public TPropertyDefiner {
public:
    void defineProperty(const QString& name, const Reader&, const Writer& write, bool hasData) override
    {
        // With no data or no writer, an empty value is kept with present set to hasData, so the
        // list still names every defined value.
        values.append({name, hasData && write ? write() : TStreamValue(), hasData});
    }
    QList<Value> values;
};

class SingleWriter : public TPropertyDefiner {
public:
    SingleWriter(const QString& name, const TStreamValue& value) : m_name(name), m_value(value) {}
    void defineProperty(const QString& name, const Reader& read, const Writer&, bool) override
    {
        // Only the first case-insensitive match is used; a matching name without a reader cannot
        // take the value, so found stays false.
        if (found || name.compare(m_name, Qt::CaseInsensitive) != 0 || !read)
            return;
        found = true;
        read(m_value);
    }
    bool found = false;

private:
    QString m_name;
    TStreamValue m_value;
};

} // namespace

QList<Value> read(QObject* object)
{
    auto* persistent = qobject_cast<TPersistent*>(object);
    if (!persistent)
        return {};
    Collector collector;
    persistent->defineProperties(collector);
    return collector.values;
}

bool write(QObject* object, const QString& name, const TStreamValue& value, bool present)
{
    auto* persistent = qobject_cast<TPersistent*>(object);
    if (!persistent)
        return false;
    // Reading an empty picture value keeps the old picture; an absent one means none.
    if (!present) {
        if (auto* picture = qobject_cast<TPicture*>(object)) {
            picture->clear();
            return true;
        }
    }
    // A non-picture that is absent reads an empty value, the same as reading an empty entry from a
    // file.
    SingleWriter writer(name, present ? value : TStreamValue());
    persistent->defineProperties(writer);
    return writer.found;
}

QObject* objectAt(QObject* object, const QString& path)
{
    if (path.isEmpty())
        return object;
    // A value at the path that is not an object converts to null.
    return qvariant_cast<QObject*>(props::get(object, path));
}

} // namespace definedvalues
