#include "modes/AddTool.h"

#include <vector>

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

void AddTool::Show(const std::optional<Vector2>& hover) { ShowWhereATapPlaces(m_links, hover); }

// The preview stands where the add itself would put the blocks (the same findPlacement and plan). A
// finger has no hover; a held button orbits or presses; over a control a click reaches the control:
// none of them shows one.
void AddTool::ShowWhereATapPlaces(const ToolLinks& links, const std::optional<Vector2>& hover) {
    if (!links.preview) return;
    const EditBlock& entry = links.services->GetAddBlock();
    std::optional<BlockPlacer::Placement> at;
    if (hover && links.services->GetPrefab(entry.id)) at = links.placer->findPlacement(*hover, entry);
    if (!at) return links.preview->Hide();
    if (!links.placer->Mirror().On()) return links.preview->Show(*at->prefab, at->position, at->rotation, at->color);
    const BlockPlacer::Planned wanted[] = {BlockPlacer::Planned{*at}};
    std::vector<BlockPlacer::Planned> planned;
    links.placer->plan(wanted, planned);
    std::vector<BlockPreview::Item> items;
    for (const BlockPlacer::Planned& p : planned) items.push_back({p.at.position, p.at.rotation, p.refused});
    links.preview->Show(*at->prefab, items, at->color);
}

void AddTool::Leave() {
    if (m_links.preview) m_links.preview->Hide();
}
