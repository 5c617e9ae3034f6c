#include "platform/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

std::vector<Object*> ObjectRegistry::s_slots(1);  // slot 0 stays empty: index 0 means none
std::vector<ObjectRegistry::FreeSlot> ObjectRegistry::s_free;
CloneContext* CloneContext::s_current = nullptr;

uint32_t ObjectRegistry::Register(Object* object, uint32_t& generationOut) {
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back().index;
        generationOut = s_free.back().generation;
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        generationOut = 1;
        // A design's worth of objects: grown by a quarter at a time, not doubled, so that the list
        // holds little more than it needs.
        if (s_slots.size() == s_slots.capacity()) s_slots.reserve(s_slots.size() + s_slots.size() / 4 + 1024);
        s_slots.push_back(nullptr);
    }
    s_slots[index] = object;
    return index;
}

void ObjectRegistry::Unregister(uint32_t index) {
    // Generation 0 is reserved for "no object", so wrap past it.
    uint32_t next = s_slots[index]->Generation() + 1;
    if (next == 0) next = 1;
    s_slots[index] = nullptr;
    s_free.push_back({index, next});
}

namespace {
// Free lists in 8-byte size classes up to 1 KiB, fed from 64 KiB chunks that are kept for reuse.
// A class's newest chunk is handed out front to back as blocks are asked for, so a class that needs
// few blocks touches few of its chunk's pages. Blocks lie at multiples of their class's size from a
// chunk's start, which is aligned as ::operator new aligns; a type aligned to 16 has a size that is
// a multiple of 16, so its class's blocks are aligned to 16 as well.
class SmallObjectPool {
public:
    static constexpr size_t kGranule = 8;
    static constexpr size_t kMaxSize = 1024;
    static constexpr size_t kChunkBytes = 64 * 1024;

    void* Allocate(size_t size) {
        if (size > kMaxSize) return ::operator new(size);
        const size_t cls = (size + kGranule - 1) / kGranule;
        const size_t bytes = cls * kGranule;
        if (FreeNode* node = m_free[cls]) {
            m_free[cls] = node->next;
            // The next block of the class is read when it is handed out and then written all over by
            // its constructor, most often while a design's objects are made by the thousand: fetching
            // all of it now saves those a miss of the cache each.
            if (node->next) {
                const uintptr_t begin = reinterpret_cast<uintptr_t>(node->next);
                for (uintptr_t line = begin & ~uintptr_t(63); line < begin + bytes; line += 64)
                    __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
            }
            return node;
        }
        Unused& unused = m_unused[cls];
        if (unused.bytes < bytes) {
            unused.next = static_cast<std::byte*>(::operator new(kChunkBytes));
            unused.bytes = kChunkBytes;
            m_chunks.push_back(unused.next);
        }
        void* block = unused.next;
        unused.next += bytes;
        unused.bytes -= bytes;
        return block;
    }

    void Free(void* pointer, size_t size) {
        if (!pointer) return;
        if (size > kMaxSize) {
            ::operator delete(pointer);
            return;
        }
        const size_t cls = (size + kGranule - 1) / kGranule;
        FreeNode* node = static_cast<FreeNode*>(pointer);
        node->next = m_free[cls];
        m_free[cls] = node;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    // The part of a class's newest chunk not handed out yet.
    struct Unused {
        std::byte* next = nullptr;
        size_t bytes = 0;
    };
    FreeNode* m_free[kMaxSize / kGranule + 1] = {};
    Unused m_unused[kMaxSize / kGranule + 1] = {};
    std::vector<std::byte*> m_chunks;  // never returned: the next wave of objects reuses them
};

SmallObjectPool& Pool() {
    // Never destroyed, so objects released during static destruction still find it.
    static SmallObjectPool* pool = new SmallObjectPool();
    return *pool;
}
}  // namespace

void* SmallBlocks::Allocate(size_t size) { return Pool().Allocate(size); }

void SmallBlocks::Free(void* pointer, size_t size) { Pool().Free(pointer, size); }

void* Object::operator new(size_t size) { return Pool().Allocate(size); }

void Object::operator delete(void* pointer, size_t size) { Pool().Free(pointer, size); }

Object::Object() { m_slot = ObjectRegistry::Register(this, m_generation); }

Object::~Object() { ObjectRegistry::Unregister(m_slot); }

}  // namespace platform
