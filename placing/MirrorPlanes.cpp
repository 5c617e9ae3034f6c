#include "placing/MirrorPlanes.h"

#include "scene/Ground.h"

using namespace platform;

namespace {
// Just above the ground's grid, below every block's bottom face.
constexpr float kLift = 0.01f;

void Place(SceneObject* band, bool on, const Vector3& position, const Vector3& scale) {
    if (!band) return;
    if (band->ActiveSelf() != on) band->SetActive(on);
    if (on && (band->LocalPosition() != position || band->LocalScale() != scale))
        band->SetLocalPose(position, Quaternion(1, 0, 0, 0), scale);
}
}  // namespace

void MirrorPlanes::Awake() { m_ground = GetSceneObject().GetComponent<Ground>(); }

void MirrorPlanes::LateUpdate() {
    Vector3 size = m_ground ? m_ground->GetGroundSize() : Vector3(0.0f);
    // Before the ground's first resize it has no size yet: its smallest.
    if (m_ground && !(size.x > 0 && size.z > 0)) size = m_ground->m_MinSize;
    const bool x = m_mode == MirrorMode::X || m_mode == MirrorMode::Both;
    const bool z = m_mode == MirrorMode::Z || m_mode == MirrorMode::Both;
    Place(m_PlaneX.Get(), x, {BlockMirror::kPlaneX, kLift, 0}, {1, 1, size.z});
    Place(m_PlaneZ.Get(), z, {0, kLift, BlockMirror::kPlaneZ}, {size.x, 1, 1});
}
