/*
 * Converts values between scripts and Qt and reads and writes published properties by their kind,
 * as props::kindOf reports it. writeProperty first refuses fields, data access other than a
 * parameter's Value and, under a TStructureLock, structural members. It then tells the run change
 * watcher before converting and handing the result to store. Numbers are truncated and clamped
 * into the target's range, enumerations into the span of their key values.
 */
#include "scripting/automation_values.h"

#include "core/color.h"
#include "core/error.h"
#include "core/property_access.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/odbc/parameters.h"
#include "data/params.h"
#include "engine/rp_report.h"
#include "scripting/rp_vcl_dispatch.h"
#include "scripting/script_messages.h"
#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/datetime.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <utility>

namespace automation {

namespace {

// Converts the date and the time separately and combines the two serials; milliseconds are
// dropped, since only hour, minute and second are passed.
double dateSerial(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    return vbs::combineDateAndTime(vbs::serialFromDate(date.year(), date.month(), date.day()),
                                   vbs::serialFromTime(time.hour(), time.minute(), time.second()));
}

// A number truncated toward zero and held inside [low, high].
template <class T>
T clampedWhole(double value, T low, T high)
{
    // NaN lies in no range, so it is refused instead of clamped; infinities clamp to the bounds.
    if (std::isnan(value))
        throw EVelError(QStringLiteral("Invalid number"));
    const double whole = std::trunc(value);
    // Compared in double so the final cast stays in range (for qlonglong the high bound rounds up
    // to 2^63). With [0, 2], 3.9 truncates to 3 and returns 2.
    if (whole <= double(low))
        return low;
    if (whole >= double(high))
        return high;
    return T(whole);
}

// A text that names a value of the property (a colour "clRed", a cursor "crHourGlass",
// an enumeration value), when it names one.
std::optional<QVariant> namedValue(QObject* object, const QMetaProperty& property, const vbs::Variant& value)
{
    // Only a text can name a value; any other kind yields nullopt so the caller falls back to a
    // number.
    if (!value.isString())
        return std::nullopt;
    return props::fromText(property, value.stringValue(), object);
}

QVariant ordinalValue(QObject* object, const QMetaProperty& property, const vbs::Variant& value)
{
    if (auto named = namedValue(object, property, value))
        return *named;
    if (value.isString()) {
        if (auto color = TColor::fromIdentifier(value.stringValue()))
            return QVariant(color->value());
    }
    return QVariant(clampedWhole<int>(vbs::toDouble(value), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
}

std::optional<QVariant> enumerationValue(QObject* object, const QMetaProperty& property, const vbs::Variant& value)
{
    if (value.isString())
        return namedValue(object, property, value); // a text that names no value changes nothing
    if (value.type() == vbs::VarType::Boolean)
        return props::enumVariant(property, value.boolValue() ? 1 : 0);
    const QMetaEnum meta = property.enumerator();
    // Clamping uses the lowest and highest key values, not the key count: with keys worth 0, 2 and
    // 5, 7.3 becomes 5, while 3, which no key has, is passed on unchanged.
    int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
    for (int i = 0; i < meta.keyCount(); ++i) {
        low = std::min(low, meta.value(i));
        high = std::max(high, meta.value(i));
    }
    // Without keys, low and high stay inverted, so this check must precede clamping; the caller
    // then leaves the property unchanged.
    if (meta.keyCount() == 0)
        return std::nullopt;
    return props::enumVariant(property, clampedWhole<int>(vbs::toDouble(value), low, high));
}

std::optional<QVariant> objectValue(const vbs::Variant& value)
{
    QObject* object = referencedObject(value);
    if (!object)
        return std::nullopt;
    return QVariant::fromValue(object);
}

void store(QObject* object, const QMetaProperty& property, const QVariant& value)
{
    // A value already of the property's own type is written directly; everything else
    // (objects, other number types) goes through the shared conversion.
    if (value.metaType() == property.metaType() && !isObjectProperty(property)) {
        // write returns false when the property rejects the value, which becomes an error naming
        // the property.
        if (property.write(object, value))
            return;
        throw EVelError(QStringLiteral("Invalid property value for %1").arg(QLatin1String(property.name())));
    }
    QString error;
    if (!props::set(object, QString::fromLatin1(property.name()), value, &error))
        throw EVelError(error);
}

} // namespace

vbs::Variant fromQt(const QVariant& value)
{
    // Both an invalid QVariant and a null one of any type become Null.
    if (!value.isValid() || value.isNull())
        return vbs::Variant::null();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return vbs::Variant::fromBool(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return vbs::Variant::fromLong(value.toInt());
    // These may not fit a Long, so they go through double; beyond 2^53 that step rounds.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return vbs::Variant::fromWholeNumber(value.toDouble());
    case QMetaType::Double:
    case QMetaType::Float:
        return vbs::Variant::fromDouble(value.toDouble());
    case QMetaType::QDate:
        return vbs::Variant::fromDate(dateSerial(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
        return vbs::Variant::fromDate(dateSerial(value.toDateTime()));
    case QMetaType::QTime: {
        const QTime time = value.toTime();
        return vbs::Variant::fromDate(vbs::serialFromTime(time.hour(), time.minute(), time.second()));
    }
    default:
        return vbs::Variant::fromString(value.toString());
    }
}

QVariant toQt(const vbs::Variant& value)
{
    switch (value.type()) {
    // Empty and Null both become an invalid QVariant, so they cannot be told apart afterwards.
    case vbs::VarType::Empty:
    case vbs::VarType::Null:
        return {};
    case vbs::VarType::Boolean:
        return QVariant(value.boolValue());
    case vbs::VarType::Byte:
    case vbs::VarType::Integer:
    case vbs::VarType::Long:
        return QVariant(vbs::toLong(value));
    case vbs::VarType::Date: {
        vbs::DateParts parts;
        // A serial that cannot be split into date parts is the out-of-range case and raises.
        if (!vbs::splitSerial(value.doubleValue(), parts))
            throw EVelError(QStringLiteral("Invalid date"));
        return QVariant(QDateTime(QDate(parts.year, parts.month, parts.day), QTime(parts.hour, parts.minute, parts.second)));
    }
    case vbs::VarType::Single:
    case vbs::VarType::Double:
    case vbs::VarType::Currency:
        return QVariant(vbs::toDouble(value));
    default:
        return QVariant(vbs::toString(value));
    }
}

vbs::Variant readProperty(QObject* object, const QMetaProperty& property)
{
    const props::Kind kind = props::kindOf(property);
    switch (kind) {
    case props::Kind::Integer:
        // Ordinal kinds read as Long; a colour by its numeric value, an enumeration by enumValue.
        return vbs::Variant::fromLong(property.read(object).toInt());
    case props::Kind::Color:
        return vbs::Variant::fromLong(property.read(object).value<TColor>().value());
    case props::Kind::Boolean:
        return vbs::Variant::fromBool(property.read(object).toBool());
    case props::Kind::Enumeration:
        return vbs::Variant::fromLong(props::enumValue(property.read(object)));
    case props::Kind::Float:
    case props::Kind::Int64:
        return vbs::Variant::fromDouble(property.read(object).toDouble());
    case props::Kind::String:
        return vbs::Variant::fromString(property.read(object).toString());
    case props::Kind::Variant:
        return fromQt(property.read(object));
    case props::Kind::Object:
    case props::Kind::Strings:
    case props::Kind::Reference: {
        // An object is wrapped by TRpVcl2Dispatch::wrap on each read; a null object reads as
        // Empty.
        QObject* target = propertyObject(object, property);
        return target ? TRpVcl2Dispatch::wrap(target) : vbs::Variant();
    }
    case props::Kind::Set:
    case props::Kind::Event:
    case props::Kind::Binary:
    case props::Kind::Unknown:
        break;
    }
    return {};
}

static TRunChangeWatcher& currentRunChangeWatcher()
{
    // One watcher for the whole process, created on first use with all three callbacks empty, so
    // no change is reported until a watcher is set.
    static TRunChangeWatcher watcher;
    return watcher;
}

TRunChangeWatcher setRunChangeWatcher(TRunChangeWatcher watcher)
{
    return std::exchange(currentRunChangeWatcher(), std::move(watcher));
}

const TRunChangeWatcher& runChangeWatcher()
{
    return currentRunChangeWatcher();
}

void writeProperty(QObject* object, const QMetaProperty& property, const vbs::Variant& assigned)
{
    // Refusals come first, in order, before anything is reported or converted: fields outright,
    // then data access other than a parameter's Value, then structural members while a
    // TStructureLock lives.
    if (qobject_cast<const TField*>(object))
        throw EVelError(scriptmessages::fieldsReadOnly());
    if (isDataAccess(object) && !isParameterValue(object, property))
        throw EVelError(scriptmessages::dataAccessReadOnly(QLatin1String(property.name())));
    refuseStructureChange(object, QLatin1String(property.name()), isStructuralProperty(object, property));
    // Told before conversion, so a write that later throws has still been reported.
    if (const auto& watcher = runChangeWatcher().propertyWriting)
        watcher(object, property);
    // An object value that references no object is reduced to its plain value for the value kinds;
    // the object kinds below look at assigned instead, so there it beeps.
    const vbs::Variant value = assigned.isObject() && !referencedObject(assigned) ? vbs::plainValue(assigned) : assigned;
    switch (props::kindOf(property)) {
    case props::Kind::Integer:
    case props::Kind::Color: {
        QVariant ordinal = ordinalValue(object, property, value);
        // When ordinalValue's result is not already of a colour property's type, its int is
        // wrapped as TColor before storing.
        if (ordinal.metaType() != property.metaType() && props::kindOf(property) == props::Kind::Color)
            ordinal = QVariant::fromValue(TColor(ordinal.toInt()));
        return store(object, property, ordinal);
    }
    case props::Kind::Int64:
        // Clamped to the qlonglong range, so 1e30 is stored as its largest value.
        return store(object, property,
                     QVariant(clampedWhole<qlonglong>(vbs::toDouble(value), std::numeric_limits<qlonglong>::min(),
                                                      std::numeric_limits<qlonglong>::max())));
    case props::Kind::Enumeration:
        // A text that names no value, or an enumeration without keys, leaves the property
        // unchanged without a beep.
        if (auto enumeration = enumerationValue(object, property, value))
            store(object, property, *enumeration);
        return;
    case props::Kind::Boolean:
        return store(object, property, QVariant(vbs::toBool(value)));
    case props::Kind::Float: {
        const double number = vbs::toDouble(value);
        if (!std::isfinite(number))
            throw EVelError(QStringLiteral("Invalid number"));
        return store(object, property, QVariant(number));
    }
    case props::Kind::String:
        return store(object, property, QVariant(vbs::toString(value)));
    case props::Kind::Variant:
        return store(object, property, toQt(value));
    case props::Kind::Object:
    case props::Kind::Strings:
    case props::Kind::Reference:
        // Uses assigned rather than value so the reference is judged as the script gave it.
        if (auto target = objectValue(assigned))
            return store(object, property, *target);
        datanotices::beep();
        return;
    case props::Kind::Set:
    case props::Kind::Event:
    case props::Kind::Binary:
    case props::Kind::Unknown:
        datanotices::beep();
        return;
    }
}

bool isObjectProperty(const QMetaProperty& property)
{
    const props::Kind kind = props::kindOf(property);
    return kind == props::Kind::Object || kind == props::Kind::Strings || kind == props::Kind::Reference;
}

QObject* propertyObject(QObject* object, const QMetaProperty& property)
{
    const QVariant value = property.read(object);
    // Only a value whose type is a pointer to a QObject class carries an object; anything else
    // gives null.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

bool isStructuralProperty(const QObject* object, const QMetaProperty& property)
{
    const props::Kind kind = props::kindOf(property);
    // Any property of a band container counts, as do references, string lists and a property named
    // HasChild on any class.
    return qobject_cast<const TReportBands*>(object) || qobject_cast<const TRpSubDetailGroupBands*>(object)
        || kind == props::Kind::Reference || kind == props::Kind::Strings
        || qstrcmp(property.name(), "HasChild") == 0;
}

void refuseStructureChange(const QObject* object, const QString& member, bool structural)
{
    if (structural && TStructureLock::locked())
        throw EVelError(scriptmessages::structureLocked(member));
}

bool reachesData(const QMetaObject* objectClass)
{
    // Everything that opens a file or a connection, or says where one goes: datasets and
    // their fields, InterBase databases and transactions, remote connections, providers,
    // datamodules and the links to them.
    static const char* const dataClasses[] = {"TDataSet",         "TField",          "TIBDatabase",
                                              "TIBTransaction",   "TDCOMConnection", "TDataSetProvider",
                                              "TVelDataModule",   "TVelDataModuleLink"};
    // Walks the class and its ancestors comparing class names, so subclasses of the listed classes
    // match too.
    for (const QMetaObject* step = objectClass; step; step = step->superClass()) {
        for (const char* name : dataClasses) {
            if (qstrcmp(step->className(), name) == 0)
                return true;
        }
    }
    return false;
}

bool isParameterValue(const QObject* object, const QMetaProperty& property)
{
    return (qobject_cast<const TParam*>(object) || qobject_cast<const TParameter*>(object))
        && qstrcmp(property.name(), "Value") == 0;
}

bool isDataAccess(const QObject* object)
{
    // Walks QObject parents, so an object owned by a dataset or any listed class counts as data
    // access.
    for (const QObject* step = object; step; step = step->parent()) {
        if (reachesData(step->metaObject()))
            return true;
    }
    return false;
}

} // namespace automation
