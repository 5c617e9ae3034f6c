#pragma once
// One snapshot of the whole design: every placed block's id, local position, local Euler angles and colour,
// in the order of the block query, each under its key (the block's TagOrder when it was recorded).
//
// A snapshot is made from the one before it by the changes since, and shares with it every run of
// blocks that did not change: the entries lie in runs (leaves) of at most kLeafSize, each kept once
// however many snapshots hold it, so taking a snapshot costs what changed (and a small list of the
// runs), and comparing two finds their differences by skipping the runs they share.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "scene/BlockColor.h"

class BlockSnapshot {
public:
    struct BlockData {
        platform::SharedText id;
        platform::Vector3 pos{0.0f};
        platform::Vector3 rot{0.0f};
        BlockColor color{};
    };
    struct Entry {
        uint64_t key = 0;
        BlockData data;
    };
    // One change to make: the block of `key` now stands as `data`, or is gone (`erase`).
    struct Change {
        uint64_t key = 0;
        bool erase = false;
        BlockData data;
    };

    static constexpr size_t kLeafSize = 64;

    BlockSnapshot() = default;
    BlockSnapshot(const BlockSnapshot& other);
    BlockSnapshot& operator=(const BlockSnapshot& other);
    BlockSnapshot(BlockSnapshot&& other) noexcept;
    BlockSnapshot& operator=(BlockSnapshot&& other) noexcept;
    ~BlockSnapshot();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The i-th block in order. The changing form gives this snapshot its own copy of the run first.
    const BlockData& operator[](size_t i) const;
    BlockData& operator[](size_t i);
    uint64_t KeyAt(size_t i) const;
    // The block under `key`, or null.
    const BlockData* Find(uint64_t key) const;

    // Makes the changes, given in ascending order of key with each key at most once.
    void Apply(const std::vector<Change>& changes);
    void Clear();

    // Calls f(key) for every key whose block one of the two snapshots has and the other has not, or
    // has otherwise (another id or colour, or positions or angles that differ in any bit), in ascending order.
    // Runs the two share are skipped unread.
    template <typename F>
    static void ForEachDifference(const BlockSnapshot& a, const BlockSnapshot& b, F f);

    // Every entry in order: for (const Entry& e : snapshot.Entries()) ...
    class EntryRange;
    EntryRange Entries() const;

    // Runs held, and how many of them this snapshot and another hold both (kept once for the two).
    size_t LeafCount() const { return m_leaves.size(); }
    size_t SharedLeaves(const BlockSnapshot& other) const;

    static bool Same(const BlockData& a, const BlockData& b);

private:
    struct Leaf {
        uint32_t refs = 1;
        std::vector<Entry> entries;  // ascending keys, never empty
    };
    static void Retain(Leaf* leaf) { ++leaf->refs; }
    static void Release(Leaf* leaf);
    // The leaf at `index`, this snapshot's own (copied when shared).
    Leaf& Own(size_t index);
    // The first leaf whose last key is at least `key` (m_leaves.size() when none is).
    size_t LeafFor(uint64_t key) const;
    void Recount();

    std::vector<Leaf*> m_leaves;
    std::vector<size_t> m_ends;  // entries up to and including each leaf
    size_t m_size = 0;

public:
    class EntryRange {
    public:
        class Iterator {
        public:
            Iterator(const std::vector<Leaf*>* leaves, size_t leaf, size_t entry)
                : m_leaves(leaves), m_leaf(leaf), m_entry(entry) {}
            const Entry& operator*() const { return (*m_leaves)[m_leaf]->entries[m_entry]; }
            const Entry* operator->() const { return &**this; }
            Iterator& operator++() {
                if (++m_entry == (*m_leaves)[m_leaf]->entries.size()) {
                    ++m_leaf;
                    m_entry = 0;
                }
                return *this;
            }
            bool operator==(const Iterator& o) const { return m_leaf == o.m_leaf && m_entry == o.m_entry; }
            bool operator!=(const Iterator& o) const { return !(*this == o); }

        private:
            const std::vector<Leaf*>* m_leaves;
            size_t m_leaf, m_entry;
        };
        explicit EntryRange(const std::vector<Leaf*>* leaves) : m_leaves(leaves) {}
        Iterator begin() const { return Iterator(m_leaves, 0, 0); }
        Iterator end() const { return Iterator(m_leaves, m_leaves->size(), 0); }

    private:
        const std::vector<Leaf*>* m_leaves;
    };
};

inline BlockSnapshot::EntryRange BlockSnapshot::Entries() const { return EntryRange(&m_leaves); }

template <typename F>
void BlockSnapshot::ForEachDifference(const BlockSnapshot& a, const BlockSnapshot& b, F f) {
    size_t la = 0, lb = 0, ea = 0, eb = 0;
    const size_t na = a.m_leaves.size(), nb = b.m_leaves.size();
    while (la < na || lb < nb) {
        // A run both hold, met at its start on both sides, is the same in both.
        if (la < na && lb < nb && ea == 0 && eb == 0 && a.m_leaves[la] == b.m_leaves[lb]) {
            ++la;
            ++lb;
            continue;
        }
        const Entry* x = la < na ? &a.m_leaves[la]->entries[ea] : nullptr;
        const Entry* y = lb < nb ? &b.m_leaves[lb]->entries[eb] : nullptr;
        bool stepA = false, stepB = false;
        if (x && (!y || x->key < y->key)) {
            f(x->key);
            stepA = true;
        } else if (y && (!x || y->key < x->key)) {
            f(y->key);
            stepB = true;
        } else {
            if (!Same(x->data, y->data)) f(x->key);
            stepA = stepB = true;
        }
        if (stepA && ++ea == a.m_leaves[la]->entries.size()) {
            ++la;
            ea = 0;
        }
        if (stepB && ++eb == b.m_leaves[lb]->entries.size()) {
            ++lb;
            eb = 0;
        }
    }
}
