/*
 * Turns the stored angles, distance and scale into the camera's local pose and view size; setters
 * only store values, so a change takes effect at the next LateUpdate.
 */
#include "thumbnails/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

using namespace platform;

void VirtualCamera::SetScale(float scale) { m_Scale = std::min(std::max(scale, 1.0f), 30.0f); }

void VirtualCamera::LateUpdate() {
    m_Angle = std::min(std::max(m_Angle, 0.0f), 90.0f);
    // One step each way a frame: a value far out of range settles over a few frames.
    if (m_Degree > 180) m_Degree -= 360;
    if (m_Degree < -180) m_Degree += 360;

    const float a = m_Angle * 0.017453292f;
    const float g = m_Degree * 0.017453292f;
    const float d = m_Distance;
    SceneObject& self = GetSceneObject();
    self.SetLocalEulerAngles({m_Angle, m_Degree, 0});
    // At angle 0, degree 0 puts the camera at offset (0, 0, -d) and degree 90 at (-d, 0, 0).
    self.SetLocalPosition(m_Center + Vector3(-d * std::cos(a) * std::sin(g), d * std::sin(a), -d * std::cos(a) * std::cos(g)));
    // Not clamped here: a value written straight to m_Scale bypasses SetScale's range.
    if (Camera* camera = self.GetComponent<Camera>()) camera->m_OrthographicSize = m_Scale;
}
