#pragma once
// One thread for work that must not hold up the frame (writing a file), where only the latest job
// matters: a job handed over while an earlier one still waits takes its place, so a slow disk never
// builds a queue. Jobs run one at a time, in the order they were handed over.
//
//   m_writer.Post([bytes = std::move(bytes)] { Files::WriteAllBytes(path, bytes); });
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class BackgroundJob {
public:
    BackgroundJob() = default;
    // Finishes the job running and the one waiting, then ends the thread.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Hands `job` to the thread (started with the first job); a job still waiting is dropped for it.
    void Post(std::function<void()> job);
    // Returns once no job is waiting or running.
    void Wait();
    // How many jobs were dropped for a later one.
    unsigned long Dropped() const;

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::function<void()> m_waiting;
    bool m_running = false;
    bool m_stop = false;
    unsigned long m_dropped = 0;
    std::thread m_thread;
};

}  // namespace platform
