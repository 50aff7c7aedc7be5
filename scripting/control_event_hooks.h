// The script procedures a control's notifications call: click and double click, and for a
// control that takes the focus, entering and leaving it. They are kept with the control,
// so every bridge that reaches the control sees and changes the same hooks, and they go
// when the control goes. A notification the control's class does not send is never hooked.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TRpScript;

class TControlEventHooks : public QObject {
    Q_OBJECT
public:
    enum Event { Click, DblClick, Enter, Exit, EventCount };

    // The control's hooks, made and connected to its notifications on first need.
    static TControlEventHooks* of(QObject* control);

    QString procedure(Event event) const { return m_procedures[event]; }
    void setProcedure(Event event, const QString& name) { m_procedures[event] = name; }
    TRpScript* script() const { return m_script; }
    void setScript(TRpScript* script) { m_script = script; }

    // Calls the event's procedure with no arguments, ignoring its result. An event with a
    // procedure but no script shows "No Script SET" through the application's error
    // display; script errors are shown by the script host.
    void fire(Event event);

private:
    explicit TControlEventHooks(QObject* control);

    QString m_procedures[EventCount];
    QPointer<TRpScript> m_script;
};
