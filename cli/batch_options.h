// The runner's batch options: one report run once per line of a job file.
#pragma once

#include <QString>

namespace cli {

struct BatchOptions {
    QString jobsFile;
    QString report;
    QString outputDir; // the folder every job's output is named in; empty: the current one
    int shardIndex = 0; // --shard K/N: only jobs K, K + N, K + 2N, ... (counted from 0)
    int shardCount = 1;
    bool skipExisting = false;
    bool quiet = false;
    int timeoutSeconds = 0; // per job; 0: no limit
    bool xlsxSheetPerPage = false; // the .xlsx jobs write a worksheet per page

    // Reads "K/N" with 0 <= K < N; false with `error` otherwise.
    bool readShard(const QString& text, QString& error);
};

} // namespace cli
