#pragma once
// A texture shown as it is (thumbnails, render textures), tinted by the colour.
#include <memory>

#include "platform/ui/Graphic.h"

namespace platform {

class Texture;

class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    static constexpr const char* kTypeName = "RawImage";

    std::shared_ptr<Texture> m_Texture;  // null: the colour alone
    Rect m_UvRect{0, 0, 1, 1};          // the part of the texture shown, texture coordinates

    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<Texture> texture) { m_Texture = std::move(texture); }

    void Draw(UiDrawContext& context) override;
};

}  // namespace platform
