#pragma once
// Textures the toolkit makes for itself: nine-slice tiles of rounded rectangles with a sharp
// (antialiased) or soft (shadow) edge, made at the pixel size they are drawn at so corners stay crisp.
#include <memory>

#include "platform/render/Batch2D.h"
#include "platform/ui/Rect.h"

namespace platform {

class Texture;

class UiTextures {
public:
    // Draws a rounded rectangle: `rect` in screen pixels, corner `radius` and edge `softness` in
    // pixels (0 softness: an antialiased edge; more: a blurred edge centred on the rectangle's edge,
    // as for shadows). Nine quads from one cached texture, so runs of them batch together.
    static void DrawRoundedRect(Batch2D& batch, const Rect& rect, float radius, float softness, const Color& color);
    // Draws only the border of that rectangle: a band `width` pixels wide inside its edge,
    // antialiased, with nothing in the middle, so whatever is under the middle stays as it is.
    static void DrawRoundedBorder(Batch2D& batch, const Rect& rect, float radius, float width, const Color& color);
    // The cached tile texture for a corner radius and softness (whole pixels).
    static std::shared_ptr<Texture> RoundedTile(int radius, int softness);
    // The cached tile of a border of that corner radius and width (whole pixels).
    static std::shared_ptr<Texture> BorderTile(int radius, int width);
    // Drops the cached textures (tests; a new display).
    static void ClearCache();
};

}  // namespace platform
