#pragma once
// A filled rectangle: a colour, optionally a texture, rounded corners, an outline and a soft shadow.
// (Named UiImage because platform::Image is the renderer's picture in memory.)
#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

class UiImage : public ComponentOf<UiImage, Graphic> {
public:
    static constexpr const char* kTypeName = "UiImage";

    std::shared_ptr<Texture> m_Texture;  // null: a solid colour
    // Rounded corners in canvas units (solid colour only; a texture is drawn as a plain quad).
    float m_CornerRadius = 0;
    // A border drawn inside the rectangle, in canvas units, in its own colour.
    float m_OutlineWidth = 0;
    Color m_OutlineColor{0, 0, 0, 1};
    // A soft shadow under the rectangle: blur size and offset in canvas units.
    float m_ShadowSize = 0;
    Vector2 m_ShadowOffset{0.0f, -2.0f};
    Color m_ShadowColor{0, 0, 0, 0.35f};

    void Draw(UiDrawContext& context) override;
};

}  // namespace platform
