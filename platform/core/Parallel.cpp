#include "platform/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
// Threads kept waiting for work: starting threads for every pass costs more than a small pass (their
// stacks are new pages each time).
class WorkerPool {
public:
    explicit WorkerPool(size_t workers) {
        for (size_t i = 0; i < workers; ++i) m_threads.emplace_back([this, i] { Work(i); });
    }
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    size_t Workers() const { return m_threads.size(); }

    // Runs the items on the calling thread and `helpers` workers.
    void Run(size_t count, size_t helpers, const std::function<void(size_t)>& body) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_body = &body;
            m_count = count;
            m_next = 0;
            m_helpers = helpers;
            m_busy = helpers;
            ++m_round;
        }
        m_wake.notify_all();
        Take();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_busy == 0; });
        m_body = nullptr;
    }

private:
    void Take() {
        for (size_t i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) (*m_body)(i);
    }
    void Work(size_t index) {
        s_inPass = true;
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || (m_round != seen && index < m_helpers); });
                if (m_stop) return;
                seen = m_round;
            }
            Take();
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (--m_busy == 0) m_done.notify_one();
            }
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(size_t)>* m_body = nullptr;
    size_t m_count = 0, m_helpers = 0, m_busy = 0;
    std::atomic<size_t> m_next{0};
    uint64_t m_round = 0;
    bool m_stop = false;

public:
    // Whether this thread is running items of a pass (a worker always is).
    static thread_local bool s_inPass;
};
thread_local bool WorkerPool::s_inPass = false;

std::mutex g_poolMutex;  // one pass at a time uses the workers
}  // namespace

void ParallelFor(size_t count, size_t threads, const std::function<void(size_t)>& body) {
    threads = std::clamp<size_t>(threads, 1, std::max<size_t>(1, count));
    // A pass started from inside another (a merge inside a merge) runs on its own thread.
    std::unique_lock<std::mutex> own(g_poolMutex, std::defer_lock);
    if (threads == 1 || WorkerPool::s_inPass || !own.try_lock()) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    static WorkerPool pool(BandwidthThreads() - 1);
    WorkerPool::s_inPass = true;
    pool.Run(count, std::min(threads - 1, pool.Workers()), body);
    WorkerPool::s_inPass = false;
}

size_t BandwidthThreads() {
    // Asked for on every merge; the C library reads the processor count from /sys on every call.
    static const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    return threads;
}

}  // namespace platform
