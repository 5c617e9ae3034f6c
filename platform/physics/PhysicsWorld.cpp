// Bullet backend of the physics world.
//
// Bullet's dynamic AABB tree (btDbvt) holds one leaf per collider and answers "which boxes might this
// ray or box touch"; the exact tests of BoxMath decide. Bullet's collision objects, shapes, narrow
// phase and broadphase are not used: its float ray cast is off by up to 0.025 units at steep angles,
// a full contact test costs more than a separating-axis test of two boxes, nothing here asks for all
// overlapping pairs (a grid of touching blocks would fill a pair cache on every move), and every hop
// from a tree leaf to the box data costs a cache miss, so each leaf points straight at a small body
// record. When most of the tree is new (a design was opened) it is built in one pass over the
// colliders sorted along a space-filling curve, which Bullet's tree has no call for: inserting a
// design's colliders one by one and rebalancing took 1.7 microseconds each.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdlib>

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxMath.h"
#include "platform/physics/Contact.h"

namespace platform {

namespace {

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

// Broadphase bounds are a little larger than the exact ones so that the float tree tests never
// reject a box the exact tests would accept.
Vector3 Slack(const Vector3& min, const Vector3& max) {
    const float largest = std::max({std::fabs(min.x), std::fabs(min.y), std::fabs(min.z), std::fabs(max.x),
                                    std::fabs(max.y), std::fabs(max.z)});
    return Vector3(1e-3f + largest * 1e-6f);
}

// Bullet's own aligned allocation pads every block by its alignment and a pointer; malloc already
// aligns to 16, which is all the tree's nodes and proxies ask for, so they are allocated directly:
// some 80 bytes less for each collider.
void* AlignedAllocate(size_t size, int alignment) {
    const auto align = static_cast<size_t>(alignment);
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
void AlignedFree(void* block) { std::free(block); }

// Set before Bullet allocates anything (the first world's broadphase), since what one allocator gave
// the other cannot free.
void UseDirectAllocations() {
    static const bool set = (btAlignedAllocSetCustomAligned(AlignedAllocate, AlignedFree), true);
    (void)set;
}

}  // namespace

struct PhysicsWorld::Body {
    // What the queries read, together at the start: the bounds for the quick rejection, then the box.
    Vector3 min{0.0f}, max{0.0f};  // exact world bounds of `box`
    Obb box;
    int layerBit = 0;
    btDbvtNode* leaf = nullptr;  // null until the first sync after registering
    BoxCollider* collider = nullptr;
    uint64_t serial = 0;   // the object's creation order
    uint64_t ordinal = 0;  // the collider's
    int index = -1;         // in Backend::bodies
    int dirtySlot = -1;     // in Backend::dirty, -1 when clean
    int trackerSlot = -1;   // in Backend::trackers, -1 when it reports no contacts
    bool aligned = false;   // the box is square to the world axes

    SceneObject* Owner() const { return collider->GetSceneObjectPtr(); }
    bool Before(const Body& other) const {
        return serial != other.serial ? serial < other.serial : ordinal < other.ordinal;
    }
    // A design has two bodies a block: they come from the small-block free lists, as exactly as
    // the general heap would round them up.
    static void* operator new(size_t size) { return SmallBlocks::Allocate(size); }
    static void operator delete(void* pointer, size_t size) { SmallBlocks::Free(pointer, size); }
};

struct PhysicsWorld::Backend {
    btDbvt tree;

    std::vector<std::unique_ptr<Body>> bodies;  // registered colliders
    std::vector<std::unique_ptr<Body>> spare;   // reused on the next registration
    std::vector<Body*> dirty;    // moved or changed since the last sync, and new ones
    std::vector<Body*> inserts;  // scratch of SyncTransforms()
    std::minstd_rand insertOrder;
    std::vector<Body*> trackers;  // colliders with a contact mask
    uint64_t nextOrdinal = 1;

    // Scratch storage of the queries, kept so that a query allocates nothing once it has grown.
    struct RayEntry {
        const btDbvtNode* node;
        float distance;
    };
    std::vector<RayEntry> rayStack;
    std::vector<const btDbvtNode*> boxStack;
    std::vector<Body*> found;

    struct Pair {
        uint64_t first = 0, second = 0;  // collider ordinals, first < second
        Ref<BoxCollider> a, b;
        Ref<SceneObject> objectA, objectB;
        bool trigger = false;
        bool SameAs(const Pair& o) const { return first == o.first && second == o.second; }
        bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
    };
    std::vector<Pair> pairs;  // contacts as of the last evaluation, sorted
    std::vector<Pair> nextPairs;
    std::vector<Pair> exits, enters;

    // Copies the collider's current world box into the body.
    static void Measure(Body& body) {
        body.box = body.collider->WorldBox();
        body.box.Bounds(body.min, body.max);
        body.aligned = IsWorldAligned(body.box);
        body.layerBit = static_cast<int>(Layers::Bit(body.Owner()->Layer()));
    }
    static btDbvtVolume VolumeOf(const Body& body) {
        const Vector3 slack = Slack(body.min, body.max);
        return btDbvtVolume::FromMM(ToBt(body.min - slack), ToBt(body.max + slack));
    }
    // Measures the body and puts it into the tree, or moves it there.
    void Refresh(Body& body) {
        Measure(body);
        btDbvtVolume volume = VolumeOf(body);
        if (!body.leaf)
            body.leaf = tree.insert(volume, &body);
        else
            tree.update(body.leaf, volume);
    }
    // Makes the tree anew from every body, in one pass (see the top of this file).
    void Build();

    static Body* BodyOf(const btDbvtNode* leaf) { return static_cast<Body*>(leaf->data); }
};

namespace {
// A node as btDbvt makes them, so that the tree can free, move and rebalance what Build() made.
btDbvtNode* NewNode(btDbvtNode* parent) {
    btDbvtNode* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = parent;
    node->childs[0] = node->childs[1] = nullptr;
    return node;
}

// Sorts the (code, index) pairs by code, 11 bits a pass.
void RadixSort(std::vector<std::pair<uint32_t, uint32_t>>& items) {
    std::vector<std::pair<uint32_t, uint32_t>> other(items.size());
    constexpr int kBits = 11;
    constexpr uint32_t kBuckets = 1u << kBits;
    std::vector<uint32_t> counts(kBuckets);
    for (int shift = 0; shift < 33; shift += kBits) {
        std::fill(counts.begin(), counts.end(), 0u);
        for (const auto& item : items) ++counts[(item.first >> shift) & (kBuckets - 1)];
        uint32_t sum = 0;
        for (uint32_t& c : counts) {
            const uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const auto& item : items) other[counts[(item.first >> shift) & (kBuckets - 1)]++] = item;
        items.swap(other);
    }
}

// Ten bits of each coordinate interleaved: points near each other on the curve are near in space.
uint32_t Spread(uint32_t v) {
    v &= 0x3ff;
    v = (v | (v << 16)) & 0x30000ff;
    v = (v | (v << 8)) & 0x300f00f;
    v = (v | (v << 4)) & 0x30c30c3;
    v = (v | (v << 2)) & 0x9249249;
    return v;
}
}  // namespace

void PhysicsWorld::Backend::Build() {
    tree.clear();
    const size_t n = bodies.size();
    if (n == 0) return;
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& body : bodies) {
        const Vector3 c = (body->min + body->max) * 0.5f;
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) continue;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    const Vector3 extent = glm::max(hi - lo, Vector3(1e-6f));
    std::vector<std::pair<uint32_t, uint32_t>> order(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 c = (bodies[i]->min + bodies[i]->max) * 0.5f;
        uint32_t q[3];
        for (int k = 0; k < 3; ++k) {
            const float f = std::isfinite(c[k]) ? (c[k] - lo[k]) / extent[k] : 0.0f;
            q[k] = static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 1023.0f);
        }
        order[i] = {Spread(q[0]) << 2 | Spread(q[1]) << 1 | Spread(q[2]), static_cast<uint32_t>(i)};
    }
    RadixSort(order);
    // Top down over the sorted leaves, each range split where the codes' first differing bit turns
    // from 0 to 1 (the curve's own halves of space), or in the middle where the codes are alike.
    struct Builder {
        Backend& be;
        const std::vector<std::pair<uint32_t, uint32_t>>& order;
        btDbvtNode* Make(size_t first, size_t last, btDbvtNode* parent) {
            btDbvtNode* node = NewNode(parent);
            if (last - first == 1) {
                Body& body = *be.bodies[order[first].second];
                node->volume = VolumeOf(body);
                node->data = &body;
                body.leaf = node;
                return node;
            }
            size_t split = first + (last - first) / 2;
            const uint32_t a = order[first].first, b = order[last - 1].first;
            if (a != b) {
                const uint32_t bit = 1u << (31 - __builtin_clz(a ^ b));
                split = static_cast<size_t>(
                    std::partition_point(order.begin() + static_cast<std::ptrdiff_t>(first),
                                         order.begin() + static_cast<std::ptrdiff_t>(last),
                                         [bit](const std::pair<uint32_t, uint32_t>& e) { return !(e.first & bit); }) -
                    order.begin());
            }
            btDbvtNode* left = Make(first, split, node);
            btDbvtNode* right = Make(split, last, node);
            node->childs[0] = left;
            node->childs[1] = right;
            Merge(left->volume, right->volume, node->volume);
            return node;
        }
    } builder{*this, order};
    tree.m_root = builder.Make(0, n, nullptr);
    tree.m_leaves = static_cast<int>(n);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneModule(scene) {
    UseDirectAllocations();
    m_backend = std::make_unique<Backend>();
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders are normally gone before the modules; any left behind forget this world.
    for (auto& body : m_backend->bodies) {
        body->collider->m_world = nullptr;
        body->collider->m_body = nullptr;
    }
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(m_backend->bodies.size()); }

int PhysicsWorld::PendingSyncCount() const { return static_cast<int>(m_backend->dirty.size()); }

void PhysicsWorld::Register(BoxCollider& collider) {
    PLATFORM_ASSERT(!collider.m_body, "PhysicsWorld::Register(): collider is already registered");
    Backend& be = *m_backend;
    std::unique_ptr<Body> owned;
    if (!be.spare.empty()) {
        owned = std::move(be.spare.back());
        be.spare.pop_back();
    } else {
        owned = std::make_unique<Body>();
    }
    Body& body = *owned;
    if (!collider.m_ordinal) collider.m_ordinal = be.nextOrdinal++;
    body.collider = &collider;
    body.serial = collider.GetSceneObjectPtr()->Serial();
    body.ordinal = collider.m_ordinal;
    body.dirtySlot = -1;
    body.trackerSlot = -1;
    body.leaf = nullptr;
    // It enters the tree at the next sync, with everything else registered before it.
    body.index = static_cast<int>(be.bodies.size());
    be.bodies.push_back(std::move(owned));
    collider.m_world = this;
    collider.m_body = &body;
    MarkDirty(collider);
    if (collider.m_contactMask) UpdateContactMask(collider);
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    Backend& be = *m_backend;
    Body* body = static_cast<Body*>(collider.m_body);
    PLATFORM_ASSERT(body && collider.m_world == this, "PhysicsWorld::Unregister(): collider is not registered here");
    if (body->leaf) be.tree.remove(body->leaf);
    body->leaf = nullptr;
    if (body->dirtySlot >= 0) {
        Body* last = be.dirty.back();
        be.dirty[body->dirtySlot] = last;
        last->dirtySlot = body->dirtySlot;
        be.dirty.pop_back();
        body->dirtySlot = -1;
    }
    if (body->trackerSlot >= 0) {
        Body* last = be.trackers.back();
        be.trackers[body->trackerSlot] = last;
        last->trackerSlot = body->trackerSlot;
        be.trackers.pop_back();
        body->trackerSlot = -1;
    }
    // Its contacts end at the next evaluation, which sees it missing.
    const int index = body->index;
    std::unique_ptr<Body> owned = std::move(be.bodies[index]);
    if (index != static_cast<int>(be.bodies.size()) - 1) {
        be.bodies[index] = std::move(be.bodies.back());
        be.bodies[index]->index = index;
    }
    be.bodies.pop_back();
    owned->collider = nullptr;
    owned->index = -1;
    be.spare.push_back(std::move(owned));
    collider.m_world = nullptr;
    collider.m_body = nullptr;
}

void PhysicsWorld::MarkDirty(BoxCollider& collider) {
    Body* body = static_cast<Body*>(collider.m_body);
    if (!body || body->dirtySlot >= 0) return;
    body->dirtySlot = static_cast<int>(m_backend->dirty.size());
    m_backend->dirty.push_back(body);
}

void PhysicsWorld::UpdateContactMask(BoxCollider& collider) {
    Backend& be = *m_backend;
    Body* body = static_cast<Body*>(collider.m_body);
    if (!body) return;
    const bool wants = collider.m_contactMask != 0;
    if (wants && body->trackerSlot < 0) {
        body->trackerSlot = static_cast<int>(be.trackers.size());
        be.trackers.push_back(body);
    } else if (!wants && body->trackerSlot >= 0) {
        Body* last = be.trackers.back();
        be.trackers[body->trackerSlot] = last;
        last->trackerSlot = body->trackerSlot;
        be.trackers.pop_back();
        body->trackerSlot = -1;
    }
}

void PhysicsWorld::SyncTransforms() {
    Backend& be = *m_backend;
    if (be.dirty.empty()) return;
    be.inserts.clear();
    for (Body* body : be.dirty) {
        body->dirtySlot = -1;
        if (body->leaf)
            be.Refresh(*body);
        else
            be.inserts.push_back(body);
    }
    be.dirty.clear();
    // When most of the tree is new (a design was opened), it is made anew in one pass. Otherwise
    // Bullet's tree inserts greedily: a design made row by row would make it a list 200 deep, so new
    // colliders go in shuffled (a fixed seed keeps runs alike; results never depend on it).
    btDbvt& tree = be.tree;
    const size_t leavesAfter = static_cast<size_t>(tree.m_leaves) + be.inserts.size();
    if (be.inserts.size() >= 256 && be.inserts.size() * 2 >= leavesAfter) {
        for (Body* body : be.inserts) Backend::Measure(*body);
        // A whole design's worth of scratch is not kept.
        be.inserts = {};
        be.dirty = {};
        be.Build();
        return;
    }
    if (be.inserts.size() > 16) std::shuffle(be.inserts.begin(), be.inserts.end(), be.insertOrder);
    for (Body* body : be.inserts) be.Refresh(*body);
    // One pass of the tree's own rebalancing, as Bullet's broadphase does once per step.
    tree.optimizeIncremental(1);
}

namespace {

// Entry distance of a ray into a tree node's bounds, clipped to [0, maxDistance].
inline bool RayEntersVolume(const btDbvtVolume& volume, const Vector3& origin, const Vector3& inverse,
                            float maxDistance, float& distance) {
    const btVector3& lo = volume.Mins();
    const btVector3& hi = volume.Maxs();
    float t1 = (lo.x() - origin.x) * inverse.x, t2 = (hi.x() - origin.x) * inverse.x;
    float enter = std::min(t1, t2), leave = std::max(t1, t2);
    t1 = (lo.y() - origin.y) * inverse.y;
    t2 = (hi.y() - origin.y) * inverse.y;
    enter = std::max(enter, std::min(t1, t2));
    leave = std::min(leave, std::max(t1, t2));
    t1 = (lo.z() - origin.z) * inverse.z;
    t2 = (hi.z() - origin.z) * inverse.z;
    enter = std::max(enter, std::min(t1, t2));
    leave = std::min(leave, std::max(t1, t2));
    enter = std::max(enter, 0.0f);
    leave = std::min(leave, maxDistance);
    distance = enter;
    return enter <= leave;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, LayerMask mask, RaycastHit& hit,
                           float maxDistance) {
    const double length = glm::length(glm::dvec3(direction));
    PLATFORM_ASSERT(length > 0 && std::isfinite(length), "PhysicsWorld::Raycast(): direction is zero or not finite");
    if (!(maxDistance >= 0) || mask == 0) return false;
    SyncTransforms();
    Backend& be = *m_backend;

    const glm::dvec3 o(origin);
    const glm::dvec3 d = glm::dvec3(direction) / length;
    Vector3 inverse;
    for (int k = 0; k < 3; ++k) {
        const float f = static_cast<float>(d[k]);
        // A component too small to invert is a ray parallel to that slab: a huge factor keeps the
        // slab test finite (no 0 * infinity).
        inverse[k] = std::fabs(f) > 1e-30f ? 1.0f / f : std::copysign(1e30f, f);
    }

    double best = maxDistance;
    Body* bestBody = nullptr;
    RayBoxHit bestHit;
    // Front to back through the tree, skipping nodes that start beyond the nearest hit so far.
    {
        const btDbvt& tree = be.tree;
        be.rayStack.clear();
        float entry;
        if (tree.m_root && RayEntersVolume(tree.m_root->volume, origin, inverse, static_cast<float>(best), entry))
            be.rayStack.push_back({tree.m_root, entry});
        while (!be.rayStack.empty()) {
            const Backend::RayEntry top = be.rayStack.back();
            be.rayStack.pop_back();
            if (top.distance > best) continue;
            const btDbvtNode* node = top.node;
            if (node->isleaf()) {
                Body* body = Backend::BodyOf(node);
                if (!(static_cast<LayerMask>(body->layerBit) & mask)) continue;
                RayBoxHit h;
                if (!IntersectRayBox(o, d, body->box, best, h)) continue;
                if (h.distance < best || !bestBody || body->Before(*bestBody)) {
                    best = h.distance;
                    bestBody = body;
                    bestHit = h;
                }
                continue;
            }
            float t0, t1;
            const bool hit0 = RayEntersVolume(node->childs[0]->volume, origin, inverse, static_cast<float>(best), t0);
            const bool hit1 = RayEntersVolume(node->childs[1]->volume, origin, inverse, static_cast<float>(best), t1);
            if (hit0 && hit1) {
                // The nearer child goes on top.
                if (t0 <= t1) {
                    be.rayStack.push_back({node->childs[1], t1});
                    be.rayStack.push_back({node->childs[0], t0});
                } else {
                    be.rayStack.push_back({node->childs[0], t0});
                    be.rayStack.push_back({node->childs[1], t1});
                }
            } else if (hit0) {
                be.rayStack.push_back({node->childs[0], t0});
            } else if (hit1) {
                be.rayStack.push_back({node->childs[1], t1});
            }
        }
    }
    if (!bestBody) return false;
    hit.collider = bestBody->collider;
    hit.object = bestBody->Owner();
    hit.point = Vector3(o + d * bestHit.distance);
    hit.normal = bestHit.normal;
    hit.distance = static_cast<float>(bestHit.distance);
    return true;
}

template <typename Visit>
void PhysicsWorld::VisitOverlaps(const Obb& box, LayerMask mask, Visit&& visit) {
    Backend& be = *m_backend;
    Vector3 lo, hi;
    box.Bounds(lo, hi);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    const float tolerance = static_cast<float>(kTouchTolerance);
    const bool queryAligned = IsWorldAligned(box);
    {
        const btDbvt& tree = be.tree;
        if (!tree.m_root || !Intersect(tree.m_root->volume, bounds)) return;
        be.boxStack.clear();
        be.boxStack.push_back(tree.m_root);
        while (!be.boxStack.empty()) {
            const btDbvtNode* node = be.boxStack.back();
            be.boxStack.pop_back();
            if (node->isinternal()) {
                // Both children are tested here, so that their two cache misses overlap.
                const btDbvtNode* a = node->childs[0];
                const btDbvtNode* b = node->childs[1];
                const bool hitA = Intersect(a->volume, bounds);
                const bool hitB = Intersect(b->volume, bounds);
                if (hitB) be.boxStack.push_back(b);
                if (hitA) be.boxStack.push_back(a);
                continue;
            }
            Body* body = Backend::BodyOf(node);
            if (!(static_cast<LayerMask>(body->layerBit) & mask)) continue;
            // Exact bounds first: most candidates of a grid only touch the query box. For two boxes
            // square to the world axes the bounds are the boxes, and this test is the whole answer.
            if (body->min.x >= hi.x - tolerance || body->max.x <= lo.x + tolerance ||
                body->min.y >= hi.y - tolerance || body->max.y <= lo.y + tolerance ||
                body->min.z >= hi.z - tolerance || body->max.z <= lo.z + tolerance)
                continue;
            if (!(queryAligned && body->aligned) && !BoxesOverlap(box, body->box, kTouchTolerance)) continue;
            if (!visit(body)) return;
        }
    }
}

int PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                             LayerMask mask, std::vector<BoxCollider*>& out) {
    out.clear();
    if (mask == 0) return 0;
    SyncTransforms();
    Backend& be = *m_backend;
    be.found.clear();
    VisitOverlaps(Obb::FromPose(center, rotation, halfExtents), mask, [&](Body* body) {
        be.found.push_back(body);
        return true;
    });
    std::sort(be.found.begin(), be.found.end(), [](const Body* a, const Body* b) { return a->Before(*b); });
    for (Body* body : be.found) out.push_back(body->collider);
    return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                            LayerMask mask) {
    if (mask == 0) return false;
    SyncTransforms();
    bool any = false;
    VisitOverlaps(Obb::FromPose(center, rotation, halfExtents), mask, [&](Body*) {
        any = true;
        return false;
    });
    return any;
}

namespace {

void Deliver(const Ref<BoxCollider>& receiver, const Ref<BoxCollider>& other, const Ref<SceneObject>& otherObject,
             bool trigger, bool enter) {
    BoxCollider* self = receiver.Get();
    // A side whose collider has left the world (disabled, deactivated, destroyed) hears nothing.
    if (!self || !self->IsRegistered()) return;
    SceneObject& object = self->GetSceneObject();
    Contact contact;
    contact.collider = other;
    contact.object = otherObject;
    contact.isTrigger = trigger;
    // Hooks may add components or switch things off; look again at every step.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (enter)
            c->OnContactEnter(contact);
        else
            c->OnContactExit(contact);
    }
}

}  // namespace

void PhysicsWorld::OnContacts() {
    Backend& be = *m_backend;
    if (be.trackers.empty() && be.pairs.empty()) return;
    SyncTransforms();

    be.nextPairs.clear();
    for (Body* tracker : be.trackers) {
        VisitOverlaps(tracker->box, tracker->collider->m_contactMask, [&](Body* other) {
            if (other == tracker || other->Owner() == tracker->Owner()) return true;
            Backend::Pair pair;
            const bool trackerFirst = tracker->ordinal < other->ordinal;
            Body* first = trackerFirst ? tracker : other;
            Body* second = trackerFirst ? other : tracker;
            pair.first = first->ordinal;
            pair.second = second->ordinal;
            pair.a = first->collider;
            pair.b = second->collider;
            pair.objectA = first->Owner();
            pair.objectB = second->Owner();
            pair.trigger = first->collider->IsTrigger() || second->collider->IsTrigger();
            be.nextPairs.push_back(pair);
            return true;
        });
    }
    std::sort(be.nextPairs.begin(), be.nextPairs.end());
    be.nextPairs.erase(std::unique(be.nextPairs.begin(), be.nextPairs.end(),
                                   [](const Backend::Pair& x, const Backend::Pair& y) { return x.SameAs(y); }),
                       be.nextPairs.end());

    be.exits.clear();
    be.enters.clear();
    size_t i = 0, j = 0;
    while (i < be.pairs.size() || j < be.nextPairs.size()) {
        if (j == be.nextPairs.size() || (i < be.pairs.size() && be.pairs[i] < be.nextPairs[j])) {
            be.exits.push_back(be.pairs[i++]);
        } else if (i == be.pairs.size() || be.nextPairs[j] < be.pairs[i]) {
            be.enters.push_back(be.nextPairs[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    be.pairs.swap(be.nextPairs);

    // Exits first, so that something moving from one box into another leaves before it enters.
    for (const Backend::Pair& p : be.exits) {
        Deliver(p.a, p.b, p.objectB, p.trigger, false);
        Deliver(p.b, p.a, p.objectA, p.trigger, false);
    }
    for (const Backend::Pair& p : be.enters) {
        Deliver(p.a, p.b, p.objectB, p.trigger, true);
        Deliver(p.b, p.a, p.objectA, p.trigger, true);
    }
}

}  // namespace platform
