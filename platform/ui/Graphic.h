#pragma once
// Base of everything drawn on a canvas (UiImage, RawImage, Text): a colour, whether it takes pointer
// hits, and the tint that selectables fade in and out. One graphic per object, on an object with a
// RectTransform; a control made of a background and a label uses a child for the label.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/Rect.h"

namespace platform {

class Canvas;
class RectTransform;
class SceneObject;

// What a graphic draws with during the canvas pass.
struct UiDrawContext {
    Batch2D& batch;
    Rect clip;            // the visible part of the screen for this graphic, pixels
    double time = 0;      // scene time, for animations
    std::vector<Batch2D::Glyph>& glyphs;  // scratch space for text
};

class Graphic : public Component {
public:
    Color m_Color{1, 1, 1, 1};
    // Whether the graphic takes pointer hits (and so blocks what is behind it).
    bool m_RaycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The canvas it is drawn on: the nearest one up the hierarchy.
    Canvas* GetCanvas() const;

    // Fades the tint to `target` over `duration` seconds (0: at once). The drawn colour is the
    // graphic's colour times the tint.
    void CrossFadeColor(const Color& target, float duration);
    Color CurrentTint() const;
    Color TargetTint() const { return m_tintTo; }
    Color DrawColor() const { return m_Color * CurrentTint(); }

    virtual void Draw(UiDrawContext& context) = 0;
    // Whether a screen point hits it; the rectangle by default.
    virtual bool Raycast(const Vector2& screenPoint) const;

protected:
    // The screen quad of a rectangle of this object's local space. True when it is axis-aligned; then
    // `screen` holds it with its edges on whole pixels.
    bool LocalToScreen(const Rect& local, Rect& screen, Vector2 corners[4]) const;

private:
    double Now() const;
    mutable Ref<RectTransform> m_rectTransform;  // cached lookup
    Color m_tintFrom{1, 1, 1, 1};
    Color m_tintTo{1, 1, 1, 1};
    double m_tintStart = 0;
    float m_tintDuration = 0;
};

inline Batch2D::Rect ToBatch(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace platform
