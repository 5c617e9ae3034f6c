/*
 * Turns a press, drag and release into a range selection: the press lets the old selection go, the
 * drag stretches an overlay between the start and the current point, and the release passes both
 * points to the range selector.
 */
#include "modes/RangeTool.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/ui/RectTransform.h"
#include "scene/EditModes.h"
#include "scene/SceneServices.h"
#include "selection/RangeSelector.h"

using namespace platform;

EditTool::PressUse RangeTool::Press(const Vector2& screen) {
    (void)screen;
    PLATFORM_ASSERT(m_links.services, "RangeTool::Press(): used before Attach");
    // Tested before the selection is let go, so a press made while it is being moved or turned
    // orbits and keeps it.
    if (m_links.services->GetSelectMode() != EditModes::SELECT_NONE) return PressUse::Orbit;
    // A new range replaces the old selection.
    m_links.services->ReleaseSelectBlock(true);
    return PressUse::Own;
}

void RangeTool::Drag(const Vector2& start, const Vector2& screen) {
    SceneObject* area = m_links.selectArea.Get();
    if (!area) return;
    // The overlay's pivot is its top-left corner and its world position is screen pixels.
    area->SetPosition(Vector3(std::min(start.x, screen.x), std::max(start.y, screen.y), 0));
    const Vector3 s = area->LossyScale();
    // Dividing pixels by the overlay's scale gives canvas units: a drag 300 pixels wide at scale
    // 1.5 makes a width of 200.
    setAreaSize(Vector2(std::fabs(start.x - screen.x) / s.x, std::fabs(start.y - screen.y) / s.y));
}

void RangeTool::Release(const Vector2& start, const Vector2& screen) {
    setAreaSize(Vector2(0.0f));
    m_links.range->rangeBlock(true, start, screen);
}

void RangeTool::Cancel() { setAreaSize(Vector2(0.0f)); }

bool RangeTool::WantsOrthographic() const { return m_links.services->GetSelectMode() == EditModes::SELECT_NONE; }

void RangeTool::pick(const Vector2& screen) {
    (void)screen;
    m_links.services->updateDraw();
}

void RangeTool::setAreaSize(const Vector2& size) {
    if (SceneObject* area = m_links.selectArea.Get())
        if (auto* rect = area->GetComponent<RectTransform>()) rect->SetSizeDelta(size);
}
