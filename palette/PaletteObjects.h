#pragma once
// Small object helpers the palette's bars, lists and dialogs share.
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace PaletteObjects {

// Takes an object out of its parent's children at once and destroys it: the rows and buttons that
// follow count, lay out and take their names without it in the same frame.
inline void RemoveAtOnce(platform::SceneObject* object) {
    if (!object) return;
    object->SetParent(nullptr, platform::KeepWorldPose::No);
    object->GetScene().Destroy(object);
}

// `prefix` followed by `index` with at least two digits: AddBlock00, AddBlock07, SortElement12.
inline std::string IndexedName(const std::string& prefix, int index) {
    std::string digits = std::to_string(index);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return prefix + digits;
}

}  // namespace PaletteObjects
