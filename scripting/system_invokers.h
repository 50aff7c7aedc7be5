// The invokers of the system's classes: the report, datasets, parameter lists, string
// lists, controls and the global object every script sees as "RPGLOBAL".
#pragma once

#include "core/component.h"
#include "core/control.h"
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

// Controls: "setbounds", and the visual parent as the member "Parent".
class TControlInvoke : public TInvoke {
    Q_OBJECT
    Q_PROPERTY(TControl* Parent READ parentControl WRITE setParentControl)
public:
    using TInvoke::TInvoke;
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;

    TControl* parentControl() const;
    // Refuses a parent inside the control itself, which would make a cycle.
    void setParentControl(TControl* parent);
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
