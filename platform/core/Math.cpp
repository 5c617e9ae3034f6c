#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace platform {

Quaternion EulerToQuaternion(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

Vector3 QuaternionToEuler(const Quaternion& rotation) {
    const Quaternion q = glm::normalize(rotation);
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    // A turn about y alone (most blocks): one angle, no matrix.
    if (x == 0.0f && z == 0.0f) return {0.0f, WrapDegrees(glm::degrees(2.0f * std::atan2(y, w))), 0.0f};
    // The rotation matrix entries that R = Ry Rx Rz needs, straight from the quaternion:
    // m12 = -sin(x); m02, m22 = sin(y)cos(x), cos(y)cos(x); m10, m11 = cos(x)sin(z), cos(x)cos(z).
    const float m12 = 2.0f * (y * z - w * x);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax, ay, az;
    if (std::fabs(sx) < 0.99999f) {
        ax = std::asin(sx);
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, put it all into Y.
        ax = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        az = 0.0f;
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {WrapDegrees(glm::degrees(ax)), WrapDegrees(glm::degrees(ay)), WrapDegrees(glm::degrees(az))};
}

Matrix4 ComposeTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace platform
