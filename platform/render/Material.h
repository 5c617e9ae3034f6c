#pragma once
// How a mesh is drawn: a colour, a main texture with its tiling, and a kind.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {

class Texture;

enum class MaterialKind {
    OpaqueLit,    // one directional light and ambient light
    Transparent,  // lit, alpha blended, drawn after the opaque ones, back to front
    Unlit,        // colour times texture, opaque
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name, MaterialKind kind = MaterialKind::OpaqueLit,
                      const Color& color = Color{1, 1, 1, 1})
        : m_Name(std::move(name)), m_Kind(kind), m_Color(color) {}

    // A copy for one object: same settings, named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    std::string m_Name;
    MaterialKind m_Kind = MaterialKind::OpaqueLit;
    Color m_Color{1, 1, 1, 1};
    std::shared_ptr<Texture> m_MainTexture;      // null: plain colour
    Vector2 m_MainTextureScale{1.0f, 1.0f};      // tiling: texture coordinates are multiplied by it
    Vector2 m_MainTextureOffset{0.0f, 0.0f};     // then moved by it
    // Lines where the tiled texture coordinates are whole numbers (between the tiles), as wide on
    // the screen at any distance and smooth-edged: width in pixels (0 draws none) and colour, whose
    // alpha is their strength. Tiles too small on the screen to tell apart lose their lines.
    float m_GridLineWidth = 0;
    Color m_GridLineColor{0, 0, 0, 0.3f};
    // Faces darker toward the border of their texture square (from 56 % at the border to full over
    // its outer tenth), computed where drawn: the look of Shapes::FaceTexture without a texture to
    // sample, which is most of a software rasteriser's cost of a pixel.
    bool m_EdgeShade = false;

    static constexpr const char* kInstanceSuffix = " (Instance)";
};

}  // namespace platform
