// The invokers of the system's classes: the report, datasets, parameter lists, string
// lists, controls and the global object every script sees as "RPGLOBAL".
#pragma once

#include "core/component.h"
#include "core/control.h"
#include "scripting/control_event_hooks.h"
#include "scripting/invoke.h"

// The global object: no properties of its own; its invoker adds "showmessage".
class TVelGlobal : public TComponent {
    Q_OBJECT
public:
    explicit TVelGlobal(TComponent* owner = nullptr);
};

class TVelGlobalInvoke : public TInvoke {
    Q_OBJECT
public:
    using TInvoke::TInvoke;
    TComponent* ownerForNew() const override { return nullptr; }
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;
};

class TDataSetInvoke : public TInvoke {
    Q_OBJECT
public:
    using TInvoke::TInvoke;
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;
};

class TStringsInvoke : public TInvoke {
    Q_OBJECT
public:
    using TInvoke::TInvoke;
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;
};

class TParamsInvoke : public TInvoke {
    Q_OBJECT
public:
    using TInvoke::TInvoke;
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;
};

// Controls: "setbounds", the visual parent as the member "Parent", and the script
// procedures the control's click and double click call (OnClickEvent, OnDblClickEvent).
// The procedure names are kept with the control (TControlEventHooks), together with
// the script of the invoker that set them; a control that sends no such notification
// keeps none.
class TControlInvoke : public TInvoke {
    Q_OBJECT
    Q_PROPERTY(TControl* Parent READ parentControl WRITE setParentControl)
    Q_PROPERTY(QString OnClickEvent READ onClickEvent WRITE setOnClickEvent)
    Q_PROPERTY(QString OnDblClickEvent READ onDblClickEvent WRITE setOnDblClickEvent)
public:
    explicit TControlInvoke(QObject* target);
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;

    TControl* parentControl() const;
    // Refuses a parent inside the control itself, which would make a cycle.
    void setParentControl(TControl* parent);

    QString onClickEvent() const { return eventProcedure(TControlEventHooks::Click); }
    void setOnClickEvent(const QString& name) { setEventProcedure(TControlEventHooks::Click, name); }
    QString onDblClickEvent() const { return eventProcedure(TControlEventHooks::DblClick); }
    void setOnDblClickEvent(const QString& name) { setEventProcedure(TControlEventHooks::DblClick, name); }

protected:
    QString eventProcedure(TControlEventHooks::Event event) const;
    void setEventProcedure(TControlEventHooks::Event event, const QString& name);

private:
    QPointer<TControlEventHooks> m_hooks;
};

// Controls that take the focus: also the procedures called when the focus enters and
// leaves them (OnEnterEvent, OnExitEvent).
class TWinControlInvoke : public TControlInvoke {
    Q_OBJECT
    Q_PROPERTY(QString OnEnterEvent READ onEnterEvent WRITE setOnEnterEvent)
    Q_PROPERTY(QString OnExitEvent READ onExitEvent WRITE setOnExitEvent)
public:
    using TControlInvoke::TControlInvoke;

    QString onEnterEvent() const { return eventProcedure(TControlEventHooks::Enter); }
    void setOnEnterEvent(const QString& name) { setEventProcedure(TControlEventHooks::Enter, name); }
    QString onExitEvent() const { return eventProcedure(TControlEventHooks::Exit); }
    void setOnExitEvent(const QString& name) { setEventProcedure(TControlEventHooks::Exit, name); }
};

// The report: "CheckSQLParam", the document's ask-for-parameters flag.
class TReportInvoke : public TInvoke {
    Q_OBJECT
    Q_PROPERTY(bool CheckSQLParam READ checkSqlParam WRITE setCheckSqlParam)
public:
    using TInvoke::TInvoke;
    bool checkSqlParam() const;
    void setCheckSqlParam(bool check);
};

// Registers the invokers above once, in their fixed order.
void registerSystemInvokers();
