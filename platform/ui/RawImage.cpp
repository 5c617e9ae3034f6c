/*
 * Draws the chosen texture part as a screen-aligned quad when LocalToScreen yields one, or else
 * through four separate corners.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void RawImage::Draw(UiDrawContext& ctx) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Rect screen;
    Vector2 corners[4];
    const Color color = DrawColor();
    if (LocalToScreen(rt->GetRect(), screen, corners)) {
        if (!screen.IsEmpty())
            ctx.batch.DrawQuad(m_Texture.get(), ToBatch(screen), ToBatch(m_UvRect), color);
        return;
    }
    const Rect& u = m_UvRect;
    // Texture coordinates run round the part in order, starting at (x, y), to pair with the
    // corners.
    const Vector2 uvs[4] = {{u.x, u.y}, {u.XMax(), u.y}, {u.XMax(), u.YMax()}, {u.x, u.YMax()}};
    ctx.batch.DrawQuad(m_Texture.get(), corners, uvs, color);
}

}  // namespace platform
