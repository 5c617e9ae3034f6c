#pragma once
// The mirror planes drawn on the ground while mirroring is on: a see-through band one cell wide along
// each plane that is switched on, across the whole ground, following it as it grows. It sits on the
// scene controller's object, beside the ground it reads; the bands have no collider, so rays and the
// position rule never meet them.
#include "placing/BlockMirror.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Ground;

class MirrorPlanes : public platform::ComponentOf<MirrorPlanes> {
public:
    static constexpr const char* kTypeName = "MirrorPlanes";

    // Flat one-unit squares of the editing frame (in x-z, facing up), set by the scene's set-up: the
    // band of "across x" and that of "across z".
    platform::Ref<platform::SceneObject> m_PlaneX;
    platform::Ref<platform::SceneObject> m_PlaneZ;

    void Awake() override;
    void LateUpdate() override;

    void SetMode(MirrorMode mode) { m_mode = mode; }
    MirrorMode Mode() const { return m_mode; }

private:
    const Ground* m_ground = nullptr;
    MirrorMode m_mode = MirrorMode::Off;
};
