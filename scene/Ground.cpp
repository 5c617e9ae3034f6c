#include "scene/Ground.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scene/Block.h"
#include "scene/Tags.h"

using namespace platform;

namespace {

// Twice a half size, kept finite: a block near the float limit (a hand-made file may put one there)
// would make the size infinite, and an infinite panel draws no grid and takes no taps.
float Doubled(float half) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    return half > kLargest / 2.0f ? kLargest : 2.0f * half;
}

}  // namespace

void Ground::Awake() {
    // An even size keeps the panel's edges, at +-size/2, on cell boundaries.
    if (std::fmod(m_MinSize.x, 2.0f) != 0.0f) m_MinSize.x += 1.0f;
    if (std::fmod(m_MinSize.z, 2.0f) != 0.0f) m_MinSize.z += 1.0f;
}

void Ground::OnEnable() {
    m_GroundSize = Vector3(0.0f);
    m_UpdatePanel = true;
}

void Ground::LateUpdate() {
    if (!m_UpdatePanel) return;
    m_UpdatePanel = false;
    resize();
}

void Ground::resize() {
    float sx = m_MinSize.x;
    float sz = m_MinSize.z;

    // Working copies count as much as placed blocks: both carry the tag, and the ground must reach
    // wherever the user drags a block. Rotation is ignored; the size along the block's own axes is used.
    std::vector<SceneObject*> blocks;
    GetScene().FindAllWithTag(Tags::STR_BLOCK, blocks);
    // Into the ground's own frame (the editing frame) by one matrix for all of them.
    const Matrix4 toGround = GetSceneObject().WorldToLocal();
    // The blocks mostly share one parent (the block group): its matrix is composed once.
    const SceneObject* parent = nullptr;
    Matrix4 parentWorld(1.0f);
    for (SceneObject* obj : blocks) {
        const Block* block = obj->GetComponent<Block>();
        if (!block) continue;  // a tagged object that is no block has no size to reach
        if (obj->Parent() && obj->Parent() != parent) {
            parent = obj->Parent();
            parentWorld = parent->LocalToWorld();
        }
        const Vector3 world = obj->Parent() ? obj->PositionUnder(parentWorld) : obj->Position();
        const Vector3 pos(toGround * Vector4(world, 1.0f));
        const Vector3& size = block->GetSize();
        sx = Doubled(std::max({sx / 2.0f, std::fabs(pos.x - size.x / 2.0f), std::fabs(pos.x + size.x / 2.0f)}));
        sz = Doubled(std::max({sz / 2.0f, std::fabs(pos.z - size.z / 2.0f), std::fabs(pos.z + size.z / 2.0f)}));
    }

    // Scenes without a ground panel (previews, bare test scenes) still track the size.
    if (SceneObject* panel = GetScene().FindWithTag(Tags::STR_PANEL)) {
        panel->SetLocalScale(Vector3(sx, 1.0f, sz));
        SceneObject* plane = panel->FindChild("Plane");
        PLATFORM_ASSERT(plane, "Ground::resize(): the ground panel has no \"Plane\" child");
        if (auto* renderer = plane->GetComponent<MeshRenderer>()) {
            // One texture tile per cell, its edges on whole cells of the editing frame: the panel's
            // edge lies at -size/2, half a cell off them when the size is odd (or not whole).
            if (Material* material = renderer->GetMaterial()) {
                material->m_MainTextureScale = Vector2(sx, sz);
                material->m_MainTextureOffset = Vector2(-std::fmod(sx / 2.0f, 1.0f), -std::fmod(sz / 2.0f, 1.0f));
            }
        }
    }
    m_GroundSize = Vector3(sx, m_MinSize.y, sz);
}
