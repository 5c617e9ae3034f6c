#include "modes/DeleteTool.h"

#include "placing/PointerRay.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "scene/SceneServices.h"

using namespace platform;

void DeleteTool::Tap(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.ray, "DeleteTool::Tap(): used before Attach");
    SceneObject* block = m_links.ray->PickBlock(screen);
    if (!block) return;
    block->GetScene().Destroy(block);
    m_links.services->updateDraw();
    // One frame later, once the block is gone from the scene.
    m_links.services->AddHistory(HistoryStep::NextFrame);
}
