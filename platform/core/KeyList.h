#pragma once
// Keys heard of, to be gone through later in ascending order, each once. Keys mostly come in order
// and in runs (a design being made, a block told of twice), which cost nothing to keep so; a list
// out of order is sorted when it is read, or when it has grown to twice what it held after its last
// sorting, so a key told of many times between two reads does not pile up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class KeyList {
public:
    void Add(uint64_t key) {
        if (!m_keys.empty()) {
            if (key == m_keys.back()) return;
            if (key < m_keys.back()) m_sorted = false;
        }
        m_keys.push_back(key);
        if (!m_sorted && m_keys.size() > 2 * m_tidy + 1024) Tidy();
    }
    // The keys in ascending order, each once.
    const std::vector<uint64_t>& Sorted() {
        Tidy();
        return m_keys;
    }
    bool Empty() const { return m_keys.empty(); }
    void Clear() {
        // Storage that held a whole design's worth (an open) goes; the everyday few are kept.
        if (m_keys.capacity() > 4096)
            m_keys = {};
        else
            m_keys.clear();
        m_sorted = true;
        m_tidy = 0;
    }

private:
    void Tidy() {
        if (!m_sorted) {
            std::sort(m_keys.begin(), m_keys.end());
            m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
            m_sorted = true;
        }
        m_tidy = m_keys.size();
    }

    std::vector<uint64_t> m_keys;
    bool m_sorted = true;
    size_t m_tidy = 0;  // keys after the last sorting
};

}  // namespace platform
