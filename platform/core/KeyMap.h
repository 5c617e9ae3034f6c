#pragma once
// A map from 64-bit keys (never 0: an empty slot) to small values, held in one open-addressed table
// of key and value pairs. Finding, adding and erasing allocate nothing once the table has grown to
// the map's size, and an entry costs its key and value and the table's slack, not a node of its own:
// a design keeps one entry a block in maps like this.
//
// Keys that are serial numbers given out in runs (a design made block by block) keep neighbouring
// slots with KeyHash::Serial, so a run is one sweep through memory; any other keys (addresses,
// packed coordinates) are spread over the table by KeyHash::Mixed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Assert.h"

namespace platform {

namespace KeyHash {
struct Serial {
    // The higher bits folded in part runs that lie far apart.
    uint64_t operator()(uint64_t key) const { return key ^ (key >> 21) ^ (key >> 42); }
};
struct Mixed {
    // Fibonacci hashing, the high half of the product folded down.
    uint64_t operator()(uint64_t key) const {
        const uint64_t h = key * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 32);
    }
};
}  // namespace KeyHash

template <typename V, typename Hash = KeyHash::Serial>
class KeyMap {
public:
    // The value of the key, or null.
    V* Find(uint64_t key) {
        const size_t slot = Slot(key);
        return slot == kNone ? nullptr : &m_slots[slot].value;
    }
    const V* Find(uint64_t key) const { return const_cast<KeyMap*>(this)->Find(key); }
    bool Contains(uint64_t key) const { return Slot(key) != kNone; }

    // The value of the key, made from V() when the key was not in the map.
    V& operator[](uint64_t key) {
        PLATFORM_ASSERT(key != 0, "KeyMap::operator[](): 0 is no key");
        if ((m_size + 1) * 4 > m_slots.size() * 3) Grow();
        size_t slot = Home(key);
        for (; m_slots[slot].key; slot = Next(slot))
            if (m_slots[slot].key == key) return m_slots[slot].value;
        m_slots[slot].key = key;
        m_slots[slot].value = V();
        ++m_size;
        return m_slots[slot].value;
    }

    // True when it was in the map.
    bool Erase(uint64_t key) {
        size_t hole = Slot(key);
        if (hole == kNone) return false;
        // Later entries of the same run move back, so every entry stays reachable from its home slot
        // without markers for erased ones.
        for (size_t slot = Next(hole); m_slots[slot].key; slot = Next(slot)) {
            const size_t home = Home(m_slots[slot].key);
            const bool reachable = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
            if (reachable) continue;
            m_slots[hole] = std::move(m_slots[slot]);
            hole = slot;
        }
        m_slots[hole].key = 0;
        m_slots[hole].value = V();
        --m_size;
        return true;
    }

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    void Clear() {
        m_slots.clear();
        m_size = 0;
        m_bits = 0;
    }
    // Room for `count` entries without growing.
    void Reserve(size_t count) {
        while (count * 4 > m_slots.size() * 3) Grow();
    }

    // Calls f(key, value) for every entry, in no particular order; f must not change the map.
    template <typename F>
    void ForEach(F f) const {
        for (const Entry& e : m_slots)
            if (e.key) f(e.key, e.value);
    }

private:
    struct Entry {
        uint64_t key = 0;
        V value{};
    };
    static constexpr size_t kNone = ~size_t(0);

    size_t Home(uint64_t key) const { return static_cast<size_t>(Hash()(key) & (m_slots.size() - 1)); }
    size_t Next(size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }
    size_t Slot(uint64_t key) const {
        if (m_slots.empty() || key == 0) return kNone;
        for (size_t slot = Home(key); m_slots[slot].key; slot = Next(slot))
            if (m_slots[slot].key == key) return slot;
        return kNone;
    }
    void Grow() {
        std::vector<Entry> old = std::move(m_slots);
        m_bits = old.empty() ? 4 : m_bits + 1;
        m_slots.assign(size_t(1) << m_bits, Entry{});
        for (Entry& e : old) {
            if (!e.key) continue;
            size_t slot = Home(e.key);
            while (m_slots[slot].key) slot = Next(slot);
            m_slots[slot] = std::move(e);
        }
    }

    std::vector<Entry> m_slots;
    size_t m_size = 0;
    int m_bits = 0;  // the table holds 2^m_bits slots
};

}  // namespace platform
