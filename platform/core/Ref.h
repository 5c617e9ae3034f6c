#pragma once
// Handles to engine objects (scene objects and components) that read as none once the object is gone.
//
// Every engine object takes a slot in one process-wide registry; a handle remembers the slot and the
// generation it saw. Destroying the object bumps the generation, so stale handles fail the check
// without any reference counting on the hot path.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Object;

// The per-size free lists engine objects are carved from (see Object::operator new), for the small
// lists every object keeps too. Main thread only.
struct SmallBlocks {
    static void* Allocate(size_t size);
    static void Free(void* pointer, size_t size);
};

// An allocator over SmallBlocks: an object's component and child lists, made and dropped with it
// by the tens of thousands, come from the same free lists as the object instead of the general heap.
template <typename T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <typename U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(SmallBlocks::Allocate(n * sizeof(T))); }
    void deallocate(T* pointer, size_t n) { SmallBlocks::Free(pointer, n * sizeof(T)); }
    template <typename U>
    bool operator==(const SmallBlockAllocator<U>&) const {
        return true;
    }
};

class ObjectRegistry {
public:
    static uint32_t Register(Object* object, uint32_t& generationOut);
    static void Unregister(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation);

private:
    // A slot holds only its object: the object keeps the generation it was given, and a free slot's
    // next generation waits in the free list, so a design's hundreds of thousands of slots take 8
    // bytes each.
    struct FreeSlot {
        uint32_t index;
        uint32_t generation;  // what the next object in the slot gets
    };
    static std::vector<Object*> s_slots;
    static std::vector<FreeSlot> s_free;
};

// Base of everything a handle can point at.
class Object {
public:
    Object();
    // A copy is a new object with a slot of its own; handles to the original keep pointing there.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t SlotIndex() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }

    // Objects and components come and go by the tens of thousands (undo rebuilds a whole design), so
    // they are carved from per-size free lists instead of the general heap. Main thread only.
    static void* operator new(size_t size);
    static void operator delete(void* pointer, size_t size);

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

inline Object* ObjectRegistry::Resolve(uint32_t index, uint32_t generation) {
    if (index >= s_slots.size()) return nullptr;
    Object* object = s_slots[index];
    return object && object->Generation() == generation ? object : nullptr;
}

// While a template is being copied, every handle copied inside the new tree is noted here so that
// handles pointing into the source tree can be redirected to the matching copies afterwards.
class RefBase;
struct CloneContext {
    std::vector<RefBase*> copiedRefs;
    static CloneContext* s_current;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Assign(object); }
    RefBase(const RefBase& other) : m_index(other.m_index), m_generation(other.m_generation) { NoteCopy(); }
    RefBase& operator=(const RefBase& other) {
        m_index = other.m_index;
        m_generation = other.m_generation;
        NoteCopy();
        return *this;
    }

    Object* GetObject() const { return m_generation ? ObjectRegistry::Resolve(m_index, m_generation) : nullptr; }
    void Assign(const Object* object) {
        if (object) {
            m_index = object->SlotIndex();
            m_generation = object->Generation();
        } else {
            m_index = 0;
            m_generation = 0;
        }
    }
    void Reset() { Assign(nullptr); }

private:
    void NoteCopy() {
        if (CloneContext::s_current && m_generation) CloneContext::s_current->copiedRefs.push_back(this);
    }
    uint32_t m_index = 0;
    uint32_t m_generation = 0;
};

// A typed handle: Ref<SceneObject>, Ref<Camera>, ...
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    Ref& operator=(const T* object) {
        Assign(object);
        return *this;
    }
};

}  // namespace platform
