/*
 * A tap and the hover outline find their block with the same ray pick, so the outline marks the
 * block a tap at that point would take.
 */
#include "modes/PointTool.h"

#include "placing/BlockOutline.h"
#include "placing/PointerRay.h"
#include "scene/EditModes.h"
#include "scene/SceneServices.h"
#include "selection/SelectionSet.h"

using namespace platform;

namespace {
constexpr Color kOutlineColour{0.62f, 0.22f, 0.92f, 1.0f};  // the selection's violet, deeper
}

void PointTool::pick(const Vector2& screen) {
    if (SceneObject* block = m_links.ray->PickBlock(screen))
        m_links.selection->setSelectBlock(block);
    else
        m_links.services->ReleaseSelectBlock(true);
    m_links.services->updateDraw();
}

void PointTool::Show(const std::optional<Vector2>& hover) {
    if (!m_links.outline) return;
    SceneObject* block = nullptr;
    // Without a hover point, or in another select mode, no ray is cast and the null block hides
    // the outline.
    if (hover && m_links.services->GetSelectMode() == EditModes::SELECT_NONE) block = m_links.ray->PickBlock(*hover);
    if (block)
        m_links.outline->Show(*block, kOutlineColour);
    else
        m_links.outline->Hide();
}

void PointTool::Leave() {
    if (m_links.outline) m_links.outline->Hide();
}
