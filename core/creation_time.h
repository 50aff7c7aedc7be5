// The creation time written into output files (PDF, spreadsheets): the moment of writing,
// or the time that SOURCE_DATE_EPOCH names (seconds since 1970, UTC) so that the same
// report gives the same bytes each time it is written.
#pragma once

#include <QDateTime>

QDateTime velCreationTime();
