// TRpVcl2Dispatch: the bridge that makes any object of the system a script object. Member
// names map to ids from 0xFF0000 upward in the order they are first asked for; a member
// is a published property of the object, a member of its invoker, or a component the
// object owns (also as "comp_" + name). Object-valued members come back as bridges; a
// bridge keeps the one it handed out for a member while the member names the same object,
// so a script that reaches the same control on every record resolves its names once.
#pragma once

#include "scripting/vbscript/dispatch.h"

#include <QMetaProperty>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TInvoke;
class TRpScript;

// What a script value holding one of the system's objects answers: the object itself.
class IRpObjectReference {
public:
    virtual ~IRpObjectReference() = default;
    virtual QObject* getObject() const = 0;
};

class TRpVcl2Dispatch : public vbs::Dispatch, public IRpObjectReference {
public:
    static constexpr int kFirstMemberId = 0xFF0000;

    // A bridge over `object`; with `ownsObject` the object dies with the bridge.
    explicit TRpVcl2Dispatch(QObject* object, bool ownsObject = false);
    ~TRpVcl2Dispatch() override;
    TRpVcl2Dispatch(const TRpVcl2Dispatch&) = delete;
    TRpVcl2Dispatch& operator=(const TRpVcl2Dispatch&) = delete;

    // A new bridge as a script value; Nothing for no object.
    static vbs::Variant wrap(QObject* object, bool ownsObject = false);

    vbs::HResult getIdOfName(const QString& name, int& memberId) override;
    vbs::HResult invoke(int memberId, int flags, const vbs::Arguments& args, vbs::Variant& result,
                        vbs::ExceptionInfo& exception) override;
    QString typeName() const override;

    QObject* getObject() const override { return m_object; }

    // The script host handed to this bridge's invoker (for event hooks).
    void setScript(TRpScript* script);
    // The invoker, made on first need; null when no invoker class matches.
    TInvoke* invoker();

private:
    enum class Source { Property, Invoker, Component };
    struct Member {
        QString name; // lower case, as asked (with a "comp_" prefix when given)
        Source source;
        QMetaProperty property;
        QString getName; // "get_" + name, "set_" + name: the invoker's names for reads and writes
        QString setName;
        std::shared_ptr<TRpVcl2Dispatch> child; // the bridge last handed out for this member
    };

    std::optional<Member> resolve(const QString& lowerName);
    vbs::Variant read(Member& member, const vbs::Arguments& args);
    void write(const Member& member, const vbs::Arguments& args);
    vbs::Variant ownedComponent(Member& member);
    static vbs::Variant bridgeOf(Member& member, QObject* object);
    QObject* liveObject() const;

    QPointer<QObject> m_object;
    bool m_ownsObject;
    std::unique_ptr<TInvoke> m_invoker;
    bool m_invokerMade = false;
    QPointer<TRpScript> m_script;
    std::vector<Member> m_members;
};

namespace automation {

// The object of the system a script value refers to (a bridge), or null.
QObject* referencedObject(const vbs::Variant& value);

} // namespace automation
