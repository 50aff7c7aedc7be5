// Reading stream records into live components.
#include "core/stream/component_stream.h"

#include "core/stream/binary_stream.h"
#include "core/stream/stream_error.h"

#include "core/class_registry.h"
#include "core/color.h"
#include "core/component.h"
#include "core/control.h"
#include "core/ident_maps.h"
#include "core/method.h"
#include "core/persistent.h"
#include "core/property_access.h"
#include "core/strings.h"

#include <QMetaEnum>
#include <QPointer>

#include <limits>

namespace componentstream {

namespace {

using Kind = props::Kind;
using Type = TStreamValue::Type;

// Extracts the QObject pointer from a variant of any QObject-pointer type; any other variant gives
// null.
QObject* objectValue(const QVariant& value)
{
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject* const*>(value.constData());
}

std::optional<int> enumFromName(const QMetaEnum& meta, const QString& name)
{
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (name.compare(QLatin1String(meta.key(i)), Qt::CaseInsensitive) == 0)
            return meta.value(i);
    }
    return std::nullopt;
}

// Names match enumeration keys without regard to case; a number from 0 to 30 is taken as a bit
// position, so "3" sets 8. Any other entry rejects the whole set.
std::optional<int> setFromNames(const QMetaEnum& meta, const QStringList& names)
{
    int bits = 0;
    for (const QString& name : names) {
        if (auto bit = enumFromName(meta, name)) {
            bits |= *bit;
            continue;
        }
        bool isOrdinal = false;
        const int ordinal = name.toInt(&isOrdinal);
        if (!isOrdinal || ordinal < 0 || ordinal > 30)
            return std::nullopt;
        bits |= 1 << ordinal;
    }
    return bits;
}

// Only a list made entirely of strings is accepted; one item of another type rejects the value and
// leaves the list as it was.
std::optional<QStringList> stringLines(const TStreamValue& value)
{
    if (value.type() != Type::List)
        return std::nullopt;
    QStringList lines;
    for (const TStreamValue& item : value.items()) {
        if (!item.isString())
            return std::nullopt;
        lines.append(item.text());
    }
    return lines;
}

// The value of a property of the given kind, or none when the stored value does not fit.
std::optional<QVariant> propertyValue(const QObject* holder, const QMetaProperty& property, const TStreamValue& value)
{
    switch (props::kindOf(property)) {
    case Kind::Integer:
        // Integers outside the int range are refused. An identifier is accepted only through the
        // property's identifier map.
        if (value.isInteger() && value.toInteger() >= std::numeric_limits<int>::min()
            && value.toInteger() <= std::numeric_limits<int>::max())
            return QVariant(int(value.toInteger()));
        if (value.type() == Type::Ident) {
            const QString map = props::identMap(holder->metaObject(), property.name());
            if (auto number = idents::fromIdent(map, value.text()); number && !map.isEmpty())
                return QVariant(*number);
        }
        return std::nullopt;
    case Kind::Int64:
        return value.isInteger() ? std::optional<QVariant>(QVariant(qlonglong(value.toInteger()))) : std::nullopt;
    case Kind::Float:
        if (value.isFloat() || value.isInteger())
            return QVariant(double(value.toFloat()));
        return std::nullopt;
    case Kind::String:
        return value.isString() ? std::optional<QVariant>(QVariant(value.text())) : std::nullopt;
    case Kind::Boolean:
        if (value.type() == Type::True || value.type() == Type::False)
            return QVariant(value.type() == Type::True);
        return std::nullopt;
    case Kind::Enumeration:
        if (value.type() == Type::Ident) {
            if (auto number = enumFromName(property.enumerator(), value.text()))
                return props::enumVariant(property, *number);
        }
        return std::nullopt;
    case Kind::Set:
        if (value.type() == Type::Set) {
            if (auto bits = setFromNames(property.enumerator(), value.names()))
                return props::enumVariant(property, *bits);
        }
        return std::nullopt;
    case Kind::Color:
        if (value.type() == Type::Ident) {
            if (auto color = TColor::fromIdentifier(value.text()))
                return QVariant::fromValue(*color);
            return std::nullopt;
        }
        // Both signed and unsigned 32-bit values are accepted and stored as the same bits, so -1
        // and 4294967295 give the same colour.
        if (value.isInteger() && value.toInteger() >= std::numeric_limits<qint32>::min()
            && value.toInteger() <= std::numeric_limits<quint32>::max())
            return QVariant::fromValue(TColor(qint32(quint32(value.toInteger()))));
        return std::nullopt;
    case Kind::Event:
        if (value.type() == Type::Ident)
            return QVariant::fromValue(TMethod{value.text()});
        if (value.type() == Type::Nil)
            return QVariant::fromValue(TMethod{});
        return std::nullopt;
    case Kind::Binary:
        return value.type() == Type::Binary ? std::optional<QVariant>(QVariant(value.bytes())) : std::nullopt;
    case Kind::Reference:
        // A named reference is never built here: assign queues it as a fixup, so only nil reaches
        // this case.
        if (value.type() == Type::Nil)
            return QVariant::fromValue(static_cast<QObject*>(nullptr));
        return std::nullopt;
    case Kind::Variant:
        if (value.type() == Type::True || value.type() == Type::False)
            return QVariant(value.type() == Type::True);
        // A variant keeps every stored integer as a 64-bit value.
        if (value.isInteger())
            return QVariant(qlonglong(value.toInteger()));
        if (value.isFloat())
            return QVariant(double(value.toFloat()));
        if (value.isString())
            return QVariant(value.text());
        if (value.type() == Type::Nil)
            return QVariant();
        return std::nullopt;
    case Kind::Strings:
    case Kind::Object:
    case Kind::Unknown:
        break;
    }
    return std::nullopt;
}

// Hands a stored extra value to the define-properties hook that asks for its name.
class DefinedValueReader : public TPropertyDefiner {
public:
    DefinedValueReader(const QString& name, const TStreamValue& value) : m_name(name), m_value(value) {}

    bool handled() const { return m_handled; }

    // Only the first definer whose name matches (without regard to case) and which supplies a
    // reader gets the value; later matches are ignored.
    void defineProperty(const QString& name, const Reader& read, const Writer&, bool) override
    {
        if (m_handled || !read || name.compare(m_name, Qt::CaseInsensitive) != 0)
            return;
        m_handled = true;
        try {
            read(m_value);
        } catch (const std::exception&) {
            // A value the object refuses is skipped like any other unreadable property.
        }
    }

private:
    QString m_name;
    const TStreamValue& m_value;
    bool m_handled = false;
};

// Holds the state of one read: every component created, every component put into loading state,
// and named references waiting until the whole tree exists. Each record read ends with finish(); a
// failed read is undone with discard().
class ComponentReader {
public:
    explicit ComponentReader(TComponent* owner) : m_owner(owner) {}

    // The root is marked loaded but not created, so discard resets its loading state without
    // deleting it. A name that is not a valid identifier, or one the root refuses, leaves the
    // root's name unchanged.
    void readRootRecord(const TStreamObject& record, TComponent* root)
    {
        m_loaded.append(root);
        root->setLoading(true);
        if (names::isValidIdentifier(record.name)) {
            try {
                root->setName(record.name);
            } catch (const std::exception&) {
            }
        }
        readBody(record, root, 0);
        finish();
    }

    TComponent* readChildRecord(const TStreamObject& record, TControl* parent)
    {
        TComponent* component = createChild(record, parent, 0);
        finish();
        return component;
    }

    // Frees what was created when the read could not be completed.
    void discard()
    {
        // Deletes in reverse order of creation. A QPointer whose component is already gone reads
        // null, and deleting null does nothing.
        for (qsizetype i = m_created.size() - 1; i >= 0; --i)
            delete m_created[i].data();
        for (const QPointer<TComponent>& component : m_loaded) {
            if (component)
                component->setLoading(false);
        }
    }

private:
    // The holder is a QPointer, so a fixup whose holder was destroyed before resolution is
    // skipped.
    struct Fixup {
        QPointer<QObject> holder;
        QByteArray property;
        QString name;
    };

    // Properties are read before children. A component that is not a control passes a null parent,
    // so its children get no parent control.
    void readBody(const TStreamObject& record, TComponent* component, int depth)
    {
        for (const auto& [path, value] : record.properties)
            readProperty(component, path, value);
        auto* parent = qobject_cast<TControl*>(component);
        for (const TStreamObject& child : record.children)
            createChild(child, parent, depth + 1);
    }

    TComponent* createChild(const TStreamObject& record, TControl* parent, int depth)
    {
        // Every component, however deep, is owned by m_owner. The class is checked again here even
        // though checkClasses ran first.
        TComponent* component = TClassRegistry::instance().create(record.className, m_owner);
        if (!component)
            throw EStreamError(QStringLiteral("Class %1 not found").arg(record.className));
        m_created.append(component);
        m_loaded.append(component);
        component->setLoading(true);
        // The name bypasses the usual checks because freeName has already made it unique within
        // the owner.
        component->setNameUnchecked(freeName(record.name, component));
        if (auto* control = qobject_cast<TControl*>(component); control && parent)
            control->setParentControl(parent);
        readBody(record, component, depth);
        return component;
    }

    // An empty name stays empty. A valid name that is free, or already held by this component, is
    // kept; otherwise the owner supplies a default name for the class.
    QString freeName(const QString& name, TComponent* component) const
    {
        if (name.isEmpty())
            return name;
        const TComponent* other = m_owner->findComponent(name);
        if (names::isValidIdentifier(name) && (!other || other == component))
            return name;
        return names::defaultName(m_owner, component->className());
    }

    // An empty path means the component itself; a path ending on anything but a sub-object or
    // string list gives null, and the property is then dropped.
    static QObject* subObject(QObject* object, QStringView path)
    {
        if (path.isEmpty())
            return object;
        const props::Target target = props::resolve(object, path);
        if (!target)
            return nullptr;
        const Kind kind = props::kindOf(target.property);
        if (kind != Kind::Object && kind != Kind::Strings)
            return nullptr;
        return objectValue(target.property.read(target.object));
    }

    // The last dot splits the holder path from the property name: "Font.Style" sets Style on the
    // font. A string list also accepts a pseudo-property named Strings for its lines.
    void readProperty(TComponent* component, const QString& path, const TStreamValue& value)
    {
        const qsizetype dot = path.lastIndexOf(u'.');
        QObject* holder = subObject(component, dot < 0 ? QStringView() : QStringView(path).left(dot));
        if (!holder)
            return;
        const QString name = dot < 0 ? path : path.mid(dot + 1);
        if (auto* strings = qobject_cast<TStrings*>(holder); strings && name.compare(u"Strings", Qt::CaseInsensitive) == 0) {
            if (auto lines = stringLines(value))
                strings->setLines(*lines);
            return;
        }
        if (auto property = props::find(holder->metaObject(), name)) {
            assign(holder, *property, value);
            return;
        }
        // A name the class does not publish is offered to the object's define-properties hook; one
        // nobody takes is silently skipped.
        if (auto* persistent = qobject_cast<TPersistent*>(holder)) {
            DefinedValueReader definer(name, value);
            persistent->defineProperties(definer);
        }
    }

    void assign(QObject* holder, const QMetaProperty& property, const TStreamValue& value)
    {
        const Kind kind = props::kindOf(property);
        // A named reference may point to a component that appears later in the stream, so it is
        // queued and resolved once everything is read.
        if (kind == Kind::Reference && value.type() == Type::Ident) {
            m_fixups.append({holder, property.name(), value.text()});
            return;
        }
        if (kind == Kind::Strings) {
            auto* strings = qobject_cast<TStrings*>(objectValue(property.read(holder)));
            if (auto lines = stringLines(value); strings && lines)
                strings->setLines(*lines);
            return;
        }
        // A stored value of the wrong type gives no variant, and the property keeps its current
        // value.
        if (auto variant = propertyValue(holder, property, value))
            props::set(holder, QString::fromLatin1(property.name()), *variant);
    }

    void resolveReferences()
    {
        for (const Fixup& fixup : m_fixups) {
            if (!fixup.holder)
                continue;
            // The holder is the context, so a name is looked up from the holder's own root first.
            TComponent* target = props::findReference(fixup.name, fixup.holder);
            if (target)
                props::set(fixup.holder, QString::fromLatin1(fixup.property), QVariant::fromValue(static_cast<QObject*>(target)));
        }
        m_fixups.clear();
    }

    // References are resolved while every component is still loading, all loading flags are then
    // cleared, and only then does loaded() run, so each component sees the whole tree already out
    // of loading state.
    void finish()
    {
        resolveReferences();
        for (const QPointer<TComponent>& component : m_loaded) {
            if (component)
                component->setLoading(false);
        }
        for (const QPointer<TComponent>& component : m_loaded) {
            if (component)
                component->loaded();
        }
    }

    // The owner given to the reader; for a root read it is the root itself.
    TComponent* m_owner;
    QList<QPointer<TComponent>> m_created;
    QList<QPointer<TComponent>> m_loaded;
    QList<Fixup> m_fixups;
};

// Checks every nested class before anything is created, so an unknown class fails the read before
// any component exists.
void checkChildClasses(const TStreamObject& record)
{
    for (const TStreamObject& child : record.children) {
        if (!TClassRegistry::instance().isRegistered(child.className))
            throw EStreamError(QStringLiteral("Class %1 not found").arg(child.className));
        checkChildClasses(child);
    }
}

} // namespace

void checkClasses(const TStreamObject& record)
{
    checkChildClasses(record);
}

// The root's own class is not checked because the root already exists; on any failure what was
// created is freed and the exception passes on.
void readRoot(const TStreamObject& record, TComponent* root)
{
    checkClasses(record);
    ComponentReader reader(root);
    try {
        reader.readRootRecord(record, root);
    } catch (...) {
        reader.discard();
        throw;
    }
}

void readRoot(const QByteArray& binary, TComponent* root, qsizetype position)
{
    readRoot(binarystream::read(binary, position), root);
}

// checkClasses only checks children, so the record's own class is checked here first.
TComponent* readComponent(const TStreamObject& record, TComponent* owner, TControl* parent)
{
    if (!TClassRegistry::instance().isRegistered(record.className))
        throw EStreamError(QStringLiteral("Class %1 not found").arg(record.className));
    checkClasses(record);
    ComponentReader reader(owner);
    try {
        return reader.readChildRecord(record, parent);
    } catch (...) {
        reader.discard();
        throw;
    }
}

} // namespace componentstream
