// Script class objects.
#include "scripting/vbscript/class_instance.h"

#include "scripting/vbscript/interpreter.h"

namespace vbs {

ClassInstance::ClassInstance(const ClassDef& definition, std::shared_ptr<InterpreterLink> link)
    : def_(definition), program_(definition.program.lock()), link_(std::move(link))
{
    // Charged here and refunded in the destructor by the same countedBytes, which depends only on
    // the definition's field count.
    valueBudget::charge(countedBytes());
    if (link_->interpreter)
        link_->interpreter->registerInstance(this);
}

ClassInstance::~ClassInstance()
{
    // Class_Terminate runs before the fields are released, so it still sees the object's
    // variables.
    runTerminate();
    releaseValues(fields);
    valueBudget::refund(countedBytes());
}

// The object and its variables, as the value budget counts them.
qint64 ClassInstance::countedBytes() const
{
    return static_cast<qint64>(sizeof(ClassInstance) + def_.fields.size() * sizeof(Variant));
}

void ClassInstance::runTerminate()
{
    Interpreter* interpreter = link_->interpreter;
    if (!interpreter)
        return;
    // The object leaves the interpreter's register even when no terminate handler runs, so
    // clearState never reaches a destroyed object.
    interpreter->unregisterInstance(this);
    if (terminated || interpreter->shuttingDown() || !def_.terminate)
        return;
    // Errors inside Class_Terminate have nowhere to go: the object is already gone.
    try {
        interpreter->callProcedure(*def_.terminate, this, nullptr, 0);
    } catch (...) {
    }
}

HResult ClassInstance::getIdOfName(const QString& name, int& memberId)
{
    const auto found = def_.memberIndex.constFind(name.toLower());
    if (found == def_.memberIndex.constEnd() || !def_.members[*found].isPublic)
        return HResult::UnknownName;
    // Ids are the member index plus one, which invoke undoes: a member at index 2 answers as id 3.
    memberId = *found + 1;
    return HResult::Ok;
}

HResult ClassInstance::invoke(int memberId, int flags, const Arguments& args, Variant& result, ExceptionInfo& exception)
{
    Interpreter* interpreter = link_->interpreter;
    if (!interpreter) {
        exception.description = QStringLiteral("The script that made this object is no longer running");
        return HResult::Exception;
    }
    // A default member of -1 fails the range check below and reports MemberNotFound.
    const int index = memberId == DispIdValue ? def_.defaultMember : memberId - 1;
    if (index < 0 || index >= static_cast<int>(def_.members.size()))
        return HResult::MemberNotFound;
    try {
        // invokeClassMember takes its arguments by non-const reference, and a put pops the
        // assigned value off them, so the caller's list is copied.
        Arguments copy = args;
        result = interpreter->invokeClassMember(*this, index, flags, copy, false);
        return HResult::Ok;
    } catch (const ScriptError& error) {
        exception.code = error.number;
        exception.description = error.description;
        exception.source = error.source;
        return HResult::Exception;
    }
}

} // namespace vbs
