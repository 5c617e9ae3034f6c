#pragma once
// Placing blocks: the position rule (whether a block may stand somewhere), where a tap at a screen
// point puts the current entry (the tapped face or ground cell, the entry fitted around that cell,
// turned toward the camera), and making placed blocks from the template catalogue. The add mode, its
// preview and everything else that places blocks ask here, with the screen point they were given.
//
// Mirroring lives here too, so every tool that places or removes blocks gets it alike: a plan of the
// blocks a tool wants adds each one's mirror images (BlockMirror), and a block and its images stand or
// fall together; removing a block removes the blocks standing at its images.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "placing/BlockMirror.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/EditBlock.h"

class SceneServices;
class PointerRay;
struct PointerHit;
class CameraAngle;
namespace platform {
class BoxCollider;
}

class BlockPlacer {
public:
    struct Links {
        SceneServices* services = nullptr;               // the template catalogue
        const PointerRay* ray = nullptr;                 // what a screen point hits
        platform::Ref<platform::SceneObject> frame;      // the controller's object: the editing frame
        platform::Ref<platform::SceneObject> blockGroup; // parent of placed blocks
        platform::Ref<platform::SceneObject> camera;     // the main camera, with its orbit controller
    };
    void Attach(const Links& links) { m_links = links; }

    // Where a tap at `screen` would put `entry` (ray, face, fit, turn), changing nothing; none where
    // the ray hits nothing or no position is free.
    struct Placement {
        platform::SceneObject* prefab = nullptr;
        platform::Vector3 position{0.0f};            // editing frame
        platform::Quaternion rotation{1, 0, 0, 0};   // the entry's rotation, then the turn toward the camera
        BlockColor color{};                          // the entry's
    };
    std::optional<Placement> findPlacement(const platform::Vector2& screen, const EditBlock& entry) const;
    // Places `entry` where findPlacement says, with its mirror images; none where it says nowhere or an
    // image has no room. Returns the block at the tapped place. No redraw, no snapshot.
    platform::SceneObject* placeBlock(const platform::Vector2& screen, const EditBlock& entry);

    // The cell a press at `screen` starts from: the cell a tap there fills, and the face it was
    // pressed on, as the axis of its outward normal (0 x, 1 y, 2 z) and the face's coordinate on that
    // axis (the ground's top is y = 0). None where the ray hits nothing.
    struct PressedCell {
        platform::Vector3 cell{0.0f};  // its centre, editing frame
        int axis = 1;
        float face = 0;
    };
    std::optional<PressedCell> findPressedCell(const platform::Vector2& screen) const;
    // The point of the editing frame's plane `axis` = `coordinate` under `screen`; none where the ray
    // runs along the plane or meets it behind the camera.
    std::optional<platform::Vector3> pointOnPlane(const platform::Vector2& screen, int axis, float coordinate) const;
    // `entry` fitted around the cell centred at `cell` and turned toward the camera, as a tap on that
    // cell puts it; none where no position covering the cell is free or no template has the id.
    std::optional<Placement> fitPlacement(const platform::Vector3& cell, const EditBlock& entry) const;
    // `entry`'s template at `position`, turned as a tap would turn it, whether or not it may stand there.
    Placement placementAt(platform::SceneObject& prefab, const platform::Vector3& position, const EditBlock& entry) const;

    // A block a tool wants placed and what became of it in a plan: refused where it, or one of the
    // images it stands or falls with, may not stand; `image` for the images the plan added.
    struct Planned {
        Placement at;
        bool refused = false;
        bool image = false;
    };
    // Plans `wanted` (entries marked refused are kept as refused): each entry followed by its mirror
    // images, an entry and its images all refused when one of them breaks the position rule or
    // overlaps a block planned before it. An image that stands where another planned block stands is
    // left out. Into `out` (cleared first); changes nothing.
    void plan(std::span<const Planned> wanted, std::vector<Planned>& out) const;
    // Places every block of a plan that is not refused; returns how many. `made`, when given, gets the
    // new blocks in plan order. No redraw, no snapshot.
    int place(std::span<const Planned> blocks, std::vector<platform::SceneObject*>* made = nullptr);
    // Destroys `block` and, while mirroring, the placed blocks standing at its mirror images; returns
    // how many. No redraw, no snapshot.
    int removeBlock(platform::SceneObject* block);

    // Mirroring across the planes through the ground's centre: off, across x, across z, or both.
    void SetMirror(MirrorMode mode) { m_mirror.SetMode(mode); }
    MirrorMode GetMirror() const { return m_mirror.Mode(); }
    const BlockMirror& Mirror() const { return m_mirror; }

    // Whether a block of `blockSize` cells may stand at `disPos` (editing frame): not below the
    // ground, not into another unselected block.
    bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize) const;
    // A placed block made from the template `id` under the block group, in `color`; none when no
    // template has that name.
    platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos, const platform::Vector3& rot,
                                       BlockColor color = {});

private:
    platform::Vector3 tappedCell(const PointerHit& hit, int* axis = nullptr, float* face = nullptr) const;
    platform::Vector3 sizeOf(const platform::SceneObject& prefab) const;
    std::optional<platform::Vector3> fitAround(const platform::Vector3& base, const platform::Vector3& size) const;
    float turnTowardCamera() const;
    CameraAngle* cameraAngle() const;

    Links m_links;
    BlockMirror m_mirror;
    mutable std::vector<platform::BoxCollider*> m_found;  // an overlap query's answer, kept for its storage
};
