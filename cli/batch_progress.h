// Progress of a long batch on standard error: jobs done and failed, the rate and the time
// left, at most once a second, and a last line when the batch ends.
#pragma once

#include <QElapsedTimer>
#include <QString>

namespace cli {

class BatchProgress {
public:
    BatchProgress(int jobs, bool quiet);

    void jobDone(bool failed);
    void finish();

private:
    QString line() const;

    int m_jobs;
    bool m_quiet;
    int m_done = 0;
    int m_failed = 0;
    QElapsedTimer m_timer;
    qint64 m_lastShown = 0;
};

} // namespace cli
