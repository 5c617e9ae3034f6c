#include "platform/core/Ref.h"

namespace platform {

std::vector<ObjectRegistry::Slot> ObjectRegistry::s_slots(1);  // slot 0 stays empty: index 0 means none
std::vector<uint32_t> ObjectRegistry::s_free;
CloneContext* CloneContext::s_current = nullptr;

uint32_t ObjectRegistry::Register(Object* object, uint32_t& generationOut) {
    uint32_t index;
    if (!s_free.empty()) {
        index = s_free.back();
        s_free.pop_back();
    } else {
        index = static_cast<uint32_t>(s_slots.size());
        s_slots.push_back({});
    }
    s_slots[index].object = object;
    generationOut = s_slots[index].generation;
    return index;
}

void ObjectRegistry::Unregister(uint32_t index) {
    Slot& slot = s_slots[index];
    slot.object = nullptr;
    // Generation 0 is reserved for "no object", so wrap past it.
    if (++slot.generation == 0) slot.generation = 1;
    s_free.push_back(index);
}

Object::Object() { m_slot = ObjectRegistry::Register(this, m_generation); }

Object::~Object() { ObjectRegistry::Unregister(m_slot); }

}  // namespace platform
