#include "scene/Arrow.h"

#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

void Arrow::OnEnable() {
    PLATFORM_ASSERT(!m_Materials.empty(), "Arrow::OnEnable(): no materials to cycle");
    PLATFORM_ASSERT(GetSceneObject().GetComponent<MeshRenderer>(), "Arrow::OnEnable(): no renderer on the arrow");
    m_cycle = StartRoutine(cycleMaterials());
}

// Disabling the component alone would leave the cycle running, and the next enabling would start a
// second one beside it.
void Arrow::OnDisable() { StopRoutine(m_cycle); }

Routine Arrow::cycleMaterials() {
    Ref<MeshRenderer> renderer = GetSceneObject().GetComponent<MeshRenderer>();
    size_t index = 0;
    while (renderer) {
        renderer->SetSharedMaterial(m_Materials[index]);
        // With three materials index runs 0, 1, 2, 0; an empty list would divide by zero, hence
        // the assert in OnEnable.
        index = (index + 1) % m_Materials.size();
        co_await Seconds(m_Interval);
    }
}
