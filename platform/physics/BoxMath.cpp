#include "platform/physics/BoxMath.h"

#include <cmath>
#include <limits>

namespace platform {

Obb Obb::FromPose(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents) {
    const glm::mat3 r = glm::mat3_cast(glm::normalize(rotation));
    Obb box;
    box.center = center;
    box.axes[0] = r[0];
    box.axes[1] = r[1];
    box.axes[2] = r[2];
    box.halfExtents = glm::abs(halfExtents);
    return box;
}

void Obb::Bounds(Vector3& min, Vector3& max) const {
    const Vector3 extent = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                           glm::abs(axes[2]) * halfExtents.z;
    min = center - extent;
    max = center + extent;
}

bool IsWorldAligned(const Obb& box) {
    // Quarter turns built from float quaternions leave about 1e-7 off the axes.
    constexpr float kNoise = 1e-6f;
    for (const Vector3& axis : box.axes) {
        const Vector3 a = glm::abs(axis);
        const int small = (a.x <= kNoise) + (a.y <= kNoise) + (a.z <= kNoise);
        if (small != 2) return false;
    }
    return true;
}

bool IntersectRayBox(const glm::dvec3& origin, const glm::dvec3& direction, const Obb& box, double maxDistance,
                     RayBoxHit& hit) {
    // Slabs in the box's frame: the ray enters the box where it has entered all three slabs.
    const glm::dvec3 p = origin - glm::dvec3(box.center);
    double enter = -std::numeric_limits<double>::infinity();
    double leave = std::numeric_limits<double>::infinity();
    int enterAxis = -1;
    double enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const glm::dvec3 axis(box.axes[i]);
        const double h = box.halfExtents[i];
        const double e = glm::dot(axis, p);
        const double f = glm::dot(axis, direction);
        if (std::fabs(f) < 1e-15) {
            if (std::fabs(e) > h) return false;  // parallel to the slab and outside it
            continue;
        }
        const double tMinus = (-h - e) / f;  // where the ray crosses the -h face plane
        const double tPlus = (h - e) / f;
        const double near = f > 0 ? tMinus : tPlus;
        const double far = f > 0 ? tPlus : tMinus;
        if (near > enter) {
            enter = near;
            enterAxis = i;
            enterSign = f > 0 ? -1.0 : 1.0;
        }
        if (far < leave) leave = far;
        if (enter > leave) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = box.axes[enterAxis] * static_cast<float>(enterSign);
    return true;
}

bool BoxesOverlap(const Obb& a, const Obb& b, double tolerance) {
    // Separating-axis test: the three face axes of each box, then the nine edge-edge cross axes.
    glm::dvec3 aAxis[3], bAxis[3];
    for (int i = 0; i < 3; ++i) {
        aAxis[i] = glm::dvec3(a.axes[i]);
        bAxis[i] = glm::dvec3(b.axes[i]);
    }
    const glm::dvec3 ah(a.halfExtents), bh(b.halfExtents);
    const glm::dvec3 offset = glm::dvec3(b.center) - glm::dvec3(a.center);

    double r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(aAxis[i], bAxis[j]);
            absR[i][j] = std::fabs(r[i][j]);
        }
    const double t[3] = {glm::dot(offset, aAxis[0]), glm::dot(offset, aAxis[1]), glm::dot(offset, aAxis[2])};

    for (int i = 0; i < 3; ++i) {
        const double ra = ah[i];
        const double rb = bh[0] * absR[i][0] + bh[1] * absR[i][1] + bh[2] * absR[i][2];
        if (std::fabs(t[i]) >= ra + rb - tolerance) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = ah[0] * absR[0][j] + ah[1] * absR[1][j] + ah[2] * absR[2][j];
        const double rb = bh[j];
        const double d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(d) >= ra + rb - tolerance) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // |a_i x b_j|^2; parallel edges give no new axis (the face axes already covered it).
            const double lengthSquared = 1.0 - r[i][j] * r[i][j];
            if (lengthSquared < 1e-18) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = ah[i1] * absR[i2][j] + ah[i2] * absR[i1][j];
            const double rb = bh[j1] * absR[i][j2] + bh[j2] * absR[i][j1];
            const double d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // The axis is not unit length, so the depth compares with the tolerance scaled by its
            // length: depth > tolerance * length, squared to save the root.
            const double depth = ra + rb - std::fabs(d);
            if (depth <= 0 || depth * depth <= tolerance * tolerance * lengthSquared) return false;
        }
    }
    return true;
}

}  // namespace platform
