#pragma once
// What a list element asks of its reorderable list. The element reaches its list through this face
// of it, so that the list, which makes and releases its elements, and the elements, which drive the
// list's modes and drags, do not include each other.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

class OrderableList : public platform::Component {
public:
    // Press time in seconds after which normal mode switches to ordering mode.
    virtual float LongPress() const = 0;
    virtual bool GetOrderable() const = 0;
    virtual void SetOrderable(bool value) = 0;
    // Lifts an element out of the list, or with none drops the lifted one.
    virtual void SetDummy(platform::SceneObject* value) = 0;
    virtual void UpdateDraggingPosition(const platform::Vector2& pos) = 0;
    virtual void OnSelect(int index) = 0;
};
