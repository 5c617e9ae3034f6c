#include "placing/BlockPlacer.h"

#include <cmath>

#include "camera/CameraAngle.h"
#include "placing/PointerRay.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/Block.h"
#include "scene/Rounding.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"

using namespace platform;

CameraAngle* BlockPlacer::cameraAngle() const {
    return m_links.camera ? m_links.camera->GetComponent<CameraAngle>() : nullptr;
}

bool BlockPlacer::enablePosition(const Vector3& disPos, const Vector3& blockSize) const {
    PLATFORM_ASSERT(m_links.frame, "BlockPlacer::enablePosition(): used before Attach");
    const Vector3 p = Rounding::roundVector3(disPos);
    if (p.y - blockSize.y * 0.5f < 0) return false;
    const SceneObject& frame = *m_links.frame;
    const Vector3 center = frame.TransformPoint(p);
    const Vector3 half = frame.TransformPoint((blockSize - Vector3(0.1f)) / 2.0f);
    return !frame.GetScene().GetModule<PhysicsWorld>().CheckBox(center, half, frame.Rotation(),
                                                                Layers::Mask({Tags::STR_BLOCK}));
}

// The cell in front of the tapped face, or the tapped ground cell: the cell whose centre lies just
// inside the hit point, moved across the boundary where the face looks along a negative axis.
Vector3 BlockPlacer::tappedCell(const PointerHit& hit) const {
    SceneObject* t = hit.object;
    const Vector3 unrounded = t->InverseTransformPoint(hit.point);
    const Vector3 local = Rounding::roundVector3(unrounded);
    Vector3 world = hit.point;
    if (SceneObject* parent = t->Parent())
        if (SceneObject* shape = parent->FindChild("Shape"); shape && shape->Parent() == parent)
            world = shape->TransformPoint(local);

    const Vector3 p = Rounding::roundVector3(m_links.frame->InverseTransformPoint(world));
    Vector3 base(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, std::floor(p.z) + 0.5f);

    // Whether the hit lies on a face is judged in cells, so a collider scaled over many cells (the
    // ground panel) has the same margin as a unit block's.
    const Vector3 scale = t->LossyScale();
    const Vector3 inCells = Rounding::roundVector3(unrounded * scale);
    const Vector3 faceInCells = Rounding::roundVector3(scale * 0.5f);
    const Vector3 axes[3] = {t->Right(), t->Up(), t->Forward()};
    for (int f = 0; f < 3; ++f) {
        const Vector3& dir = axes[f];
        if (inCells[f] == faceInCells[f])
            for (int a = 0; a < 3; ++a)
                if (dir[a] < -0.5f) base[a] -= 1.0f;
        if (inCells[f] == -faceInCells[f])
            for (int a = 0; a < 3; ++a)
                if (dir[a] > 0.5f) base[a] -= 1.0f;
    }
    return base;
}

// Of the positions at which a block of `size` cells covers the cell `base`, the free one nearest to
// having the cell at its centre.
std::optional<Vector3> BlockPlacer::fitAround(const Vector3& base, const Vector3& size) const {
    std::optional<Vector3> best;  // the offset from `base`
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            for (int k = 0; k < size.z; ++k) {
                const Vector3 off(i + 0.5f - size.x * 0.5f, j + 0.5f - size.y * 0.5f, k + 0.5f - size.z * 0.5f);
                if (!enablePosition(base + off, size)) continue;
                if (!best || glm::length(off) < glm::length(*best)) best = off;
            }
    if (!best) return std::nullopt;
    return base + *best;
}

// The turn about the vertical that makes the entry's front face the camera's quadrant.
float BlockPlacer::turnTowardCamera() const {
    const CameraAngle* cam = cameraAngle();
    if (!cam) return 0;
    const float d = CameraAngle::NormalizeDegree(cam->m_Degree);
    if (d > 0 && d <= 90) return -90;
    if ((d > 90 && d <= 180) || d == -180) return 0;
    if (d > -90 && d <= 0) return 180;
    return 90;
}

std::optional<BlockPlacer::Placement> BlockPlacer::findPlacement(const Vector2& screen, const EditBlock& entry) const {
    PLATFORM_ASSERT(m_links.services && m_links.ray && m_links.frame, "BlockPlacer::findPlacement(): used before Attach");
    PointerHit hit;
    if (!m_links.ray->Cast(screen, Layers::Mask({Tags::STR_TOUCH, Tags::STR_PANEL}), hit)) return std::nullopt;
    const Vector3 base = tappedCell(hit);

    SceneObject* prefab = m_links.services->GetPrefab(entry.id);
    if (!prefab) {
        Log::Error("BlockPlacer::findPlacement(): no template named \"" + entry.id + "\"");
        return std::nullopt;
    }
    SceneObject* prefabShape = prefab->FindChild("Shape");
    const Vector3 size = prefabShape ? prefabShape->LocalScale() : Vector3(0.0f);
    if (!(size.x > 0)) return std::nullopt;

    const std::optional<Vector3> at = fitAround(base, size);
    if (!at) return std::nullopt;
    return Placement{prefab, Rounding::roundVector3(*at), entry.rotation, turnTowardCamera()};
}

SceneObject* BlockPlacer::placeBlock(const Vector2& screen, const EditBlock& entry) {
    const std::optional<Placement> at = findPlacement(screen, entry);
    if (!at) return nullptr;
    // The camera keeps its turn in the range that chose the block's.
    if (CameraAngle* cam = cameraAngle()) cam->m_Degree = CameraAngle::NormalizeDegree(cam->m_Degree);
    SceneObject* block = createBlock(at->prefab->Name(), at->position, at->rotation);
    // Adding to the Y angle is a turn about the parent's vertical axis after the entry's rotation.
    block->SetLocalRotation(EulerToQuaternion({0, at->turn, 0}) * block->LocalRotation());
    return block;
}

SceneObject* BlockPlacer::createBlock(const std::string& id, const Vector3& pos, const Vector3& rot) {
    PLATFORM_ASSERT(m_links.services && m_links.blockGroup, "BlockPlacer::createBlock(): used before Attach");
    SceneObject* prefab = m_links.services->GetPrefab(id);
    if (!prefab) return nullptr;
    SceneObject* block = m_links.blockGroup->GetScene().Instantiate(*prefab, m_links.blockGroup.Get());
    block->SetLocalScale(Vector3(1.0f));
    block->SetLocalPosition(pos);
    block->SetLocalEulerAngles(rot);
    if (Block* b = block->GetComponent<Block>()) b->Create(prefab->Name(), false);
    return block;
}
