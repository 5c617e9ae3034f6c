#include "modes/DeleteTool.h"

#include "placing/BlockOutline.h"
#include "placing/BlockPlacer.h"
#include "placing/PointerRay.h"
#include "platform/core/Assert.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {
constexpr Color kOutlineColour{0.90f, 0.20f, 0.20f, 1.0f};  // the bin's warning red
}

void DeleteTool::Tap(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.ray && m_links.placer, "DeleteTool::Tap(): used before Attach");
    SceneObject* block = m_links.ray->PickBlock(screen);
    if (!block) return;
    m_links.placer->removeBlock(block);
    m_links.services->updateDraw();
    // One frame later, once the blocks are gone from the scene.
    m_links.services->AddHistory(HistoryStep::NextFrame);
}

// The same pick as the tap's, so the outline is on the block a click removes.
void DeleteTool::Show(const std::optional<Vector2>& hover) {
    if (!m_links.outline) return;
    if (SceneObject* block = hover ? m_links.ray->PickBlock(*hover) : nullptr)
        m_links.outline->Show(*block, kOutlineColour);
    else
        m_links.outline->Hide();
}

void DeleteTool::Leave() {
    if (m_links.outline) m_links.outline->Hide();
}
