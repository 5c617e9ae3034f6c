#pragma once
// Exact tests on oriented boxes: the narrow phase of every physics query.
//
// Bullet's broadphase only says which boxes might be hit; these tests decide, in double precision,
// so that hit points on faces are exact to far better than the 1e-4 units the editor relies on and
// boxes that merely touch face to face never count as overlapping.
#include "platform/core/Math.h"

namespace platform {

// A box in world space: centre, three orthonormal axes and the half size along each (>= 0; a zero
// half size makes a flat box, which rays still hit).
struct Obb {
    Vector3 center{0.0f};
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents{0.5f};

    static Obb FromPose(const Vector3& center, const Quaternion& rotation, const Vector3& halfExtents);
    // The world-aligned bounds.
    void Bounds(Vector3& min, Vector3& max) const;
};

struct RayBoxHit {
    double distance = 0;
    Vector3 normal{0.0f};  // outward normal of the face entered, unit length
};

// The first face a ray enters, from `origin` along the unit `direction`, within `maxDistance`.
// A ray that starts inside the box does not hit it (it enters nothing).
bool IntersectRayBox(const glm::dvec3& origin, const glm::dvec3& direction, const Obb& box, double maxDistance,
                     RayBoxHit& hit);

// Whether every axis of the box lies along a world axis (to float noise), so that its world bounds
// are the box itself: blocks turned by quarter turns.
bool IsWorldAligned(const Obb& box);

// Whether two boxes penetrate by more than `tolerance` along every separating axis. Boxes that touch
// (or penetrate by less than the tolerance, which absorbs float noise of rotated poses) do not overlap.
bool BoxesOverlap(const Obb& a, const Obb& b, double tolerance);

}  // namespace platform
