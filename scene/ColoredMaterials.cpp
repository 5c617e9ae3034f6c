/*
 * Makes coloured copies of materials on demand and remembers the base of each. Of fills both
 * tables together, and BaseOf reads one of them to get from a copy back to its base. The tables
 * serve the whole program and drop no entries, so a copy once made is kept.
 */
#include "scene/ColoredMaterials.h"

#include <map>
#include <unordered_map>
#include <utility>

using namespace platform;

namespace {
struct Copies {
    // Each copy keeps its base alive, so no other material can come to stand at a base's address.
    std::map<std::pair<const Material*, uint32_t>, std::shared_ptr<Material>> byBase;
    std::unordered_map<const Material*, std::shared_ptr<Material>> baseOf;
};

Copies& TheCopies() {
    static Copies copies;
    return copies;
}
}  // namespace

std::shared_ptr<Material> ColoredMaterials::Of(const std::shared_ptr<Material>& base, BlockColor color) {
    if (!base || !color.IsSet()) return base;
    // Colouring a copy starts from its base, so a name never gathers two colour suffixes.
    const std::shared_ptr<Material>& source = BaseOf(base);
    Copies& copies = TheCopies();
    std::shared_ptr<Material>& copy = copies.byBase[{source.get(), color.rgb}];
    if (!copy) {
        copy = std::make_shared<Material>(*source);
        copy->m_Name = source->m_Name + " " + color.Hex();
        const Color c = color.ToColor();
        copy->m_Color = Color{c.r, c.g, c.b, source->m_Color.a};
        copies.baseOf.emplace(copy.get(), source);
    }
    return copy;
}

const std::shared_ptr<Material>& ColoredMaterials::BaseOf(const std::shared_ptr<Material>& material) {
    const Copies& copies = TheCopies();
    const auto it = material ? copies.baseOf.find(material.get()) : copies.baseOf.end();
    // This can be the caller's own reference, valid no longer than the argument.
    return it == copies.baseOf.end() ? material : it->second;
}
