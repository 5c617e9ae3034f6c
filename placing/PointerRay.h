#pragma once
// Rays from the main camera through a screen point: what a press or a tap there hits. Every pick of
// the editor goes through it (blocks, the ground, the on-screen handles), each with the point it was
// given rather than wherever the pointer is now.
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

// What a pointer ray hit.
struct PointerHit {
    platform::SceneObject* object = nullptr;
    platform::Vector3 point{0.0f};  // world
};

class PointerRay {
public:
    // `camera`: the main camera's object, with its Camera.
    void Attach(platform::Ref<platform::SceneObject> camera) { m_camera = std::move(camera); }

    // The nearest collider on the layers of `mask` under `screen` (pixels, origin bottom left).
    bool Cast(const platform::Vector2& screen, platform::LayerMask mask, PointerHit& hit) const;
    // The block a tap at `screen` takes: the root of the block whose picking collider the ray meets
    // first, or none.
    platform::SceneObject* PickBlock(const platform::Vector2& screen) const;
    // The ray itself (world space, unit direction); false without a camera.
    bool Through(const platform::Vector2& screen, platform::Vector3& origin, platform::Vector3& direction) const;

private:
    platform::Ref<platform::SceneObject> m_camera;
};
