/*
 * A bounded job queue drained by one worker thread that starts in the constructor. post, waitIdle
 * and the worker share one mutex and one condition variable, so each change wakes every waiter and
 * each wait rechecks its own predicate. The worker holds the lock except while a job runs, and
 * only the first exception a job throws is kept for waitIdle.
 */
#include "engine/pdf/rp_pdf_writer_queue.h"

// A capacity of zero becomes one, so a post into an empty queue never blocks forever.
TRpPdfWriterQueue::TRpPdfWriterQueue(size_t capacity) : m_capacity(capacity > 0 ? capacity : 1)
{
    m_thread = std::thread([this] { work(); });
}

TRpPdfWriterQueue::~TRpPdfWriterQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TRpPdfWriterQueue::post(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.size() < m_capacity; });
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
}

void TRpPdfWriterQueue::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void TRpPdfWriterQueue::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before unlocking, so waitIdle cannot see the emptied queue and return while the
        // popped job still runs.
        m_running = true;
        lock.unlock();
        m_changed.notify_all();
        try {
            job();
        } catch (...) {
            lock.lock();
            if (!m_failure)
                m_failure = std::current_exception();
            lock.unlock();
        }
        job = nullptr;
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}
