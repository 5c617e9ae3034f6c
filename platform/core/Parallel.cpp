#include "platform/core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

void ParallelFor(size_t count, size_t threads, const std::function<void(size_t)>& body) {
    threads = std::clamp<size_t>(threads, 1, std::max<size_t>(1, count));
    if (threads == 1) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) body(i);
    };
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& w : workers) w.join();
}

size_t BandwidthThreads() { return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8); }

}  // namespace platform
