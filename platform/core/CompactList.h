/*
 * Holds its elements in one block from SmallBlocks: slots below m_size are constructed, those from
 * there to m_capacity are raw memory. Additions go through emplace_back(), which calls Regrow()
 * when the block is full; removals go through erase(), which keeps the block. Regrowth moves the
 * elements, so pointers, references and iterators taken earlier no longer hold. Release() destroys
 * the elements and gives the block back.
 */
#pragma once
// A list like std::vector with the parts of it a scene object's children and components use, in 16
// bytes instead of 24 (a pointer and two 32-bit counts), its storage from the small-block free lists:
// a design holds two such lists an object and several objects a block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/Assert.h"
#include "platform/core/Ref.h"

namespace platform {

template <typename T>
class CompactList {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    using reverse_iterator = std::reverse_iterator<T*>;
    using const_reverse_iterator = std::reverse_iterator<const T*>;

    CompactList() = default;
    CompactList(const CompactList& other)
        requires std::is_copy_constructible_v<T>
    {
        reserve(other.m_size);
        for (const T& value : other) emplace_back(value);
    }
    CompactList& operator=(const CompactList& other)
        requires std::is_copy_constructible_v<T>
    {
        if (this != &other) {
            // Destroys the elements but keeps the block, so a list that already has room for the
            // other's elements allocates nothing.
            clear();
            reserve(other.m_size);
            for (const T& value : other) emplace_back(value);
        }
        return *this;
    }
    CompactList(CompactList&& other) noexcept : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity) {
        // The source must forget the block, or both destructors would free it.
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    CompactList& operator=(CompactList&& other) noexcept {
        if (this != &other) {
            Release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~CompactList() { Release(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T& front() { return m_data[0]; }
    const T& front() const { return m_data[0]; }
    T& back() { return m_data[m_size - 1]; }
    const T& back() const { return m_data[m_size - 1]; }

    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void reserve(size_t n) {
        if (n > m_capacity) Regrow(n);
    }
    // `value` is a separate object before any regrowth, so pushing one of the list's own elements
    // works even when the block is full.
    void push_back(T value) { emplace_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        // Capacity goes 1, 2, 4, 8: the fifth element added to an empty list moves four into a
        // block of eight.
        if (m_size == m_capacity) Regrow(m_capacity ? m_capacity * 2 : 1);
        T* slot = new (m_data + m_size) T(std::forward<Args>(args)...);
        // Counted only once constructed: if the constructor throws, the raw slot is never
        // destroyed as an element.
        ++m_size;
        return *slot;
    }
    iterator insert(const_iterator at, T value) {
        // Kept as an index because emplace_back() may move the storage, leaving `at` pointing into
        // the freed block.
        const size_t index = static_cast<size_t>(at - m_data);
        PLATFORM_ASSERT(index <= m_size, "CompactList::insert(): position out of range");
        emplace_back(std::move(value));
        // The new element was built at the end and is turned into place: X inserted at 1 in A B C
        // gives A B C X, then A X B C.
        std::rotate(m_data + index, m_data + m_size - 1, m_data + m_size);
        return m_data + index;
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        T* from = m_data + (first - m_data);
        T* to = m_data + (last - m_data);
        // An empty range ends here, which also covers clear() on a list without a block; going on
        // would move each later element onto itself.
        if (from == to) return from;
        // Closes the gap, then destroys the leftover tail. Erasing slots 1 and 2 of A B C D E
        // moves D and E into them, destroys slots 3 and 4 and leaves a size of 3.
        T* newEnd = std::move(to, end(), from);
        for (T* p = newEnd; p != end(); ++p) p->~T();
        m_size = static_cast<uint32_t>(newEnd - m_data);
        return from;
    }
    void pop_back() { erase(end() - 1); }
    void clear() { erase(begin(), end()); }

private:
    void Regrow(size_t capacity) {
        PLATFORM_ASSERT(capacity <= UINT32_MAX, "CompactList: too many entries");
        T* data = static_cast<T*>(SmallBlocks::Allocate(capacity * sizeof(T)));
        for (uint32_t i = 0; i < m_size; ++i) {
            new (data + i) T(std::move(m_data[i]));
            m_data[i].~T();
        }
        // The size passed is the one the block was allocated with, so m_capacity must change only
        // together with m_data.
        if (m_data) SmallBlocks::Free(m_data, m_capacity * sizeof(T));
        m_data = data;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    void Release() {
        for (uint32_t i = 0; i < m_size; ++i) m_data[i].~T();
        if (m_data) SmallBlocks::Free(m_data, m_capacity * sizeof(T));
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

    T* m_data = nullptr;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

}  // namespace platform
