/*
 * Gives scripts names beyond published properties for the global object, datasets, parameter
 * lists, string lists, controls and reports. Each execute first lets TInvoke::execute handle the
 * name, then tries its own names, and returns false for any name it does not know. hasName answers
 * bare names, while execute is handed "get_" or "set_" forms for reads and writes and the bare
 * name for calls. registerSystemInvokers binds each class to its invoker once per process.
 */
#include "scripting/system_invokers.h"

#include "core/control.h"
#include "core/error.h"
#include "core/strings.h"
#include "data/data_notices.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/params.h"
#include "engine/rp_report.h"
#include "scripting/automation_values.h"
#include "scripting/rp_vcl_dispatch.h"
#include "scripting/script_messages.h"
#include "scripting/vbscript/conversion.h"
#include "scripting/win_control.h"

namespace {

// The document flag that makes a run ask for query parameters first.
constexpr int kAskForParametersTag = 32;

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    // Names compare exactly; callers pass the lower-case names the bridge produces.
    for (const char* candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

void refuseDataAccessChange(const QObject* target, const QString& member)
{
    // Throws for a data-access object and returns normally for anything else.
    if (automation::isDataAccess(target))
        throw EVelError(scriptmessages::dataAccessReadOnly(member));
}

int lineIndex(const TStrings& lines, const vbs::Variant& index)
{
    const int at = vbs::toLong(index);
    // Allowed indexes run from 0 to count minus 1: with three lines, index 3 throws "List index
    // out of bounds (3)".
    if (at < 0 || at >= lines.count())
        throw EVelError(QStringLiteral("List index out of bounds (%1)").arg(at));
    return at;
}

} // namespace

TVelGlobal::TVelGlobal(TComponent* owner) : TComponent(owner) {}

bool TVelGlobalInvoke::hasName(const QString& name) const
{
    return name == QLatin1String("showmessage") || TInvoke::hasName(name);
}

bool TVelGlobalInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    if (TInvoke::execute(name, args, result))
        return true;
    if (name != QLatin1String("showmessage"))
        return false;
    // The first argument is turned into text by toConcatString and shown as a message.
    datanotices::showMessage(vbs::toConcatString(argument(args, 0, name)));
    return true;
}

bool TDataSetInvoke::hasName(const QString& name) const
{
    // hasName lists bare names, while reads arrive in execute as get_ forms such as
    // "get_fieldcount".
    return isOneOf(name, {"field", "eof", "bof", "next", "prior", "prev", "first", "last", "fieldcount"})
        || TInvoke::hasName(name);
}

bool TDataSetInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    if (TInvoke::execute(name, args, result))
        return true;
    auto* dataSet = qobject_cast<TDataSet*>(liveTarget());
    if (name == QLatin1String("get_fieldcount")) {
        result = vbs::Variant::fromLong(dataSet->fieldCount());
    } else if (name == QLatin1String("get_field")) {
        const vbs::Variant& which = argument(args, 0, name);
        // An integer that is not Boolean picks a field by position and returns a bridge over the
        // field; anything else is taken as a field name and returns the field's value, not a
        // bridge.
        if (which.isIntegralType() && which.type() != vbs::VarType::Boolean) {
            const int index = which.integralValue();
            if (index < 0 || index >= dataSet->fieldCount())
                throw EVelError(QStringLiteral("%1: field index %2 out of range").arg(dataSet->name()).arg(index));
            result = TRpVcl2Dispatch::wrap(dataSet->fields().at(index));
        } else {
            result = automation::fromQt(dataSet->fieldByName(vbs::toString(which))->value());
        }
    } else if (name == QLatin1String("set_field")) {
        // Every write to Field is refused.
        throw EVelError(scriptmessages::fieldsReadOnly());
    } else if (isOneOf(name, {"eof", "get_eof"})) {
        // Eof and Bof answer both as a call and as a property read.
        result = vbs::Variant::fromBool(dataSet->eof());
    } else if (isOneOf(name, {"bof", "get_bof"})) {
        result = vbs::Variant::fromBool(dataSet->bof());
    } else if (name == QLatin1String("next")) {
        dataSet->next();
    } else if (isOneOf(name, {"prior", "prev"})) {
        dataSet->prior();
    } else if (name == QLatin1String("first")) {
        dataSet->first();
    } else if (name == QLatin1String("last")) {
        dataSet->last();
    } else {
        // Any other name is left for the bridge, which reports it as not implemented.
        return false;
    }
    return true;
}

bool TStringsInvoke::hasName(const QString& name) const
{
    return isOneOf(name, {"text", "line", "linecount", "add"}) || TInvoke::hasName(name);
}

bool TStringsInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    if (TInvoke::execute(name, args, result))
        return true;
    auto* lines = qobject_cast<TStrings*>(liveTarget());
    if (name == QLatin1String("get_text")) {
        result = vbs::Variant::fromString(lines->text());
    } else if (name == QLatin1String("get_line")) {
        result = vbs::Variant::fromString(lines->at(lineIndex(*lines, argument(args, 0, name))));
    } else if (name == QLatin1String("get_linecount")) {
        result = vbs::Variant::fromLong(lines->count());
    } else if (isOneOf(name, {"set_text", "add", "set_line"})) {
        // Both refusals come before the watcher is told, so a refused change is never journalled,
        // and the watcher hears of the change before the lines are altered.
        refuseDataAccessChange(lines, name);
        // The third argument says whether the list's parent is a report band.
        automation::refuseStructureChange(lines, name, qobject_cast<const TRpCustomBand*>(lines->parent()) != nullptr);
        if (const auto& watcher = automation::runChangeWatcher().linesChanging)
            watcher(lines);
        if (name == QLatin1String("set_text")) {
            lines->setText(vbs::toConcatString(argument(args, 0, name)));
        } else if (name == QLatin1String("add")) {
            lines->append(vbs::toConcatString(argument(args, 0, name)));
        } else {
            // Line(1) = "x" copies the lines, replaces entry 1 after its index is checked, and
            // writes the whole list back.
            QStringList changed = lines->lines();
            changed[lineIndex(*lines, argument(args, 0, name))] = vbs::toConcatString(argument(args, 1, name));
            lines->setLines(changed);
        }
    } else {
        return false;
    }
    return true;
}

bool TParamsInvoke::hasName(const QString& name) const
{
    return name == QLatin1String("parambyname") || TInvoke::hasName(name);
}

bool TParamsInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    if (TInvoke::execute(name, args, result))
        return true;
    if (!isOneOf(name, {"get_parambyname", "parambyname"}))
        return false;
    const QString paramName = vbs::toString(argument(args, 0, name));
    TParam* param = qobject_cast<TParams*>(liveTarget())->findParam(paramName);
    if (!param)
        throw EVelError(scriptmessages::parameterNotFound(paramName));
    result = TRpVcl2Dispatch::wrap(param);
    return true;
}

TControlInvoke::TControlInvoke(QObject* target)
    : TInvoke(target), m_hooks(qobject_cast<TClickableControl*>(target) ? TControlEventHooks::of(target) : nullptr)
{
}

QString TControlInvoke::eventProcedure(TControlEventHooks::Event event) const
{
    return m_hooks ? m_hooks->procedure(event) : QString();
}

void TControlInvoke::setEventProcedure(TControlEventHooks::Event event, const QString& name)
{
    if (!m_hooks)
        return;
    m_hooks->setProcedure(event, name);
    // The hooks get the invoker's script host only when one is set.
    if (script())
        m_hooks->setScript(script());
}

bool TControlInvoke::hasName(const QString& name) const
{
    return name == QLatin1String("setbounds") || TInvoke::hasName(name);
}

bool TControlInvoke::execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result)
{
    if (TInvoke::execute(name, args, result)) {
        // After the base class stores a new script, the control's event hooks are given the same
        // host.
        if (name == QLatin1String("set_script") && m_hooks)
            m_hooks->setScript(script());
        return true;
    }
    if (name != QLatin1String("setbounds"))
        return false;
    auto* control = qobject_cast<TControl*>(liveTarget());
    // Starts from the current bounds; each of up to four integer, non-Boolean arguments replaces
    // one, so SetBounds 10, "a", 30 sets left 10 and width 30 and keeps top and height. Extra
    // arguments are ignored.
    int bounds[4] = {control->left(), control->top(), control->width(), control->height()};
    for (std::size_t i = 0; i < 4 && i < args.size(); ++i) {
        if (args[i].isIntegralType() && args[i].type() != vbs::VarType::Boolean)
            bounds[i] = args[i].integralValue();
    }
    control->setBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    return true;
}

TControl* TControlInvoke::parentControl() const
{
    auto* control = qobject_cast<TControl*>(target());
    return control ? control->parentControl() : nullptr;
}

void TControlInvoke::setParentControl(TControl* parent)
{
    auto* control = qobject_cast<TControl*>(liveTarget());
    // The structure refusal is checked before the parent chain is walked.
    automation::refuseStructureChange(control, QStringLiteral("Parent"), true);
    // Walks up from the new parent; meeting the control itself would make it its own ancestor. A
    // null parent passes the check.
    for (TControl* step = parent; step; step = step->parentControl()) {
        if (step == control)
            throw EVelError(QStringLiteral("A control cannot be placed inside itself"));
    }
    control->setParentControl(parent);
}

bool TReportInvoke::checkSqlParam() const
{
    auto* report = qobject_cast<TReport*>(target());
    TComponent* document = report ? report->root() : nullptr;
    // Reads bit 32 of the document's tag; no report or no root document reads as false.
    return document && (document->tag() & kAskForParametersTag) != 0;
}

void TReportInvoke::setCheckSqlParam(bool check)
{
    auto* report = qobject_cast<TReport*>(liveTarget());
    TComponent* document = report->root();
    // Only bit 32 changes: a tag of 5 becomes 37 when set, and 37 becomes 5 when cleared.
    document->setTag(check ? document->tag() | kAskForParametersTag : document->tag() & ~kAskForParametersTag);
}

void registerSystemInvokers()
{
    // The static flag makes every call after the first a no-op.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    invokers::registerInvoker<TReport, TReportInvoke>();
    invokers::registerInvoker<TDataSet, TDataSetInvoke>();
    invokers::registerInvoker<TParams, TParamsInvoke>();
    invokers::registerInvoker<TStrings, TStringsInvoke>();
    invokers::registerInvoker<TControl, TControlInvoke>();
    invokers::registerInvoker<TWinControl, TWinControlInvoke>();
    invokers::registerInvoker<TVelGlobal, TVelGlobalInvoke>();
}
