// Built-in library: arrays, Eval and Execute, the Err object, MsgBox and InputBox, objects.
#include "scripting/vbscript/builtins.h"

#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/errors.h"
#include "scripting/vbscript/interpreter.h"
#include "scripting/vbscript/limits.h"

namespace vbs {

namespace {

// Builds a one-dimensional array whose upper bound is n - 1 and fills it with the arguments in
// order. With no arguments the upper bound is -1, which gives an empty array.
Variant makeArray(Interpreter&, const Variant* a, int n)
{
    auto array = ArrayData::create({n - 1});
    for (int i = 0; i < n; ++i)
        array->elements[static_cast<size_t>(i)] = a[i];
    return Variant::fromArray(std::move(array));
}

// LBound and UBound share this. The optional second argument picks a 1-based dimension and
// defaults to 1. If it is below 1 or above the number of dimensions, a subscript error is raised.
// The lower bound is reported as 0 for every dimension, and the upper bound is read from
// upperBounds. For example, with upperBounds {1, 2}, UBound(a, 2) gives 2 and UBound(a, 3) raises.
qint32 bound(const Variant* a, int n, bool upper)
{
    if (!a[0].isArray())
        raise(ErrTypeMismatch);
    const ArrayData& array = *a[0].array();
    const qint32 dimension = n > 1 ? toLong(a[1]) : 1;
    if (dimension < 1 || dimension > static_cast<qint32>(array.upperBounds.size()))
        raise(ErrSubscript);
    return upper ? array.upperBounds[static_cast<size_t>(dimension - 1)] : 0;
}

Variant lBound(Interpreter&, const Variant* a, int n) { return Variant::fromLong(bound(a, n, false)); }
Variant uBound(Interpreter&, const Variant* a, int n) { return Variant::fromLong(bound(a, n, true)); }

// Eval evaluates the text as an expression and returns its value. Execute and ExecuteGlobal below
// run the text as statements, with the flag choosing global scope, and both return Empty.
Variant eval(Interpreter& interpreter, const Variant* a, int) { return interpreter.evaluateText(toString(a[0])); }

Variant execute(Interpreter& interpreter, const Variant* a, int)
{
    interpreter.executeText(toString(a[0]), false);
    return Variant();
}

Variant executeGlobal(Interpreter& interpreter, const Variant* a, int)
{
    interpreter.executeText(toString(a[0]), true);
    return Variant();
}

// Wraps the interpreter's Err object as an object Variant.
Variant errObject(Interpreter& interpreter, const Variant*, int) { return Variant::fromObject(interpreter.errObject()); }

// Buttons default to 0 when the argument is missing or Empty. Only the prompt, buttons and title
// reach the hook. Without a messageBox hook the answer is 1, and any answer from the hook is
// narrowed to a 16-bit Integer.
Variant msgBox(Interpreter& interpreter, const Variant* a, int n)
{
    const QString prompt = toConcatString(a[0]);
    const qint32 buttons = n > 1 && !a[1].isEmpty() ? toLong(a[1]) : 0;
    const QString title = n > 2 ? toConcatString(a[2]) : QString();
    const int answer = interpreter.hooks.messageBox ? interpreter.hooks.messageBox(prompt, buttons, title) : 1;
    return Variant::fromInteger(static_cast<qint16>(answer));
}

// Without an inputBox hook, the default text comes back as the answer. Only the prompt, title and
// default text reach the hook.
Variant inputBox(Interpreter& interpreter, const Variant* a, int n)
{
    const QString prompt = toConcatString(a[0]);
    const QString title = n > 1 ? toConcatString(a[1]) : QString();
    const QString defaultText = n > 2 ? toConcatString(a[2]) : QString();
    return Variant::fromString(interpreter.hooks.inputBox ? interpreter.hooks.inputBox(prompt, title, defaultText) : defaultText);
}

// There are no outside components to create or attach to.
Variant createObject(Interpreter&, const Variant* a, int)
{
    // Always raises, and the error names the requested class.
    raise(ErrCannotCreateObject, toConcatString(a[0]));
}

Variant getObject(Interpreter&, const Variant* a, int n)
{
    // Raises the same error as CreateObject. The error names the second argument when there is
    // one, otherwise the first, otherwise nothing.
    raise(ErrCannotCreateObject, n > 1 ? toConcatString(a[1]) : (n > 0 ? toConcatString(a[0]) : QString()));
}

Variant scriptEngine(Interpreter&, const Variant*, int) { return Variant::fromString(QStringLiteral("VBScript")); }
Variant majorVersion(Interpreter&, const Variant*, int) { return Variant::fromLong(5); }
Variant minorVersion(Interpreter&, const Variant*, int) { return Variant::fromLong(8); }
Variant buildVersion(Interpreter&, const Variant*, int) { return Variant::fromLong(1); }

const Builtin library[] = {
    {"Array", makeArray, 0, -1},
    {"LBound", lBound, 1, 2, true},
    {"UBound", uBound, 1, 2, true},
    {"Eval", eval, 1, 1},
    {"Execute", execute, 1, 1},
    {"ExecuteGlobal", executeGlobal, 1, 1},
    {"Err", errObject, 0, 0},
    {"MsgBox", msgBox, 1, 5},
    {"InputBox", inputBox, 1, 7},
    {"CreateObject", createObject, 1, 2},
    {"GetObject", getObject, 0, 2},
    {"ScriptEngine", scriptEngine, 0, 0},
    {"ScriptEngineMajorVersion", majorVersion, 0, 0},
    {"ScriptEngineMinorVersion", minorVersion, 0, 0},
    {"ScriptEngineBuildVersion", buildVersion, 0, 0},
};

} // namespace

std::span<const Builtin> runtimeLibrary() { return library; }

} // namespace vbs
