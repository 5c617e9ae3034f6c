#pragma once
// Reading pictures in tests: how much of a thumbnail shows a block colour.
#include <vector>

#include "app/setup/BlockTemplates.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace picture_support {

// How many pixels are close in hue to a colour (brightness may differ with the light).
inline int PixelsLike(const platform::Texture& texture, const platform::Color& c) {
    int n = 0;
    const platform::Vector3 want = glm::normalize(platform::Vector3(c.r, c.g, c.b));
    const std::vector<uint8_t>& p = texture.Pixels();
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        const platform::Vector3 got(p[i], p[i + 1], p[i + 2]);
        if (glm::length(got) < 40) continue;
        if (glm::dot(glm::normalize(got), want) > 0.995f) ++n;
    }
    return n;
}

inline const platform::Color& ShapeColor(BlockShape shape) {
    return BlockMaterials::Get().shapes[static_cast<int>(shape)]->m_Color;
}

}  // namespace picture_support
