// TRunPropertyJournal: what a run's script changed in the document, put back when the run
// ends. A script sets colours, captions and expressions of the report's own controls while
// the report prints; those changes belong to that run, not to the design, so the document
// shows and saves afterwards exactly what it held before the run.
#pragma once

#include "scripting/automation_values.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <vector>

class TRunPropertyJournal : public QObject {
public:
    // Watches every property a script writes from now on; `owner` ends the journal (and
    // with it the run's changes) when it goes.
    explicit TRunPropertyJournal(QObject* owner);
    ~TRunPropertyJournal() override;
    TRunPropertyJournal(const TRunPropertyJournal&) = delete;
    TRunPropertyJournal& operator=(const TRunPropertyJournal&) = delete;

private:
    struct Entry {
        QPointer<QObject> object;
        QMetaProperty property;
        QVariant before;
    };
    void record(QObject* object, const QMetaProperty& property);
    void putBack();

    std::vector<Entry> m_entries;
    automation::TPropertyWriteWatcher m_previous;
};
