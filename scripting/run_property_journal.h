// TRunPropertyJournal: what a run's script changed in the document, put back when the run
// ends. A script sets colours, captions and expressions of the report's own controls,
// changes string lists (the script's own lines among them) and creates components while
// the report prints; those changes belong to that run, not to the design, so the document
// shows, runs again and saves afterwards exactly what it held before the run.
#pragma once

#include "scripting/automation_values.h"

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <vector>

class TRunPropertyJournal : public QObject {
public:
    // Watches every change a script makes from now on; `owner` ends the journal (and with
    // it the run's changes) when it goes.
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
    struct LinesEntry {
        QPointer<TStrings> lines;
        QStringList before;
    };
    void record(QObject* object, const QMetaProperty& property);
    void recordValue(QObject* object, const QMetaProperty& property);
    // Every value of a sub-object about to be replaced as a whole.
    void recordSubObject(QObject* object);
    void recordLines(TStrings* lines);
    void putBack();

    std::vector<Entry> m_entries;
    std::vector<LinesEntry> m_lines;
    std::vector<QPointer<TComponent>> m_created;
    automation::TRunChangeWatcher m_previous;
};
