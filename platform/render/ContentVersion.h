#pragma once
// A number naming one state of a resource's contents (a mesh's data, a texture's pixels). Numbers are
// unique across every resource of the run, so a new resource made where a freed one lived never
// passes for it, and a copy has a number of its own.
#include <atomic>
#include <cstdint>

namespace platform {

class ContentVersion {
public:
    ContentVersion() : m_value(Next()) {}
    ContentVersion(const ContentVersion&) : m_value(Next()) {}
    ContentVersion& operator=(const ContentVersion&) {
        m_value = Next();
        return *this;
    }
    void Bump() { m_value = Next(); }
    uint64_t Value() const { return m_value; }

private:
    static uint64_t Next() {
        // Meshes are filled on worker threads too (a large rebuild merges several at once).
        static std::atomic<uint64_t> s_last{0};
        return s_last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    uint64_t m_value;
};

}  // namespace platform
