// TRpPdfWriterQueue: runs the jobs it is given one after another, in the order given, on
// a thread of its own, so that compressing and writing a PDF file goes on beside the
// drawing of the next page. A full queue makes the giver wait, which keeps the memory of
// the pages not yet written bounded.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class TRpPdfWriterQueue {
public:
    explicit TRpPdfWriterQueue(size_t capacity);
    // Waits for the jobs already given, then ends the thread.
    ~TRpPdfWriterQueue();
    TRpPdfWriterQueue(const TRpPdfWriterQueue&) = delete;
    TRpPdfWriterQueue& operator=(const TRpPdfWriterQueue&) = delete;

    void post(std::function<void()> job);
    // Waits until every job given has run; rethrows the first exception a job raised.
    void waitIdle();

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    std::exception_ptr m_failure;
    size_t m_capacity;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
};
