#pragma once
// Moving and turning the selection: one step by a handle (a cell along an axis, or a quarter turn
// about one, keeping every block on the grid), the drag of a move handle turned into unit steps, and
// the follow rule by which the selected blocks take their working copies' places only when every
// copy stands where a block may.
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class SceneServices;
class SelectionSet;
class CameraAngle;

class SelectionMover {
public:
    // What the moves work with, handed over by the scene controller at start-up.
    struct Links {
        SceneServices* services = nullptr;                  // handles under the pointer, the position rule, redraws
        SelectionSet* selection = nullptr;                  // the entries
        platform::Ref<platform::SceneObject> frame;         // the controller's object: the editing frame
        platform::Ref<platform::SceneObject> group;         // the selection group, the pivot
        platform::Ref<platform::SceneObject> blockGroup;    // the block group, which holds copies while they turn
        platform::Ref<platform::SceneObject> camera;        // the main camera, with its orbit controller
    };
    void Attach(const Links& links) { m_links = links; }

    // One step by the handle under the screen point; off the handles, the selection is released.
    void moveBlock(const platform::Vector2& screen);
    // The follow rule: the selected blocks take their copies' places if every copy may stand there.
    void moveBlockPosition();
    // One frame of a drag on the handle `name` grabbed `grabOffset` from the pivot: the selection
    // moves in whole cells along the handle's axis until the grabbed point is in the cell under
    // `mouse` (screen pixels).
    void handleDrag(const std::string& name, const platform::Vector3& grabOffset, const platform::Vector2& mouse);
    // The point a press at `mouse` grabs on the handle `name` that it hit at `hit`: on a move handle,
    // the pointer's point level with the handle's axis, the point the drag measures from, so that a
    // drag counts cells from where the press was wherever on the handle's thickness it landed.
    platform::Vector3 grabPoint(const std::string& name, const platform::Vector3& hit, const platform::Vector2& mouse) const;

    // The axis (0, 1, 2) of a move handle's name, -1 for any other name.
    static int MoveAxis(const std::string& name);
    // The quarter turn the rotate handle of an axis makes, in the selection group's Euler angles.
    static platform::Vector3 Turn(int axis);

private:
    void turnWorkingCopies(const platform::Vector3& turn);
    CameraAngle* cameraAngle() const;
    // The point of the pointer's ray level with the line through the pivot along `axis`, unless it
    // lies beyond what the camera shows.
    std::optional<platform::Vector3> pointOnAxis(int axis, const platform::Vector2& mouse) const;

    Links m_links;
};
