#include "modes/PointTool.h"

#include "placing/PointerRay.h"
#include "scene/SceneServices.h"
#include "selection/SelectionSet.h"

using namespace platform;

void PointTool::pick(const Vector2& screen) {
    if (SceneObject* block = m_links.ray->PickBlock(screen))
        m_links.selection->setSelectBlock(block);
    else
        m_links.services->ReleaseSelectBlock(true);
    m_links.services->updateDraw();
}
