// Interpreter: evaluation of expressions and execution of statements.
#include "scripting/vbscript/interpreter.h"

#include "scripting/vbscript/builtins.h"
#include "scripting/vbscript/conversion.h"
#include "scripting/vbscript/limits.h"
#include "scripting/vbscript/operators.h"
#include "scripting/vbscript/parser.h"
#include "scripting/vbscript/resolver.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

namespace vbs {

namespace {

constexpr qint64 stepsBetweenChecks = 4096;

// A comparison operator applied to two numbers of one type; false for other operators.
template <typename Number>
Q_ALWAYS_INLINE bool numericComparison(BinaryOp op, Number x, Number y, bool& truth)
{
    switch (op) {
    case BinaryOp::Equal: truth = x == y; return true;
    case BinaryOp::NotEqual: truth = x != y; return true;
    case BinaryOp::Less: truth = x < y; return true;
    case BinaryOp::Greater: truth = x > y; return true;
    case BinaryOp::LessEqual: truth = x <= y; return true;
    case BinaryOp::GreaterEqual: truth = x >= y; return true;
    default: return false;
    }
}

bool isWholeNumber(VarType type)
{
    return type == VarType::Integer || type == VarType::Long;
}

bool isWholeNumber(const Variant& v)
{
    return isWholeNumber(v.type());
}

bool isWholeOrDouble(VarType type)
{
    return type == VarType::Integer || type == VarType::Long || type == VarType::Double;
}

// An Integer, Long or Double as a double.
Q_ALWAYS_INLINE double asDouble(Scalar value)
{
    return value.type == VarType::Double ? value.doubleValue() : static_cast<double>(value.wholeValue());
}

Q_ALWAYS_INLINE Scalar boolScalar(bool value)
{
    return {value ? 1u : 0u, VarType::Boolean};
}

Q_ALWAYS_INLINE Scalar doubleScalar(double value)
{
    return {std::bit_cast<quint64>(value), VarType::Double};
}

// The result of whole-number arithmetic: Integer when both operands were and it fits, else
// Long, else Double.
Q_ALWAYS_INLINE Scalar wholeScalar(qint64 r, bool bothInteger)
{
    if (bothInteger && r >= -32768 && r <= 32767)
        return {static_cast<quint64>(r), VarType::Integer};
    if (r >= INT32_MIN && r <= INT32_MAX)
        return {static_cast<quint64>(r), VarType::Long};
    return doubleScalar(static_cast<double>(r));
}

Q_ALWAYS_INLINE Variant wholeResult(qint64 r, bool bothInteger)
{
    return Variant::fromScalar(wholeScalar(r, bothInteger));
}

// The truth of a condition; Null counts as False.
bool conditionTruth(const Variant& value)
{
    if (value.type() == VarType::Boolean)
        return value.boolValue();
    return !value.isNull() && toBool(value);
}

// A local or module variable that may hold an array, found in place.
bool isArrayVariableRef(NameRef ref)
{
    return ref == NameRef::Local || ref == NameRef::ReturnValue || ref == NameRef::Global;
}

bool isPlainVariableRef(NameRef ref)
{
    return ref == NameRef::Local || ref == NameRef::Global || ref == NameRef::Field || ref == NameRef::ReturnValue;
}

// Let assignment takes the value of an object's default member.
Variant letValue(Variant value)
{
    if (value.isObject())
        return defaultValue(value);
    return value;
}

// The name an "Object required" error shows: the variable that held no object.
QString objectName(const MemberExpr& m)
{
    if (m.object && m.object->kind == ExprKind::Name)
        return static_cast<const NameExpr&>(*m.object).name;
    return m.name;
}

struct WithScope {
    Frame& frame;
    WithScope(Frame& f, Variant object) : frame(f) { frame.withObjects.push_back(std::move(object)); }
    ~WithScope() { frame.withObjects.pop_back(); }
};

} // namespace

// An argument list lent by the interpreter for one member call and given back afterwards,
// so that calls reuse its storage instead of allocating.
class ArgumentLease {
public:
    explicit ArgumentLease(Interpreter& interpreter) : pool_(interpreter.argumentPool_)
    {
        if (!pool_.empty()) {
            args_ = std::move(pool_.back());
            pool_.pop_back();
        }
    }
    ~ArgumentLease()
    {
        args_.clear();
        if (pool_.size() < 16)
            pool_.push_back(std::move(args_));
    }
    ArgumentLease(const ArgumentLease&) = delete;
    ArgumentLease& operator=(const ArgumentLease&) = delete;
    Arguments& args() { return args_; }

private:
    std::vector<Arguments>& pool_;
    Arguments args_;
};

struct CallDepthGuard {
    Interpreter& interpreter;
    explicit CallDepthGuard(Interpreter& i) : interpreter(i) { interpreter.enterCall(); }
    ~CallDepthGuard() { --interpreter.callDepth_; }
};

// ---- life cycle ------------------------------------------------------------------------

Interpreter::Interpreter()
    : link_(std::make_shared<InterpreterLink>()), errHold_(std::make_shared<ErrObject>())
{
    link_->interpreter = this;
    err_ = errHold_.get();
    resetSteps();
}

Interpreter::~Interpreter()
{
    clearState();
    link_->interpreter = nullptr;
}

void Interpreter::clearState()
{
    shuttingDown_ = true;
    // Objects may hold each other in a ring: empty every object's variables first.
    std::vector<ClassInstance*> live(instances_.begin(), instances_.end());
    std::vector<Variant> released;
    for (ClassInstance* object : live) {
        object->terminated = true;
        for (Variant& field : object->fields)
            released.push_back(std::move(field));
    }
    std::deque<Variant> values;
    values.swap(globals.values);
    moduleFrame_.withObjects.clear();
    moduleFrame_.resumeNext = false;
    moduleFrame_.refs.clear();
    released.clear();
    values.clear();
    globals = GlobalScope();
    namedObjects.clear();
    programs_.clear();
    evalTrees_.clear();
    optionExplicit_ = false;
    err_->clear();
    shuttingDown_ = false;
}

void Interpreter::resetSteps()
{
    steps_ = 0;
    nextCheck_ = stepLimit_ > 0 ? std::min(stepLimit_, stepsBetweenChecks) : stepsBetweenChecks;
}

void Interpreter::checkLimits()
{
    if (stepLimit_ > 0 && steps_ >= stepLimit_)
        throw Interrupt();
    if (interruptCheck_ && interruptCheck_())
        throw Interrupt();
    nextCheck_ = steps_ + stepsBetweenChecks;
    if (stepLimit_ > 0 && nextCheck_ > stepLimit_)
        nextCheck_ = stepLimit_;
}

void Interpreter::enterFromHost()
{
    if (hostDepth_++ == 0)
        stackBase_ = static_cast<const char*>(__builtin_frame_address(0));
}

void Interpreter::leaveToHost()
{
    if (--hostDepth_ == 0)
        stackBase_ = nullptr;
}

Q_ALWAYS_INLINE void Interpreter::enterCall()
{
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    const bool stackExhausted = stackBase_ && std::llabs(stackBase_ - here) > limits::stackBudgetBytes;
    if (callDepth_ >= limits::maxCallDepth || stackExhausted)
        raise(ErrOutOfStack);
    ++callDepth_;
}

// ---- texts ---------------------------------------------------------------------------

namespace {

// What a parsed text is counted as while it is kept: its syntax tree, by the text's length.
qint64 parsedTextBytes(const QString& text)
{
    return 48 * static_cast<qint64>(text.size()) + 2048;
}

// A new value fails with "Out of memory" once script values hold more than their limit.
void refuseOverBudget()
{
    if (valueBudget::exceeded())
        raise(ErrOutOfMemory);
}

void refuseTextOverBudget(const QString& text)
{
    if (valueBudget::used() + parsedTextBytes(text) > limits::maxValueBytes)
        raise(ErrOutOfMemory);
}

} // namespace

void Interpreter::runText(const QString& text, bool keepOptionExplicit)
{
    refuseTextOverBudget(text);
    auto program = parseProgram(text);
    ResolveContext context{globals, namedObjects, keepOptionExplicit && optionExplicit_};
    resolveProgram(*program, context);
    if (!keepOptionExplicit)
        optionExplicit_ = program->optionExplicit;
    Program& running = *program;
    keepProgram(std::move(program), text);
    if (keepOptionExplicit) {
        Frame frame;
        frames_.push_back(&frame);
        try {
            runProgram(running, frame);
        } catch (...) {
            frames_.pop_back();
            throw;
        }
        frames_.pop_back();
        return;
    }
    frames_.push_back(&moduleFrame_);
    try {
        runProgram(running, moduleFrame_);
    } catch (...) {
        frames_.pop_back();
        throw;
    }
    frames_.pop_back();
}

void Interpreter::keepProgram(std::unique_ptr<Program> program, const QString& text)
{
    program->countedBytes = parsedTextBytes(text);
    valueBudget::charge(program->countedBytes);
    std::shared_ptr<Program> shared(std::move(program));
    for (auto& cls : shared->classes)
        cls->program = shared;
    programs_.push_back(std::move(shared));
}

void Interpreter::runProgram(Program& program, Frame& frame)
{
    reachModuleVariables(frame);
    for (ConstStmt* constant : program.moduleConsts)
        exec(*constant, frame);
    for (const StmtPtr& s : program.body)
        if (s->kind != StmtKind::Const && exec(*s, frame) != Flow::Normal)
            break;
}

// Module-level code names module variables as locals of the frame it runs in (see
// NameExpr::moduleVariable): that frame's references point at every module variable, those
// declared since it last ran too. Module variables never move, so the references stay valid.
void Interpreter::reachModuleVariables(Frame& frame)
{
    if (frame.procedure)
        return;
    for (size_t slot = frame.refs.size(); slot < globals.values.size(); ++slot)
        frame.refs.push_back(&globals.values[slot]);
}

Procedure* Interpreter::findProcedure(const QString& name) const
{
    const auto found = globals.symbols.constFind(name.toLower());
    if (found == globals.symbols.constEnd() || found->kind != GlobalSymbol::Procedure)
        return nullptr;
    return found->procedure;
}

// Syntax errors in an Eval or Execute text are reported at the statement that ran it.
template <typename Parse>
auto compileText(const QString& text, Parse parse)
{
    try {
        return parse(text);
    } catch (ScriptError& error) {
        error.setPosition(-1, -1);
        throw;
    }
}

Variant Interpreter::evaluateText(const QString& text)
{
    Frame& frame = frames_.empty() ? moduleFrame_ : *frames_.back();
    auto tree = compileText(text, [](const QString& source) { return parseExpressionText(source); });
    ResolveContext context{globals, namedObjects, optionExplicit_, frame.procedure, frame.me ? const_cast<ClassDef*>(&frame.me->definition()) : nullptr};
    resolveExpression(*tree, context);
    reachModuleVariables(frame);
    CallDepthGuard depth(*this);
    Variant result = eval(*tree, frame);
    evalTrees_.push_back(std::move(tree)); // names resolved into it may now be cached
    if (evalTrees_.size() > 64)
        evalTrees_.erase(evalTrees_.begin());
    return result;
}

void Interpreter::executeText(const QString& text, bool global)
{
    Frame& frame = frames_.empty() ? moduleFrame_ : *frames_.back();
    refuseTextOverBudget(text);
    auto program = compileText(text, [](const QString& source) { return parseProgram(source); });
    Procedure* procedure = global ? nullptr : frame.procedure;
    ClassDef* cls = !global && frame.me ? const_cast<ClassDef*>(&frame.me->definition()) : nullptr;
    ResolveContext context{globals, namedObjects, optionExplicit_, procedure, cls};
    resolveProgram(*program, context);
    Program& running = *program;
    // Nothing outlives a text that defines no procedure or class but its effects: it goes
    // once it ran, so that a loop of Execute calls keeps no trees.
    std::unique_ptr<Program> transient;
    if (program->procedures.empty() && program->classes.empty())
        transient = std::move(program);
    else
        keepProgram(std::move(program), text);
    CallDepthGuard depth(*this);
    if (global) {
        Frame globalFrame;
        frames_.push_back(&globalFrame);
        try {
            runProgram(running, globalFrame);
        } catch (...) {
            frames_.pop_back();
            throw;
        }
        frames_.pop_back();
        return;
    }
    runProgram(running, frame);
}

// ---- frames and calls ------------------------------------------------------------------

// The parameters' references are set by the caller, one by one.
Q_ALWAYS_INLINE Frame* Interpreter::acquireFrame(Procedure& procedure)
{
    if (procedure.framesInUse == procedure.frames.size()) {
        procedure.frames.push_back(std::make_unique<Frame>());
        procedure.frames.back()->procedure = &procedure;
    }
    Frame* frame = procedure.frames[procedure.framesInUse++].get();
    const size_t count = static_cast<size_t>(procedure.localCount);
    if (frame->storage.size() != count) {
        frame->storage.assign(count, Variant());
        frame->refs.resize(count);
        for (size_t i = 0; i < count; ++i)
            frame->refs[i] = &frame->storage[i];
    }
    return frame;
}

// Inlined into the two callers: each call pays for no extra routine.
Q_ALWAYS_INLINE void Interpreter::releaseFrame(Procedure& procedure, Frame* frame)
{
    // Locals may hold the last reference to an object whose Class_Terminate runs now (and
    // may call this procedure again, on the next frame); each is emptied before its old
    // value is released.
    for (Variant& local : frame->storage)
        local.clear();
    if (!frame->withObjects.empty())
        frame->withObjects.clear();
    frame->resumeNext = false;
    DispatchPtr me = std::move(frame->meHold);
    frame->me = nullptr;
    --procedure.framesInUse;
    // Frames left over from deep recursion are not all kept.
    if (procedure.frames.size() > procedure.framesInUse + 64)
        procedure.frames.resize(procedure.framesInUse + 64);
    me.reset();
}

// ---- statement blocks ------------------------------------------------------------------

Q_ALWAYS_INLINE Interpreter::Flow Interpreter::exec(const Stmt& s, Frame& f)
{
    step();
    currentPosition_ = static_cast<const Node&>(s);
    try {
        if (!s.execute)
            bindExecutor(s);
        return s.execute(*this, s, f);
    } catch (ScriptError& error) {
        if (!error.hasPosition())
            error.setPosition(s.line, s.column);
        if (!f.resumeNext)
            throw;
        err_->set(error);
        return Flow::Normal;
    } catch (const std::bad_alloc&) {
        ScriptError error(ErrOutOfMemory);
        error.setPosition(s.line, s.column);
        if (!f.resumeNext)
            throw error;
        err_->set(error);
        return Flow::Normal;
    }
}

// Inlined into each statement that runs blocks: loops run their body without a call.
Q_ALWAYS_INLINE Interpreter::Flow Interpreter::execBlock(const Block& block, Frame& f)
{
    for (const StmtPtr& s : block) {
        const Flow flow = exec(*s, f);
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

Q_ALWAYS_INLINE Variant Interpreter::runProcedure(Procedure& procedure, Frame& frame)
{
    CallDepthGuard depth(*this);
    frames_.push_back(&frame);
    try {
        execBlock(procedure.body, frame);
    } catch (...) {
        frames_.pop_back();
        throw;
    }
    frames_.pop_back();
    return procedure.resultSlot >= 0 ? std::move(*frame.refs[procedure.resultSlot]) : Variant();
}

// The caller's local variable a plain name stands for, found without a call; none for
// other names, which variableRef looks at.
static Q_ALWAYS_INLINE Variant* localVariableOf(const NameExpr& n, Frame& caller)
{
    const bool local = n.ref == NameRef::Local || n.ref == NameRef::ReturnValue;
    return local && n.args.empty() && !n.hasParens && !n.isConst ? caller.refs[n.slot] : nullptr;
}

Variant Interpreter::callScript(Procedure& procedure, ClassInstance* me, const ExprList& args, Frame& caller)
{
    if (args.size() != procedure.params.size())
        raise(ErrWrongArguments, procedure.name);
    Frame* frame = acquireFrame(procedure);
    struct Release {
        Interpreter& self;
        Procedure& procedure;
        Frame* frame;
        ~Release() { self.releaseFrame(procedure, frame); }
    } release{*this, procedure, frame};
    for (size_t i = 0; i < args.size(); ++i) {
        const Parameter& param = procedure.params[i];
        if (!param.byVal && args[i]->kind == ExprKind::Name) {
            if (Variant* ref = localVariableOf(static_cast<const NameExpr&>(*args[i]), caller)) {
                frame->refs[i] = ref;
                continue;
            }
            if (Variant* ref = variableRef(*args[i], caller)) {
                frame->refs[i] = ref;
                continue;
            }
        }
        frame->refs[i] = &frame->storage[i];
        if (const Scalar value = evalScalar(*args[i], caller); value.type != spilledType)
            frame->storage[i].setScalar(value);
        else
            frame->storage[i] = takeSpill();
    }
    frame->me = me;
    if (me)
        frame->meHold = me->weak_from_this().lock(); // none while Class_Terminate runs
    return runProcedure(procedure, *frame);
}

Variant Interpreter::callProcedure(Procedure& procedure, ClassInstance* me, const Variant* args, int count)
{
    if (count != static_cast<int>(procedure.params.size()))
        raise(ErrWrongArguments, procedure.name);
    Frame* frame = acquireFrame(procedure);
    struct Release {
        Interpreter& self;
        Procedure& procedure;
        Frame* frame;
        ~Release() { self.releaseFrame(procedure, frame); }
    } release{*this, procedure, frame};
    for (int i = 0; i < count; ++i) {
        frame->refs[i] = &frame->storage[i];
        frame->storage[i] = args[i];
    }
    frame->me = me;
    if (me)
        frame->meHold = me->weak_from_this().lock();
    return runProcedure(procedure, *frame);
}

// ---- names and variables -----------------------------------------------------------------

Variant* Interpreter::nameSlot(const NameExpr& n, Frame& f)
{
    switch (n.ref) {
    case NameRef::Local:
    case NameRef::ReturnValue: return f.refs[n.slot];
    case NameRef::Global: return &globals.values[n.slot];
    case NameRef::Field: return f.me ? &f.me->fields[n.slot] : nullptr;
    case NameRef::Unresolved: {
        int object = 0, member = 0;
        if (findGlobalMember(n, object, member))
            return nullptr;
        if (n.fallbackSlot < 0)
            raise(ErrUndefinedVariable, n.name);
        return n.fallbackLocal ? f.refs[n.fallbackSlot] : &globals.values[n.fallbackSlot];
    }
    default: return nullptr;
    }
}

Variant* Interpreter::variableRef(const Expr& e, Frame& f)
{
    if (e.kind != ExprKind::Name)
        return nullptr;
    const auto& n = static_cast<const NameExpr&>(e);
    if (n.hasParens || !n.args.empty() || n.isConst)
        return nullptr;
    if (!isPlainVariableRef(n.ref) && n.ref != NameRef::Unresolved)
        return nullptr;
    return nameSlot(n, f);
}

bool Interpreter::findGlobalMember(const NameExpr& n, int& objectIndex, int& memberId)
{
    const quint64 generation = static_cast<quint64>(namedObjects.size()) + 1;
    if (n.cacheGeneration == generation) {
        objectIndex = n.cacheObject;
        memberId = n.cacheMember;
        return objectIndex >= 0;
    }
    n.cacheGeneration = generation;
    n.cacheObject = -2;
    for (size_t i = 0; i < namedObjects.size(); ++i) {
        const NamedObject& named = namedObjects[i];
        int id = 0;
        if (named.globalMembers && named.object && named.object->getIdOfName(n.name, id) == HResult::Ok) {
            n.cacheObject = static_cast<int>(i);
            n.cacheMember = id;
            break;
        }
    }
    objectIndex = n.cacheObject;
    memberId = n.cacheMember;
    return objectIndex >= 0;
}

Arguments Interpreter::evalArgs(const ExprList& args, Frame& f)
{
    Arguments values;
    values.reserve(args.size());
    for (const ExprPtr& arg : args)
        values.push_back(eval(*arg, f));
    return values;
}

void Interpreter::evalIndexes(const ExprList& args, Frame& f, QVarLengthArray<qint32, 4>& indexes)
{
    for (const ExprPtr& arg : args) {
        const Variant index = eval(*arg, f);
        indexes.append(index.isIntegralType() ? index.integralValue() : toLong(index));
    }
}

Variant Interpreter::elementOf(const Variant& array, const Arguments& args)
{
    const ArrayData* data = array.array();
    QVarLengthArray<qint32, 4> indexes;
    for (const Variant& arg : args)
        indexes.append(toLong(arg));
    const qint64 offset = data->offsetOf(indexes.constData(), static_cast<size_t>(indexes.size()));
    if (offset < 0)
        raise(ErrSubscript);
    return data->elements[static_cast<size_t>(offset)];
}

Variant& Interpreter::elementRef(Variant& array, const Arguments& args)
{
    QVarLengthArray<qint32, 4> indexes;
    for (const Variant& arg : args)
        indexes.append(toLong(arg));
    ArrayData* data = array.mutableArray();
    const qint64 offset = data->offsetOf(indexes.constData(), static_cast<size_t>(indexes.size()));
    if (offset < 0)
        raise(ErrSubscript);
    return data->elements[static_cast<size_t>(offset)];
}

// x(args) where x already holds a value: an array element or the object's default member.
Variant Interpreter::applyArguments(const Variant& value, Arguments& args, const QString& name)
{
    if (value.isArray())
        return elementOf(value, args);
    if (value.isObject()) {
        if (value.isNothing())
            raise(ErrObjectNotSet);
        Dispatch& object = *value.objectPointer();
        if (ClassInstance* instance = object.asClassInstance()) {
            if (instance->definition().defaultMember < 0)
                raise(ErrNoSuchMember, name);
            return invokeClassMember(*instance, instance->definition().defaultMember, InvokePropertyGet | InvokeMethod, args, false);
        }
        Variant result;
        ExceptionInfo exception;
        const HResult answer = object.invoke(DispIdValue, InvokePropertyGet | InvokeMethod, args, result, exception);
        if (answer != HResult::Ok)
            raiseDispatchFailure(answer, exception, name);
        return result;
    }
    raise(ErrTypeMismatch, name);
}

Variant Interpreter::evalName(const NameExpr& n, Frame& f, int flags)
{
    switch (n.ref) {
    case NameRef::Local:
    case NameRef::ReturnValue:
    case NameRef::Global:
    case NameRef::Field: {
        const Variant* slot = nameSlot(n, f);
        if (!slot)
            raise(ErrInvalidMe);
        if (n.args.empty() && (!n.hasParens || !slot->isObject()))
            return *slot;
        if (slot->isArray()) {
            QVarLengthArray<qint32, 4> indexes;
            evalIndexes(n.args, f, indexes);
            const ArrayData* data = nameSlot(n, f)->array();
            const qint64 offset = data ? data->offsetOf(indexes.constData(), static_cast<size_t>(indexes.size())) : -1;
            if (offset < 0)
                raise(ErrSubscript);
            return data->elements[static_cast<size_t>(offset)];
        }
        Arguments args = evalArgs(n.args, f);
        return applyArguments(*nameSlot(n, f), args, n.name);
    }
    case NameRef::Constant: return *n.constant;
    case NameRef::Procedure: return callScript(*n.procedure, nullptr, n.args, f);
    case NameRef::Builtin: return callBuiltin(n, f);
    case NameRef::ClassMember: {
        ClassInstance* me = f.me;
        if (!me)
            raise(ErrInvalidMe);
        const ClassMember& member = me->definition().members[n.slot];
        if (member.method)
            return callScript(*member.method, me, n.args, f);
        Arguments args = evalArgs(n.args, f);
        return invokeClassMember(*me, n.slot, flags, args, true);
    }
    case NameRef::NamedObject: {
        const Variant object = Variant::fromObject(namedObjects.at(n.slot).object);
        if (n.args.empty())
            return object;
        Arguments args = evalArgs(n.args, f);
        return applyArguments(object, args, n.name);
    }
    case NameRef::Unresolved: {
        int objectIndex = 0, memberId = 0;
        if (findGlobalMember(n, objectIndex, memberId)) {
            Arguments args = evalArgs(n.args, f);
            Variant result;
            ExceptionInfo exception;
            Dispatch& object = *namedObjects[objectIndex].object;
            const HResult answer = object.invoke(memberId, flags, args, result, exception);
            if (answer != HResult::Ok)
                raiseDispatchFailure(answer, exception, n.name);
            return result;
        }
        const GlobalSymbol symbol = globals.symbols.value(n.lower);
        if (symbol.kind == GlobalSymbol::Procedure) // defined later by ExecuteGlobal
            return callScript(*symbol.procedure, nullptr, n.args, f);
        if (n.fallbackSlot < 0)
            raise(ErrUndefinedVariable, n.name);
        const Variant& value = n.fallbackLocal ? *f.refs[n.fallbackSlot] : globals.values[n.fallbackSlot];
        if (n.args.empty() && !n.hasParens)
            return value;
        if (!value.isArray() && !value.isObject())
            raise(ErrTypeMismatch, n.name);
        Arguments args = evalArgs(n.args, f);
        return applyArguments(n.fallbackLocal ? *f.refs[n.fallbackSlot] : globals.values[n.fallbackSlot], args, n.name);
    }
    }
    return Variant();
}

// The variable an argument names when it is a plain local or module variable already run
// once (its routine bound); none otherwise.
const Variant* Interpreter::plainVariableOf(const Expr& e, Frame& f)
{
    if (e.evaluate == &evalLocalNode)
        return f.refs[static_cast<const NameExpr&>(e).slot];
    if (e.evaluate == &evalGlobalNode)
        return &globals.values[static_cast<const NameExpr&>(e).slot];
    return nullptr;
}

Variant Interpreter::callBuiltin(const NameExpr& n, Frame& f)
{
    const Builtin& builtin = *n.builtin;
    const int count = static_cast<int>(n.args.size());
    if (count < builtin.minArgs || (builtin.maxArgs >= 0 && count > builtin.maxArgs))
        raise(ErrWrongArguments, QString::fromLatin1(builtin.name));
    if (count == 1 && builtin.readsArrayBounds) {
        if (const Variant* variable = plainVariableOf(*n.args[0], f); variable && variable->isArray())
            return builtin.function(*this, variable, 1);
    }
    ArgBuffer args;
    args.reserve(count);
    for (const ExprPtr& arg : n.args)
        args.append(eval(*arg, f));
    Variant result = builtin.function(*this, args.constData(), count);
    if (result.hasPayload())
        refuseOverBudget();
    return result;
}

// ---- members ---------------------------------------------------------------------------

Variant Interpreter::memberObject(const MemberExpr& m, Frame& f)
{
    if (m.object)
        return eval(*m.object, f);
    if (f.withObjects.empty())
        raise(ErrObjectRequired);
    return f.withObjects.back();
}

Variant Interpreter::invokeDispatch(Dispatch& object, const QString& name, int flags, Arguments& args)
{
    int memberId = 0;
    HResult answer = object.getIdOfName(name, memberId);
    if (answer != HResult::Ok)
        raiseDispatchFailure(HResult::UnknownName, ExceptionInfo(), name);
    Variant result;
    ExceptionInfo exception;
    answer = object.invoke(memberId, flags, args, result, exception);
    if (answer != HResult::Ok)
        raiseDispatchFailure(answer, exception, name);
    return result;
}

Variant Interpreter::invokeMember(const Variant& target, const QString& name, const QString& lower, int flags,
                                  Arguments& args, Frame& f, const MemberExpr* cacheFrom)
{
    Dispatch* object = target.objectPointer();
    if (!object)
        raise(ErrObjectRequired, name);
    if (ClassInstance* instance = object->asClassInstance()) {
        const ClassDef& def = instance->definition();
        int index = -1;
        if (cacheFrom && cacheFrom->cachedClass == &def) {
            index = cacheFrom->cachedMember;
        } else {
            index = def.memberIndex.value(lower, -1);
            if (cacheFrom) {
                cacheFrom->cachedClass = &def;
                cacheFrom->cachedMember = index;
            }
        }
        if (index < 0)
            raise(ErrNoSuchMember, name);
        return invokeClassMember(*instance, index, flags, args, f.me == instance);
    }
    if (cacheFrom)
        return invokeHostMember(*object, target, *cacheFrom, flags, args);
    return invokeDispatch(*object, name, flags, args);
}

// A member of a host object, by the id the object gave for the name at this place before
// when it is the same object (an object's ids do not change while it lives).
Variant Interpreter::invokeHostMember(Dispatch& object, const Variant& target, const MemberExpr& m, int flags,
                                      Arguments& args)
{
    if (!target.holdsObject(m.cachedHost, m.cachedHostAddress)) {
        int memberId = 0;
        if (object.getIdOfName(m.name, memberId) != HResult::Ok)
            raiseDispatchFailure(HResult::UnknownName, ExceptionInfo(), m.name);
        m.cachedHost = target.weakObject();
        m.cachedHostAddress = &object;
        m.cachedHostMember = memberId;
    }
    Variant result;
    ExceptionInfo exception;
    const HResult answer = object.invoke(m.cachedHostMember, flags, args, result, exception);
    if (answer != HResult::Ok)
        raiseDispatchFailure(answer, exception, m.name);
    return result;
}

Variant Interpreter::evalMember(const MemberExpr& m, Frame& f, int flags)
{
    const Variant target = memberObject(m, f);
    if (!target.isObject() || target.isNothing())
        raise(ErrObjectRequired, objectName(m));
    // Script methods take their arguments by reference, like bare calls do.
    if (ClassInstance* instance = target.objectPointer()->asClassInstance()) {
        const ClassDef& def = instance->definition();
        const int index = m.cachedClass == &def ? m.cachedMember : def.memberIndex.value(m.lower, -1);
        m.cachedClass = &def;
        m.cachedMember = index;
        if (index >= 0) {
            const ClassMember& member = def.members[index];
            if (member.method && (member.isPublic || f.me == instance))
                return callScript(*member.method, instance, m.args, f);
        }
    }
    ArgumentLease lease(*this);
    Arguments& args = lease.args();
    for (const ExprPtr& arg : m.args)
        args.push_back(eval(*arg, f));
    return invokeMember(target, m.name, m.lower, flags, args, f, &m);
}

Variant Interpreter::evalIndex(const IndexExpr& e, Frame& f)
{
    const Variant target = eval(*e.target, f);
    Arguments args = evalArgs(e.args, f);
    return applyArguments(target, args, QString());
}

Variant Interpreter::invokeClassMember(ClassInstance& object, int memberIndex, int flags, Arguments& args, bool fromInside)
{
    const ClassDef& def = object.definition();
    const ClassMember& member = def.members[memberIndex];
    if (!member.isPublic && !fromInside)
        raise(ErrNoSuchMember, member.name);
    DispatchPtr hold; // the object must outlive its own member call
    const bool put = flags & (InvokePropertyPut | InvokePropertyPutRef);
    if (member.field >= 0) {
        Variant& field = object.fields[member.field];
        if (!put) {
            if (args.empty())
                return field;
            return applyArguments(field, args, member.name);
        }
        Variant value = std::move(args.back());
        args.pop_back();
        if (args.empty()) {
            field = (flags & InvokePropertyPutRef) ? std::move(value) : letValue(std::move(value));
            return Variant();
        }
        if (!field.isArray())
            raise(ErrTypeMismatch, member.name);
        elementRef(field, args) = letValue(std::move(value));
        return Variant();
    }
    Procedure* procedure = member.method;
    if (put)
        procedure = (flags & InvokePropertyPutRef) ? (member.set ? member.set : member.let) : (member.let ? member.let : member.set);
    else if (!procedure)
        procedure = member.get;
    if (!procedure)
        raise(put ? ErrIllegalAssignment : ErrNoSuchMember, member.name);
    if (put && procedure->kind == ProcKind::Sub)
        raise(ErrIllegalAssignment, member.name);
    return callProcedure(*procedure, &object, args.data(), static_cast<int>(args.size()));
}

Variant Interpreter::evalNew(const NewExpr& e)
{
    const ClassDef* def = e.classDef;
    if (!def) {
        const GlobalSymbol symbol = globals.symbols.value(e.className.toLower());
        if (symbol.kind != GlobalSymbol::Class)
            raise(ErrClassNotDefined, e.className);
        def = symbol.classDef;
    }
    refuseOverBudget();
    auto object = std::make_shared<ClassInstance>(*def, link_);
    initializeFields(*object);
    if (def->initialize)
        callProcedure(*def->initialize, object.get(), nullptr, 0);
    return Variant::fromObject(std::move(object));
}

void Interpreter::initializeFields(ClassInstance& object)
{
    const ClassDef& def = object.definition();
    object.fields.resize(def.fields.size());
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDecl& field = def.fields[i];
        if (field.isArray)
            object.fields[i] = Variant::fromArray(newArray(field.dims, moduleFrame_));
    }
}

// ---- expressions -----------------------------------------------------------------------

namespace {

// Dividing by a power of two (n Mod 2, n \ 2) takes shifts and masks instead of the
// processor's slow division, with the same results: the quotient rounds toward zero and
// the remainder has the sign of the dividend.
Q_ALWAYS_INLINE bool isPowerOfTwo(qint64 y)
{
    return y > 0 && (y & (y - 1)) == 0;
}

Q_ALWAYS_INLINE qint32 quotientByPowerOfTwo(qint32 x, qint32 y)
{
    const qint32 roundTowardZero = (x >> 31) & (y - 1);
    return (x + roundTowardZero) >> std::countr_zero(static_cast<quint32>(y));
}

Q_ALWAYS_INLINE qint32 remainderByPowerOfTwo(qint32 x, qint32 y)
{
    const qint32 low = x & (y - 1);
    return x < 0 && low != 0 ? low - y : low;
}

// The value of an arithmetic or comparison operator on two Integer, Long or Double
// operands, computed in place; false for other operands and for results the general rules
// decide (division by zero, results that are not finite). Each operator has its own copy,
// which keeps only the paths that operator can take.
template <BinaryOp Op>
Q_ALWAYS_INLINE bool numericResult(Scalar left, Scalar right, Scalar& result)
{
    constexpr bool arithmeticOrComparison = Op != BinaryOp::Power && Op != BinaryOp::Concat && Op < BinaryOp::Is;
    if constexpr (!arithmeticOrComparison) {
        return false;
    } else {
        const VarType lt = left.type, rt = right.type;
        // Integer and Long operands take a short path.
        if ((lt == VarType::Integer || lt == VarType::Long) && (rt == VarType::Integer || rt == VarType::Long)) {
            const qint64 x = left.wholeValue(), y = right.wholeValue();
            const bool bothInteger = lt == VarType::Integer && rt == VarType::Integer;
            if (bool truth = false; numericComparison(Op, x, y, truth)) {
                result = boolScalar(truth);
                return true;
            }
            switch (Op) {
            case BinaryOp::Add: result = wholeScalar(x + y, bothInteger); return true;
            case BinaryOp::Subtract: result = wholeScalar(x - y, bothInteger); return true;
            case BinaryOp::Multiply: result = wholeScalar(x * y, bothInteger); return true;
            // Both operands fit 32 bits, whose division is the faster one; only dividing the
            // smallest Long by -1 leaves that range.
            case BinaryOp::Mod:
                if (y == 0)
                    return false;
                if (isPowerOfTwo(y)) {
                    result = wholeScalar(remainderByPowerOfTwo(static_cast<qint32>(x), static_cast<qint32>(y)), bothInteger);
                    return true;
                }
                result = wholeScalar(y == -1 ? 0 : static_cast<qint32>(x) % static_cast<qint32>(y), bothInteger);
                return true;
            case BinaryOp::IntDivide:
                if (y == 0)
                    return false;
                if (isPowerOfTwo(y)) {
                    result = wholeScalar(quotientByPowerOfTwo(static_cast<qint32>(x), static_cast<qint32>(y)), bothInteger);
                    return true;
                }
                result = wholeScalar(y == -1 ? -x : static_cast<qint32>(x) / static_cast<qint32>(y), bothInteger);
                return true;
            case BinaryOp::Divide:
                if (y == 0)
                    return false;
                result = doubleScalar(static_cast<double>(x) / static_cast<double>(y));
                return true;
            default: break;
            }
        }
        // Double with Double, Integer or Long: computed in double precision; results that
        // are not finite and division by zero take the general rules, which raise the errors.
        if (isWholeOrDouble(lt) && isWholeOrDouble(rt)) {
            const double x = asDouble(left), y = asDouble(right);
            if (bool truth = false; numericComparison(Op, x, y, truth)) {
                result = boolScalar(truth);
                return true;
            }
            double r = HUGE_VAL;
            switch (Op) {
            case BinaryOp::Add: r = x + y; break;
            case BinaryOp::Subtract: r = x - y; break;
            case BinaryOp::Multiply: r = x * y; break;
            case BinaryOp::Divide: r = y != 0 ? x / y : HUGE_VAL; break;
            default: break;
            }
            if (!std::isfinite(r))
                return false;
            result = doubleScalar(r);
            return true;
        }
        return false;
    }
}

// The value of a binary operator on its operands' values.
template <BinaryOp Op>
Q_ALWAYS_INLINE Variant binaryResult(const BinaryExpr& b, const Variant& left, const Variant& right)
{
    // A value with a payload has a type numericResult turns down before it reads the bits.
    if (Scalar result; numericResult<Op>(left.scalar(), right.scalar(), result))
        return Variant::fromScalar(result);
    if constexpr (Op == BinaryOp::Concat) {
        if (left.isString() && right.isString()
            && left.stringValue().size() + right.stringValue().size() <= limits::maxStringLength) {
            Variant joined = Variant::fromString(left.stringValue() + right.stringValue());
            refuseOverBudget();
            return joined;
        }
    }
    return applyBinary(Op, left, right, b.literals);
}

// A text just computed with the right operand's text appended: the text concat makes, but
// grown where it is, so that s & "a" & b & "c" copies s once rather than at every step (the
// text no other value holds has room to grow; a shared one is copied first).
Q_NEVER_INLINE Variant appendedText(Variant left, const Variant& right)
{
    const QString tail = toConcatString(right);
    if (static_cast<qint64>(left.stringValue().size()) + tail.size() > limits::maxStringLength)
        raise(ErrOutOfStringSpace);
    left.appendText(tail);
    refuseOverBudget();
    return left;
}

// The value of a binary operator whose left operand was computed into a value of its own.
template <BinaryOp Op>
Q_ALWAYS_INLINE Variant computedBinaryResult(const BinaryExpr& b, Variant&& left, const Variant& right)
{
    if constexpr (Op == BinaryOp::Concat) {
        if (left.isString())
            return appendedText(std::move(left), right);
    }
    return binaryResult<Op>(b, left, right);
}

// An operator's operand without the parentheses around it, which change nothing there.
const Expr& withoutParens(const Expr& operand)
{
    const Expr* e = &operand;
    while (e->kind == ExprKind::Paren)
        e = static_cast<const ParenExpr*>(e)->inner.get();
    return *e;
}

// Where an operand can be read in place, if it can.
OperandPlace placeOf(const Expr& operand)
{
    const Expr& e = withoutParens(operand);
    OperandPlace place;
    if (e.kind == ExprKind::Literal) {
        place.kind = OperandPlace::Literal;
        place.literal = &static_cast<const LiteralExpr&>(e).value;
    } else if (e.kind == ExprKind::Name) {
        const auto& n = static_cast<const NameExpr&>(e);
        if (n.args.empty() && !n.hasParens && (n.ref == NameRef::Local || n.ref == NameRef::Global)) {
            place.kind = n.ref == NameRef::Local ? OperandPlace::Local : OperandPlace::Global;
            place.slot = n.slot;
        } else if (n.args.size() == 1 && (n.ref == NameRef::Local || n.ref == NameRef::Global)) {
            const OperandPlace index = placeOf(*n.args[0]);
            if (index.kind == OperandPlace::Local) {
                place.element = n.ref == NameRef::Local ? OperandPlace::LocalArray : OperandPlace::GlobalArray;
                place.slot = n.slot;
                place.indexSlot = index.slot;
            }
        }
    }
    return place;
}

// The element of a one-dimensional array at an index; none when the index is out of range
// or the array has other dimensions. A one-dimensional array holds upper bound + 1
// elements, so the index is checked against the element count, which is where it is read.
template <typename Array>
Q_ALWAYS_INLINE auto* elementAt(Array* data, qint32 index)
{
    const bool inRange = data && data->upperBounds.size() == 1 && static_cast<quint32>(index) < data->elements.size();
    return inRange ? &data->elements[static_cast<size_t>(index)] : nullptr;
}

// The element of an array variable at the index in a local variable, when the index is a
// whole number.
Q_ALWAYS_INLINE const Variant* elementIn(const Variant& variable, const Variant& index)
{
    return index.isIntegralType() ? elementAt(variable.array(), index.integralValue()) : nullptr;
}

bool isElement(const OperandPlace& place)
{
    return place.element != OperandPlace::NoElement;
}

// The array element a place names, read in place; none when it cannot be (the variable
// holds no array, the index is out of range or not a whole number, the element is an object).
Q_ALWAYS_INLINE const Variant* elementOperand(const OperandPlace& place, Frame& f, GlobalScope& globals)
{
    const Variant& array = place.element == OperandPlace::LocalArray ? *f.refs[place.slot] : globals.values[place.slot];
    const Variant* slot = elementIn(array, *f.refs[place.indexSlot]);
    return !slot || slot->isObject() ? nullptr : slot;
}

// A variable or literal that holds no object, read in place, and with Elements an array
// element too; none for anything else (an object is copied: its default member may run
// code that empties the variable).
template <bool Elements = false>
Q_ALWAYS_INLINE const Variant* operandIn(const OperandPlace& place, Frame& f, GlobalScope& globals)
{
    const Variant* slot = nullptr;
    if constexpr (Elements) {
        if (place.element != OperandPlace::NoElement)
            return elementOperand(place, f, globals);
    }
    switch (place.kind) {
    case OperandPlace::Literal: slot = place.literal; break;
    case OperandPlace::Local: slot = f.refs[place.slot]; break;
    case OperandPlace::Global: slot = &globals.values[place.slot]; break;
    case OperandPlace::Computed: return nullptr;
    }
    return slot->isObject() ? nullptr : slot;
}

} // namespace

// Variables and literals that hold no object are read in place. When the right operand is
// anything else (a call that could change the left variable, say), the left one is copied
// first so that it keeps the value it had; evaluating the left operand may in turn change
// the right variable, which is therefore looked at only afterwards. And/Or evaluate both
// sides, as the language does; only the result is combined.
// Two variables or literals take a routine small enough to need no saved registers, which
// hands anything but two values without objects to the general one.
template <BinaryOp Op, Interpreter::OperandReading Reading>
Q_NEVER_INLINE Variant Interpreter::evalBinaryNode(Interpreter& self, const Expr& e, Frame& f)
{
    constexpr bool elements = Reading == OperandReading::Elements;
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Variant* rightSlot = operandIn<elements>(b.rightPlace, f, self.globals);
    if (rightSlot) {
        if (const Variant* leftSlot = operandIn<elements>(b.leftPlace, f, self.globals))
            return binaryResult<Op>(b, *leftSlot, *rightSlot);
    }
    if constexpr (Reading == OperandReading::Placed) {
        return evalBinaryNode<Op, OperandReading::Computed>(self, e, f);
    } else {
        if (b.leftPlace.kind == OperandPlace::Literal) { // nothing can change it: read in place
            const Variant right = self.eval(*b.rightOperand, f);
            return binaryResult<Op>(b, *b.leftPlace.literal, right);
        }
        Variant left = self.eval(*b.leftOperand, f);
        if (rightSlot && (rightSlot = operandIn<elements>(b.rightPlace, f, self.globals)))
            return computedBinaryResult<Op>(b, std::move(left), *rightSlot);
        const Variant right = self.eval(*b.rightOperand, f);
        return computedBinaryResult<Op>(b, std::move(left), right);
    }
}

template <Interpreter::OperandReading Reading>
Evaluator Interpreter::binaryEvaluator(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Power: return &evalBinaryNode<BinaryOp::Power, Reading>;
    case BinaryOp::Multiply: return &evalBinaryNode<BinaryOp::Multiply, Reading>;
    case BinaryOp::Divide: return &evalBinaryNode<BinaryOp::Divide, Reading>;
    case BinaryOp::IntDivide: return &evalBinaryNode<BinaryOp::IntDivide, Reading>;
    case BinaryOp::Mod: return &evalBinaryNode<BinaryOp::Mod, Reading>;
    case BinaryOp::Add: return &evalBinaryNode<BinaryOp::Add, Reading>;
    case BinaryOp::Subtract: return &evalBinaryNode<BinaryOp::Subtract, Reading>;
    case BinaryOp::Concat: return &evalBinaryNode<BinaryOp::Concat, Reading>;
    case BinaryOp::Equal: return &evalBinaryNode<BinaryOp::Equal, Reading>;
    case BinaryOp::NotEqual: return &evalBinaryNode<BinaryOp::NotEqual, Reading>;
    case BinaryOp::Less: return &evalBinaryNode<BinaryOp::Less, Reading>;
    case BinaryOp::Greater: return &evalBinaryNode<BinaryOp::Greater, Reading>;
    case BinaryOp::LessEqual: return &evalBinaryNode<BinaryOp::LessEqual, Reading>;
    case BinaryOp::GreaterEqual: return &evalBinaryNode<BinaryOp::GreaterEqual, Reading>;
    case BinaryOp::Is: return &evalBinaryNode<BinaryOp::Is, Reading>;
    case BinaryOp::And: return &evalBinaryNode<BinaryOp::And, Reading>;
    case BinaryOp::Or: return &evalBinaryNode<BinaryOp::Or, Reading>;
    case BinaryOp::Xor: return &evalBinaryNode<BinaryOp::Xor, Reading>;
    case BinaryOp::Eqv: return &evalBinaryNode<BinaryOp::Eqv, Reading>;
    case BinaryOp::Imp: return &evalBinaryNode<BinaryOp::Imp, Reading>;
    }
    return &evalBinaryNode<BinaryOp::Add, Reading>; // not reached: every operator is listed
}

// ---- scalar evaluation -----------------------------------------------------------------

Q_ALWAYS_INLINE Scalar Interpreter::scalarOf(Variant value)
{
    if (!value.hasPayload())
        return value.scalar();
    spill_ = std::move(value);
    return {0, spilledType};
}

// Any node: its value, computed by its own routine.
Q_NEVER_INLINE Scalar Interpreter::evalValueScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    return self.scalarOf(e.evaluate(self, e, f));
}

Scalar Interpreter::evalLiteralScalarNode(Interpreter& self, const Expr& e, Frame&)
{
    const Variant& value = static_cast<const LiteralExpr&>(e).value;
    return value.hasPayload() ? self.scalarOf(value) : value.scalar();
}

Scalar Interpreter::evalLocalScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const Variant& value = *f.refs[static_cast<const NameExpr&>(e).slot];
    return value.hasPayload() ? self.scalarOf(value) : value.scalar();
}

Scalar Interpreter::evalProcedureScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& n = static_cast<const NameExpr&>(e);
    return self.scalarOf(self.callScript(*n.procedure, nullptr, n.args, f));
}

Scalar Interpreter::evalBuiltinScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    return self.scalarOf(self.callBuiltin(static_cast<const NameExpr&>(e), f));
}

// UBound(a) or LBound(a) of a plain local or module variable: the function looks at the
// array where it is, as callBuiltin would let it.
Scalar Interpreter::evalArrayBoundScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& n = static_cast<const NameExpr&>(e);
    const Variant& variable = *self.variableSlot(static_cast<const NameExpr&>(*n.args[0]), f);
    if (variable.isArray())
        return self.scalarOf(n.builtin->function(self, &variable, 1));
    return self.scalarOf(self.callBuiltin(n, f));
}

Scalar Interpreter::evalParenScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    return self.evalScalar(*static_cast<const ParenExpr&>(e).inner, f);
}

// An operand read in place, from where its routine was bound to read it (Reads::Any: from
// where the place says); none for an object.
template <Interpreter::Reads From>
Q_ALWAYS_INLINE const Variant* Interpreter::placedOperand(const OperandPlace& place, Frame& f)
{
    if constexpr (From == Reads::Literal)
        return place.literal; // a literal is never an object
    if constexpr (From == Reads::Local) {
        const Variant* value = f.refs[place.slot];
        return value->isObject() ? nullptr : value;
    }
    return operandIn(place, f, globals);
}

// An operator on two variables or literals: numbers are computed where they are read;
// anything else takes the operator's own routine.
template <BinaryOp Op, Interpreter::Reads Left, Interpreter::Reads Right>
Scalar Interpreter::evalPlacedScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Variant* right = self.placedOperand<Right>(b.rightPlace, f);
    const Variant* left = right ? self.placedOperand<Left>(b.leftPlace, f) : nullptr;
    if (Scalar result; left && numericResult<Op>(left->scalar(), right->scalar(), result))
        return result;
    return evalValueScalarNode(self, e, f);
}

// An operand read where it is when it is a variable or literal without a payload, else
// computed; From says where, when the routine was bound for it (Reads::Any: the place says).
template <Interpreter::Reads From>
Q_ALWAYS_INLINE Scalar Interpreter::operandScalar(const OperandPlace& place, const Expr& operand, Frame& f)
{
    if constexpr (From == Reads::Computed) {
        return evalScalar(operand, f);
    } else if constexpr (From == Reads::Literal || From == Reads::Local) {
        const Variant& value = From == Reads::Literal ? *place.literal : *f.refs[place.slot];
        return value.hasPayload() ? evalScalar(operand, f) : value.scalar();
    } else {
        if (place.kind != OperandPlace::Computed) {
            const Variant& value = place.kind == OperandPlace::Literal ? *place.literal
                : place.kind == OperandPlace::Local                    ? *f.refs[place.slot]
                                                                       : globals.values[place.slot];
            if (!value.hasPayload())
                return value.scalar();
        }
        return evalScalar(operand, f);
    }
}

// The operator on operands that are not both Integer, Long or Double, or whose result the
// general rules decide; the right operand is not computed yet when the left one was spilled.
template <BinaryOp Op>
Q_NEVER_INLINE Scalar Interpreter::computedScalarSlowPath(Interpreter& self, const BinaryExpr& b, Frame& f, Scalar left,
                                                          Scalar right)
{
    if (left.type == spilledType) {
        const Variant leftValue = self.takeSpill();
        const Variant rightValue = self.eval(*b.rightOperand, f);
        return self.scalarOf(binaryResult<Op>(b, leftValue, rightValue));
    }
    const Variant rightValue = right.type == spilledType ? self.takeSpill() : Variant::fromScalar(right);
    return self.scalarOf(binaryResult<Op>(b, Variant::fromScalar(left), rightValue));
}

// An operator on computed operands, left before right, each computed as a scalar.
template <BinaryOp Op, Interpreter::Reads Left, Interpreter::Reads Right>
Scalar Interpreter::evalComputedScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Scalar left = self.operandScalar<Left>(b.leftPlace, *b.leftOperand, f);
    if (left.type == spilledType)
        return computedScalarSlowPath<Op>(self, b, f, left, Scalar());
    const Scalar right = self.operandScalar<Right>(b.rightPlace, *b.rightOperand, f);
    if (Scalar result; right.type != spilledType && numericResult<Op>(left, right, result))
        return result;
    return computedScalarSlowPath<Op>(self, b, f, left, right);
}

// A local variable and a whole-number literal: a whole number in the variable is computed
// without looking where the operands are; anything else takes the operator's own routine.
template <BinaryOp Op>
Scalar Interpreter::evalLocalWholeLiteralScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Variant& left = *f.refs[b.leftPlace.slot];
    if (Scalar result; isWholeNumber(left.type()) && numericResult<Op>(left.scalar(), b.rightPlace.literal->scalar(), result))
        return result;
    return evalValueScalarNode(self, e, f);
}

// Operands read in place where one or both are array elements: numbers are computed where
// they are read; anything else (an index out of range too) takes the operator's own routine.
template <BinaryOp Op>
Scalar Interpreter::evalElementScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Variant* right = operandIn<true>(b.rightPlace, f, self.globals);
    const Variant* left = right ? operandIn<true>(b.leftPlace, f, self.globals) : nullptr;
    if (Scalar result; left && numericResult<Op>(left->scalar(), right->scalar(), result))
        return result;
    return evalValueScalarNode(self, e, f);
}

// An array element and a local variable or literal, each read where the routine was bound
// to read it; anything else (an index out of range too) takes the operator's own routine.
template <BinaryOp Op, bool ElementOnLeft, Interpreter::Reads Other>
Scalar Interpreter::evalElementWithScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Variant* other = self.placedOperand<Other>(ElementOnLeft ? b.rightPlace : b.leftPlace, f);
    const Variant* element = other ? elementOperand(ElementOnLeft ? b.leftPlace : b.rightPlace, f, self.globals) : nullptr;
    if (!element)
        return evalValueScalarNode(self, e, f);
    const Scalar left = ElementOnLeft ? element->scalar() : other->scalar();
    const Scalar right = ElementOnLeft ? other->scalar() : element->scalar();
    if (Scalar result; numericResult<Op>(left, right, result))
        return result;
    return evalValueScalarNode(self, e, f);
}

// Mod or \ of a whole number by a whole-number literal, with the literal's factor; other
// operands take the general rules.
template <BinaryOp Op, Interpreter::Reads Left>
Scalar Interpreter::evalDivisionByLiteralScalarNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& b = static_cast<const BinaryExpr&>(e);
    const Scalar left = self.operandScalar<Left>(b.leftPlace, *b.leftOperand, f);
    if (left.type == VarType::Integer || left.type == VarType::Long) {
        const qint32 x = left.wholeValue();
        const bool bothInteger = left.type == VarType::Integer && b.rightPlace.literal->type() == VarType::Integer;
        return wholeScalar(Op == BinaryOp::Mod ? b.divisor.remainder(x) : b.divisor.quotient(x), bothInteger);
    }
    if (left.type == spilledType)
        return computedScalarSlowPath<Op>(self, b, f, left, Scalar());
    const Scalar right = b.rightPlace.literal->scalar();
    if (Scalar result; numericResult<Op>(left, right, result))
        return result;
    return computedScalarSlowPath<Op>(self, b, f, left, right);
}

namespace {

Interpreter::Reads readsOf(const OperandPlace& place)
{
    switch (place.kind) {
    case OperandPlace::Computed: return Interpreter::Reads::Computed;
    case OperandPlace::Literal: return Interpreter::Reads::Literal;
    case OperandPlace::Local: return Interpreter::Reads::Local;
    case OperandPlace::Global: break;
    }
    return Interpreter::Reads::Any;
}

// UBound(a) or LBound(a) with one argument that is a plain local or module variable.
bool boundOfArrayVariable(const NameExpr& n)
{
    if (!n.builtin->readsArrayBounds || n.args.size() != 1 || n.builtin->minArgs > 1)
        return false;
    const Expr& arg = *n.args[0];
    if (arg.kind != ExprKind::Name)
        return false;
    const auto& variable = static_cast<const NameExpr&>(arg);
    return variable.args.empty() && !variable.hasParens && isArrayVariableRef(variable.ref);
}

} // namespace

// The routines for one operand an array element and the other a local variable or literal;
// other pairs take the routine that looks where each operand is.
template <BinaryOp Op>
ScalarEvaluator Interpreter::elementScalarRoutine(const BinaryExpr& b)
{
    const bool leftElement = isElement(b.leftPlace);
    if (leftElement == isElement(b.rightPlace))
        return &evalElementScalarNode<Op>;
    const Reads other = readsOf(leftElement ? b.rightPlace : b.leftPlace);
    if (other == Reads::Local)
        return leftElement ? &evalElementWithScalarNode<Op, true, Reads::Local> : &evalElementWithScalarNode<Op, false, Reads::Local>;
    if (other == Reads::Literal)
        return leftElement ? &evalElementWithScalarNode<Op, true, Reads::Literal> : &evalElementWithScalarNode<Op, false, Reads::Literal>;
    return &evalElementScalarNode<Op>;
}

// Mod and \ by a whole-number literal other than 0, 1, -1 and the powers of two (which
// numericResult shifts) take the routine that divides with the literal's factor; none for
// other operators. The operator's places are set.
ScalarEvaluator Interpreter::divisionByLiteralRoutine(const BinaryExpr& b)
{
    if ((b.op != BinaryOp::Mod && b.op != BinaryOp::IntDivide) || b.rightPlace.kind != OperandPlace::Literal
        || !isWholeNumber(*b.rightPlace.literal))
        return nullptr;
    const qint32 divisor = b.rightPlace.literal->scalar().wholeValue();
    b.divisor = LiteralDivisor(divisor);
    if (!b.divisor.usable() || isPowerOfTwo(divisor))
        return nullptr;
    const Reads left = readsOf(b.leftPlace);
    if (b.op == BinaryOp::Mod)
        return left == Reads::Computed ? &evalDivisionByLiteralScalarNode<BinaryOp::Mod, Reads::Computed>
            : left == Reads::Local     ? &evalDivisionByLiteralScalarNode<BinaryOp::Mod, Reads::Local>
                                       : &evalDivisionByLiteralScalarNode<BinaryOp::Mod, Reads::Any>;
    return left == Reads::Computed ? &evalDivisionByLiteralScalarNode<BinaryOp::IntDivide, Reads::Computed>
        : left == Reads::Local     ? &evalDivisionByLiteralScalarNode<BinaryOp::IntDivide, Reads::Local>
                                   : &evalDivisionByLiteralScalarNode<BinaryOp::IntDivide, Reads::Any>;
}

// The routines of the common pairs of operand places read each operand without looking
// where it is; other pairs take the routine that looks.
template <BinaryOp Op>
ScalarEvaluator Interpreter::placedScalarRoutine(Reads left, Reads right)
{
    if (left == Reads::Local && right == Reads::Local)
        return &evalPlacedScalarNode<Op, Reads::Local, Reads::Local>;
    if (left == Reads::Local && right == Reads::Literal)
        return &evalPlacedScalarNode<Op, Reads::Local, Reads::Literal>;
    if (left == Reads::Literal && right == Reads::Local)
        return &evalPlacedScalarNode<Op, Reads::Literal, Reads::Local>;
    return &evalPlacedScalarNode<Op, Reads::Any, Reads::Any>;
}

template <BinaryOp Op>
ScalarEvaluator Interpreter::computedScalarRoutine(Reads left, Reads right)
{
    if (left == Reads::Computed && right == Reads::Computed)
        return &evalComputedScalarNode<Op, Reads::Computed, Reads::Computed>;
    if (left == Reads::Computed && right == Reads::Local)
        return &evalComputedScalarNode<Op, Reads::Computed, Reads::Local>;
    if (left == Reads::Computed && right == Reads::Literal)
        return &evalComputedScalarNode<Op, Reads::Computed, Reads::Literal>;
    if (left == Reads::Local && right == Reads::Computed)
        return &evalComputedScalarNode<Op, Reads::Local, Reads::Computed>;
    if (left == Reads::Literal && right == Reads::Computed)
        return &evalComputedScalarNode<Op, Reads::Literal, Reads::Computed>;
    return &evalComputedScalarNode<Op, Reads::Any, Reads::Any>;
}

template <Interpreter::ScalarOperands Operands>
ScalarEvaluator Interpreter::binaryScalarEvaluator(const BinaryExpr& b)
{
    const Reads left = readsOf(b.leftPlace), right = readsOf(b.rightPlace);
    auto routine = [&b, left, right](auto op) -> ScalarEvaluator {
        if constexpr (Operands == ScalarOperands::Placed)
            return placedScalarRoutine<decltype(op)::value>(left, right);
        else if constexpr (Operands == ScalarOperands::Elements)
            return elementScalarRoutine<decltype(op)::value>(b);
        else if constexpr (Operands == ScalarOperands::LocalWholeLiteral)
            return &evalLocalWholeLiteralScalarNode<decltype(op)::value>;
        else
            return computedScalarRoutine<decltype(op)::value>(left, right);
    };
    switch (b.op) {
    case BinaryOp::Multiply: return routine(std::integral_constant<BinaryOp, BinaryOp::Multiply>());
    case BinaryOp::Divide: return routine(std::integral_constant<BinaryOp, BinaryOp::Divide>());
    case BinaryOp::IntDivide: return routine(std::integral_constant<BinaryOp, BinaryOp::IntDivide>());
    case BinaryOp::Mod: return routine(std::integral_constant<BinaryOp, BinaryOp::Mod>());
    case BinaryOp::Add: return routine(std::integral_constant<BinaryOp, BinaryOp::Add>());
    case BinaryOp::Subtract: return routine(std::integral_constant<BinaryOp, BinaryOp::Subtract>());
    case BinaryOp::Equal: return routine(std::integral_constant<BinaryOp, BinaryOp::Equal>());
    case BinaryOp::NotEqual: return routine(std::integral_constant<BinaryOp, BinaryOp::NotEqual>());
    case BinaryOp::Less: return routine(std::integral_constant<BinaryOp, BinaryOp::Less>());
    case BinaryOp::Greater: return routine(std::integral_constant<BinaryOp, BinaryOp::Greater>());
    case BinaryOp::LessEqual: return routine(std::integral_constant<BinaryOp, BinaryOp::LessEqual>());
    case BinaryOp::GreaterEqual: return routine(std::integral_constant<BinaryOp, BinaryOp::GreaterEqual>());
    default: return &evalValueScalarNode; // no numeric short path
    }
}

void Interpreter::bindScalarEvaluator(const Expr& e)
{
    if (!e.evaluate)
        bindEvaluator(e);
    ScalarEvaluator evaluator = &evalValueScalarNode;
    if (e.evaluate == &evalLiteralNode) {
        evaluator = &evalLiteralScalarNode;
    } else if (e.evaluate == &evalLocalNode) {
        evaluator = &evalLocalScalarNode;
    } else if (e.evaluate == &evalParenNode) {
        evaluator = &evalParenScalarNode;
    } else if (e.evaluate == &evalProcedureNode) {
        evaluator = &evalProcedureScalarNode;
    } else if (e.evaluate == &evalBuiltinNode) {
        evaluator = boundOfArrayVariable(static_cast<const NameExpr&>(e)) ? &evalArrayBoundScalarNode : &evalBuiltinScalarNode;
    } else if (e.kind == ExprKind::Binary) {
        const auto& b = static_cast<const BinaryExpr&>(e);
        const bool wholeLiteralRight = b.rightPlace.kind == OperandPlace::Literal && isWholeNumber(*b.rightPlace.literal);
        if (ScalarEvaluator division = divisionByLiteralRoutine(b))
            evaluator = division;
        else if (b.leftPlace.kind == OperandPlace::Local && wholeLiteralRight)
            evaluator = binaryScalarEvaluator<ScalarOperands::LocalWholeLiteral>(b);
        else if (isElement(b.leftPlace) || isElement(b.rightPlace))
            evaluator = binaryScalarEvaluator<ScalarOperands::Elements>(b);
        else if (b.leftPlace.kind != OperandPlace::Computed && b.rightPlace.kind != OperandPlace::Computed)
            evaluator = binaryScalarEvaluator<ScalarOperands::Placed>(b);
        else
            evaluator = binaryScalarEvaluator<ScalarOperands::Computed>(b);
    }
    e.evaluateScalar = evaluator;
}

Variant Interpreter::evalLiteralNode(Interpreter&, const Expr& e, Frame&)
{
    return static_cast<const LiteralExpr&>(e).value;
}

Variant Interpreter::evalLocalNode(Interpreter&, const Expr& e, Frame& f)
{
    return *f.refs[static_cast<const NameExpr&>(e).slot];
}

Variant Interpreter::evalGlobalNode(Interpreter& self, const Expr& e, Frame&)
{
    return self.globals.values[static_cast<const NameExpr&>(e).slot];
}

Variant Interpreter::evalFieldNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& n = static_cast<const NameExpr&>(e);
    if (f.me)
        return f.me->fields[n.slot];
    return self.evalName(n, f, InvokePropertyGet | InvokeMethod);
}

Q_ALWAYS_INLINE Variant* Interpreter::variableSlot(const NameExpr& n, Frame& f)
{
    return n.ref == NameRef::Global ? &globals.values[n.slot] : f.refs[n.slot];
}

// An index written as a local variable holding a whole number is read where it is.
Q_ALWAYS_INLINE qint32 Interpreter::indexValue(const Expr& e, Frame& f)
{
    if (e.evaluate == &evalLocalNode) {
        const Variant& local = *f.refs[static_cast<const NameExpr&>(e).slot];
        if (local.isIntegralType())
            return local.integralValue();
    }
    const Variant index = eval(e, f);
    return index.isIntegralType() ? index.integralValue() : toLong(index);
}

// a(i) for a local or module variable a with one index.
Variant Interpreter::evalElementNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& n = static_cast<const NameExpr&>(e);
    if (!self.variableSlot(n, f)->isArray())
        return self.evalName(n, f, InvokePropertyGet | InvokeMethod);
    const qint32 index = self.indexValue(*n.args[0], f);
    // The index may have been computed by code that changed the variable.
    const Variant* element = elementAt(self.variableSlot(n, f)->array(), index);
    if (!element)
        raise(ErrSubscript);
    return *element;
}

namespace {

bool isComparison(BinaryOp op)
{
    return op >= BinaryOp::Equal && op <= BinaryOp::GreaterEqual;
}

} // namespace

// The truth of an If or Do condition. A comparison of two whole-number variables or
// literals, or of a computed whole number with a literal one, is decided without making a
// value; Null counts as False.
Q_ALWAYS_INLINE bool Interpreter::condition(const Expr& e, Frame& f)
{
    if (!e.evaluate)
        bindEvaluator(e);
    if (e.kind == ExprKind::Binary) {
        const auto& b = static_cast<const BinaryExpr&>(e);
        if (b.leftPlace.kind != OperandPlace::Computed && b.rightPlace.kind != OperandPlace::Computed) {
            const Variant* right = operandIn(b.rightPlace, f, globals);
            const Variant* left = right ? operandIn(b.leftPlace, f, globals) : nullptr;
            if (left && isWholeNumber(*left) && isWholeNumber(*right)) {
                if (bool truth = false; numericComparison(b.op, left->integralValue(), right->integralValue(), truth))
                    return truth;
            }
        } else if (b.rightPlace.kind == OperandPlace::Literal && isComparison(b.op)) {
            return comparedWithLiteral(b, f);
        }
    }
    const Scalar value = evalScalar(e, f);
    if (value.type == VarType::Boolean)
        return (value.bits & 0xFF) != 0;
    return conditionTruth(value.type == spilledType ? takeSpill() : Variant::fromScalar(value));
}

// A computed operand compared with a literal, as a condition.
bool Interpreter::comparedWithLiteral(const BinaryExpr& b, Frame& f)
{
    const Scalar left = evalScalar(*b.leftOperand, f);
    const Variant& right = *b.rightPlace.literal;
    if (isWholeNumber(left.type) && isWholeNumber(right.type())) {
        bool truth = false;
        numericComparison(b.op, left.wholeValue(), right.integralValue(), truth);
        return truth;
    }
    const Variant leftValue = left.type == spilledType ? takeSpill() : Variant::fromScalar(left);
    return conditionTruth(applyBinary(b.op, leftValue, right, b.literals));
}

// (x) computes x; the parentheses matter only for how an argument is passed.
Variant Interpreter::evalParenNode(Interpreter& self, const Expr& e, Frame& f)
{
    return self.eval(*static_cast<const ParenExpr&>(e).inner, f);
}

Variant Interpreter::evalProcedureNode(Interpreter& self, const Expr& e, Frame& f)
{
    const auto& n = static_cast<const NameExpr&>(e);
    return self.callScript(*n.procedure, nullptr, n.args, f);
}

// Mod or \ by a literal wanted as a value (an argument, a Print item): its scalar routine,
// which never comes back here.
Variant Interpreter::evalDivisionByLiteralNode(Interpreter& self, const Expr& e, Frame& f)
{
    const Scalar value = self.evalScalar(e, f);
    return value.type == spilledType ? self.takeSpill() : Variant::fromScalar(value);
}

Variant Interpreter::evalBuiltinNode(Interpreter& self, const Expr& e, Frame& f)
{
    return self.callBuiltin(static_cast<const NameExpr&>(e), f);
}

void Interpreter::bindEvaluator(const Expr& e)
{
    Evaluator evaluator = &evalNode;
    switch (e.kind) {
    case ExprKind::Literal: evaluator = &evalLiteralNode; break;
    case ExprKind::Name: {
        const auto& n = static_cast<const NameExpr&>(e);
        const bool plain = n.args.empty() && !n.hasParens;
        if (plain && (n.ref == NameRef::Local || n.ref == NameRef::ReturnValue))
            evaluator = &evalLocalNode;
        else if (plain && n.ref == NameRef::Global)
            evaluator = &evalGlobalNode;
        else if (plain && n.ref == NameRef::Field)
            evaluator = &evalFieldNode;
        else if (n.ref == NameRef::Procedure)
            evaluator = &evalProcedureNode;
        else if (n.ref == NameRef::Builtin)
            evaluator = &evalBuiltinNode;
        else if (n.args.size() == 1 && isArrayVariableRef(n.ref))
            evaluator = &evalElementNode;
        break;
    }
    case ExprKind::Paren: evaluator = &evalParenNode; break;
    case ExprKind::Binary: {
        const auto& b = static_cast<const BinaryExpr&>(e);
        b.leftPlace = placeOf(*b.left);
        b.rightPlace = placeOf(*b.right);
        b.leftOperand = &withoutParens(*b.left);
        b.rightOperand = &withoutParens(*b.right);
        // Array elements read in place take their own copy of the operator's routine, so
        // that the other operators do not pay for looking at them.
        if (divisionByLiteralRoutine(b))
            evaluator = &evalDivisionByLiteralNode;
        else if (isElement(b.leftPlace) || isElement(b.rightPlace))
            evaluator = binaryEvaluator<OperandReading::Elements>(b.op);
        else if (b.leftPlace.kind != OperandPlace::Computed && b.rightPlace.kind != OperandPlace::Computed)
            evaluator = binaryEvaluator<OperandReading::Placed>(b.op);
        else
            evaluator = binaryEvaluator<OperandReading::Computed>(b.op);
        break;
    }
    default: break;
    }
    e.evaluate = evaluator;
}

// Nodes without a routine of their own.
Variant Interpreter::evalNode(Interpreter& self, const Expr& e, Frame& f)
{
    switch (e.kind) {
    case ExprKind::Literal: return static_cast<const LiteralExpr&>(e).value;
    case ExprKind::Name: return self.evalName(static_cast<const NameExpr&>(e), f, InvokePropertyGet | InvokeMethod);
    case ExprKind::Member: return self.evalMember(static_cast<const MemberExpr&>(e), f, InvokePropertyGet | InvokeMethod);
    case ExprKind::Index: return self.evalIndex(static_cast<const IndexExpr&>(e), f);
    case ExprKind::Binary: // bound to its operator's routine on its first run
        bindEvaluator(e);
        return e.evaluate(self, e, f);
    case ExprKind::Unary: {
        const auto& u = static_cast<const UnaryExpr&>(e);
        const Variant operand = self.eval(*u.operand, f);
        switch (u.op) {
        case UnaryOp::Negate: return negate(operand);
        case UnaryOp::Not: return logicalNot(operand);
        case UnaryOp::Plus: return operand.isObject() ? defaultValue(operand) : operand;
        }
        return operand;
    }
    case ExprKind::New: return self.evalNew(static_cast<const NewExpr&>(e));
    case ExprKind::Me:
        if (!f.me)
            raise(ErrInvalidMe);
        return f.meHold ? Variant::fromObject(f.meHold) : Variant::nothing();
    case ExprKind::Paren: {
        const Variant value = self.eval(*static_cast<const ParenExpr&>(e).inner, f);
        return value;
    }
    }
    return Variant();
}

// ---- statements ------------------------------------------------------------------------

Interpreter::Flow Interpreter::execStatement(const Stmt& s, Frame& f)
{
    switch (s.kind) {
    case StmtKind::Assign: execAssign(static_cast<const AssignStmt&>(s), f); return Flow::Normal;
    case StmtKind::Call: execCall(static_cast<const CallStmt&>(s), f); return Flow::Normal;
    case StmtKind::Dim: execDim(static_cast<const DimStmt&>(s), f); return Flow::Normal;
    case StmtKind::ReDim: execReDim(static_cast<const ReDimStmt&>(s), f); return Flow::Normal;
    case StmtKind::Const:
        for (const auto& item : static_cast<const ConstStmt&>(s).items)
            assignName(*item.target, eval(*item.value, f), false, f);
        return Flow::Normal;
    case StmtKind::If: return execIf(static_cast<const IfStmt&>(s), f);
    case StmtKind::Select: return execSelect(static_cast<const SelectStmt&>(s), f);
    case StmtKind::For: return execFor(static_cast<const ForStmt&>(s), f);
    case StmtKind::ForEach: return execForEach(static_cast<const ForEachStmt&>(s), f);
    case StmtKind::Do: return execDo(static_cast<const DoStmt&>(s), f);
    case StmtKind::With: return execWith(static_cast<const WithStmt&>(s), f);
    case StmtKind::Exit:
        switch (static_cast<const ExitStmt&>(s).what) {
        case ExitKind::For: return Flow::ExitFor;
        case ExitKind::Do: return Flow::ExitDo;
        default: return Flow::ExitProcedure;
        }
    case StmtKind::OnError:
        f.resumeNext = static_cast<const OnErrorStmt&>(s).resumeNext;
        err_->clear();
        return Flow::Normal;
    case StmtKind::Erase: execErase(static_cast<const EraseStmt&>(s), f); return Flow::Normal;
    }
    return Flow::Normal;
}

void Interpreter::bindExecutor(const Stmt& s)
{
    Executor executor = &execStatementNode;
    switch (s.kind) {
    case StmtKind::Assign: {
        const auto& a = static_cast<const AssignStmt&>(s);
        executor = &execAssignNode;
        if (a.target->kind == ExprKind::Name && !a.isSet) {
            const auto& n = static_cast<const NameExpr&>(*a.target);
            if (n.args.empty() && !n.isConst && (n.ref == NameRef::Local || n.ref == NameRef::ReturnValue))
                executor = &execAssignLocalNode;
            else if (n.args.size() == 1 && !n.isConst && isArrayVariableRef(n.ref))
                executor = &execAssignElementNode;
        }
        break;
    }
    case StmtKind::Call: executor = &execCallNode; break;
    case StmtKind::If: executor = &execIfNode; break;
    case StmtKind::For: executor = &execForNode; break;
    case StmtKind::Do: executor = &execDoNode; break;
    case StmtKind::Select: executor = &execSelectNode; break;
    default: break;
    }
    s.execute = executor;
}

Interpreter::Flow Interpreter::execStatementNode(Interpreter& self, const Stmt& s, Frame& f)
{
    return self.execStatement(s, f);
}

// x = value, for a local variable x.
// A number over a number is written in place; anything else takes assignLocal, so that the
// common case saves no registers for it.
Interpreter::Flow Interpreter::execAssignLocalNode(Interpreter& self, const Stmt& s, Frame& f)
{
    const auto& a = static_cast<const AssignStmt&>(s);
    const Scalar value = self.evalScalar(*a.value, f);
    Variant& target = *f.refs[static_cast<const NameExpr&>(*a.target).slot];
    if (value.type != spilledType && !target.hasPayload()) {
        target.setScalar(value);
        return Flow::Normal;
    }
    self.assignLocal(a, value, f);
    return Flow::Normal;
}

Q_NEVER_INLINE void Interpreter::assignLocal(const AssignStmt& a, Scalar computed, Frame& f)
{
    Variant& target = *f.refs[static_cast<const NameExpr&>(*a.target).slot];
    if (computed.type != spilledType) {
        target.setScalar(computed);
        return;
    }
    Variant value = takeSpill();
    if (!value.isObject())
        target = std::move(value);
    else
        assignValue(a, std::move(value), f);
}

// a(i) = value, for a local or module array a with one index.
Interpreter::Flow Interpreter::execAssignElementNode(Interpreter& self, const Stmt& s, Frame& f)
{
    const auto& a = static_cast<const AssignStmt&>(s);
    const auto& n = static_cast<const NameExpr&>(*a.target);
    const Scalar computed = self.evalScalar(*a.value, f);
    Variant value = computed.type == spilledType ? self.takeSpill() : Variant::fromScalar(computed);
    if (value.isObject() || !self.variableSlot(n, f)->isArray()) {
        self.assignValue(a, std::move(value), f);
        return Flow::Normal;
    }
    const qint32 index = self.indexValue(*n.args[0], f);
    Variant* element = elementAt(self.variableSlot(n, f)->mutableArray(), index);
    if (!element)
        raise(ErrSubscript);
    *element = std::move(value);
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execAssignNode(Interpreter& self, const Stmt& s, Frame& f)
{
    self.execAssign(static_cast<const AssignStmt&>(s), f);
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execIfNode(Interpreter& self, const Stmt& s, Frame& f)
{
    return self.execIf(static_cast<const IfStmt&>(s), f);
}

Interpreter::Flow Interpreter::execForNode(Interpreter& self, const Stmt& s, Frame& f)
{
    return self.execFor(static_cast<const ForStmt&>(s), f);
}

Interpreter::Flow Interpreter::execDoNode(Interpreter& self, const Stmt& s, Frame& f)
{
    return self.execDo(static_cast<const DoStmt&>(s), f);
}

Interpreter::Flow Interpreter::execSelectNode(Interpreter& self, const Stmt& s, Frame& f)
{
    return self.execSelect(static_cast<const SelectStmt&>(s), f);
}

Interpreter::Flow Interpreter::execCallNode(Interpreter& self, const Stmt& s, Frame& f)
{
    self.execCall(static_cast<const CallStmt&>(s), f);
    return Flow::Normal;
}

void Interpreter::execAssign(const AssignStmt& s, Frame& f)
{
    assignValue(s, eval(*s.value, f), f);
}

void Interpreter::assignValue(const AssignStmt& s, Variant value, Frame& f)
{
    if (s.target->kind == ExprKind::Name && !value.isObject()) { // x = plain value
        const auto& n = static_cast<const NameExpr&>(*s.target);
        if (n.args.empty() && !n.isConst && !s.isSet) {
            if (n.ref == NameRef::Local || n.ref == NameRef::ReturnValue) {
                *f.refs[n.slot] = std::move(value);
                return;
            }
            if (n.ref == NameRef::Field && f.me) {
                f.me->fields[n.slot] = std::move(value);
                return;
            }
            if (n.ref == NameRef::Global) {
                globals.values[n.slot] = std::move(value);
                return;
            }
        }
    }
    if (s.isSet) {
        if (!value.isObject())
            raise(ErrObjectRequired);
    } else if (value.isObject()) {
        value = defaultValue(value);
    }
    assignTo(*s.target, std::move(value), s.isSet, f);
}

void Interpreter::assignName(const NameExpr& n, Variant value, bool isSet, Frame& f)
{
    const int putFlag = isSet ? InvokePropertyPutRef : InvokePropertyPut;
    if (n.isConst)
        raise(ErrIllegalAssignment, n.name);
    switch (n.ref) {
    case NameRef::Local:
    case NameRef::ReturnValue:
    case NameRef::Global:
    case NameRef::Field:
    case NameRef::Unresolved: {
        if (n.ref == NameRef::Unresolved) {
            int objectIndex = 0, memberId = 0;
            if (findGlobalMember(n, objectIndex, memberId)) {
                Arguments args = evalArgs(n.args, f);
                args.push_back(std::move(value));
                Variant result;
                ExceptionInfo exception;
                const HResult answer = namedObjects[objectIndex].object->invoke(memberId, putFlag, args, result, exception);
                if (answer != HResult::Ok)
                    raiseDispatchFailure(answer, exception, n.name);
                return;
            }
        }
        Variant* slot = nameSlot(n, f);
        if (!slot)
            raise(ErrInvalidMe);
        if (n.args.empty()) {
            *slot = std::move(value);
            return;
        }
        if (slot->isArray()) {
            QVarLengthArray<qint32, 4> indexes;
            evalIndexes(n.args, f, indexes);
            slot = nameSlot(n, f);
            ArrayData* data = slot->mutableArray();
            const qint64 offset = data ? data->offsetOf(indexes.constData(), static_cast<size_t>(indexes.size())) : -1;
            if (offset < 0)
                raise(ErrSubscript);
            data->elements[static_cast<size_t>(offset)] = std::move(value);
            return;
        }
        Arguments args = evalArgs(n.args, f);
        slot = nameSlot(n, f);
        if (!slot->isObject())
            raise(ErrTypeMismatch, n.name);
        args.push_back(std::move(value));
        const Variant target = *slot;
        if (ClassInstance* instance = target.objectPointer() ? target.objectPointer()->asClassInstance() : nullptr) {
            if (instance->definition().defaultMember < 0)
                raise(ErrNoSuchMember, n.name);
            invokeClassMember(*instance, instance->definition().defaultMember, putFlag, args, f.me == instance);
            return;
        }
        if (!target.objectPointer())
            raise(ErrObjectNotSet);
        Variant result;
        ExceptionInfo exception;
        const HResult answer = target.objectPointer()->invoke(DispIdValue, putFlag, args, result, exception);
        if (answer != HResult::Ok)
            raiseDispatchFailure(answer, exception, n.name);
        return;
    }
    case NameRef::ClassMember: {
        if (!f.me)
            raise(ErrInvalidMe);
        Arguments args = evalArgs(n.args, f);
        args.push_back(std::move(value));
        invokeClassMember(*f.me, n.slot, putFlag, args, true);
        return;
    }
    case NameRef::NamedObject:
        if (!n.args.empty()) {
            Arguments args = evalArgs(n.args, f);
            args.push_back(std::move(value));
            invokeDispatch(*namedObjects[n.slot].object, QString(), putFlag, args);
            return;
        }
        raise(ErrIllegalAssignment, n.name);
    default: raise(ErrIllegalAssignment, n.name);
    }
}

void Interpreter::assignTo(const Expr& target, Variant value, bool isSet, Frame& f)
{
    const int putFlag = isSet ? InvokePropertyPutRef : InvokePropertyPut;
    switch (target.kind) {
    case ExprKind::Name: assignName(static_cast<const NameExpr&>(target), std::move(value), isSet, f); return;
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(target);
        const Variant object = memberObject(m, f);
        if (!object.isObject() || object.isNothing())
            raise(ErrObjectRequired, objectName(m));
        ArgumentLease lease(*this);
        Arguments& args = lease.args();
        for (const ExprPtr& arg : m.args)
            args.push_back(eval(*arg, f));
        args.push_back(std::move(value));
        invokeMember(object, m.name, m.lower, putFlag, args, f, &m);
        return;
    }
    case ExprKind::Index: {
        const auto& e = static_cast<const IndexExpr&>(target);
        const Variant object = eval(*e.target, f);
        if (!object.isObject())
            raise(ErrIllegalAssignment);
        if (object.isNothing())
            raise(ErrObjectNotSet);
        Arguments args = evalArgs(e.args, f);
        args.push_back(std::move(value));
        Variant result;
        ExceptionInfo exception;
        const HResult answer = object.objectPointer()->invoke(DispIdValue, putFlag, args, result, exception);
        if (answer != HResult::Ok)
            raiseDispatchFailure(answer, exception, QString());
        return;
    }
    default: raise(ErrIllegalAssignment);
    }
}

void Interpreter::execCall(const CallStmt& s, Frame& f)
{
    const Expr& call = *s.call;
    switch (call.kind) {
    case ExprKind::Name: {
        const auto& n = static_cast<const NameExpr&>(call);
        if (isPlainVariableRef(n.ref) || (n.ref == NameRef::Unresolved && !n.hasParens && n.args.empty())) {
            int objectIndex = 0, memberId = 0;
            if (n.ref != NameRef::Unresolved || !findGlobalMember(n, objectIndex, memberId)) {
                const GlobalSymbol symbol = globals.symbols.value(n.lower);
                if (n.ref == NameRef::Unresolved && symbol.kind == GlobalSymbol::Procedure) {
                    callScript(*symbol.procedure, nullptr, n.args, f);
                    return;
                }
                // A statement that is only a variable: calling it is meaningless.
                raise(ErrTypeMismatch, n.name);
            }
        }
        evalName(n, f, InvokeMethod);
        return;
    }
    case ExprKind::Member: evalMember(static_cast<const MemberExpr&>(call), f, InvokeMethod); return;
    default: eval(call, f); return;
    }
}

std::shared_ptr<ArrayData> Interpreter::newArray(const ExprList& dims, Frame& f)
{
    return ArrayData::create(arrayBounds(dims, f));
}

// The upper bounds an array declaration's dimensions give.
std::vector<qint32> Interpreter::arrayBounds(const ExprList& dims, Frame& f)
{
    std::vector<qint32> bounds;
    qint64 total = 1;
    for (const ExprPtr& dim : dims) {
        const qint32 upper = toLong(eval(*dim, f));
        if (upper < -1)
            raise(ErrSubscript);
        total *= static_cast<qint64>(upper) + 1;
        if (total > limits::maxArrayElements)
            raise(ErrOutOfMemory);
        bounds.push_back(upper);
    }
    if (valueBudget::used() + total * static_cast<qint64>(sizeof(Variant)) > limits::maxValueBytes)
        raise(ErrOutOfMemory);
    if (dims.size() > 60)
        raise(ErrSubscript);
    return bounds;
}

void Interpreter::execDim(const DimStmt& s, Frame& f)
{
    for (const VarDecl& var : s.vars) {
        if (!var.isArray)
            continue;
        Variant* slot = nameSlot(*var.target, f);
        if (!slot)
            continue;
        auto array = newArray(var.dims, f);
        array->fixedSize = !var.dims.empty();
        *slot = Variant::fromArray(std::move(array));
    }
}

// The first count elements of an array variable's array, moved into elements when no other
// variable shares that array (it is replaced next), copied otherwise.
static void keepElements(Variant& variable, ElementBuffer& elements, size_t count)
{
    if (variable.holdsOnlyReference()) {
        ElementBuffer& old = variable.mutableArray()->elements;
        std::move(old.begin(), old.begin() + count, elements.begin());
    } else {
        const ElementBuffer& old = variable.array()->elements;
        std::copy(old.begin(), old.begin() + count, elements.begin());
    }
}

// ReDim Preserve that only adds elements to an array no other variable shares: the array
// grows where it is (the bounds differ in the last dimension only, whose index varies
// slowest, so the old elements keep their places). Whether it did.
static bool grewInPlace(Variant& variable, std::vector<qint32>& bounds)
{
    if (!variable.holdsOnlyReference())
        return false;
    ArrayData& data = *variable.mutableArray();
    if (bounds.back() < data.upperBounds.back())
        return false; // dropping elements may release objects: they go with the old array
    std::swap(data.upperBounds, bounds);
    try {
        data.elements.resize(static_cast<size_t>(data.elementCount()));
    } catch (...) { // the array stays as it was
        std::swap(data.upperBounds, bounds);
        throw;
    }
    return true;
}

void Interpreter::execReDim(const ReDimStmt& s, Frame& f)
{
    for (const auto& item : s.items) {
        const auto& name = static_cast<const NameExpr&>(*item.target);
        Variant* slot = nameSlot(name, f);
        if (!slot)
            raise(ErrIllegalAssignment, name.name);
        if (slot->isArray() && slot->array()->fixedSize)
            raise(ErrArrayFixed);
        std::vector<qint32> bounds = arrayBounds(item.dims, f);
        if (s.preserve && slot->isArray() && !slot->array()->upperBounds.empty()) {
            const ArrayData& old = *slot->array();
            if (old.upperBounds.size() != bounds.size())
                raise(ErrSubscript);
            for (size_t d = 0; d + 1 < old.upperBounds.size(); ++d)
                if (old.upperBounds[d] != bounds[d])
                    raise(ErrSubscript);
            if (grewInPlace(*slot, bounds))
                continue;
            auto array = ArrayData::create(bounds);
            keepElements(*slot, array->elements, std::min(old.elements.size(), array->elements.size()));
            *slot = Variant::fromArray(std::move(array));
            continue;
        }
        *slot = Variant::fromArray(ArrayData::create(bounds));
    }
}

void Interpreter::execErase(const EraseStmt& s, Frame& f)
{
    Variant* slot = variableRef(*s.target, f);
    if (!slot || !slot->isArray())
        raise(ErrTypeMismatch);
    ArrayData* array = slot->mutableArray();
    if (array->fixedSize) {
        for (Variant& element : array->elements)
            element = Variant();
        return;
    }
    *slot = Variant::fromArray(ArrayData::create({}));
}

Interpreter::Flow Interpreter::execIf(const IfStmt& s, Frame& f)
{
    for (size_t i = 0; i < s.conditions.size(); ++i) {
        if (condition(*s.conditions[i], f))
            return execBlock(s.blocks[i], f);
    }
    return execBlock(s.elseBlock, f);
}

// Case n for a whole-number subject and literal, decided in place; none for other tests.
static std::optional<bool> wholeNumberCaseMatches(const CaseTest& test, const Variant& subject)
{
    if (test.kind != CaseTest::Value || test.value->kind != ExprKind::Literal || !subject.isIntegralType())
        return std::nullopt;
    const Variant& value = static_cast<const LiteralExpr&>(*test.value).value;
    if (!value.isIntegralType())
        return std::nullopt;
    return subject.integralValue() == value.integralValue();
}

bool Interpreter::caseMatches(const CaseTest& test, const Variant& subject, Frame& f)
{
    // A literal is compared in place; anything else is computed.
    const bool isLiteral = test.value->kind == ExprKind::Literal;
    const Variant computed = isLiteral ? Variant() : eval(*test.value, f);
    const Variant& value = isLiteral ? static_cast<const LiteralExpr&>(*test.value).value : computed;
    const quint8 literal = isLiteral ? RightLiteral : NoLiteral;
    switch (test.kind) {
    case CaseTest::Value: {
        if (subject.isIntegralType() && value.isIntegralType())
            return subject.integralValue() == value.integralValue();
        const int order = compareValues(subject, value, literal, false);
        return order == 0;
    }
    case CaseTest::Range: {
        const Variant upper = eval(*test.upper, f);
        const int low = compareValues(subject, value, literal, false);
        const int high = compareValues(subject, upper, test.upper->kind == ExprKind::Literal ? RightLiteral : NoLiteral, false);
        return low != CompareNull && high != CompareNull && low >= 0 && high <= 0;
    }
    case CaseTest::Compare: {
        const Variant result = comparison(test.op, subject, value, literal);
        return !result.isNull() && result.boolValue();
    }
    }
    return false;
}

Interpreter::Flow Interpreter::execSelect(const SelectStmt& s, Frame& f)
{
    Variant subject = eval(*s.subject, f);
    if (subject.isObject())
        subject = plainValue(subject);
    if (subject.isIntegralType()) {
        const int branch = s.caseTable.branchFor(s, subject.integralValue());
        if (branch != CaseTable::notTabled)
            return execBlock(branch == CaseTable::elseBranch ? s.elseBlock : s.cases[static_cast<size_t>(branch)].body, f);
    }
    for (const auto& branch : s.cases) {
        for (const CaseTest& test : branch.tests) {
            const std::optional<bool> decided = wholeNumberCaseMatches(test, subject);
            if (decided ? *decided : caseMatches(test, subject, f))
                return execBlock(branch.body, f);
        }
    }
    return execBlock(s.elseBlock, f);
}

Interpreter::Flow Interpreter::execFor(const ForStmt& s, Frame& f)
{
    const Variant from = plainValue(eval(*s.from, f));
    const Variant to = plainValue(eval(*s.to, f));
    const Variant stepValue = s.step ? plainValue(eval(*s.step, f)) : Variant::fromInteger(1);
    auto integral = [](const Variant& v) { return v.isIntegralType() || v.isEmpty(); };
    const bool wholeNumbers = integral(from) && integral(to) && integral(stepValue);
    const bool isLong = from.type() == VarType::Long || to.type() == VarType::Long || stepValue.type() == VarType::Long;
    if (wholeNumbers && s.variable->ref == NameRef::Local)
        return execWholeNumberFor(s, f, from.integralValue(), to.integralValue(), stepValue.integralValue(), isLong);
    return execCountedFor(s, f, toDouble(from), toDouble(to), toDouble(stepValue), wholeNumbers, isLong);
}

// For counting in double precision from current on: the counter goes back into the variable
// as a whole number when the bounds and step were whole numbers.
Interpreter::Flow Interpreter::execCountedFor(const ForStmt& s, Frame& f, double current, double end, double increment,
                                              bool wholeNumbers, bool isLong)
{
    auto store = [&](double value) {
        Variant v = !wholeNumbers ? Variant::fromDouble(value)
            : (isLong || value < -32768 || value > 32767) ? Variant::fromWholeNumber(value)
                                                         : Variant::fromInteger(static_cast<qint16>(value));
        if (Variant* slot = variableRef(*s.variable, f))
            *slot = std::move(v);
        else
            assignName(*s.variable, std::move(v), false, f);
    };
    store(current);
    for (;;) {
        if (increment >= 0 ? current > end : current < end)
            break;
        step();
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            break;
        if (flow == Flow::ExitProcedure)
            return flow;
        const Variant* slot = variableRef(*s.variable, f);
        current = toDouble(slot ? *slot : evalName(*s.variable, f, InvokePropertyGet)) + increment;
        store(current);
    }
    return Flow::Normal;
}

// For over whole numbers into a local variable: the counter stays an integer.
Interpreter::Flow Interpreter::execWholeNumberFor(const ForStmt& s, Frame& f, qint64 current, qint64 end,
                                                  qint64 increment, bool isLong)
{
    // The counter is the smallest of Integer, Long or Double that holds it.
    auto store = [&](qint64 value) { *f.refs[s.variable->slot] = wholeResult(value, true); };
    store(current);
    for (;;) {
        if (increment >= 0 ? current > end : current < end)
            break;
        step();
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            break;
        if (flow == Flow::ExitProcedure)
            return flow;
        const Variant& variable = *f.refs[s.variable->slot];
        if (variable.isIntegralType()) {
            current = variable.integralValue() + increment;
        } else if (s.variable->moduleVariable) {
            // A module variable the body set to another number goes on counting in double
            // precision, as module-level loops always did.
            const double next = toDouble(variable) + static_cast<double>(increment);
            return execCountedFor(s, f, next, static_cast<double>(end), static_cast<double>(increment), true, isLong);
        } else {
            const double next = toDouble(variable) + static_cast<double>(increment);
            if (next != std::floor(next) || std::fabs(next) > 9e15)
                raise(ErrOverflow);
            current = static_cast<qint64>(next);
        }
        store(current);
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execForEach(const ForEachStmt& s, Frame& f)
{
    const Variant collection = eval(*s.collection, f);
    std::vector<Variant> items;
    if (collection.isArray()) {
        items.assign(collection.array()->elements.begin(), collection.array()->elements.end());
    } else if (collection.isObject() && !collection.isNothing()) {
        if (!collection.objectPointer()->enumerate(items))
            raise(ErrNotCollection);
    } else {
        raise(collection.isObject() ? ErrObjectNotSet : ErrNotCollection);
    }
    for (Variant& item : items) {
        step();
        if (Variant* slot = variableRef(*s.variable, f))
            *slot = std::move(item);
        else
            assignName(*s.variable, std::move(item), item.isObject(), f);
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitFor)
            break;
        if (flow == Flow::ExitProcedure)
            return flow;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execDo(const DoStmt& s, Frame& f)
{
    auto conditionHolds = [&]() {
        const bool truth = condition(*s.condition, f);
        return s.until ? !truth : truth;
    };
    for (;;) {
        step();
        if (s.condition && !s.conditionAtEnd && !conditionHolds())
            break;
        const Flow flow = execBlock(s.body, f);
        if (flow == Flow::ExitDo)
            break;
        if (flow == Flow::ExitProcedure || flow == Flow::ExitFor)
            return flow;
        if (s.condition && s.conditionAtEnd && !conditionHolds())
            break;
    }
    return Flow::Normal;
}

Interpreter::Flow Interpreter::execWith(const WithStmt& s, Frame& f)
{
    Variant object = eval(*s.object, f);
    if (!object.isObject())
        raise(ErrObjectRequired);
    WithScope scope(f, std::move(object));
    return execBlock(s.body, f);
}

// ---- random numbers --------------------------------------------------------------------

Variant Interpreter::newRandom(const Variant* seed, bool hasSeed)
{
    if (hasSeed) {
        const double number = toDouble(*seed);
        if (number == 0)
            return Variant::fromSingle(lastRandom_);
        if (number < 0) {
            const float single = static_cast<float>(number);
            quint32 bits = 0;
            std::memcpy(&bits, &single, sizeof bits);
            rndState_ = (bits + (bits >> 24)) & 0xFFFFFF;
        }
    }
    rndState_ = (rndState_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    lastRandom_ = static_cast<float>(rndState_) / 16777216.0f;
    return Variant::fromSingle(lastRandom_);
}

void Interpreter::randomize(const Variant* seed)
{
    double number = 0;
    if (seed) {
        number = toDouble(*seed);
    } else {
        number = static_cast<double>(std::chrono::steady_clock::now().time_since_epoch().count() % 86400000) / 1000.0;
    }
    quint64 bits = 0;
    std::memcpy(&bits, &number, sizeof bits);
    const quint32 mixed = static_cast<quint32>(bits >> 32) ^ static_cast<quint32>(bits);
    rndState_ = (rndState_ & 0xFF) | ((mixed ^ (mixed >> 16)) & 0xFFFF) << 8;
}

} // namespace vbs
