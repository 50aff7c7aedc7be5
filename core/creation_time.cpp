/*
 * Picks the creation time stamped into written files.
 */
#include "core/creation_time.h"

#include <QTimeZone>

QDateTime velCreationTime()
{
    bool valid = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&valid);
    // Unset, unparsable or negative values fall back to the current local time.
    if (valid && seconds >= 0)
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    return QDateTime::currentDateTime();
}
