/*
 * Converts between world space and the pixels of whatever a camera renders to, and builds the view
 * and projection matrices for drawing. Both paths read the target's size on each call, so a resize
 * needs no notice here. The point conversions work from the object's pose and the view's half
 * extents rather than by inverting a matrix, and rays are built on the screen-to-world one.
 * Enabling and disabling keep the Renderer's list current, and the camera listing sorts a copy of
 * that list.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform {

int Camera::PixelWidth() const { return m_TargetTexture ? m_TargetTexture->Width() : Screen::Width(); }

int Camera::PixelHeight() const { return m_TargetTexture ? m_TargetTexture->Height() : Screen::Height(); }

float Camera::Aspect() const {
    const int h = PixelHeight();
    // A target of zero height gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    // The inverse of the camera's pose without its scale: a scaled camera object sees the same.
    const SceneObject& object = GetSceneObject();
    // For a unit quaternion the conjugate is the inverse. The translation is applied to a point
    // first, then the rotation.
    const Matrix4 rotation = glm::mat4_cast(glm::conjugate(object.Rotation()));
    return glm::translate(rotation, -object.Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    if (m_Orthographic) {
        const float halfHeight = m_OrthographicSize;
        const float halfWidth = halfHeight * Aspect();
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, m_NearClip, m_FarClip);
    }
    return glm::perspectiveLH_NO(glm::radians(m_FieldOfView), Aspect(), m_NearClip, m_FarClip);
}

namespace {

// Camera-space x and y of a screen point at depth 1 (perspective) or at any depth (orthographic),
// per unit of normalised device coordinate.
struct ViewExtent {
    float halfWidth;
    float halfHeight;
};

// Must agree with ProjectionMatrix(), or picked points drift from the drawn picture.
ViewExtent ExtentOf(const Camera& camera) {
    const float aspect = camera.Aspect();
    const float halfHeight = camera.m_Orthographic ? camera.m_OrthographicSize
                                                   : std::tan(glm::radians(camera.m_FieldOfView) * 0.5f);
    return {halfHeight * aspect, halfHeight};
}

}  // namespace

// For example, with a 60 degree view on an 800 x 600 target, x = 600 gives ndcX 0.5 and halfWidth
// is about 0.77, so at depth 10 the point lies about 3.85 to the camera's right.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPointAndDepth) const {
    // At least 1, so that an empty target does not divide by zero.
    const float w = static_cast<float>(std::max(1, PixelWidth()));
    const float h = static_cast<float>(std::max(1, PixelHeight()));
    const float ndcX = screenPointAndDepth.x / w * 2.0f - 1.0f;
    const float ndcY = screenPointAndDepth.y / h * 2.0f - 1.0f;
    const float depth = screenPointAndDepth.z;
    const ViewExtent e = ExtentOf(*this);
    // A perspective view widens with depth; an orthographic one does not.
    const float scale = m_Orthographic ? 1.0f : depth;
    const Vector3 local(ndcX * e.halfWidth * scale, ndcY * e.halfHeight * scale, depth);
    const SceneObject& object = GetSceneObject();
    return object.Position() + object.Rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const SceneObject& object = GetSceneObject();
    const Vector3 local = glm::conjugate(object.Rotation()) * (world - object.Position());
    const ViewExtent e = ExtentOf(*this);
    // Behind a perspective camera this is negative, which mirrors x and y; callers can tell by the
    // negative z of the result.
    const float scale = m_Orthographic ? 1.0f : local.z;
    const float w = static_cast<float>(PixelWidth());
    const float h = static_cast<float>(PixelHeight());
    if (scale == 0.0f) return {w * 0.5f, h * 0.5f, 0.0f};  // the eye itself: no direction to project
    const float ndcX = local.x / (e.halfWidth * scale);
    const float ndcY = local.y / (e.halfHeight * scale);
    return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Ray Camera::ScreenPointToRay(const Vector2& screenPoint) const {
    // From the near plane, as what lies in front of it is not drawn either.
    const SceneObject& object = GetSceneObject();
    Ray ray;
    // Distances along the ray therefore count from the near plane, not from the eye.
    ray.origin = ScreenToWorldPoint(Vector3(screenPoint, m_NearClip));
    if (m_Orthographic) {
        ray.direction = glm::normalize(object.Rotation() * Vector3(0, 0, 1));
    } else {
        // Any positive depth gives the same direction; 1 keeps it independent of the near clip.
        const Vector3 atDepthOne = ScreenToWorldPoint(Vector3(screenPoint, 1.0f));
        ray.direction = glm::normalize(atDepthOne - object.Position());
    }
    return ray;
}

void Camera::OnEnable() { GetScene().GetModule<Renderer>().Register(this); }

void Camera::OnDisable() {
    // Without a Renderer there is nothing to unregister from.
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) renderer->Unregister(this);
}

void Camera::GetAllCameras(Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    if (const Renderer* renderer = scene.FindModule<Renderer>()) out = renderer->Cameras();
    // The sort must be stable: cameras of equal depth keep the order of the Renderer's list.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
}

}  // namespace platform
