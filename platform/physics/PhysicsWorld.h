#pragma once
// The scene's collision world: box colliders in Bullet's dynamic AABB tree, ray casts and box overlap
// queries against a layer mask, and contact enter/exit notifications once per frame.
//
//     PhysicsWorld& physics = scene.GetModule<PhysicsWorld>();
//     RaycastHit hit;
//     if (physics.Raycast(ray.origin, ray.direction, Layers::Mask({"Touch", "Panel"}), hit)) ...
//
// Every query first brings moved colliders up to date, so it sees the scene as it is at that moment.
// Results go into caller-owned storage; a query allocates nothing once that storage has grown.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace platform {

class BoxCollider;
struct Obb;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's scene object
    Vector3 point{0.0f};            // world space
    Vector3 normal{0.0f};           // outward normal of the face hit, unit length
    float distance = 0.0f;          // from the ray's origin
};

class PhysicsWorld : public SceneModule {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // Boxes that penetrate by less than this (world units) only touch; it absorbs the float noise of
    // rotated and scaled poses, so blocks standing face to face never count as overlapping.
    static constexpr double kTouchTolerance = 1e-4;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Step 2 of the frame: contacts that began or ended since the last frame are reported.
    void OnContacts() override;
    void OnCatchUp() override { SyncTransforms(); }

    // The nearest collider on `mask` that the ray enters within `maxDistance`. `direction` need not be
    // unit length but must not be zero. Colliders the ray starts inside are not hit. Of hits at the
    // same distance, the collider created first wins.
    bool Raycast(const Vector3& origin, const Vector3& direction, LayerMask mask, RaycastHit& hit,
                 float maxDistance = kUnlimited);

    // Every collider on `mask` that overlaps the box (centre, half size, rotation), in creation order,
    // into `out` (cleared first). Returns the count.
    int OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, LayerMask mask,
                   std::vector<BoxCollider*>& out);
    // Whether any collider on `mask` overlaps the box; stops at the first.
    bool CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation, LayerMask mask);

    // Brings colliders whose object moved, or whose layer or box changed, up to date. Queries call it
    // themselves; it is public for benchmarks and for callers that batch many moves.
    void SyncTransforms();

    int ColliderCount() const;
    int PendingSyncCount() const;

private:
    friend class BoxCollider;
    struct Backend;
    struct Body;

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    void MarkDirty(BoxCollider& collider);
    void UpdateContactMask(BoxCollider& collider);
    template <typename Visit>
    void VisitOverlaps(const Obb& box, LayerMask mask, Visit&& visit);

    std::unique_ptr<Backend> m_backend;
};

}  // namespace platform
