// Values between the object model and scripts: published properties read into script
// values and written from them by the property's kind, and plain Qt values (field and
// parameter values) as script values.
#pragma once

#include "scripting/vbscript/variant.h"

#include <QMetaProperty>
#include <QVariant>

#include <functional>

class QObject;
class TComponent;
class TStrings;

namespace automation {

// A field or parameter value as a script sees it: Null for a null value, numbers, text,
// booleans and dates in the language's own kinds.
vbs::Variant fromQt(const QVariant& value);
// A script value as a field or parameter value: Empty and Null as no value, numbers,
// booleans, dates and text as their Qt kinds. Raises EVelError for a date out of range.
QVariant toQt(const vbs::Variant& value);

// Reads a published property: ordinals, numbers, text and booleans as values, objects and
// references as new bridges (Empty for none); sets, events and anything else Empty.
vbs::Variant readProperty(QObject* object, const QMetaProperty& property);

// True for properties whose value is an object (sub-objects, string lists, references).
bool isObjectProperty(const QMetaProperty& property);
// The object such a property holds, or null.
QObject* propertyObject(QObject* object, const QMetaProperty& property);

// Writes a published property from a script value, converted by the property's kind.
// Raises EVelError when the value cannot be taken; kinds that scripts cannot assign
// (sets, events, binary) beep and change nothing.
void writeProperty(QObject* object, const QMetaProperty& property, const vbs::Variant& value);

// Told just before a script changes the document, while the old state is still there (a
// run keeps what its script replaced, to put it back when it ends): a property about to be
// written, a string list about to change, a component a script has just created.
struct TRunChangeWatcher {
    std::function<void(QObject* object, const QMetaProperty& property)> propertyWriting;
    std::function<void(TStrings* lines)> linesChanging;
    std::function<void(TComponent* component)> componentCreated;
};
// Returns the watcher it replaces.
TRunChangeWatcher setRunChangeWatcher(TRunChangeWatcher watcher);
const TRunChangeWatcher& runChangeWatcher();

// While a report prints (an event procedure runs), scripts may change values but not the
// report's structure: band slots, child and header/footer bands, references between
// objects, string lists of bands, visual parents. Changing them would free or move what
// the running generation holds.
class TStructureLock {
public:
    TStructureLock() { ++s_depth; }
    ~TStructureLock() { --s_depth; }
    TStructureLock(const TStructureLock&) = delete;
    TStructureLock& operator=(const TStructureLock&) = delete;
    static bool locked() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

// Raises EVelError when the lock is on and the member changes the report's structure.
void refuseStructureChange(const QObject* object, const QString& member, bool structural);
bool isStructuralProperty(const QObject* object, const QMetaProperty& property);

// True for a class whose objects reach data: datasets, fields, database connections and
// transactions, remote connections, providers, datamodules and their links.
bool reachesData(const QMetaObject* objectClass);
// True for an object of such a class, or any object inside one (SQL text, parameters,
// fields, connection parameters): scripts may read them but never change where or what
// they read.
bool isDataAccess(const QObject* object);
// The one member of data access scripts may set: the value of a query's parameter.
bool isParameterValue(const QObject* object, const QMetaProperty& property);

} // namespace automation
