/*
 * Keeps one process-wide table of layer names, in which a name's position is its bit number and an
 * empty string marks a free slot.
 */
#include "platform/core/Layers.h"

#include <array>

#include "platform/core/Assert.h"

namespace platform {

namespace {
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = {"Default"};
    return names;
}
}  // namespace

int Layers::Find(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

int Layers::FromName(std::string_view name) {
    int found = Find(name);
    if (found >= 0) return found;
    auto& names = Names();
    // Slot 0 is Default, so the first new name gets index 1 and mask value 2.
    for (int i = 1; i < Count; ++i) {
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    }
    PLATFORM_ASSERT(false, "Layers::FromName(): all 32 layers are taken");
    return 0;
}

const std::string& Layers::Name(int layer) {
    PLATFORM_ASSERT(layer >= 0 && layer < Count, "Layers::Name(): layer out of range");
    return Names()[layer];
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // Unknown names are defined here too, taking a slot each.
    for (std::string_view n : names) mask |= Bit(FromName(n));
    return mask;
}

}  // namespace platform
