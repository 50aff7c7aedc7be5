/*
 * Opens the closed datasets it is given and closes, when it goes out of scope, only those it
 * opened itself; QPointer lets it skip any that were deleted meanwhile.
 */
#include "data/temporarily_open.h"

#include "data/dataset.h"

#include <exception>

TTemporarilyOpen::TTemporarilyOpen(const QList<TDataSet*>& dataSets)
{
    for (TDataSet* dataSet : dataSets) {
        if (!dataSet || dataSet->active())
            continue;
        try {
            dataSet->open();
            m_opened.append(dataSet);
        } catch (const std::exception&) {
            // Left closed; the caller's reading of it names the failure.
        }
    }
}

TTemporarilyOpen::~TTemporarilyOpen()
{
    for (const QPointer<TDataSet>& dataSet : std::as_const(m_opened)) {
        if (dataSet)
            dataSet->close();
    }
}
