#include "scene/GroundGuides.h"

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "scene/Arrow.h"
#include "scene/CylinderColider.h"
#include "scene/Ground.h"

using namespace platform;

namespace {
// The arrows of a group: the children of its CylinderColider's set.
template <typename F>
void ForArrows(const Ref<SceneObject>& group, F&& f) {
    if (!group) return;
    const CylinderColider* guide = group->GetComponent<CylinderColider>();
    if (!guide || !guide->m_Cylinders) return;
    for (SceneObject* child : guide->m_Cylinders->Children()) f(*child);
}
}  // namespace

void GroundGuides::OnEnable() {
    m_placedFor = Vector3(-1.0f);
    m_running = true;  // so that the first run(false) after it starts rests the arrows
}

// After the ground's own resize (it sits before this component on the controller's object).
void GroundGuides::LateUpdate() {
    const Ground* ground = GetSceneObject().GetComponent<Ground>();
    if (!ground) return;
    const Vector3 size = ground->GetGroundSize();
    const double now = GetTime().TimeSinceStart();
    if (size != m_placedFor && size.x > 0) {
        // They run when the edge they stand at moves, not at the start: the first picture of the
        // editor is the same however fast its frames come.
        if (m_placedFor.x > 0) m_runUntil = now + m_RunSeconds;
        place(size);
    }
    run(now < m_runUntil);
}

// Each group lies on the ground inside its edge, across the other axis's middle, pointing outward.
void GroundGuides::place(const Vector3& groundSize) {
    m_placedFor = groundSize;
    if (m_GuideX) m_GuideX->SetLocalPosition({groundSize.x / 2 - m_Inset, 0, 0});
    if (m_GuideZ) m_GuideZ->SetLocalPosition({0, 0, groundSize.z / 2 - m_Inset});
}

void GroundGuides::run(bool running) {
    if (running == m_running) return;
    m_running = running;
    const auto apply = [running](const std::shared_ptr<Material>& rest) {
        return [running, rest](SceneObject& arrow) {
            if (Arrow* a = arrow.GetComponent<Arrow>()) a->SetEnabled(running);
            if (!running && rest)
                if (auto* renderer = arrow.GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(rest);
        };
    };
    ForArrows(m_GuideX, apply(m_RestX));
    ForArrows(m_GuideZ, apply(m_RestZ));
}
