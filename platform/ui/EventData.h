#pragma once
// What the event system tells controls: pointer event data, the handler interfaces a component
// implements to receive events, and the helpers that deliver them.
//
// Events go to the nearest object up the hierarchy (from the object hit) that has an active, enabled
// component implementing the handler; every such component on that object receives it.
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Graphic;

struct RaycastResult {
    Ref<SceneObject> object;        // the object whose graphic was hit, or none
    Vector2 screenPosition{0.0f};   // pixels, origin bottom left
    Vector3 worldPosition{0.0f};    // on a screen-space canvas: (x, y, 0) in pixels
    bool IsValid() const { return static_cast<bool>(object); }
};

// Data of one pointer: the mouse's primary button (id -1) or one touch (its finger id: 0, 1, ...).
struct PointerEventData {
    int pointerId = -1;
    Vector2 position{0.0f};       // now
    Vector2 delta{0.0f};          // since the last frame
    Vector2 pressPosition{0.0f};  // where the press went down
    Ref<SceneObject> pointerEnter;     // the topmost object under the pointer
    Ref<SceneObject> pointerPress;     // the object that took the press (down handler, else click handler)
    Ref<SceneObject> rawPointerPress;  // the object hit by the press, handler or not
    Ref<SceneObject> lastPress;        // the previous press's object
    Ref<SceneObject> pointerDrag;      // the object that takes this press's drag events
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every object the pointer is over, from the topmost hit up to its root.
    std::vector<Ref<SceneObject>> hovered;
    bool eligibleForClick = false;  // the press may still become a click
    bool dragging = false;
    bool useDragThreshold = true;  // drag handlers may clear it in OnInitializePotentialDrag
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    // The object is under the pointer (itself or as an ancestor of the topmost hit).
    bool IsHovering(const SceneObject* object) const {
        for (const auto& h : hovered)
            if (h.Get() == object) return true;
        return false;
    }
};

// Selection changes (input fields take the selection while they are edited).
struct BaseEventData {
    Ref<SceneObject> selectedObject;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

// Whether the object has an active, enabled component implementing H.
template <typename H>
bool HasHandler(const SceneObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (const auto& c : object->Components())
        if (c->IsEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// Handlers of one event on one object; more is a set-up error.
inline constexpr int kMaxHandlersPerObject = 8;

// Calls `f(handler)` on every active, enabled H component of the object. True when there was one.
// Handlers may destroy or deactivate objects; components gone meanwhile are skipped.
template <typename H, typename F>
bool Execute(SceneObject* object, F&& f) {
    if (!object || !object->ActiveInHierarchy()) return false;
    Ref<Component> handlers[kMaxHandlersPerObject];
    int count = 0;
    for (const auto& c : object->Components()) {
        if (!c->IsEnabled() || !dynamic_cast<H*>(c.get())) continue;
        PLATFORM_ASSERT(count < kMaxHandlersPerObject,
                        "ExecuteEvents::Execute(): more than 8 handlers of one event on one object");
        handlers[count++] = c.get();
    }
    for (int i = 0; i < count; ++i) {
        Component* c = handlers[i].Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        f(*dynamic_cast<H*>(c));
    }
    return count > 0;
}

// The nearest object from `object` up to the root with an H handler, or null.
template <typename H>
SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (HasHandler<H>(o)) return o;
    return nullptr;
}

// Delivers to the nearest handler up the hierarchy; returns the object that took it, or null.
template <typename H, typename F>
SceneObject* ExecuteHierarchy(SceneObject* object, F&& f) {
    SceneObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, std::forward<F>(f));
    return target;
}

}  // namespace ExecuteEvents

}  // namespace platform
