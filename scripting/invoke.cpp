/*
 * Answers script members that an object's published properties do not cover: "self",
 * "getinstance", "set_script", and "get_" / "set_" access to the invoker's own Q_PROPERTYs, looked
 * up on the invoker's meta-object. A process-wide registry maps object classes to invoker
 * factories. It starts with a single QObject entry that builds a plain TInvoke. invokers::create
 * first runs registerSystemInvokers, then asks the registry for the factory matching the object.
 * getinstance builds components only of classes that creatableClass lets through, owned by the
 * target when the target is a component.
 */
#include "scripting/invoke.h"

#include "core/class_registry.h"
#include "core/component.h"
#include "core/error.h"
#include "core/property_access.h"
#include "scripting/automation_values.h"
#include "scripting/class_keyed_registry.h"
#include "scripting/rp_script.h"
#include "scripting/rp_vcl_dispatch.h"
#include "scripting/script_messages.h"
#include "scripting/system_invokers.h"
#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/errors.h"

#include <QList>

namespace {

// Function-local static built by a lambda on the first call, so the QObject entry is in place
// before any registerInvoker call adds to it.
TClassKeyedRegistry<invokers::Factory>& registry()
{
    static TClassKeyedRegistry<invokers::Factory> invokerClasses = [] {
        TClassKeyedRegistry<invokers::Factory> base;
        base.add(&QObject::staticMetaObject, [](QObject* target) { return std::make_unique<TInvoke>(target); });
        return base;
    }();
    return invokerClasses;
}

// Classes a script may create: those of the class registry, except what reaches data
// (datasets, connections, datamodules and their links), which would open files and
// connections.
const QMetaObject* creatableClass(const QString& className)
{
    // The bare name is tried first, then the name with a "T" prefix: "Label" is found as "TLabel"
    // when "Label" itself is not registered.
    const TClassRegistry& registry = TClassRegistry::instance();
    const QMetaObject* metaObject = registry.findClass(className);
    if (!metaObject)
        metaObject = registry.findClass(QStringLiteral("T") + className);
    if (!metaObject || automation::reachesData(metaObject))
        return nullptr;
    return metaObject;
}

} // namespace

TInvoke::TInvoke(QObject* target) : m_target(target) {}

TInvoke::~TInvoke() = default;

TComponent* TInvoke::ownerForNew() const
{
    return qobject_cast<TComponent*>(m_target.data());
}

bool TInvoke::hasName(const QString& name) const
{
    // A name counts as this invoker's when it is one of the fixed names or a property of the
    // invoker's own class, whatever its case in the registry.
    static const QStringList own{QStringLiteral("self"), QStringLiteral("getinstance"), QStringLiteral("script")};
    return own.contains(name) || props::find(metaObject(), name).has_value();
}

bool TInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    // The bare name and its "get_" form both answer, so the member works as a call and as a
    // property read.
    if (name == QLatin1String("self") || name == QLatin1String("get_self")) {
        result = TRpVcl2Dispatch::wrap(liveTarget());
        return true;
    }
    if (name == QLatin1String("getinstance") || name == QLatin1String("get_getinstance")) {
        // A missing first argument raises "Wrong number of arguments" before any class lookup.
        result = createInstance(vbs::toString(argument(args, 0, name)));
        return true;
    }
    if (name == QLatin1String("set_script")) {
        // qobject_cast yields null for anything that is not a TRpScript, so such an argument
        // clears the stored script.
        m_script = qobject_cast<TRpScript*>(automation::referencedObject(argument(args, 0, name)));
        return true;
    }
    return ownProperty(name, args, result);
}

bool TInvoke::ownProperty(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    const bool reading = name.startsWith(QLatin1String("get_"));
    if (!reading && !name.startsWith(QLatin1String("set_")))
        return false;
    // "get_" and "set_" are both four characters, so mid(4) strips either one: "set_caption" looks
    // up "caption".
    const auto property = props::find(metaObject(), QStringView(name).mid(4));
    if (!property)
        return false;
    if (reading)
        result = automation::readProperty(this, *property);
    else
        automation::writeProperty(this, *property, argument(args, args.empty() ? 0 : args.size() - 1, name));
    return true;
}

vbs::Variant TInvoke::createInstance(const QString& className) const
{
    const QMetaObject* metaObject = creatableClass(className);
    TComponent* owner = ownerForNew();
    // Refused when the class is not creatable, or when the would-be owner is itself a data-access
    // component.
    if (!metaObject || (owner && automation::isDataAccess(owner)))
        throw EVelError(scriptmessages::classNotCreated(className));
    // Creation uses the resolved class's real name, so a request for "Label" creates a "TLabel".
    TComponent* created = TClassRegistry::instance().create(QString::fromLatin1(metaObject->className()), owner);
    if (!created)
        throw EVelError(scriptmessages::classNotCreated(className));
    // One the document owns goes again when the run ends.
    if (const auto& watcher = automation::runChangeWatcher().componentCreated; watcher && owner)
        watcher(created);
    // The second argument is true only when no owner holds the new component.
    return TRpVcl2Dispatch::wrap(created, owner == nullptr);
}

QObject* TInvoke::liveTarget() const
{
    // m_target is a QPointer, which turns null once the target is destroyed.
    if (!m_target)
        throw EVelError(scriptmessages::objectGone());
    return m_target;
}

const vbs::Variant& TInvoke::argument(const vbs::Arguments& args, std::size_t index, const QString& member)
{
    if (index >= args.size())
        throw vbs::ScriptError(vbs::ErrWrongArguments, member);
    return args[index];
}

namespace invokers {

void registerInvoker(const QMetaObject* objectClass, Factory factory)
{
    registry().add(objectClass, std::move(factory));
}

std::unique_ptr<TInvoke> create(QObject* object)
{
    // Runs before every lookup, so the system invokers are registered before the first search.
    registerSystemInvokers();
    const Factory* factory = registry().find(object);
    return factory ? (*factory)(object) : nullptr;
}

QList<const QMetaObject*> registeredClasses()
{
    registerSystemInvokers();
    return registry().classes();
}

} // namespace invokers
