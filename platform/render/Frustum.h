#pragma once
// The six planes bounding what a camera sees, from its view-projection matrix (clip space keeps
// -w <= x, y, z <= w), for orthographic and perspective projections alike; points inside have
// dot(normal, p) + d >= 0 for all six.
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& viewProjection) {
        const Matrix4& m = viewProjection;
        auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        for (int axis = 0; axis < 3; ++axis) {
            planes[2 * axis] = row(3) + row(axis);
            planes[2 * axis + 1] = row(3) - row(axis);
        }
    }
    // Whether any of the box (bounds under a model matrix) can be seen.
    bool Sees(const Bounds& bounds, const Matrix4& model) const {
        const glm::mat3 linear(model);
        const Vector3 centre = linear * bounds.Center() + Vector3(model[3]);
        const Vector3 half = bounds.Size() * 0.5f;
        Vector3 extent(0.0f);
        for (int c = 0; c < 3; ++c) extent += glm::abs(linear[c]) * half[c];
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            if (glm::dot(n, centre) + p.w + glm::dot(glm::abs(n), extent) < 0) return false;
        }
        return true;
    }
};

}  // namespace platform
