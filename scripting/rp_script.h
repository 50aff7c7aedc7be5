// TRpScript: the script host. It owns one script text, runs it in a VBScript engine made
// on first use, lets the script see named objects (its own and the process-wide ones such
// as "RPGLOBAL"), calls the script's procedures by name, and turns every script error
// into one message: "Script Error", the description, "At line " and the line's text.
// After an error the script is disabled: its text is emptied, so later calls do nothing.
#pragma once

#include "core/component.h"
#include "core/error.h"
#include "scripting/vbscript/dispatch.h"
#include "scripting/vbscript/variant.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vbs {
class Engine;
class ScriptError;
} // namespace vbs

class ERpDuplicateDispatch : public EVelError {
    using EVelError::EVelError;
};
class ERpDispatchObjectNotFound : public EVelError {
    using EVelError::EVelError;
};
class ERpScriptError : public EVelError {
    using EVelError::EVelError;
};

// Named objects: names compared without regard to case, in the order they were added.
class TRpDispatchList {
public:
    struct Entry {
        QString name;
        vbs::DispatchPtr object;
        bool globalMembers = false;
    };

    // Raises ERpDuplicateDispatch when the name is taken.
    void add(const QString& name, vbs::DispatchPtr object, bool globalMembers);
    const Entry* find(const QString& name) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    std::vector<Entry> m_entries;
};

// A recorded script error: its code, description, 0-based line and that line's text.
struct TRpScriptError {
    int code = 0;
    QString source;
    QString description;
    int line = 0;
    int position = 0;
    QString lineText;
};

class TRpScript : public TComponent {
    Q_OBJECT
public:
    explicit TRpScript(TComponent* owner = nullptr);
    ~TRpScript() override;

    // The objects every script sees ("RPGLOBAL" with global members).
    static TRpDispatchList& globalObjects();

    const QString& scriptText() const { return m_text; }
    // A different text closes the engine; the next call parses it afresh.
    void setScriptText(const QString& text);

    virtual void clearNamedObjects();
    virtual void raisePendingError();
    virtual void addNamedObject(const QString& name, vbs::DispatchPtr object, bool globalMembers);
    virtual vbs::DispatchPtr findNamedObject(const QString& name) const;
    // Empty without running anything when the text is empty.
    virtual vbs::Variant callFunction(const QString& name);
    virtual void callProcedure(const QString& name);

    bool startEngine();
    bool procedureExists(const QString& name);
    // Runs a procedure with arguments in call order; a name the script does not define
    // gives Empty and no error. A script error is shown and disables the script.
    vbs::Variant runProcedure(const QString& name, const vbs::Arguments& args = {});
    void closeEngine();

    int lastErrorCode() const { return m_lastErrorCode; }
    // Script errors recorded so far.
    int errorCount() const { return m_errorCount; }

    // Fired when an error is recorded.
    std::function<void(TRpScript&)> onError;
    // Where error messages go; the application's exception display by default.
    void setErrorDisplay(std::function<void(const QString& message)> display) { m_errorDisplay = std::move(display); }
    // Polled while the script runs (every few thousand steps); true stops the running call
    // at once. A stop is no script error: nothing is shown, and the script is disabled
    // for the rest of its life, like after an error.
    void setInterruptCheck(std::function<bool()> check);
    // True once a call was stopped by the interrupt check.
    bool stopped() const { return m_stopped; }
    // Shows a message through the error display.
    void showError(const QString& message) const;

private:
    void recordError(const vbs::ScriptError& error);
    bool interruptRequested();
    // Empties the text, so every later call does nothing.
    void disable();

    QString m_text;
    TRpDispatchList m_namedObjects;
    std::unique_ptr<vbs::Engine> m_engine;
    std::vector<std::unique_ptr<vbs::Engine>> m_retiredEngines;
    int m_callDepth = 0;
    std::optional<TRpScriptError> m_lastError;
    int m_lastErrorCode = 0;
    int m_errorCount = 0;
    std::function<void(const QString&)> m_errorDisplay;
    std::function<bool()> m_interruptCheck;
    bool m_stopping = false;
    bool m_stopped = false;
};
