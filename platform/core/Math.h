#pragma once
// Vector maths for the whole program: glm types, and the engine's rotation convention.
//
// World space is left-handed: x right, y up, z forward. Euler angles are degrees applied in the order
// Z, then X, then Y about the parent's axes: R = Ry(y) * Rx(x) * Rz(z).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quaternion EulerToQuaternion(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vector3 QuaternionToEuler(const Quaternion& rotation);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);
// Translation * rotation * scale.
Matrix4 ComposeTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace platform
