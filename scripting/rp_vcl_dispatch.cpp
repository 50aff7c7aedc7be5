/*
 * Makes a wrapped object answer a script engine's name lookups and calls. getIdOfName lower-cases
 * a name, resolves it once into a cached Member and returns kFirstMemberId plus that member's
 * index; invoke later takes the same id to read, write or call the member. Resolution tries a
 * published property first, then the object's invoker, then a component the object owns. Every
 * invoke first checks that the object is still alive, and turns any error thrown while serving the
 * call into an exception result that carries the message. The invoker is made once, on first need,
 * and receives whatever script host setScript gave the bridge.
 */
#include "scripting/rp_vcl_dispatch.h"

#include "core/component.h"
#include "core/error.h"
#include "core/property_access.h"
#include "data/data_notices.h"
#include "scripting/automation_values.h"
#include "scripting/invoke.h"
#include "scripting/rp_script.h"
#include "scripting/script_messages.h"
#include "scripting/vbscript/errors.h"

#include <QHash>

namespace {

const QString kComponentPrefix = QStringLiteral("comp_");

// Published properties by class and lower-case name, looked up once per class and name.
std::optional<QMetaProperty> publishedProperty(const QMetaObject* metaObject, const QString& lowerName)
{
    // Shared by every bridge in the process: per meta-object, lower-case name to property index,
    // where -1 records a name already searched and not found, so a miss is not searched again.
    static QHash<const QMetaObject*, QHash<QString, int>> indexes;
    QHash<QString, int>& ofClass = indexes[metaObject];
    auto found = ofClass.constFind(lowerName);
    if (found == ofClass.cend()) {
        const auto property = props::find(metaObject, lowerName);
        // An unknown name is cached as -1, so later lookups of it skip props::find and return
        // nullopt at once.
        found = ofClass.insert(lowerName, property ? property->propertyIndex() : -1);
    }
    if (*found < 0)
        return std::nullopt;
    return metaObject->property(*found);
}

QString withoutPrefix(const QString& lowerName)
{
    // "comp_label1" gives "label1"; a name without the prefix is returned unchanged.
    return lowerName.startsWith(kComponentPrefix) ? lowerName.mid(kComponentPrefix.size()) : lowerName;
}

vbs::HResult failure(vbs::ExceptionInfo& exception, const QString& message)
{
    // The code is 0, and the message fills both source and description; the Exception result tells
    // the engine to raise it as a script error.
    exception.code = 0;
    exception.source = message;
    exception.description = message;
    return vbs::HResult::Exception;
}

} // namespace

TRpVcl2Dispatch::TRpVcl2Dispatch(QObject* object, bool ownsObject) : m_object(object), m_ownsObject(ownsObject) {}

TRpVcl2Dispatch::~TRpVcl2Dispatch()
{
    // The invoker, which was made over m_object, is released before the object it serves is
    // deleted.
    m_invoker.reset();
    // m_object is a QPointer, so an object already deleted elsewhere reads as null here and is not
    // deleted again.
    if (m_ownsObject && m_object)
        delete m_object.data();
}

vbs::Variant TRpVcl2Dispatch::wrap(QObject* object, bool ownsObject)
{
    if (!object)
        return vbs::Variant::nothing();
    // Each call makes a fresh bridge, with no members resolved yet.
    return vbs::Variant::fromObject(std::make_shared<TRpVcl2Dispatch>(object, ownsObject));
}

QString TRpVcl2Dispatch::typeName() const
{
    // Once the object is destroyed the QPointer is null and the type reads "Nothing".
    return m_object ? QString::fromLatin1(m_object->metaObject()->className()) : QStringLiteral("Nothing");
}

void TRpVcl2Dispatch::setScript(TRpScript* script)
{
    m_script = script;
    // An invoker made after this call gets m_script when invoker() creates it.
    if (m_invoker)
        m_invoker->setScript(script);
}

TInvoke* TRpVcl2Dispatch::invoker()
{
    // m_invokerMade keeps a null result from invokers::create from being retried on every later
    // lookup.
    if (!m_invokerMade && m_object) {
        m_invokerMade = true;
        m_invoker = invokers::create(m_object);
        if (m_invoker)
            m_invoker->setScript(m_script);
    }
    return m_invoker.get();
}

QObject* TRpVcl2Dispatch::liveObject() const
{
    if (!m_object)
        throw EVelError(scriptmessages::objectGone());
    if (auto* component = qobject_cast<TComponent*>(m_object.data()); component && component->isDestroying())
        throw EVelError(scriptmessages::objectGone());
    return m_object;
}

vbs::HResult TRpVcl2Dispatch::getIdOfName(const QString& name, int& memberId)
{
    if (name.isEmpty() || !m_object)
        return vbs::HResult::UnknownName;
    const QString lower = name.toLower();
    // Ids stay stable because m_members only grows: "Caption" asked first gets 0xFF0000, "Color"
    // next gets 0xFF0001, and "CAPTION" later finds 0xFF0000 again.
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i].name == lower) {
            memberId = kFirstMemberId + int(i);
            return vbs::HResult::Ok;
        }
    }
    std::optional<Member> member = resolve(lower);
    if (!member)
        return vbs::HResult::UnknownName;
    m_members.push_back(std::move(*member));
    memberId = kFirstMemberId + int(m_members.size() - 1);
    return vbs::HResult::Ok;
}

std::optional<TRpVcl2Dispatch::Member> TRpVcl2Dispatch::resolve(const QString& lowerName)
{
    const auto member = [&lowerName](Source source, QMetaProperty property) {
        // For "left" the invoker names are "get_left" and "set_left".
        return Member{lowerName, source, property, QStringLiteral("get_") + lowerName, QStringLiteral("set_") + lowerName, {}};
    };
    // A published property wins over an invoker name or an owned component with the same name.
    if (auto property = publishedProperty(m_object->metaObject(), lowerName))
        return member(Source::Property, *property);
    if (TInvoke* own = invoker(); own && own->hasName(lowerName))
        return member(Source::Invoker, {});
    auto* component = qobject_cast<TComponent*>(m_object.data());
    // The component is found by the unprefixed name, while the Member keeps the name as asked.
    if (component && component->findComponent(withoutPrefix(lowerName)))
        return member(Source::Component, {});
    return std::nullopt;
}

vbs::HResult TRpVcl2Dispatch::invoke(int memberId, int flags, const vbs::Arguments& args, vbs::Variant& result,
                                     vbs::ExceptionInfo& exception)
{
    const int index = memberId - kFirstMemberId;
    // With three members, id 0xFF0005 gives index 5 and is refused.
    if (index < 0 || index >= int(m_members.size()))
        return vbs::HResult::MemberNotFound;
    try {
        Member& member = m_members[std::size_t(index)];
        // Throws when the object is gone or its component is being destroyed; the catch below
        // turns that into an exception result.
        liveObject();
        // Flags are tried in the order get, put, method, so a call carrying both the get and
        // method flags is handled as a read.
        if (flags & vbs::InvokePropertyGet) {
            result = read(member, args);
            return vbs::HResult::Ok;
        }
        if (flags & (vbs::InvokePropertyPut | vbs::InvokePropertyPutRef)) {
            write(member, args);
            return vbs::HResult::Ok;
        }
        if (flags & vbs::InvokeMethod) {
            // Method calls reach the invoker under the member's plain name, not its get_ name; no
            // invoker, or one that declines, gives NotImplemented.
            TInvoke* own = invoker();
            vbs::Variant value;
            if (!own || !own->execute(member.name, args, value))
                return vbs::HResult::NotImplemented;
            result = std::move(value);
            return vbs::HResult::Ok;
        }
        // A call with none of the known flags only beeps and reports success with the result left
        // untouched.
        datanotices::beep();
        return vbs::HResult::Ok;
    } catch (const vbs::ScriptError& error) {
        return failure(exception, error.description);
    } catch (const EVelError& error) {
        return failure(exception, error.message());
    } catch (const std::exception& error) {
        return failure(exception, QString::fromUtf8(error.what()));
    }
}

vbs::Variant TRpVcl2Dispatch::read(Member& member, const vbs::Arguments& args)
{
    if (member.source == Source::Property) {
        // An object-valued property comes back as a bridge, or Empty when the property holds no
        // object.
        if (automation::isObjectProperty(member.property)) {
            QObject* target = automation::propertyObject(m_object, member.property);
            return target ? bridgeOf(member, target) : vbs::Variant();
        }
        return automation::readProperty(m_object, member.property);
    }
    if (member.source == Source::Invoker) {
        vbs::Variant value;
        // An invoker read goes through the get_ name; when the invoker declines, the read falls
        // through to the owned-component lookup, which gives Empty when nothing matches.
        if (TInvoke* own = invoker(); own && own->execute(member.getName, args, value))
            return value;
    }
    return ownedComponent(member);
}

vbs::Variant TRpVcl2Dispatch::bridgeOf(Member& member, QObject* object)
{
    // The cached child is reused while it wraps this very object; a different object, or one that
    // has died (its QPointer then reads null), gets a new bridge that does not own it.
    if (!member.child || member.child->getObject() != object)
        member.child = std::make_shared<TRpVcl2Dispatch>(object);
    return vbs::Variant::fromObject(member.child);
}

void TRpVcl2Dispatch::write(const Member& member, const vbs::Arguments& args)
{
    // Every write needs at least one argument; the value written to a property is the last one.
    if (args.empty())
        throw vbs::ScriptError(vbs::ErrWrongArguments, member.name);
    if (member.source == Source::Property)
        return automation::writeProperty(m_object, member.property, args.back());
    vbs::Variant ignored;
    // The invoker's set_ call gets all arguments and its result is dropped; a Component member, or
    // an invoker that declines, leaves the write doing nothing.
    if (TInvoke* own = invoker())
        own->execute(member.setName, args, ignored);
}

vbs::Variant TRpVcl2Dispatch::ownedComponent(Member& member)
{
    auto* component = qobject_cast<TComponent*>(m_object.data());
    TComponent* owned = component ? component->findComponent(withoutPrefix(member.name)) : nullptr;
    return owned ? bridgeOf(member, owned) : vbs::Variant();
}

namespace automation {

QObject* referencedObject(const vbs::Variant& value)
{
    // Only script objects that implement IRpObjectReference give an object; any other value, or
    // one with no object pointer, gives null.
    auto* reference = dynamic_cast<IRpObjectReference*>(value.objectPointer());
    return reference ? reference->getObject() : nullptr;
}

} // namespace automation
