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
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[col][row]. With R = Ry Rx Rz the row 1, column 2 element is -sin(x).
    const float m12 = m[2][1];
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);  // sin(y)cos(x), cos(y)cos(x)
        z = std::atan2(m[0][1], m[1][1]);  // cos(x)sin(z), cos(x)cos(z)
    } else {
        // Looking straight up or down: Y and Z turn about the same axis, put it all into Y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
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
