/*
 * Turns a point on the screen into blocks standing in the editing frame, and takes blocks away
 * again. A press goes through the pointer ray to the cell in front of what it hit, then to the
 * nearest position there where the template's size fits. plan() extends such placements by their
 * mirror images and marks each group as refused or not without touching the scene; place() then
 * creates the ones not refused, while removeBlock() destroys a block together with its images.
 * Positions are rounded before they are compared, because the lookups and face tests here depend
 * on equal places having equal numbers. The links must be attached before use, and the methods
 * that need them assert it.
 */
#include "placing/BlockPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "camera/CameraAngle.h"
#include "placing/PointerRay.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "scene/Block.h"
#include "scene/Rounding.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"

using namespace platform;

// None without a camera; turnTowardCamera() then adds no turn and place() skips normalising the
// angle.
CameraAngle* BlockPlacer::cameraAngle() const {
    return m_links.camera ? m_links.camera->GetComponent<CameraAngle>() : nullptr;
}

bool BlockPlacer::enablePosition(const Vector3& disPos, const Vector3& blockSize) const {
    PLATFORM_ASSERT(m_links.frame, "BlockPlacer::enablePosition(): used before Attach");
    const Vector3 p = Rounding::roundVector3(disPos);
    // The lower face must not go below the ground at y = 0: a block 2 high centred at y = 0.5
    // would reach -0.5 and is refused, while at y = 1 it just rests on it.
    if (p.y - blockSize.y * 0.5f < 0) return false;
    const SceneObject& frame = *m_links.frame;
    const Vector3 center = frame.TransformPoint(p);
    // The tested box is 0.1 smaller than the block, 0.05 on each side, so a neighbour that only
    // shares a face does not count as being in the way.
    const Vector3 half = frame.TransformPoint((blockSize - Vector3(0.1f)) / 2.0f);
    return !frame.GetScene().GetModule<PhysicsWorld>().CheckBox(center, half, frame.Rotation(),
                                                                Layers::Mask({Tags::STR_BLOCK}));
}

// The cell in front of the tapped face, or the tapped ground cell: the cell whose centre lies just
// inside the hit point, moved across the boundary where the face looks along a negative axis. `axis`
// and `face`, when asked for, get the axis of the face's outward normal in the editing frame and the
// face's coordinate on it.
Vector3 BlockPlacer::tappedCell(const PointerHit& hit, int* axis, float* face) const {
    SceneObject* t = hit.object;
    const Vector3 unrounded = t->InverseTransformPoint(hit.point);
    const Vector3 local = Rounding::roundVector3(unrounded);
    Vector3 world = hit.point;
    // Where the hit object has a sibling "Shape", the same local point is taken through the
    // shape's transform instead, so the cell follows the shape. The parent check accepts only a
    // direct sibling, not something deeper.
    if (SceneObject* parent = t->Parent())
        if (SceneObject* shape = parent->FindChild("Shape"); shape && shape->Parent() == parent)
            world = shape->TransformPoint(local);

    const Vector3 p = Rounding::roundVector3(m_links.frame->InverseTransformPoint(world));
    // A hit at (2.3, 0, 4.7) on the ground gives the cell centre (2.5, 0.5, 4.5). On a face the
    // coordinate lies on a cell boundary, where floor picks the cell on the positive side; that is
    // right only for faces looking along a positive axis, so the loop below corrects the others.
    Vector3 base(std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, std::floor(p.z) + 0.5f);

    // Whether the hit lies on a face is judged in cells, so a collider scaled over many cells (the
    // ground panel) has the same margin as a unit block's.
    const Vector3 scale = t->LossyScale();
    const Vector3 inCells = Rounding::roundVector3(unrounded * scale);
    const Vector3 faceInCells = Rounding::roundVector3(scale * 0.5f);
    const Vector3 axes[3] = {t->Right(), t->Up(), t->Forward()};
    std::optional<Vector3> normal;  // the first face found, outward, world
    for (int f = 0; f < 3; ++f) {
        const Vector3& dir = axes[f];
        // The exact comparison works only because both sides went through the same rounding.
        if (inCells[f] == faceInCells[f]) {
            // Example: a face at x = 2 looking along -x gave 2.5 above, which is inside the
            // pressed block; one less gives 1.5, the cell in front of it.
            for (int a = 0; a < 3; ++a)
                if (dir[a] < -0.5f) base[a] -= 1.0f;
            // On an edge or corner several faces match: each of them may move the cell, but only
            // the first gives the normal.
            if (!normal) normal = dir;
        }
        if (inCells[f] == -faceInCells[f]) {
            for (int a = 0; a < 3; ++a)
                if (dir[a] > 0.5f) base[a] -= 1.0f;
            if (!normal) normal = -dir;
        }
    }
    // Without a matching face the normal is taken as straight up. The strict comparisons let the
    // vertical axis win a tie. Example: an upward normal and a new cell centred at y = 1.5 give
    // the face coordinate 1.0; a normal along -x with the cell at 1.5 gives 2.0.
    if (axis || face) {
        const Vector3 n = normal ? m_links.frame->InverseTransformDirection(*normal) : Vector3(0, 1, 0);
        int a = 1;
        if (std::fabs(n.x) > std::fabs(n[a])) a = 0;
        if (std::fabs(n.z) > std::fabs(n[a])) a = 2;
        if (axis) *axis = a;
        // The face is the new cell's side toward what was pressed.
        if (face) *face = base[a] - (n[a] > 0 ? 0.5f : -0.5f);
    }
    return base;
}

// Of the positions at which a block of `size` cells covers the cell `base`, the free one nearest to
// having the cell at its centre.
std::optional<Vector3> BlockPlacer::fitAround(const Vector3& base, const Vector3& size) const {
    std::optional<Vector3> best;  // the offset from `base`
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            for (int k = 0; k < size.z; ++k) {
                // The offset runs over the block's cells: a size of 3 gives -1, 0 and 1, a size of
                // 2 gives -0.5 and 0.5. An even size thus centres the block on a cell boundary.
                const Vector3 off(i + 0.5f - size.x * 0.5f, j + 0.5f - size.y * 0.5f, k + 0.5f - size.z * 0.5f);
                if (!enablePosition(base + off, size)) continue;
                // Strictly shorter, so of equally near positions the first one tried stays, which
                // is the one toward the negative axes.
                if (!best || glm::length(off) < glm::length(*best)) best = off;
            }
    if (!best) return std::nullopt;
    return base + *best;
}

// The turn about the vertical that makes the entry's front face the camera's quadrant.
float BlockPlacer::turnTowardCamera() const {
    // The angle is cut into quadrants that include their upper end: 45 gives -90, 180 gives 0, 0
    // gives 180 and -90 gives 90. Since -180 is the same direction as 180, it is named with that
    // quadrant; otherwise it would fall through to the last return.
    const CameraAngle* cam = cameraAngle();
    if (!cam) return 0;
    const float d = CameraAngle::NormalizeDegree(cam->m_Degree);
    if (d > 0 && d <= 90) return -90;
    if ((d > 90 && d <= 180) || d == -180) return 0;
    if (d > -90 && d <= 0) return 180;
    return 90;
}

// The shape's local scale is the block's size in cells. A template without a shape gets zero,
// which fitPlacement() takes as unusable.
Vector3 BlockPlacer::sizeOf(const SceneObject& prefab) const {
    const SceneObject* prefabShape = prefab.FindChild("Shape");
    return prefabShape ? prefabShape->LocalScale() : Vector3(0.0f);
}

// None when the template is unknown, has no size or fits nowhere around the cell. Only the block
// itself is tested here; its mirror images are judged in plan().
std::optional<BlockPlacer::Placement> BlockPlacer::fitPlacement(const Vector3& cell, const EditBlock& entry) const {
    PLATFORM_ASSERT(m_links.services && m_links.frame, "BlockPlacer::fitPlacement(): used before Attach");
    SceneObject* prefab = m_links.services->GetPrefab(entry.id);
    if (!prefab) return std::nullopt;
    const Vector3 size = sizeOf(*prefab);
    if (!(size.x > 0)) return std::nullopt;
    const std::optional<Vector3> at = fitAround(cell, size);
    if (!at) return std::nullopt;
    return placementAt(*prefab, *at, entry);
}

// Does not test whether the position is free; the caller has to have done that.
BlockPlacer::Placement BlockPlacer::placementAt(SceneObject& prefab, const Vector3& position, const EditBlock& entry) const {
    // Adding to the Y angle is a turn about the parent's vertical axis after the entry's rotation.
    const Quaternion rotation = EulerToQuaternion({0, turnTowardCamera(), 0}) * EulerToQuaternion(entry.rotation);
    return Placement{&prefab, Rounding::roundVector3(position), rotation, entry.color};
}

std::optional<BlockPlacer::Placement> BlockPlacer::findPlacement(const Vector2& screen, const EditBlock& entry) const {
    PLATFORM_ASSERT(m_links.services && m_links.ray && m_links.frame, "BlockPlacer::findPlacement(): used before Attach");
    PointerHit hit;
    if (!m_links.ray->Cast(screen, Layers::Mask({Tags::STR_TOUCH, Tags::STR_PANEL}), hit)) return std::nullopt;
    // fitPlacement() would also return none for an unknown id, but silently; looking it up first
    // lets the error name it.
    if (!m_links.services->GetPrefab(entry.id)) {
        Log::Error("BlockPlacer::findPlacement(): no template named \"" + entry.id + "\"");
        return std::nullopt;
    }
    return fitPlacement(tappedCell(hit), entry);
}

// Needs no entry and does not ask whether anything fits. The axis and face come in the form
// pointOnPlane() takes, so a later pointer position can be followed on the plane of the pressed
// face.
std::optional<BlockPlacer::PressedCell> BlockPlacer::findPressedCell(const Vector2& screen) const {
    PLATFORM_ASSERT(m_links.ray && m_links.frame, "BlockPlacer::findPressedCell(): used before Attach");
    PointerHit hit;
    if (!m_links.ray->Cast(screen, Layers::Mask({Tags::STR_TOUCH, Tags::STR_PANEL}), hit)) return std::nullopt;
    PressedCell pressed;
    pressed.cell = tappedCell(hit, &pressed.axis, &pressed.face);
    return pressed;
}

std::optional<Vector3> BlockPlacer::pointOnPlane(const Vector2& screen, int axis, float coordinate) const {
    PLATFORM_ASSERT(m_links.ray && m_links.frame && axis >= 0 && axis < 3, "BlockPlacer::pointOnPlane(): bad axis or used before Attach");
    Vector3 origin, direction;
    if (!m_links.ray->Through(screen, origin, direction)) return std::nullopt;
    const Vector3 o = m_links.frame->InverseTransformPoint(origin);
    const Vector3 d = m_links.frame->InverseTransformDirection(direction);
    // A ray running along the plane has no single crossing, and the division below would blow up.
    if (std::fabs(d[axis]) < 1e-6f) return std::nullopt;
    // Example: from a height of 10 with a downward slope of -0.5, the plane y = 1 is met at t = (1
    // - 10) / -0.5 = 18.
    const float t = (coordinate - o[axis]) / d[axis];
    // Written as a negation so that a NaN is refused along with planes behind the ray's origin.
    if (!(t > 0)) return std::nullopt;
    Vector3 p = o + d * t;
    // Puts the point exactly on the plane, free of the rounding error of the sum above.
    p[axis] = coordinate;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
    return p;
}

SceneObject* BlockPlacer::placeBlock(const Vector2& screen, const EditBlock& entry) {
    const std::optional<Placement> at = findPlacement(screen, entry);
    if (!at) return nullptr;
    const Planned wanted[] = {Planned{*at}};
    std::vector<Planned> blocks;
    plan(wanted, blocks);
    std::vector<SceneObject*> made;
    if (place(blocks, &made) == 0) return nullptr;
    // plan() writes the wanted block before its images, so the first one made is the one under the
    // pointer. When any image is blocked the whole group is refused and nothing is made.
    return made.front();
}

namespace {

bool SamePlace(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    // Squared distance: 1e-6 stands for 0.001 cells.
    return glm::dot(d, d) < 1e-6f;
}

// The planned blocks that stand, found by the cell their centre lies in.
class PlannedCells {
public:
    struct Box {
        Vector3 position, size;
    };
    void Add(const Box& box) {
        m_cells[Key(box.position)].push_back(box);
        // The longest edge added so far; Overlaps() derives its search range from it.
        m_reach = std::max({m_reach, box.size.x, box.size.y, box.size.z});
    }
    // A planned block standing exactly there.
    bool Holds(const Vector3& position) const {
        // Only the bucket of the position's own cell is searched, so callers must pass rounded
        // positions: 1.9999 and 2.0 are the same place to SamePlace() but lie in different cells.
        const auto it = m_cells.find(Key(position));
        if (it == m_cells.end()) return false;
        for (const Box& b : it->second)
            if (SamePlace(b.position, position)) return true;
        return false;
    }
    // Whether a block there overlaps a planned one by more than the position rule lets blocks touch.
    bool Overlaps(const Box& box) const {
        // Overlapping boxes have centres less than half the sum of their edges apart on each axis.
        // With a longest edge of 2 and a box of 1 that is 1.5, rounded up to 2 cells each way, so
        // 125 cells are looked at.
        const int r = static_cast<int>(std::ceil((m_reach + std::max({box.size.x, box.size.y, box.size.z})) / 2));
        const std::array<long long, 3> c = Cell(box.position);
        for (long long dx = -r; dx <= r; ++dx)
            for (long long dy = -r; dy <= r; ++dy)
                for (long long dz = -r; dz <= r; ++dz) {
                    const auto it = m_cells.find(Pack({c[0] + dx, c[1] + dy, c[2] + dz}));
                    if (it == m_cells.end()) continue;
                    for (const Box& b : it->second) {
                        const Vector3 d = glm::abs(b.position - box.position);
                        // The same 0.05 slack as in enablePosition(): two unit blocks overlap only
                        // when closer than 0.95 on all three axes, so blocks exactly 1 apart may
                        // stand side by side.
                        const Vector3 reach = (b.size + box.size) * 0.5f - Vector3(0.05f);
                        if (d.x < reach.x && d.y < reach.y && d.z < reach.z) return true;
                    }
                }
        return false;
    }

private:
    static std::array<long long, 3> Cell(const Vector3& p) {
        return {static_cast<long long>(std::floor(p.x)), static_cast<long long>(std::floor(p.y)),
                static_cast<long long>(std::floor(p.z))};
    }
    static unsigned long long Pack(const std::array<long long, 3>& c) {
        // A hash, not a unique number: different cells can share a key. That does no harm, as both
        // lookups compare the real positions in the bucket. Negative coordinates wrap around as
        // unsigned values, which is well defined.
        return (static_cast<unsigned long long>(c[0]) * 73856093ull) ^ (static_cast<unsigned long long>(c[1]) * 19349663ull) ^
               (static_cast<unsigned long long>(c[2]) * 83492791ull);
    }
    static unsigned long long Key(const Vector3& p) { return Pack(Cell(p)); }

    std::unordered_map<unsigned long long, std::vector<Box>> m_cells;
    float m_reach = 0;
};

}  // namespace

// Each wanted block and its images form a group that stands or is refused as a whole. Refused ones
// are still written, marked as such. `out` is emptied first, so `wanted` must not be a view of it.
void BlockPlacer::plan(std::span<const Planned> wanted, std::vector<Planned>& out) const {
    out.clear();
    PlannedCells standing;
    BlockMirror::Images images;
    for (const Planned& w : wanted) {
        PLATFORM_ASSERT(w.at.prefab, "BlockPlacer::plan(): a wanted block without a template");
        // Already planned, as another one's image.
        if (standing.Holds(w.at.position)) continue;
        const int count = m_mirror.ImagesOf(*w.at.prefab, {w.at.position, w.at.rotation}, images);
        const Vector3 size = sizeOf(*w.at.prefab);
        const size_t first = out.size();
        bool refused = w.refused;
        for (int i = 0; i < count; ++i) {
            const Vector3 p = Rounding::roundVector3(images[i].position);
            // A place already taken by an identical position in the plan is left out and does not
            // refuse the group.
            if (i > 0 && standing.Holds(p)) continue;
            out.push_back(Planned{Placement{w.at.prefab, p, images[i].rotation, w.at.color}, false, i > 0});
            // Both tests are needed: the physics query knows only blocks in the scene, while
            // `standing` knows those planned earlier in this call.
            if (!refused && (!enablePosition(p, size) || standing.Overlaps({p, size}))) refused = true;
        }
        // The verdict is known only after the last image, so it is written back over the whole
        // group: if the third of four is blocked, all four are refused. Only groups that stand can
        // block later ones.
        for (size_t i = first; i < out.size(); ++i) {
            out[i].refused = refused;
            if (!refused) standing.Add({out[i].at.position, size});
        }
    }
}

// Positions are not tested again, so the scene should not change between plan() and this call.
// Returns how many blocks were made, and `made` lists them in plan order.
int BlockPlacer::place(std::span<const Planned> blocks, std::vector<SceneObject*>* made) {
    if (made) made->clear();
    int count = 0;
    for (const Planned& b : blocks) {
        if (b.refused) continue;
        if (count == 0)
            // The camera keeps its turn in the range that chose the blocks'.
            if (CameraAngle* cam = cameraAngle()) cam->m_Degree = CameraAngle::NormalizeDegree(cam->m_Degree);
        // createBlock() takes angles but the plan holds a quaternion, so the block starts unturned
        // and gets its exact rotation right after.
        SceneObject* block = createBlock(b.at.prefab->Name(), b.at.position, Vector3(0.0f), b.at.color);
        if (!block) continue;
        block->SetLocalRotation(b.at.rotation);
        if (made) made->push_back(block);
        ++count;
    }
    return count;
}

int BlockPlacer::removeBlock(SceneObject* block) {
    PLATFORM_ASSERT(block && m_links.frame && m_links.blockGroup, "BlockPlacer::removeBlock(): no block, or used before Attach");
    std::array<Vector3, BlockMirror::kMaxImages> images;
    // Worked out before the block is destroyed, because the images derive from its position. Entry
    // 0 is the block itself, which is why the loop below starts at 1 and the count of removed
    // blocks too.
    const int count = m_mirror.PositionsOf(Rounding::roundVector3(block->LocalPosition()), images);
    Scene& scene = block->GetScene();
    scene.Destroy(block);
    int removed = 1;
    const SceneObject& frame = *m_links.frame;
    PhysicsWorld& physics = scene.GetModule<PhysicsWorld>();
    for (int i = 1; i < count; ++i) {
        // What stands there: the position-rule colliders around the image's centre, of blocks whose
        // centre is the image's. A destroyed block has left the queries already.
        physics.OverlapBox(frame.TransformPoint(images[i]), Vector3(0.05f), frame.Rotation(), Layers::Mask({Tags::STR_BLOCK}),
                           m_found);
        for (BoxCollider* collider : m_found) {
            SceneObject* root = collider->GetSceneObject().Parent();
            const Block* b = root ? root->GetComponent<Block>() : nullptr;
            // Temporary blocks and anything not directly in the block group stay.
            if (!b || b->m_Temp || root->Parent() != m_links.blockGroup.Get()) continue;
            // A larger block may cover the image's centre without being the image: one 2 wide
            // centred at x = 1.0 covers 0.5 but is kept.
            if (!SamePlace(Rounding::roundVector3(root->LocalPosition()), images[i])) continue;
            scene.Destroy(root);
            ++removed;
            // One block at most for each image place, so a block is not destroyed or counted twice
            // through a second collider.
            break;
        }
    }
    return removed;
}

// Position and rotation are relative to the block group, and whether the place is free is not
// checked. Returns none for an unknown id.
SceneObject* BlockPlacer::createBlock(const std::string& id, const Vector3& pos, const Vector3& rot, BlockColor color) {
    PLATFORM_ASSERT(m_links.services && m_links.blockGroup, "BlockPlacer::createBlock(): used before Attach");
    SceneObject* prefab = m_links.services->GetPrefab(id);
    if (!prefab) return nullptr;
    SceneObject* block = m_links.blockGroup->GetScene().Instantiate(*prefab, m_links.blockGroup.Get());
    block->SetLocalScale(Vector3(1.0f));
    block->SetLocalPosition(pos);
    block->SetLocalEulerAngles(rot);
    // An object without a Block is still returned, but uncoloured, and removeBlock() would pass
    // over it as an image.
    if (Block* b = block->GetComponent<Block>()) {
        b->Create(prefab->Name(), false);
        b->SetColor(color);
    }
    return block;
}
