// IVelTextEditor: how text windows (memo, script and query editors) talk to their
// editing box, whichever editor class the program uses. Implementations are owned by
// their window; the interface carries no reference counting.
#pragma once

#include <QString>

#include <functional>

class IVelTextEditor {
public:
    virtual ~IVelTextEditor() = default;

    virtual QString getText() const = 0;
    virtual void setText(const QString& text) = 0;
    // The name of the syntax highlighting in use.
    virtual QString getHighlighter() const = 0;
    // Chooses the highlighting by name ("SQL", "VBScript"; the plain memo ignores it).
    virtual void setHighlighter(const QString& name) = 0;
    virtual void setSelText(const QString& text) = 0;
    virtual QString getSelText() const = 0;
    virtual void setOnChange(std::function<void()> handler) = 0;
};
