#pragma once
// A set of pointers kept in the order they were added (an erased one's place goes to the last), in
// one flat list beside an open-addressed table of positions. Adding, finding and erasing allocate
// nothing once the storage has grown to the set's size, and Clear keeps the storage, so a set that
// hears of tens of thousands of objects between two uses costs no allocation per object.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class PointerSet {
public:
    // True when it was not in the set yet.
    bool Insert(T* pointer) {
        // Reports come in runs for one object; the last one added needs no look in the table.
        if (!m_items.empty() && m_items.back() == pointer) return false;
        if ((m_items.size() + 1) * 2 > m_table.size()) Grow();
        size_t slot = Home(pointer);
        for (; m_table[slot]; slot = Next(slot))
            if (m_items[m_table[slot] - 1] == pointer) return false;
        m_items.push_back(pointer);
        m_table[slot] = static_cast<uint32_t>(m_items.size());
        return true;
    }
    // True when it was in the set.
    bool Erase(const T* pointer) {
        const size_t slot = Find(pointer);
        if (slot == kNone) return false;
        const uint32_t position = m_table[slot];
        T* last = m_items.back();
        if (last != pointer) {
            m_table[Find(last)] = position;
            m_items[position - 1] = last;
        }
        m_items.pop_back();
        Vacate(slot);
        return true;
    }
    bool Contains(const T* pointer) const { return Find(pointer) != kNone; }
    size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    void Clear() {
        if (m_items.empty()) return;
        // Storage that held a whole design's worth (an open) goes; the everyday few are kept.
        if (m_items.size() > kKeptItems) {
            m_items = {};
            m_table = {};
            m_bits = 0;
            return;
        }
        m_items.clear();
        std::fill(m_table.begin(), m_table.end(), 0u);
    }
    void Swap(PointerSet& other) {
        m_items.swap(other.m_items);
        m_table.swap(other.m_table);
        std::swap(m_bits, other.m_bits);
    }
    // The members in order.
    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
    static constexpr size_t kNone = ~size_t(0);
    static constexpr size_t kKeptItems = 4096;
    size_t Home(const T* pointer) const {
        // Fibonacci hashing: the multiply spreads the address's middle bits over the top ones.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> (64 - m_bits));
    }
    size_t Next(size_t slot) const { return (slot + 1) & (m_table.size() - 1); }
    size_t Find(const T* pointer) const {
        if (m_table.empty()) return kNone;
        for (size_t slot = Home(pointer); m_table[slot]; slot = Next(slot))
            if (m_items[m_table[slot] - 1] == pointer) return slot;
        return kNone;
    }
    // Empties a slot, moving later entries of the same run back so every entry stays reachable from
    // its home slot without markers for erased ones.
    void Vacate(size_t hole) {
        for (size_t slot = Next(hole); m_table[slot]; slot = Next(slot)) {
            const size_t home = Home(m_items[m_table[slot] - 1]);
            // The entry may fill the hole when its home does not lie cyclically in (hole, slot].
            const bool reachable = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
            if (reachable) continue;
            m_table[hole] = m_table[slot];
            hole = slot;
        }
        m_table[hole] = 0;
    }
    void Grow() {
        m_bits = m_table.empty() ? 4 : m_bits + 1;
        m_table.assign(size_t(1) << m_bits, 0u);
        for (size_t i = 0; i < m_items.size(); ++i) {
            size_t slot = Home(m_items[i]);
            while (m_table[slot]) slot = Next(slot);
            m_table[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    std::vector<T*> m_items;
    std::vector<uint32_t> m_table;  // position in m_items plus one; 0 is an empty slot
    int m_bits = 0;                 // the table holds 2^m_bits slots
};

}  // namespace platform
