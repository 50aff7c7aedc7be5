// A registry keyed by class and searched most specific class first: a class is entered
// before the first entry whose class is one of its ancestors (at the head when none is),
// and a class entered again keeps its first entry.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>

template <class Value>
class TClassKeyedRegistry {
public:
    void add(const QMetaObject* objectClass, Value value)
    {
        for (const Entry& entry : m_entries) {
            if (entry.objectClass == objectClass)
                return;
        }
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (objectClass->inherits(m_entries[i].objectClass)) {
                m_entries.insert(i, {objectClass, std::move(value)});
                return;
            }
        }
        m_entries.prepend({objectClass, std::move(value)});
    }

    // The value of the first entry whose class the object belongs to; null for none.
    const Value* find(const QObject* object) const
    {
        if (!object)
            return nullptr;
        for (const Entry& entry : m_entries) {
            if (object->metaObject()->inherits(entry.objectClass))
                return &entry.value;
        }
        return nullptr;
    }

    QList<const QMetaObject*> classes() const
    {
        QList<const QMetaObject*> result;
        for (const Entry& entry : m_entries)
            result.append(entry.objectClass);
        return result;
    }

private:
    struct Entry {
        const QMetaObject* objectClass;
        Value value;
    };
    QList<Entry> m_entries;
};
