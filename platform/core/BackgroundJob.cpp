/*
 * Post() fills the single slot m_waiting and Run(), on the worker thread, empties it. m_mutex
 * guards both, but the job itself runs unlocked, so Post() need not wait for it. m_wake announces
 * a job or the stop; m_idle tells Wait() that a job has ended.
 */
#include "platform/core/BackgroundJob.h"

namespace platform {

BackgroundJob::~BackgroundJob() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void BackgroundJob::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting) ++m_dropped;
        m_waiting = std::move(job);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void BackgroundJob::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_waiting && !m_running; });
}

unsigned long BackgroundJob::Dropped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

void BackgroundJob::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_waiting || m_stop; });
        // A job handed over before the stop still runs: it is what the owner last asked for.
        if (!m_waiting) return;
        std::function<void()> job = std::move(m_waiting);
        // A moved-from std::function may still test as full, which would run the job again.
        m_waiting = nullptr;
        m_running = true;
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
        m_idle.notify_all();
    }
}

}  // namespace platform
