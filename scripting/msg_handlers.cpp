/*
 * Binds a report's and its bands' events to script procedures for one run. create finds a factory
 * by the object's class, builds a binder owned by the script host, and binds it at once. bind
 * copies the target's whole handler set, then replaces each event whose procedure the script
 * defines with a wrapper that calls the saved handler and then the procedure. unbind writes the
 * saved set back, and each destructor calls unbind. A sub-detail binder adds the need-data
 * handler, which lives outside the band's handler set. Procedures run through callProcedure, which
 * turns script failures into shown errors and an empty answer.
 */
#include "scripting/msg_handlers.h"

#include "scripting/automation_values.h"
#include "scripting/class_keyed_registry.h"
#include "scripting/rp_script.h"
#include "scripting/vbscript/variant.h"

namespace {

// Empty until registerSystemHandlers fills it on the first create.
TClassKeyedRegistry<msghandlers::Factory>& registry()
{
    static TClassKeyedRegistry<msghandlers::Factory> handlers;
    return handlers;
}

void registerSystemHandlers()
{
    // The static flag limits registration to the first call in the process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    msghandlers::registerHandler<TReport, TReportMsgHandler>();
    msghandlers::registerHandler<TRpCustomBand, TBandMsgHandler>();
    // Sub-details get a binder that adds the need-data event on top of the band events.
    msghandlers::registerHandler<TRpSubDetail, TSubBandMsgHandler>();
}

// A handler of an event with a print flag: the previous handler first; when it leaves the
// flag set, the procedure, whose boolean answer becomes the flag.
template <class Target>
std::function<bool(Target&)> printFlagHandler(std::function<bool(Target&)> previous,
                                              std::function<std::optional<bool>()> procedure)
{
    return [previous = std::move(previous), procedure = std::move(procedure)](Target& target) {
        // A previous handler that answers false ends the chain, and the procedure is then not run.
        if (previous && !previous(target))
            return false;
        // When the procedure gives no boolean (another result type, or an error), the flag stays
        // true: previous true plus no answer gives true.
        return procedure().value_or(true);
    };
}

// A handler of a need-data event: the previous handler's answer, unless the procedure
// answers a boolean.
template <class Target>
std::function<bool(Target&)> moreDataHandler(std::function<bool(Target&)> previous,
                                             std::function<std::optional<bool>()> procedure)
{
    return [previous = std::move(previous), procedure = std::move(procedure)](Target& target) {
        // The previous answer, false when there is none, is only the default. The procedure always
        // runs, and a boolean it returns wins: previous true, procedure False gives false.
        const bool more = previous && previous(target);
        return procedure().value_or(more);
    };
}

} // namespace

// The script host is the component owner, so binders are deleted with the host, which deletes its
// components first.
TMsgHandler::TMsgHandler(TRpScript* script, QObject* target) : TComponent(script), m_script(script), m_target(target)
{
}

std::optional<bool> TMsgHandler::callProcedure(const QString& procedure, bool hasArgument, bool argument)
{
    vbs::Arguments args;
    // Only band AfterPrint passes an argument: whether the band printed.
    if (hasArgument)
        args.push_back(vbs::Variant::fromBool(argument));
    try {
        const automation::TStructureLock printing;
        const vbs::Variant result = m_script->runProcedure(procedure, args);
        // Results of any other type fall through to an empty answer.
        if (result.type() == vbs::VarType::Boolean)
            return result.boolValue();
    } catch (const EVelError& error) {
        m_script->showError(error.message());
    } catch (const std::exception& error) {
        m_script->showError(QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

TReportMsgHandler::TReportMsgHandler(TRpScript* script, QObject* target) : TMsgHandler(script, target) {}

TReportMsgHandler::~TReportMsgHandler()
{
    // A virtual call in a destructor runs this class's unbind. A second unbind from a base
    // destructor returns early because m_bound is already false.
    unbind();
}

TReport* TReportMsgHandler::report() const
{
    return qobject_cast<TReport*>(target());
}

void TReportMsgHandler::bind()
{
    TReport* own = report();
    // Without a report target, or when already bound, nothing changes. This keeps a repeated bind
    // from saving the wrapped handlers as the previous ones.
    if (!own || m_bound)
        return;
    m_bound = true;
    TReportHandlers& handlers = own->handlers();
    // The whole set is saved, so unbind restores every event, including those left untouched here.
    m_previous = handlers;
    // procedureExists starts the script engine when needed. A procedure added after binding is not
    // bound.
    if (script()->procedureExists(QStringLiteral("BeforePrint")))
        handlers.beforePrint = printFlagHandler<TReport>(m_previous.beforePrint,
                                                         [this] { return callProcedure(QStringLiteral("BeforePrint")); });
    if (script()->procedureExists(QStringLiteral("AfterPrint"))) {
        // AfterPrint ignores the procedure's answer.
        handlers.afterPrint = [this, previous = m_previous.afterPrint](TReport& report) {
            if (previous)
                previous(report);
            callProcedure(QStringLiteral("AfterPrint"));
        };
    }
    if (script()->procedureExists(QStringLiteral("OnNeedData"))) {
        handlers.onNeedData = moreDataHandler<TReport>(m_previous.onNeedData,
                                                       [this] { return callProcedure(QStringLiteral("OnNeedData")); });
    }
    // Page starts and ends keep the report's own handlers: no procedure is called for them.
}

void TReportMsgHandler::unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    if (TReport* own = report())
        own->handlers() = m_previous;
}

TBandMsgHandler::TBandMsgHandler(TRpScript* script, QObject* target) : TMsgHandler(script, target) {}

TBandMsgHandler::~TBandMsgHandler()
{
    unbind();
}

TRpCustomBand* TBandMsgHandler::band() const
{
    return qobject_cast<TRpCustomBand*>(target());
}

void TBandMsgHandler::bind()
{
    TRpCustomBand* own = band();
    if (!own || m_bound)
        return;
    m_bound = true;
    // The name is taken once at bind. A band named "Detail1" binds "Detail1_BeforePrint". With an
    // empty name, no band procedure is bound.
    m_bandName = own->name();
    TRpBandHandlers& handlers = own->handlers();
    m_previous = handlers;
    const QString beforePrint = m_bandName + QStringLiteral("_BeforePrint");
    if (!m_bandName.isEmpty() && script()->procedureExists(beforePrint)) {
        handlers.beforePrint = printFlagHandler<TRpCustomBand>(m_previous.beforePrint,
                                                               [this, beforePrint] { return callProcedure(beforePrint); });
    }
    const QString afterPrint = m_bandName + QStringLiteral("_AfterPrint");
    if (!m_bandName.isEmpty() && script()->procedureExists(afterPrint)) {
        handlers.afterPrint = [this, afterPrint, previous = m_previous.afterPrint](TRpCustomBand& band, bool printed) {
            if (previous)
                previous(band, printed);
            // Passes the printed flag as the procedure's single argument.
            callProcedure(afterPrint, true, printed);
        };
    }
}

void TBandMsgHandler::unbind()
{
    if (!m_bound)
        return;
    m_bound = false;
    if (TRpCustomBand* own = band())
        own->handlers() = m_previous;
}

TSubBandMsgHandler::TSubBandMsgHandler(TRpScript* script, QObject* target) : TBandMsgHandler(script, target) {}

TSubBandMsgHandler::~TSubBandMsgHandler()
{
    unbind();
}

void TSubBandMsgHandler::bind()
{
    // The base bind runs first because it sets m_bandName, which prefixes "_OnNeedData".
    TBandMsgHandler::bind();
    auto* subDetail = qobject_cast<TRpSubDetail*>(target());
    if (!subDetail || m_boundNeedData)
        return;
    m_boundNeedData = true;
    // Kept apart from m_previous because needDataHandler is a field of the sub-detail itself, not
    // of the band handler set.
    m_previousNeedData = subDetail->needDataHandler;
    const QString needData = m_bandName + QStringLiteral("_OnNeedData");
    if (!m_bandName.isEmpty() && script()->procedureExists(needData)) {
        subDetail->needDataHandler = moreDataHandler<TRpSubDetail>(m_previousNeedData,
                                                                   [this, needData] { return callProcedure(needData); });
    }
}

void TSubBandMsgHandler::unbind()
{
    // The sub-detail's own handler is restored first, then the band events through the base.
    if (m_boundNeedData) {
        m_boundNeedData = false;
        if (auto* subDetail = qobject_cast<TRpSubDetail*>(target()))
            subDetail->needDataHandler = m_previousNeedData;
    }
    TBandMsgHandler::unbind();
}

namespace msghandlers {

void registerHandler(const QMetaObject* objectClass, Factory factory)
{
    registry().add(objectClass, std::move(factory));
}

TMsgHandler* create(QObject* object, TRpScript* script)
{
    registerSystemHandlers();
    const Factory* factory = registry().find(object);
    // Classes without a registered binder get none, and callers skip them.
    if (!factory)
        return nullptr;
    TMsgHandler* handler = (*factory)(script, object);
    // Every binder returned is already bound.
    handler->bind();
    return handler;
}

} // namespace msghandlers
