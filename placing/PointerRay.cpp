/*
 * Turns a screen point into a world ray through the camera and either hands the ray out or asks
 * the physics world of the camera's own scene what it hits.
 */
#include "placing/PointerRay.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "scene/Tags.h"

using namespace platform;

bool PointerRay::Cast(const Vector2& screen, LayerMask mask, PointerHit& out) const {
    const Camera* camera = m_camera ? m_camera->GetComponent<Camera>() : nullptr;
    if (!camera) return false;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(screen);
    if (!m_camera->GetScene().GetModule<PhysicsWorld>().Raycast(ray.origin, ray.direction, mask, hit)) return false;
    // Written only on a hit; after a miss the caller's values are unchanged.
    out.object = hit.object;
    out.point = hit.point;
    return true;
}

SceneObject* PointerRay::PickBlock(const Vector2& screen) const {
    PointerHit hit;
    if (!Cast(screen, Layers::Mask({Tags::STR_TOUCH}), hit)) return nullptr;
    // The hit object is the picking collider's, a child of the block, so its parent is returned.
    return hit.object->Parent();
}

bool PointerRay::Through(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    const Camera* camera = m_camera ? m_camera->GetComponent<Camera>() : nullptr;
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}
