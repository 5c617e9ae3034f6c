#pragma once
// The materials of coloured blocks: one copy of a shape's material per colour, shared by every block of
// that shape and colour, and named "<material> #RRGGBB", so that the merged drawing and the model export
// (which group parts by material name) give each colour a mesh of its own and leave an uncoloured design
// as it was.
#include <memory>

#include "platform/render/Material.h"
#include "scene/BlockColor.h"

class ColoredMaterials {
public:
    // `base` itself for no colour; otherwise its copy in `color` (made on first use).
    static std::shared_ptr<platform::Material> Of(const std::shared_ptr<platform::Material>& base, BlockColor color);
    // The material a coloured copy was made from; any other material is its own base.
    static const std::shared_ptr<platform::Material>& BaseOf(const std::shared_ptr<platform::Material>& material);
};
