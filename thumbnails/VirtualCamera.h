#pragma once
// The preview camera's placement: every frame, after all other per-frame work, it puts the camera on
// a sphere around its centre from an elevation and an azimuth, looking at the centre, and sets the
// orthographic size. It runs whether or not the camera draws.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class VirtualCamera : public platform::ComponentOf<VirtualCamera> {
public:
    static constexpr const char* kTypeName = "VirtualCamera";

    platform::Vector3 m_Center{0.0f};  // the point looked at, in the frame of the camera's parent
    float m_Scale = 10;      // orthographic size: half the height of the view, in scene units; 1 to 30
    float m_Distance = 60;   // from the centre to the camera
    float m_Angle = 45;      // elevation in degrees, kept in [0, 90]
    float m_Degree = 45;     // azimuth in degrees, wrapped toward [-180, 180]

    // Clamped to [1, 30].
    void SetScale(float scale);
    // Stored as given; the next placement clamps and wraps.
    void SetAngle(float angle) { m_Angle = angle; }
    void SetDegree(float degree) { m_Degree = degree; }

    void LateUpdate() override;
};
