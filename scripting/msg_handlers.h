// Event binders: while a report runs with a script, each binder puts its own handlers in
// place of the report's or a band's event handlers for every event whose procedure the
// script defines, calls the previous handler first and then the procedure, and puts the
// previous handlers back when it is destroyed. Binders are owned by the run's script host.
#pragma once

#include "core/component.h"
#include "engine/rp_bands.h"
#include "engine/rp_report.h"

#include <QPointer>

#include <functional>
#include <optional>

class TRpScript;

namespace vbs {
class Variant;
}

class TMsgHandler : public TComponent {
    Q_OBJECT
public:
    TMsgHandler(TRpScript* script, QObject* target);

    TRpScript* script() const { return m_script; }
    QObject* target() const { return m_target; }

    virtual void bind() = 0;
    virtual void unbind() = 0;

protected:
    // Runs a procedure; a boolean result is answered, anything else none. Errors other
    // than the script's own go to the host's error display; the report goes on.
    std::optional<bool> callProcedure(const QString& procedure, bool hasArgument = false, bool argument = false);

private:
    TRpScript* m_script;
    QPointer<QObject> m_target;
};

class TReportMsgHandler : public TMsgHandler {
    Q_OBJECT
public:
    TReportMsgHandler(TRpScript* script, QObject* target);
    ~TReportMsgHandler() override;
    void bind() override;
    void unbind() override;

private:
    TReport* report() const;
    TReportHandlers m_previous;
    bool m_bound = false;
};

class TBandMsgHandler : public TMsgHandler {
    Q_OBJECT
public:
    TBandMsgHandler(TRpScript* script, QObject* target);
    ~TBandMsgHandler() override;
    void bind() override;
    void unbind() override;

protected:
    TRpCustomBand* band() const;
    // The band's name when binding: the prefix of its procedures.
    QString m_bandName;

private:
    TRpBandHandlers m_previous;
    bool m_bound = false;
};

class TSubBandMsgHandler : public TBandMsgHandler {
    Q_OBJECT
public:
    TSubBandMsgHandler(TRpScript* script, QObject* target);
    ~TSubBandMsgHandler() override;
    void bind() override;
    void unbind() override;

private:
    std::function<bool(TRpSubDetail&)> m_previousNeedData;
    bool m_boundNeedData = false;
};

namespace msghandlers {

using Factory = std::function<TMsgHandler*(TRpScript* script, QObject* target)>;

// Kept like the invoker registry: a class stands before its ancestors; a class already
// present keeps its entry.
void registerHandler(const QMetaObject* objectClass, Factory factory);
template <class Object, class Handler>
void registerHandler()
{
    registerHandler(&Object::staticMetaObject,
                    [](TRpScript* script, QObject* target) -> TMsgHandler* { return new Handler(script, target); });
}

// A bound binder of the first matching class, owned by the script host; null for none.
TMsgHandler* create(QObject* object, TRpScript* script);

} // namespace msghandlers
