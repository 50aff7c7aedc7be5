/*
 * Hosts one report script. TRpDispatchList keeps named dispatch objects, unique by name regardless
 * of case. There is one process-wide global list and each host has its own list. The engine is
 * built lazily by startEngine, on the first procedureExists or runProcedure. It receives the
 * global objects, then the host's own, and parses the text. Changing the text or the named objects
 * closes the engine, so the next call rebuilds it. Engine errors are recorded during a call and
 * shown afterwards by raisePendingError, which disables the script so later calls do nothing.
 */
#include "scripting/rp_script.h"

#include "data/data_notices.h"
#include "scripting/rp_vcl_dispatch.h"
#include "scripting/script_messages.h"
#include "scripting/system_invokers.h"
#include "scripting/vbscript/engine.h"
#include "scripting/vbscript/errors.h"

#include <QStringList>

void TRpDispatchList::add(const QString& name, vbs::DispatchPtr object, bool globalMembers)
{
    // Names are compared without case, so "owner" after "Owner" throws.
    if (find(name))
        throw ERpDuplicateDispatch(scriptmessages::duplicateDispatch(name));
    m_entries.push_back({name, std::move(object), globalMembers});
}

const TRpDispatchList::Entry* TRpDispatchList::find(const QString& name) const
{
    for (const Entry& entry : m_entries) {
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

TRpDispatchList& TRpScript::globalObjects()
{
    // Built once, on the first call, and never freed. It registers the system invokers and adds
    // RPGLOBAL with global members.
    static TRpDispatchList* list = [] {
        registerSystemInvokers();
        auto* objects = new TRpDispatchList;
        objects->add(QStringLiteral("RPGLOBAL"), std::make_shared<TRpVcl2Dispatch>(new TVelGlobal, true), true);
        return objects;
    }();
    return *list;
}

TRpScript::TRpScript(TComponent* owner) : TComponent(owner)
{
    // Makes sure the global list and the system invokers exist before this host is used.
    globalObjects();
    auto self = std::make_shared<TRpVcl2Dispatch>(this);
    self->setScript(this);
    // The host exposes itself under its script object name, without global members.
    m_namedObjects.add(scriptmessages::scriptObjectName(), std::move(self), false);
}

TRpScript::~TRpScript()
{
    // Binders and whatever else the host owns go first, while the host is still whole:
    // they put back the handlers they replaced.
    const QList<TComponent*> owned = components();
    for (TComponent* component : owned)
        delete component;
    // The engine is closed only after the binders have restored their handlers.
    closeEngine();
    m_namedObjects.clear();
}

void TRpScript::setScriptText(const QString& text)
{
    // Setting the same text keeps the parsed engine. A new text closes it, and the next call
    // parses the new text.
    if (text == m_text)
        return;
    closeEngine();
    m_text = text;
}

void TRpScript::clearNamedObjects()
{
    m_namedObjects.clear();
    closeEngine();
}

void TRpScript::addNamedObject(const QString& name, vbs::DispatchPtr object, bool globalMembers)
{
    m_namedObjects.add(name, std::move(object), globalMembers);
    // The engine is closed so that the next start registers the new object as well.
    closeEngine();
}

vbs::DispatchPtr TRpScript::findNamedObject(const QString& name) const
{
    // The global list is searched first, so a host object with a global's name is never found
    // here.
    if (const TRpDispatchList::Entry* entry = globalObjects().find(name))
        return entry->object;
    if (const TRpDispatchList::Entry* entry = m_namedObjects.find(name))
        return entry->object;
    throw ERpDispatchObjectNotFound(scriptmessages::dispatchNotFound(name));
}

void TRpScript::setInterruptCheck(std::function<bool()> check)
{
    m_interruptCheck = std::move(check);
}

bool TRpScript::interruptRequested()
{
    // The stop is sticky: once the check answers true, every later call reports a stop.
    if (m_interruptCheck && m_interruptCheck())
        m_stopping = true;
    return m_stopping;
}

bool TRpScript::startEngine()
{
    if (m_engine)
        return true;
    m_engine = std::make_unique<vbs::Engine>();
    m_engine->setErrorHandler([this](const vbs::ScriptError& error) { recordError(error); });
    // Message boxes become plain messages and always answer 1.
    m_engine->setMessageBoxHook([](const QString& prompt, int, const QString&) {
        datanotices::showMessage(prompt);
        return 1;
    });
    m_engine->setInterruptCheck([this] { return interruptRequested(); });
    for (const TRpDispatchList* list : {&globalObjects(), &m_namedObjects}) {
        for (const TRpDispatchList::Entry& entry : list->entries())
            m_engine->addNamedObject(entry.name, entry.object, entry.globalMembers);
    }
    const bool parsed = m_engine->parse(m_text);
    // A stop during parsing disables the script without showing an error.
    if (m_stopped) {
        disable();
        return false;
    }
    // Parse errors are shown here, and the script is disabled.
    raisePendingError();
    if (!parsed) {
        clearNamedObjects();
        return false;
    }
    return true;
}

void TRpScript::closeEngine()
{
    // An engine that is still running a call (an error raised while a procedure calls
    // back into the host) is released when the outermost call has returned.
    if (m_callDepth > 0 && m_engine)
        m_retiredEngines.push_back(std::move(m_engine));
    m_engine.reset();
}

bool TRpScript::procedureExists(const QString& name)
{
    return startEngine() && m_engine && m_engine->hasProcedure(name);
}

vbs::Variant TRpScript::runProcedure(const QString& name, const vbs::Arguments& args)
{
    vbs::Variant result;
    if (startEngine() && m_engine && m_engine->hasProcedure(name)) {
        // Each call counts nesting, so a procedure that calls back into the host and closes the
        // engine does not destroy the engine while it runs.
        m_lastErrorCode = 0;
        ++m_callDepth;
        m_engine->call(name, args, &result);
        --m_callDepth;
        if (m_stopped)
            disable();
    }
    // Errors recorded during the call are shown once it has returned.
    raisePendingError();
    // Retired engines are freed only when the outermost call has returned.
    if (m_callDepth == 0)
        m_retiredEngines.clear();
    return result;
}

vbs::Variant TRpScript::callFunction(const QString& name)
{
    // A disabled or empty script answers an empty variant without starting the engine.
    if (m_text.isEmpty())
        return {};
    return runProcedure(name);
}

void TRpScript::callProcedure(const QString& name)
{
    callFunction(name);
}

void TRpScript::recordError(const vbs::ScriptError& error)
{
    // The engine's interrupt error after a requested stop is not treated as a script error: it
    // only marks the script stopped.
    if (error.number == vbs::ErrInterrupted && m_stopping) {
        m_stopped = true;
        return;
    }
    TRpScriptError recorded;
    recorded.code = error.number;
    recorded.source = error.source;
    recorded.description = error.description;
    recorded.line = error.line;
    recorded.position = error.column;
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    if (error.line >= 0 && error.line < lines.size()) {
        recorded.lineText = lines.at(error.line);
        if (recorded.lineText.endsWith(QLatin1Char('\r')))
            recorded.lineText.chop(1);
    }
    m_lastError = recorded;
    m_lastErrorCode = recorded.code;
    ++m_errorCount;
    if (onError)
        onError(*this);
}

void TRpScript::raisePendingError()
{
    // Does nothing when no error is pending.
    if (!m_lastError)
        return;
    const ERpScriptError error(
        scriptmessages::scriptError(m_lastError->description, m_lastError->line, m_lastError->lineText));
    // The pending error is cleared before the script is disabled and the message shown.
    m_lastError.reset();
    disable();
    showError(error.message());
}

void TRpScript::disable()
{
    // An empty text closes the engine; every later call of this script does nothing.
    m_text.clear();
    closeEngine();
}

void TRpScript::showError(const QString& message) const
{
    // Without a display set, errors go to the application's exception display.
    if (m_errorDisplay)
        m_errorDisplay(message);
    else
        datanotices::showException(message);
}
