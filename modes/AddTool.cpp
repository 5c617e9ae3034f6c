#include "modes/AddTool.h"

#include "placing/BlockPlacer.h"
#include "placing/BlockPreview.h"
#include "platform/core/Assert.h"
#include "scene/SceneServices.h"

using namespace platform;

void AddTool::Tap(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.placer, "AddTool::Tap(): used before Attach");
    if (!m_links.placer->placeBlock(screen, m_links.services->GetAddBlock())) return;
    m_links.services->updateDraw();
    m_links.services->AddHistory(HistoryStep::Now);
}

// The preview stands where the add itself would put the block (the same findPlacement). A finger has
// no hover; a held button orbits or presses; over a control a click reaches the control: none of them
// shows one.
void AddTool::Show(const std::optional<Vector2>& hover) {
    if (!m_links.preview) return;
    const EditBlock& entry = m_links.services->GetAddBlock();
    std::optional<BlockPlacer::Placement> at;
    if (hover && m_links.services->GetPrefab(entry.id)) at = m_links.placer->findPlacement(*hover, entry);
    if (at)
        m_links.preview->Show(*at->prefab, at->position,
                              EulerToQuaternion({0, at->turn, 0}) * EulerToQuaternion(at->rotation));
    else
        m_links.preview->Hide();
}

void AddTool::Leave() {
    if (m_links.preview) m_links.preview->Hide();
}
