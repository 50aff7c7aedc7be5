// TInvoke: the companion an object's bridge asks for members that are not published
// properties ("self", "getinstance", dataset navigation, list lines ...), chosen by the
// object's class from a registry searched most specific class first. An invoker's own
// Q_PROPERTYs are members of every object it serves ("get_" / "set_" + name).
#pragma once

#include "scripting/rp_script.h"
#include "scripting/vbscript/dispatch.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class TComponent;

class TInvoke : public QObject {
    Q_OBJECT
public:
    explicit TInvoke(QObject* target);
    ~TInvoke() override;

    QObject* target() const { return m_target; }
    TRpScript* script() const { return m_script; }
    void setScript(TRpScript* script) { m_script = script; }

    // The owner of components made by getinstance: the target when it is a component.
    virtual TComponent* ownerForNew() const;
    // True when the invoker answers the (lower-case) member name.
    virtual bool hasName(const QString& name) const;
    // Runs a member (lower-case, "get_" / "set_" prefixed for reads and writes); false when
    // the name is not this invoker's. Raises EVelError with the message of a failure.
    virtual bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result);

protected:
    // The target, raising when it is gone.
    QObject* liveTarget() const;
    // The argument at `index`, raising "Wrong number of arguments" when it is missing.
    static const vbs::Variant& argument(const vbs::Arguments& args, std::size_t index, const QString& member);

private:
    vbs::Variant createInstance(const QString& className) const;
    bool ownProperty(const QString& name, const vbs::Arguments& args, vbs::Variant& result);

    QPointer<QObject> m_target;
    QPointer<TRpScript> m_script;
};

namespace invokers {

using Factory = std::function<std::unique_ptr<TInvoke>(QObject* target)>;

// Adds (object class, invoker) before the first entry whose class is an ancestor of the
// new class, or at the head; a class already present keeps its entry.
void registerInvoker(const QMetaObject* objectClass, Factory factory);
template <class Object, class Invoker>
void registerInvoker()
{
    registerInvoker(&Object::staticMetaObject, [](QObject* target) { return std::make_unique<Invoker>(target); });
}

// The invoker of the first entry whose class the object belongs to; null for none.
std::unique_ptr<TInvoke> create(QObject* object);

// The object classes in search order.
QList<const QMetaObject*> registeredClasses();

} // namespace invokers
