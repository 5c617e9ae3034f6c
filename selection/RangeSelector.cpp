/*
 * Turns a screen rectangle into a box as deep as the camera's far clip distance, asks the physics
 * world which touch colliders overlap it, and hands the parent of each to the selection set.
 */
#include "selection/RangeSelector.h"

#include "camera/CameraAngle.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"
#include "selection/SelectionSet.h"

using namespace platform;

void RangeSelector::rangeBlock(bool selectRangeOn, const Vector2& start, const Vector2& end) {
    PLATFORM_ASSERT(m_links.services && m_links.selection && m_links.frame,
                    "RangeSelector::rangeBlock(): used before Attach");
    SceneObject* cameraObj = m_links.camera.Get();
    const CameraAngle* cam = cameraObj ? cameraObj->GetComponent<CameraAngle>() : nullptr;
    const Camera* view = cameraObj ? cameraObj->GetComponent<Camera>() : nullptr;
    // Without a camera or its CameraAngle the old selection stays as it is.
    if (selectRangeOn && cam && view) {
        const SceneObject& frame = *m_links.frame;
        const float far = view->m_FarClip;
        auto at = [&](float x, float y, float depth) {
            return frame.InverseTransformPoint(cam->ScreenToWorldPointDistance(Vector3(x, y, 0), depth));
        };
        // a and e are opposite corners of the box, at depth 0 and at the far depth, so their
        // midpoint is its centre: with a far clip of 100, at depth 50.
        const Vector3 a = at(start.x, start.y, 0);
        const Vector3 b = at(start.x, start.y, far);
        const Vector3 c = at(end.x, start.y, far);
        const Vector3 d = at(start.x, end.y, far);
        const Vector3 e = at(end.x, end.y, far);
        // Distances have no sign, so a drag up or to the left gives the same size.
        const float width = glm::distance(b, c);
        const float height = glm::distance(b, d);
        const Vector3 centre = (a + e) / 2.0f;

        // Must come before the loop below: setSelectBlock toggles, so a block still selected would
        // be let go instead of picked.
        m_links.services->ReleaseSelectBlock(false);
        const Vector3 half = frame.TransformPoint(Vector3(width, height, far)) / 2.0f;
        PhysicsWorld& physics = frame.GetScene().GetModule<PhysicsWorld>();
        // The camera's rotation lines the box up with the screen's axes and the view's depth.
        physics.OverlapBox(frame.TransformPoint(centre), half, cameraObj->Rotation(), Layers::Mask({Tags::STR_TOUCH}),
                           m_found);
        // Each block owns the touch collider on its direct child; a second collider of the same block
        // would toggle it out again.
        for (BoxCollider* collider : m_found)
            if (SceneObject* block = collider->GetSceneObject().Parent()) m_links.selection->setSelectBlock(block);
    }
    m_links.services->updateDraw();
}
