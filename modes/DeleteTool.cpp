#include "modes/DeleteTool.h"

#include "placing/BlockPlacer.h"
#include "placing/PointerRay.h"
#include "platform/core/Assert.h"
#include "scene/SceneServices.h"

using namespace platform;

void DeleteTool::Tap(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.ray && m_links.placer, "DeleteTool::Tap(): used before Attach");
    SceneObject* block = m_links.ray->PickBlock(screen);
    if (!block) return;
    m_links.placer->removeBlock(block);
    m_links.services->updateDraw();
    // One frame later, once the blocks are gone from the scene.
    m_links.services->AddHistory(HistoryStep::NextFrame);
}
