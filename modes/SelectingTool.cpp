/*
 * Routes a tap by the select mode: move and rotate go to the selection mover, none goes to the
 * derived tool's pick, and in any other mode nothing happens.
 */
#include "modes/SelectingTool.h"

#include "platform/core/Assert.h"
#include "scene/EditModes.h"
#include "scene/SceneServices.h"
#include "selection/SelectionMover.h"

using namespace platform;

void SelectingTool::Tap(const Vector2& screen) {
    PLATFORM_ASSERT(m_links.services && m_links.mover, "SelectingTool::Tap(): used before Attach");
    const int selectMode = m_links.services->GetSelectMode();
    if (selectMode == EditModes::SELECT_MOVE || selectMode == EditModes::SELECT_ROTATE)
        m_links.mover->moveBlock(screen);
    else if (selectMode == EditModes::SELECT_NONE)
        pick(screen);
}
