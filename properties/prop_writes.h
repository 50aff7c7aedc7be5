// TVelPropWrites: the values a control editor stores into components, collected first
// and written together, so that an edit of a whole selection is checked as one and
// becomes one undoable step. A value that does not fit its property refuses the edit.
#pragma once

#include "core/stream_value.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class TComponent;

class TVelPropWrites {
public:
    struct Write {
        QPointer<TComponent> component;
        QString path;
        QString text;
        // An extra stored value of the object at `path` ("" for the component itself)
        // instead of a published one: its name, value, and whether it is present.
        QString extraName;
        TStreamValue extraValue;
        bool extraPresent = false;
    };

    // Records a value in the property's text form. A missing property is skipped for
    // that component (answers false, refuses nothing); a text the property cannot
    // take refuses the whole edit with the conversion's message.
    bool setText(TComponent* component, const QString& path, const QString& text);
    // The same for a typed value (bool, enumeration, colour, component reference).
    bool setValue(TComponent* component, const QString& path, const QVariant& value);

    // Records an extra stored value (a picture's "Data", a rich text's "BinaryLines") of
    // the object at the published path `objectPath`; an absent value empties it. Skipped
    // (false) when that object does not keep such a value.
    bool setExtra(TComponent* component, const QString& objectPath, const QString& name, const TStreamValue& value,
                  bool present = true);

    // Refuses the edit with a message for the person editing.
    void refuse(const QString& message);
    bool isRefused() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    const QList<Write>& writes() const { return m_writes; }
    bool isEmpty() const { return m_writes.isEmpty(); }
    // The components written to, each once, in the order of their first write.
    QList<TComponent*> components() const;
    // Writes every recorded value; values are checked already, so nothing fails here
    // except a component that went away meanwhile.
    void apply() const;

private:
    QList<Write> m_writes;
    QString m_error;
};
