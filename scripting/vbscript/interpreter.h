// Interpreter: runs resolved syntax trees. Holds the module variables, the named objects,
// the Err object and the run's bounds (steps, call depth, native stack).
#pragma once

#include "scripting/vbscript/ast.h"
#include "scripting/vbscript/class_instance.h"
#include "scripting/vbscript/err_object.h"
#include "scripting/vbscript/errors.h"
#include "scripting/vbscript/scope.h"

#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <random>
#include <unordered_set>

namespace vbs {

// Thrown when the step limit is reached or the host asks to stop; never trapped by
// On Error Resume Next.
struct Interrupt {};

// Host hooks behind MsgBox and InputBox.
struct HostHooks {
    std::function<int(const QString& prompt, int buttons, const QString& title)> messageBox;
    std::function<QString(const QString& prompt, const QString& title, const QString& defaultText)> inputBox;
};

class Interpreter {
public:
    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    GlobalScope globals;
    std::vector<NamedObject> namedObjects;
    HostHooks hooks;
    ErrObject& err() { return *err_; }
    DispatchPtr errObject() const { return errHold_; }

    // Parses, resolves and runs a text at module level (the main script or ExecuteGlobal).
    void runText(const QString& text, bool keepOptionExplicit);
    // Runs a script procedure with values (from the host or a dispatch call).
    Variant callProcedure(Procedure& procedure, ClassInstance* me, const Variant* args, int count);
    Procedure* findProcedure(const QString& name) const;

    // Eval, Execute and ExecuteGlobal, in the scope of the running procedure.
    Variant evaluateText(const QString& text);
    void executeText(const QString& text, bool global);

    Variant newRandom(const Variant* seed, bool hasSeed);
    void randomize(const Variant* seed);

    // Member access on script objects; used by ClassInstance::invoke and by the interpreter.
    Variant invokeClassMember(ClassInstance& object, int memberIndex, int flags, Arguments& args, bool fromInside);

    // Bounds: a step limit (0 = none) and a hook polled every few thousand steps.
    void setStepLimit(qint64 steps) { stepLimit_ = steps; resetSteps(); }
    void setInterruptCheck(std::function<bool()> check) { interruptCheck_ = std::move(check); }
    void resetSteps();
    // Marks the native stack position of a host call, for the stack budget.
    void enterFromHost();
    void leaveToHost();
    // Position of the statement running now (for errors that arrive without one).
    int currentLine() const { return currentPosition_.line; }
    int currentColumn() const { return currentPosition_.column; }

    void registerInstance(ClassInstance* object) { instances_.insert(object); }
    void unregisterInstance(ClassInstance* object) { instances_.erase(object); }
    bool shuttingDown() const { return shuttingDown_; }
    const std::shared_ptr<InterpreterLink>& link() const { return link_; }

    // Drops every module variable and object; breaks reference cycles between objects.
    void clearState();

private:
    using Flow = vbs::Flow;
    using ArgBuffer = QVarLengthArray<Variant, 8>;

    // evaluation: each node runs through the routine bound to it on its first run
    Variant eval(const Expr& e, Frame& f)
    {
        if (!e.evaluate)
            bindEvaluator(e);
        return e.evaluate(*this, e, f);
    }
    static void bindEvaluator(const Expr& e);
    // How a binary operator's routine reads its operands: both variables or literals, any
    // expressions, or any expressions where array elements too are read in place.
    enum class OperandReading { Placed, Computed, Elements };
    template <OperandReading Reading>
    static Evaluator binaryEvaluator(BinaryOp op);
    template <BinaryOp Op, OperandReading Reading>
    static Variant evalBinaryNode(Interpreter& self, const Expr& e, Frame& f);
    // Scalar evaluation: a value without a payload comes back in registers; any other value
    // is left in spill_, and the caller takes it from there at once (takeSpill).
    static constexpr VarType spilledType = static_cast<VarType>(0xFFFF);
    Variant spill_;
    Scalar evalScalar(const Expr& e, Frame& f)
    {
        if (!e.evaluateScalar)
            bindScalarEvaluator(e);
        return e.evaluateScalar(*this, e, f);
    }
    Variant takeSpill() { return std::move(spill_); }
    Scalar scalarOf(Variant value);
    static void bindScalarEvaluator(const Expr& e);
public:
    // Where a scalar routine reads an operand, fixed when it is bound: a computed expression,
    // a literal, a local variable, or any of them (the operand's place says which).
    enum class Reads : quint8 { Any, Computed, Literal, Local };

private:
    template <Reads From>
    const Variant* placedOperand(const OperandPlace& place, Frame& f);
    template <BinaryOp Op, Reads Left, Reads Right>
    static Scalar evalPlacedScalarNode(Interpreter& self, const Expr& e, Frame& f);
    template <BinaryOp Op, Reads Left, Reads Right>
    static Scalar evalComputedScalarNode(Interpreter& self, const Expr& e, Frame& f);
    template <BinaryOp Op>
    static ScalarEvaluator placedScalarRoutine(Reads left, Reads right);
    template <BinaryOp Op>
    static ScalarEvaluator computedScalarRoutine(Reads left, Reads right);
    template <BinaryOp Op>
    static Scalar computedScalarSlowPath(Interpreter& self, const BinaryExpr& b, Frame& f, Scalar left, Scalar right);
    template <Reads From>
    Scalar operandScalar(const OperandPlace& place, const Expr& operand, Frame& f);
    template <BinaryOp Op>
    static Scalar evalLocalWholeLiteralScalarNode(Interpreter& self, const Expr& e, Frame& f);
    template <BinaryOp Op>
    static Scalar evalElementScalarNode(Interpreter& self, const Expr& e, Frame& f);
    template <BinaryOp Op, bool ElementOnLeft, Reads Other>
    static Scalar evalElementWithScalarNode(Interpreter& self, const Expr& e, Frame& f);
    template <BinaryOp Op>
    static ScalarEvaluator elementScalarRoutine(const BinaryExpr& b);
    template <BinaryOp Op, Reads Left>
    static Scalar evalDivisionByLiteralScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static ScalarEvaluator divisionByLiteralRoutine(const BinaryExpr& b);
    // Which scalar routine an operator takes: both operands in place, a local variable with
    // a whole-number literal on the right (n Mod 2, i + 1), operands of which one or both are
    // array elements, or computed operands.
    enum class ScalarOperands { Placed, LocalWholeLiteral, Elements, Computed };
    template <ScalarOperands Operands>
    static ScalarEvaluator binaryScalarEvaluator(const BinaryExpr& b);
    static Scalar evalValueScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalLiteralScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalLocalScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalParenScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalProcedureScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalBuiltinScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Scalar evalArrayBoundScalarNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalBuiltinNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalDivisionByLiteralNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalLiteralNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalLocalNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalGlobalNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalFieldNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalProcedureNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalNode(Interpreter& self, const Expr& e, Frame& f);
    Variant evalName(const NameExpr& n, Frame& f, int flags);
    Variant evalMember(const MemberExpr& m, Frame& f, int flags);
    Variant evalIndex(const IndexExpr& e, Frame& f);
    Variant evalNew(const NewExpr& e);
    Variant callBuiltin(const NameExpr& n, Frame& f);
    Variant callScript(Procedure& procedure, ClassInstance* me, const ExprList& args, Frame& caller);
    Variant runProcedure(Procedure& procedure, Frame& frame);
    Variant applyArguments(const Variant& value, Arguments& args, const QString& name);
    Variant invokeDispatch(Dispatch& object, const QString& name, int flags, Arguments& args);
    Variant invokeMember(const Variant& target, const QString& name, const QString& lower, int flags, Arguments& args,
                         Frame& f, const MemberExpr* cacheFrom);
    Variant memberObject(const MemberExpr& m, Frame& f);
    Variant invokeHostMember(Dispatch& object, const Variant& target, const MemberExpr& m, int flags, Arguments& args);
    friend class ArgumentLease;
    std::vector<Arguments> argumentPool_; // argument lists kept for reuse by member calls
    Arguments evalArgs(const ExprList& args, Frame& f);
    Variant* variableRef(const Expr& e, Frame& f); // a plain variable, or none
    Variant* nameSlot(const NameExpr& n, Frame& f);
    bool findGlobalMember(const NameExpr& n, int& objectIndex, int& memberId);
    Variant elementOf(const Variant& array, const Arguments& args);
    void evalIndexes(const ExprList& args, Frame& f, QVarLengthArray<qint32, 4>& indexes);
    Variant& elementRef(Variant& array, const Arguments& args);

    // statements
    Flow execBlock(const Block& block, Frame& f);
    Flow exec(const Stmt& s, Frame& f);
    Flow execStatement(const Stmt& s, Frame& f);
    static void bindExecutor(const Stmt& s);
    static Flow execStatementNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execAssignLocalNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execAssignNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execIfNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execForNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execDoNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execSelectNode(Interpreter& self, const Stmt& s, Frame& f);
    static Flow execCallNode(Interpreter& self, const Stmt& s, Frame& f);
    static Variant evalParenNode(Interpreter& self, const Expr& e, Frame& f);
    static Variant evalElementNode(Interpreter& self, const Expr& e, Frame& f);
    static Flow execAssignElementNode(Interpreter& self, const Stmt& s, Frame& f);
    Variant* variableSlot(const NameExpr& n, Frame& f); // a local or module variable
    qint32 indexValue(const Expr& e, Frame& f);
    const Variant* plainVariableOf(const Expr& e, Frame& f);
    bool comparedWithLiteral(const BinaryExpr& b, Frame& f);
    bool condition(const Expr& e, Frame& f);
    void execAssign(const AssignStmt& s, Frame& f);
    void assignLocal(const AssignStmt& a, Scalar computed, Frame& f);
    void assignValue(const AssignStmt& s, Variant value, Frame& f);
    void assignTo(const Expr& target, Variant value, bool isSet, Frame& f);
    void assignName(const NameExpr& n, Variant value, bool isSet, Frame& f);
    void execCall(const CallStmt& s, Frame& f);
    void execDim(const DimStmt& s, Frame& f);
    void execReDim(const ReDimStmt& s, Frame& f);
    void execErase(const EraseStmt& s, Frame& f);
    Flow execIf(const IfStmt& s, Frame& f);
    Flow execSelect(const SelectStmt& s, Frame& f);
    Flow execFor(const ForStmt& s, Frame& f);
    Flow execCountedFor(const ForStmt& s, Frame& f, double current, double end, double increment, bool wholeNumbers,
                        bool isLong);
    Flow execWholeNumberFor(const ForStmt& s, Frame& f, qint64 current, qint64 end, qint64 increment, bool isLong);
    Flow execForEach(const ForEachStmt& s, Frame& f);
    Flow execDo(const DoStmt& s, Frame& f);
    Flow execWith(const WithStmt& s, Frame& f);
    bool caseMatches(const CaseTest& test, const Variant& subject, Frame& f);
    std::shared_ptr<ArrayData> newArray(const ExprList& dims, Frame& f);
    std::vector<qint32> arrayBounds(const ExprList& dims, Frame& f);

    void runProgram(Program& program, Frame& frame);
    void reachModuleVariables(Frame& frame);
    void initializeFields(ClassInstance& object);
    Frame* acquireFrame(Procedure& procedure);
    void releaseFrame(Procedure& procedure, Frame* frame);
    void enterCall();
    void checkLimits();
    void step()
    {
        if (++steps_ >= nextCheck_)
            checkLimits();
    }

    friend struct CallDepthGuard;

    std::shared_ptr<InterpreterLink> link_;
    std::shared_ptr<ErrObject> errHold_;
    ErrObject* err_ = nullptr;
    std::vector<std::shared_ptr<Program>> programs_;
    void keepProgram(std::unique_ptr<Program> program, const QString& text);
    std::vector<std::unique_ptr<Expr>> evalTrees_;
    Frame moduleFrame_;
    std::vector<Frame*> frames_; // running frames, innermost last
    std::unordered_set<ClassInstance*> instances_;
    bool optionExplicit_ = false;
    bool shuttingDown_ = false;

    qint64 steps_ = 0;
    qint64 nextCheck_ = 0;
    qint64 stepLimit_ = 0;
    std::function<bool()> interruptCheck_;
    int callDepth_ = 0;
    int hostDepth_ = 0;
    const char* stackBase_ = nullptr;
    Node currentPosition_; // line and column, copied from each statement in one move

    std::mt19937 random_{12345};
    float lastRandom_ = 0;
    quint32 rndState_ = 0x50000;
};

} // namespace vbs
