// The extra stored values an object keeps outside its published properties (a picture's
// "Data", a rich text's "BinaryLines", the expressions of a report's named constants),
// read and written one at a time through the object's define-properties hook, so that
// property edits and their undo can carry them like any published value.
#pragma once

#include "core/stream_value.h"

#include <QList>
#include <QString>

class QObject;

namespace definedvalues {

struct Value {
    QString name;
    TStreamValue value;   // meaningful only when present
    bool present = false; // false when the object has nothing to store under the name
    bool operator==(const Value&) const = default;
};

// Every extra value of the object, in the order it defines them; none for an object that
// is not persistent.
QList<Value> read(QObject* object);

// Gives the object the value under `name` as reading a file would; an absent value
// empties it (a picture is cleared). False when the object defines no such value.
bool write(QObject* object, const QString& name, const TStreamValue& value, bool present = true);

// The sub-object at a dotted published-property path ("Picture", "Functions"); the
// object itself for an empty path; null when a step does not exist.
QObject* objectAt(QObject* object, const QString& path);

} // namespace definedvalues
