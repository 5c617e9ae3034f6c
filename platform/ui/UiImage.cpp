/*
 * Paints a rectangle back to front: the shadow, then either one textured quad or a solid rounded
 * fill, and over a solid fill the outline. Sizes in canvas units become pixels through the
 * object's vertical world scale. A rectangle not aligned with the screen skips all of this and is
 * drawn as a single plain quad.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTextures.h"

namespace platform {

void UiImage::Draw(UiDrawContext& ctx) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect screen;
    Vector2 corners[4];
    const bool aligned = LocalToScreen(rt->GetRect(), screen, corners);
    const Color color = DrawColor();
    if (!aligned) {
        static const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ctx.batch.DrawQuad(m_Texture.get(), corners, uvs, color);
        return;
    }
    if (screen.IsEmpty()) return;
    const float scale = GetSceneObject().LossyScale().y;
    if (m_ShadowSize > 0 && m_ShadowColor.a > 0) {
        Color shadow = m_ShadowColor;
        // The shadow fades with the image: shadow alpha 0.35, image alpha 0.5 and tint alpha 1
        // give 0.175.
        shadow.a *= CurrentTint().a * m_Color.a;
        const Rect s{screen.x + m_ShadowOffset.x * scale, screen.y + m_ShadowOffset.y * scale, screen.width,
                     screen.height};
        UiTextures::DrawRoundedRect(ctx.batch, s, m_CornerRadius * scale, m_ShadowSize * scale, shadow);
    }
    if (m_Texture) {
        ctx.batch.DrawQuad(m_Texture.get(), ToBatch(screen), {0, 0, 1, 1}, color);
        return;
    }
    const float radius = m_CornerRadius * scale;
    UiTextures::DrawRoundedRect(ctx.batch, screen, radius, 0, color);
    // The border goes over the fill as a band: a see-through fill stays see-through inside it.
    if (m_OutlineWidth > 0) {
        // At least one pixel: width 1 at scale 0.3 rounds to 0 and is raised to 1.
        const float w = std::max(1.0f, std::round(m_OutlineWidth * scale));
        UiTextures::DrawRoundedBorder(ctx.batch, screen, radius, w, m_OutlineColor * CurrentTint());
    }
}

}  // namespace platform
