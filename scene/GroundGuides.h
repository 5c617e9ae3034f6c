#pragma once
// The guides: a group of arrows at the ground's +X edge and one at its +Z edge, pointing the way each
// axis grows, so a person always knows which way is which. Each group stands on the ground near the
// middle of its edge and follows the edge as the ground grows or shrinks; its CylinderColider hides
// it while a block or the selection stands there. The arrows run (Arrow cycles their materials) for a
// few seconds after the ground last grew or shrank, then rest, so an idle editor draws nothing new.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Material;
}

class GroundGuides : public platform::ComponentOf<GroundGuides> {
public:
    static constexpr const char* kTypeName = "GroundGuides";

    // The guide groups, one per axis (x, z): each root carries a CylinderColider, whose m_Cylinders'
    // children are the arrows, each with an Arrow.
    platform::Ref<platform::SceneObject> m_GuideX;
    platform::Ref<platform::SceneObject> m_GuideZ;
    // How far in from the edge the groups stand (cells, to the group's middle).
    float m_Inset = 1.5f;
    // How long the arrows run after the ground changed, in seconds.
    float m_RunSeconds = 6.0f;
    // The look of a resting arrow, one per axis.
    std::shared_ptr<platform::Material> m_RestX;
    std::shared_ptr<platform::Material> m_RestZ;

    void OnEnable() override;
    void LateUpdate() override;

private:
    void place(const platform::Vector3& groundSize);
    void run(bool running);

    platform::Vector3 m_placedFor{-1.0f};  // the ground size the groups stand at
    double m_runUntil = 0;                 // the time the arrows stop
    bool m_running = false;
};
