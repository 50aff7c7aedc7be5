// TStatementParams: what a query's statement needs of its parameter collection, whichever
// engine's kind it is (TParams, TParameters): learning the names a statement uses, and the
// stored items files keep them as.
#pragma once

#include "core/stream_value.h"

#include <QStringList>

class TStatementParams {
public:
    virtual ~TStatementParams() = default;

    // Makes the collection hold exactly the given names in order, keeping what parameters
    // of names it had already held.
    virtual void setNames(const QStringList& names) = 0;
    // The parameters as files store them.
    virtual TStreamValue storedItems() const = 0;
    // Reads stored items; a stored name the collection holds takes the stored settings, a
    // new one is added.
    virtual void readStoredItems(const TStreamValue& stored) = 0;
    virtual bool hasParams() const = 0;
};
