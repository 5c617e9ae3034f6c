#pragma once
// The orbit camera: looks at a centre from an elevation and a turn about the vertical axis, at a
// distance that follows the zoom, and glides a tenth of the way toward new angles every frame.
// Gestures and the camera buttons only change the numbers; the component places the camera.
//
// A NaN or an infinity never reaches the camera: the setters refuse one, and a field written directly
// with one goes back to its last good value at the component's next step (with a log line).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Camera;
}

class CameraAngle : public platform::ComponentOf<CameraAngle> {
public:
    static constexpr const char* kTypeName = "CameraAngle";

    static constexpr float MIN_SCALE = 1.0f;
    static constexpr float MAX_SCALE = 30.0f;

    // Fields, in declaration order; the set-up may give other starting values.
    platform::Ref<platform::SceneObject> m_SubCamera;  // a second camera kept at the same projection
    platform::Vector3 m_Center{0.0f};                  // the point looked at, world units
    float m_Scale = 10.0f;                             // orthographic half-height, within [1, 30]
    float m_Distance = 60.0f;                          // 6 x m_Scale, recomputed every frame
    float m_Angle = 45.0f;                             // elevation in degrees, [0, 90] after each frame
    float m_Degree = 135.0f;                           // turn in degrees, (-180, 180] after each frame

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    float GetScale() const { return m_Scale; }
    // Both keep the current value when given a NaN or an infinity.
    void SetScale(float scale);
    const platform::Vector3& GetCenter() const { return m_Center; }
    void SetCenter(const platform::Vector3& center);
    // Moves the centre so that what shows under the screen point `from`, on the plane through the
    // centre, shows under `to` once the camera has placed itself: the view follows a hand dragging it.
    void PanScreen(const platform::Vector2& from, const platform::Vector2& to);
    // Brings m_Degree into (-180, 180], stores and returns it.
    float GetDegree();
    bool GetCameraMode() const;  // true: orthographic
    void SetCameraMode(int value);  // 0 perspective, anything else orthographic

    // Projection to the main camera and the sub camera; m_Distance from m_Scale.
    void copyCameraSetting();

    // Screen points are pixels (origin bottom left); their z is ignored. Depth is the distance along
    // the viewing axis.
    platform::Vector3 ScreenToWorldPoint(const platform::Vector3& mousePos) const;
    platform::Vector3 ScreenToWorldPointDistance(const platform::Vector3& mousePos, float distance) const;
    // Where the ray under the point crosses the horizontal plane at height y.
    platform::Vector3 ScreenToWorldPointY(const platform::Vector3& mousePos, float y) const;
    // The point of the ray as far along its YZ (XZ, XY) projection as the line through (y, z)
    // ((x, z), (x, y)) lies from the ray's start: the meeting point when the ray crosses the line.
    platform::Vector3 ScreenToWorldPointYZ(const platform::Vector3& mousePos, float y, float z) const;
    platform::Vector3 ScreenToWorldPointXZ(const platform::Vector3& mousePos, float x, float z) const;
    platform::Vector3 ScreenToWorldPointXY(const platform::Vector3& mousePos, float x, float y) const;

    // One correction each way: above 180 loses 360, then below -180 gains 360.
    static float NormalizeDegree(float degree);

private:
    // The fields as they were at the last step where all were finite.
    struct Good {
        platform::Vector3 center{0.0f};
        float scale = 10.0f, angle = 45.0f, degree = 135.0f;
    };
    void keepFinite();
    void copySubCamera();  // the main camera's projection, half-height and field of view
    platform::Camera& camera() const;
    platform::Vector3 pointAtDepth(const platform::Vector3& mousePos, float depth) const;
    platform::Vector3 pointAlongProjection(const platform::Vector3& mousePos, int axisA, int axisB, float a,
                                           float b) const;
    mutable platform::Ref<platform::Camera> m_camera;
    Good m_good;
};
