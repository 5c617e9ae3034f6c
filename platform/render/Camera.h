#pragma once
// A camera: projection, what it draws (culling mask), where it draws (screen or render texture), and
// the conversions between screen pixels and the world.
//
// Screen points are pixels with the origin at the bottom left of what the camera renders to; z of a
// screen point is the depth: the distance from the camera along its viewing axis.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace platform {

class RenderTexture;

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;  // half the visible height in world units
    float m_FieldOfView = 60.0f;      // vertical, degrees
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    LayerMask m_CullingMask = Layers::Everything;
    std::shared_ptr<RenderTexture> m_TargetTexture;  // null: the screen
    Color m_ClearColor{0.19f, 0.3f, 0.47f, 1.0f};
    // What the camera clears before it draws: colour and depth, or only depth, so that it draws over
    // the picture of the cameras before it and nothing they drew hides what it draws.
    enum class ClearFlags { SolidColor, Depth };
    ClearFlags m_ClearFlags = ClearFlags::SolidColor;
    float m_Depth = 0;  // drawing order: lower first

    // Size of what it renders to: the target texture, else the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4 ViewMatrix() const;        // world to camera space (left-handed, z forward)
    Matrix4 ProjectionMatrix() const;  // camera space to clip space (GL conventions)

    Vector3 ScreenToWorldPoint(const Vector3& screenPointAndDepth) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;  // z = depth along the viewing axis
    Ray ScreenPointToRay(const Vector2& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    // Enabled cameras on active objects, in drawing order (depth, then enabling order).
    static void GetAllCameras(Scene& scene, std::vector<Camera*>& out);
};

}  // namespace platform
