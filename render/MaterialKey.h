#pragma once
// The key that groups materials into one merged mesh: the material's name with every " (Instance)"
// taken out, so a per-object copy of a material goes with the material it was copied from.
#include <string>

#include "platform/render/Material.h"

inline std::string MaterialKey(const std::string& name) {
    static const std::string suffix = platform::Material::kInstanceSuffix;
    std::string key = name;
    for (size_t at = key.find(suffix); at != std::string::npos; at = key.find(suffix, at)) key.erase(at, suffix.size());
    return key;
}
