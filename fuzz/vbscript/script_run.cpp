// Runs the inputs of the VBScript fuzz target: a script beside a small host object.
#include "fuzz/vbscript/script_run.h"

#include "scripting/vbscript/engine.h"

#include <memory>

namespace {

// A global-members object with one property and one method, so member paths get exercised.
class FuzzHost : public vbs::Dispatch {
public:
    // Maps the names value and showmessage, compared without case, to ids 1 and 2; any other name
    // is unknown.
    vbs::HResult getIdOfName(const QString& name, int& memberId) override
    {
        if (name.compare(QLatin1String("value"), Qt::CaseInsensitive) == 0)
            memberId = 1;
        else if (name.compare(QLatin1String("showmessage"), Qt::CaseInsensitive) == 0)
            memberId = 2;
        else
            return vbs::HResult::UnknownName;
        return vbs::HResult::Ok;
    }

    // Member 1 stores a value on a property put and returns the stored value otherwise; member 2
    // only checks that it got exactly one argument.
    vbs::HResult invoke(int memberId, int flags, const vbs::Arguments& args, vbs::Variant& result,
                        vbs::ExceptionInfo& exception) override
    {
        if (memberId == 1) {
            if (flags & (vbs::InvokePropertyPut | vbs::InvokePropertyPutRef))
                value_ = args.empty() || args.back().isObject() ? vbs::Variant() : args.back();
            else
                result = value_;
            return vbs::HResult::Ok;
        }
        if (memberId == 2) {
            if (args.size() != 1)
                return vbs::HResult::BadParamCount;
            return vbs::HResult::Ok;
        }
        // Any id other than 1 or 2 raises an exception with this description.
        exception.description = QStringLiteral("no such member");
        return vbs::HResult::Exception;
    }

private:
    vbs::Variant value_;
};

// How a step of the run ended.
QString stepOutcome(bool succeeded, const vbs::Engine& engine)
{
    if (succeeded)
        return QStringLiteral("ok");
    // On failure, the engine's last error supplies the number, the position and the description.
    const vbs::ScriptError& error = *engine.lastError();
    QString description = error.description;
    // Tabs and line breaks become spaces, so each step's description stays on one line of the
    // answer.
    description.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringLiteral("error %1 at %2:%3 %4").arg(error.number).arg(error.line).arg(error.column).arg(description);
}

} // namespace

namespace vbsfuzz {

QString runScript(const QByteArray& data)
{
    // The size is checked in bytes before decoding, so exactly 16384 UTF-8 bytes still run.
    if (data.size() > 16384)
        return QStringLiteral("too long");
    const QString text = QString::fromUtf8(data);
    vbs::Engine engine;
    // Bounds parsing and calls, so a looping script ends with an error instead of hanging.
    engine.setStepLimit(20000);
    engine.addNamedObject(QStringLiteral("Host"), std::make_shared<FuzzHost>(), true);
    const bool parsed = engine.parse(text);
    QString outcome = QStringLiteral("parse: ") + stepOutcome(parsed, engine);
    // A script that does not parse has nothing to call, so the answer stops after its parse part.
    if (!parsed)
        return outcome;
    vbs::Variant result;
    const bool mainRan = engine.call(QStringLiteral("Main"), {}, &result);
    outcome += QStringLiteral("; Main: ") + stepOutcome(mainRan, engine);
    // F is called with a number and a string whatever Main did, and the same result variable is
    // reused.
    const bool fRan = engine.call(QStringLiteral("F"), {vbs::Variant::fromLong(1), vbs::Variant::fromString(QStringLiteral("x"))}, &result);
    return outcome + QStringLiteral("; F: ") + stepOutcome(fRan, engine);
}

} // namespace vbsfuzz

