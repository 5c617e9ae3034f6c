#include "camera/CameraAngle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kDistancePerScale = 6.0f;
constexpr float kGlideFraction = 10.0f;  // a tenth of the remaining angle per frame

// Below this share of the viewing distance a ray is taken as running parallel to the plane or line.
constexpr float kDegenerate = 1e-6f;

float clampScale(float scale) { return std::min(std::max(scale, CameraAngle::MIN_SCALE), CameraAngle::MAX_SCALE); }

bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A field that is finite becomes the good value; one that is not takes the good value back.
template <typename T>
void keep(T& field, T& good, bool isFinite, const char* name) {
    if (isFinite) {
        good = field;
        return;
    }
    field = good;
    Log::Error(std::string("CameraAngle: ") + name + " was not a finite number; it keeps its last value");
}
}  // namespace

float CameraAngle::NormalizeDegree(float degree) {
    if (degree > 180.0f) degree -= 360.0f;
    if (degree < -180.0f) degree += 360.0f;
    return degree;
}

Camera& CameraAngle::camera() const {
    if (!m_camera) m_camera = GetSceneObject().GetComponent<Camera>();
    PLATFORM_ASSERT(m_camera, "CameraAngle::camera(): the object has no Camera");
    return *m_camera;
}

void CameraAngle::keepFinite() {
    keep(m_Scale, m_good.scale, std::isfinite(m_Scale), "m_Scale");
    keep(m_Angle, m_good.angle, std::isfinite(m_Angle), "m_Angle");
    keep(m_Degree, m_good.degree, std::isfinite(m_Degree), "m_Degree");
    keep(m_Center, m_good.center, finite(m_Center), "m_Center");
    if (!std::isfinite(m_Distance)) m_Distance = m_Scale * kDistancePerScale;
}

void CameraAngle::Start() {
    keepFinite();
    m_Scale = clampScale(m_Scale);
}

void CameraAngle::Update() { copyCameraSetting(); }

void CameraAngle::SetScale(float scale) {
    if (std::isfinite(scale)) m_Scale = clampScale(scale);
}

void CameraAngle::SetCenter(const Vector3& center) {
    if (finite(center)) m_Center = center;
}

void CameraAngle::PanScreen(const Vector2& from, const Vector2& to) {
    SetCenter(m_Center + ScreenToWorldPoint(Vector3(from, 0.0f)) - ScreenToWorldPoint(Vector3(to, 0.0f)));
}

float CameraAngle::GetDegree() {
    m_Degree = NormalizeDegree(m_Degree);
    return m_Degree;
}

bool CameraAngle::GetCameraMode() const { return camera().m_Orthographic; }

void CameraAngle::SetCameraMode(int value) { camera().m_Orthographic = value != 0; }

void CameraAngle::copyCameraSetting() {
    keepFinite();
    Camera& main = camera();
    main.m_OrthographicSize = m_Scale;
    m_Distance = m_Scale * kDistancePerScale;
    copySubCamera();
}

void CameraAngle::copySubCamera() {
    if (!m_SubCamera) return;
    const Camera& main = camera();
    Camera* sub = m_SubCamera->GetComponent<Camera>();
    PLATFORM_ASSERT(sub, "CameraAngle::copySubCamera(): m_SubCamera has no Camera");
    sub->m_Orthographic = main.m_Orthographic;
    sub->m_OrthographicSize = main.m_OrthographicSize;
    sub->m_FieldOfView = main.m_FieldOfView;
}

void CameraAngle::LateUpdate() {
    keepFinite();
    // A step after ours (the input loop's projection switch) may have changed the main camera: the
    // sub camera follows before the frame is drawn, or it shows the other projection for a frame.
    copySubCamera();
    m_Angle = std::min(std::max(m_Angle, 0.0f), 90.0f);
    m_Degree = NormalizeDegree(m_Degree);

    SceneObject& self = GetSceneObject();
    const float r = m_Distance;
    const Vector3 e = self.LocalEulerAngles();
    Vector3 delta = Vector3(m_Angle, m_Degree, 0.0f) - e;
    // Only the turn takes the shorter way round; the elevation never crosses the wrap.
    delta.y = NormalizeDegree(delta.y);
    const Vector3 next = e + delta / kGlideFraction;
    self.SetLocalEulerAngles(Vector3(next.x, next.y, 0.0f));

    const float ax = next.x * kDegToRad;
    const float ay = next.y * kDegToRad;
    self.SetLocalPosition(m_Center + Vector3(-r * std::cos(ax) * std::sin(ay), r * std::sin(ax),
                                             -r * std::cos(ax) * std::cos(ay)));

    // Diagnostic: the ground point under a new press.
    if (const Input* input = GetScene().FindModule<Input>(); input && input->PointerPressedThisFrame()) {
        const Vector2 pointer = input->PointerPosition();
        const Vector3 ground = ScreenToWorldPointY(Vector3(pointer, 0.0f), 0.0f);
        // Values that print as zero print without a sign.
        auto tidy = [](float v) { return std::fabs(v) < 0.005f ? 0.0f : v; };
        char line[96];
        std::snprintf(line, sizeof line, "CameraAngle ground point (%.2f, %.2f, %.2f)", tidy(ground.x), tidy(ground.y),
                      tidy(ground.z));
        Log::Info(line);
    }
}

Vector3 CameraAngle::pointAtDepth(const Vector3& mousePos, float depth) const {
    return camera().ScreenToWorldPoint(Vector3(mousePos.x, mousePos.y, depth));
}

Vector3 CameraAngle::ScreenToWorldPoint(const Vector3& mousePos) const { return pointAtDepth(mousePos, m_Distance); }

Vector3 CameraAngle::ScreenToWorldPointDistance(const Vector3& mousePos, float distance) const {
    return pointAtDepth(mousePos, distance);
}

// A ray parallel to the plane (orthographic at elevation 0), or one whose projection has no length,
// meets the target nowhere. Those cases return the point under the pointer on the plane through the
// centre (depth m_Distance): finite and where the user is pointing, so whatever follows it stays on
// screen instead of flying off to infinity or turning into NaN.
Vector3 CameraAngle::ScreenToWorldPointY(const Vector3& mousePos, float y) const {
    const Vector3 a = pointAtDepth(mousePos, 0.0f);
    const Vector3 b = pointAtDepth(mousePos, m_Distance);
    const float fall = a.y - b.y;
    if (!(std::fabs(fall) > kDegenerate * m_Distance)) return b;
    return pointAtDepth(mousePos, (a.y - y) * m_Distance / fall);
}

Vector3 CameraAngle::pointAlongProjection(const Vector3& mousePos, int axisA, int axisB, float targetA,
                                          float targetB) const {
    const Vector3 a = pointAtDepth(mousePos, 0.0f);
    const Vector3 b = pointAtDepth(mousePos, m_Distance);
    const Vector2 start(a[axisA], a[axisB]);
    const float full = glm::length(Vector2(b[axisA], b[axisB]) - start);
    if (!(full > kDegenerate * m_Distance)) return b;
    const float want = glm::length(Vector2(targetA, targetB) - start);
    return pointAtDepth(mousePos, want * m_Distance / full);
}

Vector3 CameraAngle::ScreenToWorldPointYZ(const Vector3& mousePos, float y, float z) const {
    return pointAlongProjection(mousePos, 1, 2, y, z);
}

Vector3 CameraAngle::ScreenToWorldPointXZ(const Vector3& mousePos, float x, float z) const {
    return pointAlongProjection(mousePos, 0, 2, x, z);
}

Vector3 CameraAngle::ScreenToWorldPointXY(const Vector3& mousePos, float x, float y) const {
    return pointAlongProjection(mousePos, 0, 1, x, y);
}
