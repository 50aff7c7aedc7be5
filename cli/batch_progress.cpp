/*
 * Counts finished and failed jobs against a timer started at construction and writes a status line
 * to standard error. jobDone shows the line at most once a second and never for the last job,
 * which leaves the closing line to finish. The line gives the rate and, while jobs remain, the
 * estimated time left; otherwise it gives the total time.
 */
#include "cli/batch_progress.h"

#include "cli/command.h"

namespace cli {

namespace {

// For example, 3725 seconds gives "1:02:05" and 125 seconds gives "2:05"; the leading field is not
// padded.
QString duration(qint64 seconds)
{
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3").arg(seconds / 3600).arg(twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(twoDigits(seconds % 60));
}

} // namespace

BatchProgress::BatchProgress(int jobs, bool quiet) : m_jobs(jobs), m_quiet(quiet)
{
    m_timer.start();
}

void BatchProgress::jobDone(bool failed)
{
    ++m_done;
    if (failed)
        ++m_failed;
    // The last job is not shown here, so finish does not print the same line twice.
    if (m_quiet || m_timer.elapsed() - m_lastShown < 1000 || m_done == m_jobs)
        return;
    m_lastShown = m_timer.elapsed();
    printError(line());
}

void BatchProgress::finish()
{
    if (!m_quiet)
        printError(line());
}

QString BatchProgress::line() const
{
    // Elapsed time is clamped to at least 1 ms, so the rate below never divides by zero.
    const double seconds = qMax<qint64>(m_timer.elapsed(), 1) / 1000.0;
    const double rate = m_done / seconds;
    QString text = QStringLiteral("velmor-run: %1 of %2 jobs done, %3 failed, %4 jobs/s")
                       .arg(m_done)
                       .arg(m_jobs)
                       .arg(m_failed)
                       .arg(rate, 0, 'f', 1);
    // For example, 10 of 40 jobs done in 5 s gives a rate of 2, and 30 / 2 gives "about 0:15
    // left". With no jobs done the rate is 0, so the line shows the elapsed time instead.
    if (m_done < m_jobs && rate > 0)
        text += QStringLiteral(", about %1 left").arg(duration(qint64((m_jobs - m_done) / rate + 0.5)));
    else
        text += QStringLiteral(" in %1").arg(duration(qint64(seconds + 0.5)));
    return text;
}

} // namespace cli
