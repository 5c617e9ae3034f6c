#pragma once
// Placing blocks: the position rule (whether a block may stand somewhere), where a tap at a screen
// point puts the current entry (the tapped face or ground cell, the entry fitted around that cell,
// turned toward the camera), and making placed blocks from the template catalogue. The add mode, its
// preview and everything else that places blocks ask here, with the screen point they were given.
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/EditBlock.h"

class SceneServices;
class PointerRay;
struct PointerHit;
class CameraAngle;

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
        platform::Vector3 position{0.0f};  // editing frame
        platform::Vector3 rotation{0.0f};  // the entry's Euler angles
        float turn = 0;                    // then degrees about the vertical, toward the camera
    };
    std::optional<Placement> findPlacement(const platform::Vector2& screen, const EditBlock& entry) const;
    // Places `entry` where findPlacement says; none where it says nowhere. No redraw, no snapshot.
    platform::SceneObject* placeBlock(const platform::Vector2& screen, const EditBlock& entry);

    // Whether a block of `blockSize` cells may stand at `disPos` (editing frame): not below the
    // ground, not into another unselected block.
    bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize) const;
    // A placed block made from the template `id` under the block group; none when no template has
    // that name.
    platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos, const platform::Vector3& rot);

private:
    platform::Vector3 tappedCell(const PointerHit& hit) const;
    std::optional<platform::Vector3> fitAround(const platform::Vector3& base, const platform::Vector3& size) const;
    float turnTowardCamera() const;
    CameraAngle* cameraAngle() const;

    Links m_links;
};
