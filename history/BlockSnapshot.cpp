/*
 * Keeps a design as a list of entries in ascending key order, cut into reference-counted runs that
 * several snapshots can hold at once. Copying a snapshot copies only the run pointers and raises
 * their counts; a write first goes through Own(), which gives this snapshot a private run if
 * others hold it too. Apply() edits the runs and ends in Recount(), which rebuilds the running
 * totals that access by index searches. The counts are plain integers, so snapshots that share
 * runs must not be copied, changed or destroyed on several threads at once.
 */
#include "history/BlockSnapshot.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/core/Assert.h"

BlockSnapshot::BlockSnapshot(const BlockSnapshot& other)
    : m_leaves(other.m_leaves), m_ends(other.m_ends), m_size(other.m_size) {
    for (Leaf* leaf : m_leaves) Retain(leaf);
}

// A run both sides already hold is counted up here and down again in Clear(), so its count ends as
// it began.
BlockSnapshot& BlockSnapshot::operator=(const BlockSnapshot& other) {
    if (this == &other) return *this;
    for (Leaf* leaf : other.m_leaves) Retain(leaf);
    Clear();
    m_leaves = other.m_leaves;
    m_ends = other.m_ends;
    m_size = other.m_size;
    return *this;
}

// The references change hands with the pointers, so no count is touched; the source is left empty.
BlockSnapshot::BlockSnapshot(BlockSnapshot&& other) noexcept
    : m_leaves(std::move(other.m_leaves)), m_ends(std::move(other.m_ends)), m_size(other.m_size) {
    other.m_leaves.clear();
    other.m_ends.clear();
    other.m_size = 0;
}

// Clear() empties both lists first, so the swap leaves the source empty ones and only its size
// needs resetting.
BlockSnapshot& BlockSnapshot::operator=(BlockSnapshot&& other) noexcept {
    if (this == &other) return *this;
    Clear();
    m_leaves.swap(other.m_leaves);
    m_ends.swap(other.m_ends);
    m_size = other.m_size;
    other.m_size = 0;
    return *this;
}

BlockSnapshot::~BlockSnapshot() { Clear(); }

void BlockSnapshot::Release(Leaf* leaf) {
    if (--leaf->refs == 0) delete leaf;
}

void BlockSnapshot::Clear() {
    for (Leaf* leaf : m_leaves) Release(leaf);
    m_leaves.clear();
    m_ends.clear();
    m_size = 0;
}

// Comparing bits makes 0.0 and -0.0 count as different, though == would call them equal.
bool BlockSnapshot::Same(const BlockData& a, const BlockData& b) {
    return a.id == b.id && a.color == b.color && std::memcmp(&a.pos, &b.pos, sizeof a.pos) == 0 && std::memcmp(&a.rot, &b.rot, sizeof a.rot) == 0;
}

// With three holders, the copy starts at count 1 and the old run drops to 2. Entry positions stay
// the same, but iterators taken before the call still point into the old run.
BlockSnapshot::Leaf& BlockSnapshot::Own(size_t index) {
    Leaf*& leaf = m_leaves[index];
    if (leaf->refs > 1) {
        Leaf* copy = new Leaf;
        copy->entries = leaf->entries;
        Release(leaf);
        leaf = copy;
    }
    return *leaf;
}

// For runs ending in keys 10, 20 and 30, key 15 or 20 gives 1 and key 31 gives 3. The run found
// need not contain the key. back() relies on no run being empty.
size_t BlockSnapshot::LeafFor(uint64_t key) const {
    return static_cast<size_t>(std::lower_bound(m_leaves.begin(), m_leaves.end(), key,
                                                [](const Leaf* leaf, uint64_t k) { return leaf->entries.back().key < k; }) -
                               m_leaves.begin());
}

const BlockSnapshot::BlockData* BlockSnapshot::Find(uint64_t key) const {
    const size_t l = LeafFor(key);
    if (l == m_leaves.size()) return nullptr;
    const std::vector<Entry>& entries = m_leaves[l]->entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const Entry& e, uint64_t k) { return e.key < k; });
    return it != entries.end() && it->key == key ? &it->data : nullptr;
}

const BlockSnapshot::BlockData& BlockSnapshot::operator[](size_t i) const {
    PLATFORM_ASSERT(i < m_size, "BlockSnapshot::operator[](): index out of range");
    // The first total above i marks the run: with totals 64 and 100, index 63 is in run 0 and
    // index 64 is entry 0 of run 1.
    const size_t l = static_cast<size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), i) - m_ends.begin());
    return m_leaves[l]->entries[i - (l ? m_ends[l - 1] : 0)].data;
}

// Use the reference at once: a snapshot copied later shares this run, and a write through a kept
// reference would show in both.
BlockSnapshot::BlockData& BlockSnapshot::operator[](size_t i) {
    PLATFORM_ASSERT(i < m_size, "BlockSnapshot::operator[](): index out of range");
    const size_t l = static_cast<size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), i) - m_ends.begin());
    return Own(l).entries[i - (l ? m_ends[l - 1] : 0)].data;
}

uint64_t BlockSnapshot::KeyAt(size_t i) const {
    PLATFORM_ASSERT(i < m_size, "BlockSnapshot::KeyAt(): index out of range");
    const size_t l = static_cast<size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), i) - m_ends.begin());
    return m_leaves[l]->entries[i - (l ? m_ends[l - 1] : 0)].key;
}

void BlockSnapshot::Apply(const std::vector<Change>& changes) {
    if (changes.empty()) return;
    for (const Change& c : changes) {
        PLATFORM_ASSERT(c.key != 0, "BlockSnapshot::Apply(): 0 is no key");
        // Searched afresh for each change, since an earlier one may have added, split or removed a
        // run.
        size_t l = LeafFor(c.key);
        if (c.erase) {
            if (l == m_leaves.size()) continue;
            const std::vector<Entry>& look = m_leaves[l]->entries;
            auto at = std::lower_bound(look.begin(), look.end(), c.key, [](const Entry& e, uint64_t k) { return e.key < k; });
            // Erasing a key that is not held does nothing, and finding that out before Own()
            // leaves a shared run uncopied.
            if (at == look.end() || at->key != c.key) continue;
            // Kept as a number because Own() may put a copy in the run's place.
            const size_t offset = static_cast<size_t>(at - look.begin());
            Leaf& leaf = Own(l);
            leaf.entries.erase(leaf.entries.begin() + static_cast<std::ptrdiff_t>(offset));
            if (leaf.entries.empty()) {
                // After Own() this snapshot is the only holder, so this deletes the run.
                Release(m_leaves[l]);
                m_leaves.erase(m_leaves.begin() + static_cast<std::ptrdiff_t>(l));
            }
            continue;
        }
        if (m_leaves.empty()) {
            Leaf* leaf = new Leaf;
            leaf->entries.reserve(kLeafSize);
            leaf->entries.push_back({c.key, c.data});
            m_leaves.push_back(leaf);
            continue;
        }
        // A key beyond every key goes into the last run, or a new one when that is full, so runs
        // filled by additions stay full.
        if (l == m_leaves.size()) {
            if (m_leaves.back()->entries.size() >= kLeafSize) {
                Leaf* leaf = new Leaf;
                leaf->entries.reserve(kLeafSize);
                leaf->entries.push_back({c.key, c.data});
                m_leaves.push_back(leaf);
                continue;
            }
            l = m_leaves.size() - 1;
        }
        const std::vector<Entry>& look = m_leaves[l]->entries;
        auto at = std::lower_bound(look.begin(), look.end(), c.key, [](const Entry& e, uint64_t k) { return e.key < k; });
        const size_t offset = static_cast<size_t>(at - look.begin());
        if (at != look.end() && at->key == c.key) {
            // Equal data leaves the run shared, so reporting an unchanged block costs no copy.
            if (!Same(at->data, c.data)) Own(l).entries[offset].data = c.data;
            continue;
        }
        Leaf& leaf = Own(l);
        leaf.entries.insert(leaf.entries.begin() + static_cast<std::ptrdiff_t>(offset), Entry{c.key, c.data});
        // The 65th entry triggers this: 32 stay and 33 move to the second run, keeping keys
        // ascending across both.
        if (leaf.entries.size() > kLeafSize) {
            // Split in halves; the second half becomes a run of its own after this one.
            Leaf* second = new Leaf;
            second->entries.assign(leaf.entries.begin() + static_cast<std::ptrdiff_t>(kLeafSize / 2), leaf.entries.end());
            leaf.entries.resize(kLeafSize / 2);
            m_leaves.insert(m_leaves.begin() + static_cast<std::ptrdiff_t>(l + 1), second);
        }
    }
    Recount();
}

void BlockSnapshot::Recount() {
    m_ends.resize(m_leaves.size());
    size_t total = 0;
    for (size_t l = 0; l < m_leaves.size(); ++l) {
        total += m_leaves[l]->entries.size();
        m_ends[l] = total;
    }
    m_size = total;
}

// Runs are matched by address, so equal contents in separate runs do not count. The copies are
// sorted because set_intersection needs ordered input and runs lie in key order.
size_t BlockSnapshot::SharedLeaves(const BlockSnapshot& other) const {
    std::vector<const Leaf*> mine(m_leaves.begin(), m_leaves.end()), theirs(other.m_leaves.begin(), other.m_leaves.end());
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    std::vector<const Leaf*> both;
    std::set_intersection(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(both));
    return both.size();
}
