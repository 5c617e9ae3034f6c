#pragma once
// Range selection: the screen rectangle of a range drag swept through the whole depth of the view
// (the view is orthographic while a range is drawn), and every block in that box selected, including
// blocks hidden behind others.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class BoxCollider;
}
class SceneServices;
class SelectionSet;

class RangeSelector {
public:
    struct Links {
        SceneServices* services = nullptr;
        SelectionSet* selection = nullptr;
        platform::Ref<platform::SceneObject> frame;   // the controller's object: the editing frame
        platform::Ref<platform::SceneObject> camera;  // the main camera, with its orbit controller
    };
    void Attach(const Links& links) { m_links = links; }

    // With `selectRangeOn`, selects the blocks in the box under the screen rectangle from `start` to
    // `end` (screen pixels) in place of the selection; always ends with a redraw.
    void rangeBlock(bool selectRangeOn, const platform::Vector2& start, const platform::Vector2& end);

private:
    Links m_links;
    std::vector<platform::BoxCollider*> m_found;  // kept between ranges, so a range allocates nothing
};
