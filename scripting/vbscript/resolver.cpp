// Resolver: name binding over the syntax tree.
#include "scripting/vbscript/resolver.h"

#include "scripting/vbscript/builtins.h"
#include "scripting/vbscript/errors.h"

#include <QSet>

namespace vbs {

namespace {

// Builds a ScriptError from the error number and optional name, stamps it with the node's line and
// column, and throws it. It never returns, so callers need no code after it.
[[noreturn]] void failAt(int number, const Node& node, const QString& name = QString())
{
    ScriptError error(number, name);
    error.setPosition(node.line, node.column);
    throw error;
}

// Binds every name in the syntax tree to a storage kind and slot. The current scope is held in
// proc_, class_ and allowNewLocals_, which each walk sets before it starts and resets when it
// ends.
class Resolver {
public:
    explicit Resolver(ResolveContext& context) : ctx_(context) {}

    // Classes, procedures and module variables are all declared before any body is walked, so a
    // body can use names declared later in the source. The module body is then resolved in the
    // scope the context supplies, followed by each class body and each top-level procedure.
    void program(Program& program)
    {
        declareClasses(program);
        declareProcedures(program);
        declareModuleVariables(program.body);
        proc_ = ctx_.procedure;
        class_ = ctx_.classDef;
        // With this false, an undeclared name or a ReDim in the module body never adds a slot to
        // ctx_.procedure. Such a name is given an implicit global slot instead.
        allowNewLocals_ = false;
        block(program.body);
        for (auto& cls : program.classes)
            classBody(*cls);
        for (auto& procedure : program.procedures)
            procedureBody(*procedure, nullptr);
    }

    // Resolves a single expression in the context's scope without a declaration pass. Only names
    // already known to the context, the built-ins or the named objects can bind.
    void lone(Expr& e)
    {
        proc_ = ctx_.procedure;
        class_ = ctx_.classDef;
        allowNewLocals_ = false;
        expr(e);
    }

private:
    // Holds the global symbol table, the named objects and the Option Explicit flag, all shared
    // with the caller, who owns them and sees every slot added here.
    ResolveContext& ctx_;
    // Procedure whose locals are searched first; null in module code and in field dimension
    // expressions.
    Procedure* proc_ = nullptr;
    // Class whose members are searched after the locals; it also decides whether Me is valid.
    ClassDef* class_ = nullptr;
    // True only while a procedure body is walked; only then can undeclared names and ReDim create
    // new local slots.
    bool allowNewLocals_ = false;

    // ---- declarations ---------------------------------------------------------------

    void declareClasses(Program& program)
    {
        for (auto& cls : program.classes) {
            // A class name may not reuse any global symbol, whether it comes from earlier
            // resolutions or from an earlier class in this program.
            if (ctx_.globals.symbols.contains(cls->lower))
                failAt(ErrNameRedefined, lineNode(cls->line), cls->name);
            GlobalSymbol symbol;
            symbol.kind = GlobalSymbol::Class;
            symbol.classDef = cls.get();
            ctx_.globals.symbols.insert(cls->lower, symbol);
            // Members are built at once, so the memberIndex of every class is complete before any
            // body is resolved.
            buildMembers(*cls);
        }
    }

    // Fields and procedures carry only a line, so errors raised at a declaration report that line
    // and leave the column at its default.
    static Node lineNode(int line)
    {
        Node node;
        node.line = line;
        return node;
    }

    void declareProcedures(Program& program)
    {
        QSet<QString> seen;
        for (auto& procedure : program.procedures) {
            const auto existing = ctx_.globals.symbols.constFind(procedure->lower);
            // An existing global procedure may be replaced, but only once per program. For
            // example, with a procedure foo already known, the first Sub Foo replaces it. A second
            // Sub Foo fails because seen already holds foo. A clash with a class or a variable
            // always fails.
            const bool replacesProcedure = existing != ctx_.globals.symbols.constEnd()
                && existing->kind == GlobalSymbol::Procedure && !seen.contains(procedure->lower);
            if (existing != ctx_.globals.symbols.constEnd() && !replacesProcedure)
                failAt(ErrNameRedefined, lineNode(procedure->line), procedure->name);
            seen.insert(procedure->lower);
            GlobalSymbol symbol;
            symbol.kind = GlobalSymbol::Procedure;
            symbol.procedure = procedure.get();
            ctx_.globals.symbols.insert(procedure->lower, symbol);
        }
    }

    // Module-level Dim and Const lines anywhere outside procedures declare globals.
    void declareModuleVariables(Block& statements)
    {
        // Catches the same name declared twice in this program's module code, even when one of the
        // declarations sits in a nested If, Select or loop block.
        QSet<QString> declaredHere;
        forEachDeclaration(statements, [&](const QString& name, bool isConst, const Node& at) {
            const QString lower = name.toLower();
            if (declaredHere.contains(lower))
                failAt(ErrNameRedefined, at, name);
            declaredHere.insert(lower);
            if (ctx_.procedure) { // Execute inside a procedure: its Dims are that procedure's
                // When module code runs in a procedure's context, a name that is already one of
                // that procedure's locals gets no global. Any other name becomes a global variable
                // unless a global symbol of that name already exists.
                if (!ctx_.procedure->localNames.contains(lower))
                    ctx_.globals.symbols.contains(lower) ? void() : void(ctx_.globals.addVariable(lower, isConst));
                return;
            }
            if (ctx_.globals.symbols.contains(lower)) {
                const GlobalSymbol& symbol = ctx_.globals.symbols[lower];
                // Redeclaring an existing global is allowed only when the old and the new are both
                // plain variables. For example, Dim x over an earlier Dim x passes and keeps its
                // slot, while Const x over Dim x fails.
                if (symbol.kind != GlobalSymbol::Variable || symbol.isConst || isConst)
                    failAt(ErrNameRedefined, at, name);
                return;
            }
            ctx_.globals.addVariable(lower, isConst);
        });
    }

    // Hoists declarations. Dim and Const are found in every nested If, Select, For, For Each, Do
    // and With block, so a name's scope is the whole body wherever it is written.
    template <typename Visit>
    void forEachDeclaration(Block& statements, Visit&& visit)
    {
        for (auto& statement : statements)
            forEachDeclaration(*statement, visit);
    }

    template <typename Visit>
    void forEachDeclaration(Stmt& s, Visit& visit)
    {
        switch (s.kind) {
        case StmtKind::Dim:
            for (VarDecl& var : static_cast<DimStmt&>(s).vars) {
                Node at;
                at.line = var.line;
                at.column = var.column;
                // A VarDecl is not a Node, so a Node is built from its position for error
                // reporting. A Const target is itself a Node.
                visit(var.name, false, at);
            }
            break;
        case StmtKind::Const:
            for (auto& item : static_cast<ConstStmt&>(s).items)
                visit(item.target->name, true, *item.target);
            break;
        case StmtKind::If: {
            auto& ifs = static_cast<IfStmt&>(s);
            for (Block& b : ifs.blocks)
                forEachDeclaration(b, visit);
            forEachDeclaration(ifs.elseBlock, visit);
            break;
        }
        case StmtKind::Select: {
            auto& select = static_cast<SelectStmt&>(s);
            for (auto& branch : select.cases)
                forEachDeclaration(branch.body, visit);
            forEachDeclaration(select.elseBlock, visit);
            break;
        }
        case StmtKind::For: forEachDeclaration(static_cast<ForStmt&>(s).body, visit); break;
        case StmtKind::ForEach: forEachDeclaration(static_cast<ForEachStmt&>(s).body, visit); break;
        case StmtKind::Do: forEachDeclaration(static_cast<DoStmt&>(s).body, visit); break;
        case StmtKind::With: forEachDeclaration(static_cast<WithStmt&>(s).body, visit); break;
        // ReDim is not visited here; declareImplicitly handles it during the body walk.
        default: break;
        }
    }

    void buildMembers(ClassDef& cls)
    {
        // Returns the member index for a name in any letter case and appends a new member the
        // first time the name is seen, so accessors of one property share a member.
        auto memberFor = [&](const QString& name, const Node& at) -> int {
            const QString lower = name.toLower();
            if (const auto found = cls.memberIndex.constFind(lower); found != cls.memberIndex.constEnd())
                return *found;
            ClassMember member;
            member.name = name;
            cls.members.push_back(member);
            const int index = static_cast<int>(cls.members.size()) - 1;
            cls.memberIndex.insert(lower, index);
            return index;
        };
        for (size_t i = 0; i < cls.fields.size(); ++i) {
            const FieldDecl& field = cls.fields[i];
            // Each field must have its own name; a repeated field fails at the class line, since
            // fields have no line of their own.
            if (cls.memberIndex.contains(field.name.toLower()))
                failAt(ErrNameRedefined, lineNode(cls.line), field.name);
            ClassMember& member = cls.members[memberFor(field.name, lineNode(cls.line))];
            member.field = static_cast<int>(i);
            member.isPublic = field.isPublic;
        }
        for (auto& procedure : cls.procedures) {
            const Node at = lineNode(procedure->line);
            if (procedure->lower == QLatin1String("class_initialize") || procedure->lower == QLatin1String("class_terminate")) {
                // Class_Initialize and Class_Terminate must be Subs without parameters. The
                // lower-case name then selects which event hook of the class receives the
                // procedure.
                if (procedure->kind != ProcKind::Sub || !procedure->params.empty())
                    failAt(ErrClassEventArguments, at);
                (procedure->lower.endsWith(QLatin1String("initialize")) ? cls.initialize : cls.terminate) = procedure.get();
            }
            ClassMember& member = cls.members[memberFor(procedure->name, at)];
            Procedure** slot = nullptr;
            switch (procedure->kind) {
            case ProcKind::Sub:
            case ProcKind::Function: slot = &member.method; break;
            case ProcKind::PropertyGet: slot = &member.get; break;
            case ProcKind::PropertyLet: slot = &member.let; break;
            case ProcKind::PropertySet: slot = &member.set; break;
            }
            // A name may hold one field, or one Sub or Function, or any mix of Property Get, Let
            // and Set with each used once. For example, Property Get Value plus Property Let Value
            // pass, but a later Function Value fails.
            if (*slot || member.field >= 0 || (member.method && slot != &member.method)
                || (slot == &member.method && (member.get || member.let || member.set)))
                failAt(ErrNameRedefined, at, procedure->name);
            *slot = procedure.get();
            // Visibility comes from whichever accessor of the member is processed last.
            member.isPublic = procedure->isPublic;
            if (procedure->isDefault) {
                // This is the same index that memberFor returned above. Several accessors of one
                // member may each be marked Default, but two different members may not.
                const int index = cls.memberIndex.value(procedure->lower);
                if (cls.defaultMember >= 0 && cls.defaultMember != index)
                    failAt(ErrMultipleDefaults, at);
                cls.defaultMember = index;
            }
        }
    }

    // ---- bodies ---------------------------------------------------------------------

    void classBody(ClassDef& cls)
    {
        // Procedure bodies are resolved with the class as scope. Field array bounds are then
        // resolved in class scope with no procedure, so they can see members and globals but never
        // locals.
        for (auto& procedure : cls.procedures)
            procedureBody(*procedure, &cls);
        Procedure* saved = proc_;
        ClassDef* savedClass = class_;
        proc_ = nullptr;
        class_ = &cls;
        for (FieldDecl& field : cls.fields)
            for (auto& dim : field.dims)
                expr(*dim);
        // Restores the outer scope, because procedureBody leaves proc_ and class_ null.
        proc_ = saved;
        class_ = savedClass;
    }

    // Local slots are laid out in order: parameters, then the result slot if the procedure returns
    // a value, then hoisted Dim and Const names, then implicit locals found during the walk. For
    // example, in Function F(a, b) with Dim c, a is 0, b is 1, the result is 2 and c is 3. An
    // undeclared d used later gets 4.
    void procedureBody(Procedure& procedure, ClassDef* cls)
    {
        for (const Parameter& param : procedure.params) {
            const QString lower = param.name.toLower();
            // Two parameters with the same name, or a Dim or Const that reuses a parameter name,
            // fail as a redefinition.
            if (procedure.localNames.contains(lower))
                failAt(ErrNameRedefined, lineNode(procedure.line), param.name);
            procedure.localNames.insert(lower, procedure.localCount++);
        }
        if (procedure.returnsValue())
            procedure.resultSlot = procedure.localCount++;
        forEachDeclaration(procedure.body, [&](const QString& name, bool isConst, const Node& at) {
            const QString lower = name.toLower();
            if (procedure.localNames.contains(lower))
                failAt(ErrNameRedefined, at, name);
            procedure.localNames.insert(lower, procedure.localCount++);
            if (isConst)
                procedure.constLocals.insert(lower, true);
        });
        proc_ = &procedure;
        class_ = cls;
        allowNewLocals_ = true;
        block(procedure.body);
        // Clearing the scope keeps a later module-level walk from binding names into this
        // procedure.
        proc_ = nullptr;
        class_ = nullptr;
        allowNewLocals_ = false;
    }

    void block(Block& statements)
    {
        for (auto& s : statements)
            statement(*s);
    }

    void exprs(ExprList& list)
    {
        for (auto& e : list)
            expr(*e);
    }

    void statement(Stmt& s)
    {
        switch (s.kind) {
        case StmtKind::Assign: {
            auto& assign = static_cast<AssignStmt&>(s);
            // The target is resolved before the value, so implicit slots are numbered in the order
            // the names appear.
            expr(*assign.target);
            expr(*assign.value);
            break;
        }
        case StmtKind::Call: expr(*static_cast<CallStmt&>(s).call); break;
        case StmtKind::Dim: {
            auto& dim = static_cast<DimStmt&>(s);
            for (VarDecl& var : dim.vars) {
                exprs(var.dims);
                // Dim has no name node of its own, so one is built, bound through name() and owned
                // by dim.targets. This gives the declared variable a resolved target.
                auto target = std::make_unique<NameExpr>();
                target->line = var.line;
                target->column = var.column;
                target->name = var.name;
                target->lower = var.name.toLower();
                name(*target);
                var.target = target.get();
                dim.targets.push_back(std::move(target));
            }
            break;
        }
        case StmtKind::ReDim:
            for (auto& item : static_cast<ReDimStmt&>(s).items) {
                // Declaring first lets the following expr() bind the name to a real local or
                // global instead of an unresolved fallback.
                declareImplicitly(*item.target);
                expr(*item.target);
                exprs(item.dims);
            }
            break;
        case StmtKind::Const:
            for (auto& item : static_cast<ConstStmt&>(s).items) {
                expr(*item.value);
                // name() sets isConst from constLocals or the global symbol.
                name(*item.target);
                item.target->isConst = false; // the declaring statement itself may write it
            }
            break;
        case StmtKind::If: {
            auto& ifs = static_cast<IfStmt&>(s);
            exprs(ifs.conditions);
            for (Block& b : ifs.blocks)
                block(b);
            block(ifs.elseBlock);
            break;
        }
        case StmtKind::Select: {
            auto& select = static_cast<SelectStmt&>(s);
            expr(*select.subject);
            for (auto& branch : select.cases) {
                for (CaseTest& test : branch.tests) {
                    expr(*test.value);
                    if (test.upper)
                        expr(*test.upper);
                }
                block(branch.body);
            }
            block(select.elseBlock);
            break;
        }
        case StmtKind::For: {
            auto& loop = static_cast<ForStmt&>(s);
            // The loop variable is a plain name with no arguments, so it goes straight to name().
            name(*loop.variable);
            expr(*loop.from);
            expr(*loop.to);
            if (loop.step)
                expr(*loop.step);
            block(loop.body);
            break;
        }
        case StmtKind::ForEach: {
            auto& loop = static_cast<ForEachStmt&>(s);
            name(*loop.variable);
            expr(*loop.collection);
            block(loop.body);
            break;
        }
        case StmtKind::Do: {
            auto& loop = static_cast<DoStmt&>(s);
            if (loop.condition)
                expr(*loop.condition);
            block(loop.body);
            break;
        }
        case StmtKind::With: {
            auto& with = static_cast<WithStmt&>(s);
            expr(*with.object);
            block(with.body);
            break;
        }
        case StmtKind::Erase: expr(*static_cast<EraseStmt&>(s).target); break;
        case StmtKind::Exit:
        // Exit and On Error contain no names to bind.
        case StmtKind::OnError: break;
        }
    }

    // ReDim declares its variable even under Option Explicit.
    void declareImplicitly(Expr& target)
    {
        // Only a bare name can be declared; ReDim of a member or an indexed target declares
        // nothing.
        if (target.kind != ExprKind::Name)
            return;
        const QString& lower = static_cast<NameExpr&>(target).lower;
        // In a procedure body, a new local is added only when no local, no member of the current
        // class and no global has the name. In module code with no procedure, a global is added
        // instead. When a procedure context exists but new locals are not allowed, nothing is
        // declared.
        if (proc_ && allowNewLocals_) {
            if (!proc_->localNames.contains(lower) && !(class_ && class_->memberIndex.contains(lower))
                && !ctx_.globals.symbols.contains(lower))
                proc_->localNames.insert(lower, proc_->localCount++);
        } else if (!proc_ && !(class_ && class_->memberIndex.contains(lower)) && !ctx_.globals.symbols.contains(lower)) {
            ctx_.globals.addVariable(lower);
        }
    }

    void expr(Expr& e)
    {
        switch (e.kind) {
        case ExprKind::Literal: break;
        case ExprKind::Name: {
            auto& n = static_cast<NameExpr&>(e);
            // Arguments are resolved before the name itself, which keeps implicit slots in source
            // order.
            exprs(n.args);
            name(n);
            break;
        }
        case ExprKind::Member: {
            auto& member = static_cast<MemberExpr&>(e);
            // Only the object and the arguments are resolved; the member name is left for run
            // time. The object can be absent, for example inside a With block.
            if (member.object)
                expr(*member.object);
            exprs(member.args);
            break;
        }
        case ExprKind::Index: {
            auto& index = static_cast<IndexExpr&>(e);
            expr(*index.target);
            exprs(index.args);
            break;
        }
        case ExprKind::Unary: expr(*static_cast<UnaryExpr&>(e).operand); break;
        case ExprKind::Binary: {
            auto& binary = static_cast<BinaryExpr&>(e);
            expr(*binary.left);
            expr(*binary.right);
            break;
        }
        case ExprKind::New: {
            auto& node = static_cast<NewExpr&>(e);
            // The class is bound only if a global class of that name is known; otherwise classDef
            // keeps its value.
            const GlobalSymbol symbol = ctx_.globals.symbols.value(node.className.toLower());
            if (symbol.kind == GlobalSymbol::Class)
                node.classDef = symbol.classDef;
            break;
        }
        case ExprKind::Me:
            // Me is valid only while class_ is set, which covers class procedures and field
            // bounds.
            if (!class_)
                failAt(ErrInvalidMe, e);
            break;
        case ExprKind::Paren: expr(*static_cast<ParenExpr&>(e).inner); break;
        }
    }

    // Search order is: procedure locals; the procedure's own name as its return value; class
    // members; globals; named objects; constants; built-ins. Anything left is unresolved and may
    // get a fallback slot.
    void name(NameExpr& n)
    {
        if (proc_) {
            if (const auto local = proc_->localNames.constFind(n.lower); local != proc_->localNames.constEnd()) {
                n.ref = NameRef::Local;
                n.slot = *local;
                n.isConst = proc_->constLocals.contains(n.lower);
                return;
            }
            // Only a bare use such as Total = 5 inside Function Total reaches the result slot.
            // Total(1) or Total() falls through to the global procedure, so it calls the function.
            if (n.lower == proc_->lower && proc_->returnsValue() && n.args.empty() && !n.hasParens) {
                n.ref = NameRef::ReturnValue;
                n.slot = proc_->resultSlot;
                return;
            }
        }
        if (class_) {
            if (const auto member = class_->memberIndex.constFind(n.lower); member != class_->memberIndex.constEnd()) {
                const ClassMember& m = class_->members[*member];
                n.ref = m.field >= 0 ? NameRef::Field : NameRef::ClassMember;
                n.slot = m.field >= 0 ? m.field : *member;
                return;
            }
        }
        if (const auto global = ctx_.globals.symbols.constFind(n.lower); global != ctx_.globals.symbols.constEnd()) {
            switch (global->kind) {
            case GlobalSymbol::Variable:
                // Module code with no procedure or class reads module variables as locals at the
                // global slot. A procedure or class scope uses a Global reference instead.
                n.moduleVariable = !proc_ && !class_;
                n.ref = n.moduleVariable ? NameRef::Local : NameRef::Global;
                n.slot = global->slot;
                n.isConst = global->isConst;
                return;
            case GlobalSymbol::Procedure:
                n.ref = NameRef::Procedure;
                n.procedure = global->procedure;
                return;
            case GlobalSymbol::Class: break; // a class name is no value: looked up at run time
            }
        }
        // The slot is the object's position in namedObjects; the list is searched linearly and the
        // first match wins.
        for (size_t i = 0; i < ctx_.namedObjects.size(); ++i) {
            if (ctx_.namedObjects[i].lower == n.lower) {
                n.ref = NameRef::NamedObject;
                n.slot = static_cast<int>(i);
                return;
            }
        }
        if (const Variant* constant = findConstant(n.lower)) {
            n.ref = NameRef::Constant;
            n.constant = constant;
            return;
        }
        if (const Builtin* builtin = findBuiltin(n.lower)) {
            n.ref = NameRef::Builtin;
            n.builtin = builtin;
            return;
        }
        n.ref = NameRef::Unresolved;
        // Under Option Explicit an unknown name stays Unresolved and gets no fallback slot.
        if (ctx_.optionExplicit)
            return;
        // Inside a procedure an undeclared name is local, unless module code already uses
        // it undeclared: then both mean the same module variable.
        if (proc_ && allowNewLocals_ && !ctx_.globals.implicit.contains(n.lower)) {
            // Each undeclared name gets one implicit local per procedure, reused on later uses and
            // numbered after all existing locals.
            n.fallbackLocal = true;
            auto found = proc_->implicitLocals.constFind(n.lower);
            if (found == proc_->implicitLocals.constEnd())
                found = proc_->implicitLocals.insert(n.lower, proc_->localCount++);
            n.fallbackSlot = *found;
        } else {
            n.fallbackLocal = false;
            // Module code, and procedures whose name module code already uses undeclared, share
            // one implicit global slot for the name.
            n.fallbackSlot = ctx_.globals.implicitSlot(n.lower);
        }
    }
};

} // namespace

void resolveProgram(Program& program, ResolveContext& context)
{
    // Option Explicit can only be turned on: once the context has it, a program without it still
    // resolves under it.
    context.optionExplicit = context.optionExplicit || program.optionExplicit;
    Resolver(context).program(program);
}

// Resolves a single expression against the context, with the same scope setup as the module body.
void resolveExpression(Expr& expression, ResolveContext& context) { Resolver(context).lone(expression); }

} // namespace vbs
