// Writing live components into stream records.
#include "core/stream/component_stream.h"

#include "core/stream/binary_stream.h"

#include "core/color.h"
#include "core/component.h"
#include "core/control.h"
#include "core/ident_maps.h"
#include "core/method.h"
#include "core/persistent.h"
#include "core/property_access.h"
#include "core/strings.h"

#include <QMetaEnum>

namespace componentstream {

namespace {

using Properties = QList<std::pair<QString, TStreamValue>>;

// Sub-objects hold sub-objects (a font in a frame ...); deeper chains are not followed.
constexpr int kMaxObjectDepth = 8;

// Returns the object only when the variant's meta type is flagged as a pointer to a QObject. Any
// other variant gives null, so callers can pass any property value and qobject_cast the result.
QObject* objectValue(const QVariant& value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

// Names each enumerator key whose nonzero value has all its bits set in the property value. For
// keys A=1, B=2, C=4 and a value of 5, the set is [A, C]. Zero-valued keys are never named, so a
// value of 0 gives an empty set.
TStreamValue setValue(const QMetaProperty& property, const QVariant& value)
{
    const QMetaEnum meta = property.enumerator();
    const int bits = props::enumValue(value);
    QStringList names;
    for (int i = 0; i < meta.keyCount(); ++i) {
        const int bit = meta.value(i);
        if (bit != 0 && (bits & bit) == bit)
            names.append(QString::fromLatin1(meta.key(i)));
    }
    return TStreamValue::set(names);
}

// If an ident map exists for this class and property and it knows the value, the integer is
// written as that identifier. Otherwise it is written as a plain integer.
TStreamValue integerValue(const QObject* object, const QMetaProperty& property, const QVariant& value)
{
    const QString map = props::identMap(object->metaObject(), property.name());
    if (!map.isEmpty()) {
        if (auto ident = idents::toIdent(map, value.toInt()))
            return TStreamValue::identifier(*ident);
    }
    return TStreamValue::integer(value.toLongLong());
}

// A value of any type by its own type: numbers, text and booleans; anything else as text.
TStreamValue variantValue(const QVariant& value)
{
    // Invalid or null variants are written as nil.
    if (!value.isValid() || value.isNull())
        return TStreamValue::nil();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return TStreamValue::boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        return TStreamValue::integer(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Both float and double are widened to the extended type.
        return TStreamValue::extended(static_cast<long double>(value.toDouble()));
    default:
        // Every other type is written as the text that QVariant::toString gives for it.
        return TStreamValue::string(value.toString());
    }
}

// Picks the stream value by the property's kind. Object and Unknown kinds fall through to nil.
// writeProperties never sends Object properties here; it flattens them into dotted paths instead.
TStreamValue streamValue(const QObject* object, const QMetaProperty& property, const QVariant& value)
{
    switch (props::kindOf(property)) {
    case props::Kind::Integer:
        return integerValue(object, property, value);
    case props::Kind::Int64:
        return TStreamValue::integer(value.toLongLong());
    case props::Kind::Float:
        return TStreamValue::extended(static_cast<long double>(value.toDouble()));
    case props::Kind::String:
        return TStreamValue::string(value.toString());
    case props::Kind::Boolean:
        return TStreamValue::boolean(value.toBool());
    case props::Kind::Enumeration: {
        // A value with no key in the enumerator is kept as a plain integer, so it is not lost.
        const char* key = property.enumerator().valueToKey(props::enumValue(value));
        return key ? TStreamValue::identifier(QString::fromLatin1(key)) : TStreamValue::integer(props::enumValue(value));
    }
    case props::Kind::Set:
        return setValue(property, value);
    case props::Kind::Color: {
        const TColor color = value.value<TColor>();
        // A colour that has an identifier is written by that name; any other colour is written as
        // its numeric value.
        if (auto ident = color.identifier())
            return TStreamValue::identifier(*ident);
        return TStreamValue::integer(color.value());
    }
    case props::Kind::Strings: {
        QList<TStreamValue> lines;
        // If the value holds no TStrings, the result is an empty list rather than nil.
        if (auto* strings = qobject_cast<TStrings*>(objectValue(value))) {
            for (const QString& line : strings->lines())
                lines.append(TStreamValue::string(line));
        }
        return TStreamValue::list(lines);
    }
    case props::Kind::Reference:
        // The name comes from props::referenceName, which is given the referenced component and
        // the object being written.
        return TStreamValue::identifier(props::referenceName(qobject_cast<TComponent*>(objectValue(value)), object));
    case props::Kind::Event:
        return TStreamValue::identifier(value.value<TMethod>().name);
    case props::Kind::Binary:
        return TStreamValue::binary(value.toByteArray());
    case props::Kind::Variant:
        return variantValue(value);
    case props::Kind::Object:
    case props::Kind::Unknown:
        break;
    }
    return TStreamValue::nil();
}

// Collects the values offered during a defineProperties call. Each one is appended to the output
// list under prefix + name. It holds a reference to that list, so it must not outlive it.
class DefinedValues : public TPropertyDefiner {
public:
    DefinedValues(const QString& prefix, Properties& out) : m_prefix(prefix), m_out(out) {}

    void defineProperty(const QString& name, const Reader&, const Writer& write, bool hasData) override
    {
        // The reader is ignored. Properties with no data or no writer are skipped.
        if (hasData && write)
            m_out.append({m_prefix + name, write()});
    }

private:
    QString m_prefix;
    Properties& m_out;
};

// A sub-object is followed only if its property is marked stored. When the owner is a TPersistent,
// the owner must also report the property as stored.
bool subObjectStored(const QObject* object, const QMetaProperty& property)
{
    if (!property.isStored())
        return false;
    auto* persistent = qobject_cast<const TPersistent*>(object);
    return !persistent || persistent->isPropertyStored(property);
}

// Appends (path, value) pairs for the published properties in their declared order. Object
// properties never appear themselves; their sub-object's properties appear under "Name." paths. A
// TPersistent's defined properties come last, under the same prefix.
void writeProperties(QObject* object, const QString& prefix, Properties& out, int depth)
{
    for (const QMetaProperty& property : props::published(object->metaObject())) {
        const QString path = prefix + QString::fromLatin1(property.name());
        const props::Kind kind = props::kindOf(property);
        if (kind == props::Kind::Object) {
            QObject* sub = objectValue(property.read(object));
            // record calls this with depth 0, so at most eight nested sub-objects are flattened.
            // Anything deeper is dropped without a trace.
            if (sub && depth < kMaxObjectDepth && subObjectStored(object, property))
                writeProperties(sub, path + QLatin1Char('.'), out, depth + 1);
            continue;
        }
        if (!props::shouldStore(object, property))
            continue;
        const QVariant value = property.read(object);
        // A string list is stored under a ".Strings" suffix; for example, "Lines" becomes
        // "Lines.Strings".
        out.append({kind == props::Kind::Strings ? path + QLatin1String(".Strings") : path,
                    streamValue(object, property, value)});
        // A string list can store extra values of its own ("Functions.DATA").
        if (auto* strings = qobject_cast<TStrings*>(kind == props::Kind::Strings ? objectValue(value) : nullptr)) {
            DefinedValues definer(path + QLatin1Char('.'), out);
            strings->defineProperties(definer);
        }
    }
    if (auto* persistent = qobject_cast<TPersistent*>(object)) {
        DefinedValues definer(prefix, out);
        persistent->defineProperties(definer);
    }
}

// Returns the child controls of this component that the root owns, in controls() order. For the
// root it also adds each owned component that is not a control or has no parent control. Children
// owned by any other component are left out.
QList<TComponent*> childrenOf(TComponent* component, TComponent* root)
{
    QList<TComponent*> children;
    if (auto* control = qobject_cast<TControl*>(component)) {
        for (TControl* child : control->controls()) {
            if (child->owner() == root)
                children.append(child);
        }
    }
    if (component == root) {
        for (TComponent* owned : root->components()) {
            auto* control = qobject_cast<TControl*>(owned);
            if (!control || !control->parentControl())
                children.append(owned);
        }
    }
    return children;
}

// Children deeper than binarystream::kMaxDepth are omitted. The text reader enforces the same
// limit.
TStreamObject record(TComponent* component, TComponent* root, int depth)
{
    TStreamObject object;
    object.className = component->className();
    object.name = component->name();
    writeProperties(component, QString(), object.properties, 0);
    if (depth < binarystream::kMaxDepth) {
        for (TComponent* child : childrenOf(component, root))
            object.children.push_back(record(child, root, depth + 1));
    }
    return object;
}

} // namespace

TStreamObject rootRecord(TComponent* root)
{
    // The root is both the component being written and the owner that decides which children
    // belong to it.
    return record(root, root, 0);
}

QByteArray writeRoot(TComponent* root)
{
    return binarystream::write(rootRecord(root));
}

TStreamObject componentRecord(TComponent* component)
{
    // Writes a component as it sits inside its root, with children chosen by that root's
    // ownership. Depth counting restarts at this component.
    return record(component, component->root(), 0);
}

} // namespace componentstream
