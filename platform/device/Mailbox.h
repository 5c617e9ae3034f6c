#pragma once
// Hands one value from a thread that is not the frame loop's (a service's completion) to the frame
// loop, which takes it during its own step. A later value replaces one not yet taken.
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

template <typename T>
class Mailbox {
public:
    void Post(T value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    std::optional<T> Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::optional<T> out = std::move(m_value);
        m_value.reset();
        return out;
    }

private:
    std::mutex m_mutex;
    std::optional<T> m_value;
};

}  // namespace platform
