#include "selection/SelectionMover.h"

#include <cmath>
#include <optional>

#include "camera/CameraAngle.h"
#include "platform/core/Assert.h"
#include "platform/render/Camera.h"
#include "scene/Block.h"
#include "scene/Rounding.h"
#include "scene/SceneServices.h"
#include "selection/SelectionSet.h"

using namespace platform;

namespace {

// What a tap on each handle does: a cell along an axis, or a quarter turn about one.
struct HandleStep {
    const char* name;
    Vector3 move;
    int turnAxis;  // -1: no turn
};
const HandleStep kHandleSteps[] = {
    {"Button_Move_X_plus", {1, 0, 0}, -1},  {"Button_Move_X_minus", {-1, 0, 0}, -1},
    {"Button_Move_Y_plus", {0, 1, 0}, -1},  {"Button_Move_Y_minus", {0, -1, 0}, -1},
    {"Button_Move_Z_plus", {0, 0, 1}, -1},  {"Button_Move_Z_minus", {0, 0, -1}, -1},
    {"Button_Rotate_X", {0, 0, 0}, 0},      {"Button_Rotate_Y", {0, 0, 0}, 1},
    {"Button_Rotate_Z", {0, 0, 0}, 2},
};
// The turn of each rotate handle, in the selection group's world Euler angles.
const Vector3 kTurns[3] = {{90, 0, 0}, {0, -90, 0}, {0, 0, -90}};

// A quarter turn about one axis swaps the extents along the other two. Where that changes whether an
// axis's extent is even, the pivot moves half a cell, so that the turned blocks land on the grid.
float GridFix(float extentAfterTurn, float centre) {
    const bool even = std::fmod(extentAfterTurn, 2.0f) == 0;
    const bool whole = std::fmod(centre, 1.0f) == 0;
    if (even && !whole) return -0.5f;
    if (!even && whole) return 0.5f;
    return 0.0f;
}

Vector3 SizeOf(const SceneObject& block) {
    const Block* b = block.GetComponent<Block>();
    return b ? b->m_Size : Vector3(1.0f);
}

}  // namespace

Vector3 SelectionMover::Turn(int axis) { return kTurns[axis]; }

int SelectionMover::MoveAxis(const std::string& name) {
    for (const HandleStep& h : kHandleSteps)
        if (name == h.name && h.turnAxis < 0) return h.move.x != 0 ? 0 : h.move.y != 0 ? 1 : 2;
    return -1;
}

CameraAngle* SelectionMover::cameraAngle() const {
    return m_links.camera ? m_links.camera->GetComponent<CameraAngle>() : nullptr;
}

void SelectionMover::moveBlock(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.selection && m_links.frame && m_links.group,
                    "SelectionMover::moveBlock(): used before Attach");
    SceneServices& services = *m_links.services;
    Vector3 point(0.0f);
    const std::optional<std::string> name = services.rayUiButton(screen, point);
    if (!name) {
        services.ReleaseSelectBlock(true);
        services.updateDraw();
        return;
    }
    const SceneObject& frame = *m_links.frame;
    SceneObject& group = *m_links.group;
    Vector3 pos = frame.InverseTransformPoint(group.Position());
    Vector3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const SelectionSet::SelectBlock& entry : m_links.selection->m_SelectBlock) {
        const SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        const Vector3 p = tmp->Position(), half = SizeOf(*tmp) / 2.0f;
        lo = any ? glm::min(lo, p - half) : p - half;
        hi = any ? glm::max(hi, p + half) : p + half;
        any = true;
    }
    pos = Rounding::roundVector3(pos);
    const Vector3 ext = Rounding::roundVector3(hi - lo);

    Vector3 move(0.0f), turn(0.0f);
    for (const HandleStep& h : kHandleSteps) {
        if (*name != h.name) continue;
        move = h.move;
        if (h.turnAxis >= 0) {
            // The two axes across the turn, each taking the other's extent.
            const int b = h.turnAxis == 0 ? 1 : 0, c = h.turnAxis == 2 ? 1 : 2;
            move[b] = GridFix(ext[c], pos[b]);
            move[c] = GridFix(ext[b], pos[c]);
            turn = Turn(h.turnAxis);
        }
    }
    group.SetPosition(frame.TransformPoint(pos + move));
    if (turn != Vector3(0.0f)) turnWorkingCopies(turn);
    moveBlockPosition();
    services.updateDraw();
}

// A quarter turn of every copy about the pivot: the copies leave the group while it turns and come
// back once it is turned back, so they keep the turn and the group stays unturned.
void SelectionMover::turnWorkingCopies(const Vector3& turn) {
    PLATFORM_ASSERT(m_links.blockGroup, "SelectionMover::turnWorkingCopies(): no block group");
    SceneObject* group = m_links.group.Get();
    const auto& entries = m_links.selection->m_SelectBlock;
    // Turning back by the angles read from the turned group would leave a trace of float error in
    // its rotation, which every copy's place would then carry; the rotation it had is exact.
    const Quaternion unturned = group->Rotation();
    group->SetEulerAngles(group->EulerAngles() + turn);
    for (const SelectionSet::SelectBlock& entry : entries)
        if (SceneObject* tmp = entry.tmp.Get()) tmp->SetParent(m_links.blockGroup.Get(), KeepWorldPose::Yes);
    group->SetRotation(unturned);
    for (const SelectionSet::SelectBlock& entry : entries) {
        SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        tmp->SetParent(group, KeepWorldPose::Yes);
        const Vector3 s = SizeOf(*tmp);
        tmp->SetLocalScale(Vector3(1.0f) + Vector3(0.2f) / s);
        tmp->SetLocalPosition(Rounding::roundVector3(tmp->LocalPosition()));
    }
}

void SelectionMover::moveBlockPosition() {
    SelectionSet& selection = *m_links.selection;
    const SceneObject& frame = *m_links.frame;
    for (const SelectionSet::SelectBlock& entry : selection.m_SelectBlock) {
        const SceneObject* tmp = entry.tmp.Get();
        if (tmp && !m_links.services->enablePosition(frame.InverseTransformPoint(tmp->Position()), SizeOf(*tmp)))
            return;
        if (selection.StandsOnSelectedSource(entry)) return;
    }
    if (selection.Empty()) return;
    for (SelectionSet::SelectBlock& entry : selection.m_SelectBlock) {
        const SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        if (SceneObject* org = entry.org.Get()) {
            org->SetLocalPosition(frame.InverseTransformPoint(tmp->Position()));
            // The copy's rotation relative to the unturned group; the same turn as its Euler angles.
            org->SetLocalRotation(tmp->LocalRotation());
        }
        entry.fresh = false;
    }
    m_links.services->AddHistory(HistoryStep::Due);
}

std::optional<Vector3> SelectionMover::pointOnAxis(int axis, const Vector2& mouse) const {
    const CameraAngle* cam = cameraAngle();
    if (!cam || axis < 0) return std::nullopt;
    const Vector3 g = m_links.group->Position();
    const Vector3 m(mouse, 0.0f);
    const Vector3 w = axis == 0   ? cam->ScreenToWorldPointYZ(m, g.y, g.z)
                      : axis == 1 ? cam->ScreenToWorldPointXZ(m, g.x, g.z)
                                  : cam->ScreenToWorldPointXY(m, g.x, g.y);
    // Along a handle that points almost at the eye the meeting point runs off toward infinity;
    // a point beyond what the camera shows is not one the pointer is on.
    const Camera* view = m_links.camera->GetComponent<Camera>();
    if (view && glm::dot(w - m_links.camera->Position(), m_links.camera->Forward()) > view->m_FarClip)
        return std::nullopt;
    return w;
}

Vector3 SelectionMover::grabPoint(const std::string& name, const Vector3& hit, const Vector2& mouse) const {
    PLATFORM_ASSERT(m_links.group, "SelectionMover::grabPoint(): used before Attach");
    return pointOnAxis(MoveAxis(name), mouse).value_or(hit);
}

void SelectionMover::handleDrag(const std::string& name, const Vector3& grabOffset, const Vector2& mouse) {
    PLATFORM_ASSERT(m_links.services && m_links.frame && m_links.group, "SelectionMover::handleDrag(): used before Attach");
    const SceneObject& frame = *m_links.frame;
    SceneObject& group = *m_links.group;
    const Vector3 g = group.Position();
    const int axis = MoveAxis(name);
    Vector3 d(0.0f);
    if (const std::optional<Vector3> w = pointOnAxis(axis, mouse))
        d[axis] = frame.InverseTransformPoint(*w - g - grabOffset)[axis];
    Vector3 cur = frame.InverseTransformPoint(g);
    const Vector3 target = cur + glm::floor(d);
    Vector3 step(0.0f);
    if (axis >= 0) step[axis] = cur[axis] < target[axis] ? 1.0f : cur[axis] > target[axis] ? -1.0f : 0.0f;
    const float n = glm::length(target - cur);
    // One cell per follow; the body runs once even when there is nothing to move.
    for (int count = 0;; ++count) {
        cur += step;
        group.SetPosition(frame.TransformPoint(cur));
        moveBlockPosition();
        const Vector3 left = cur - target;
        if (glm::dot(left, left) < 1e-10f || n < static_cast<float>(count)) break;
    }
    m_links.services->updateDraw();
}
