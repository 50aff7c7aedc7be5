// TTemporarilyOpen: datasets opened for a while, to read their fields or to try an
// expression over them, and closed again when it ends, so looking at a document's data
// never leaves datasets open (an open dataset is stored as Active).
#pragma once

#include <QList>
#include <QPointer>

class TDataSet;

class TTemporarilyOpen {
public:
    // Opens those of `dataSets` that are closed; one that cannot open stays closed, and
    // whatever reads it afterwards reports why.
    explicit TTemporarilyOpen(const QList<TDataSet*>& dataSets);
    // Closes the datasets it opened.
    ~TTemporarilyOpen();
    TTemporarilyOpen(const TTemporarilyOpen&) = delete;
    TTemporarilyOpen& operator=(const TTemporarilyOpen&) = delete;

private:
    QList<QPointer<TDataSet>> m_opened;
};
