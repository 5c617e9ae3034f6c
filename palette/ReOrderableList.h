#pragma once
// A vertical scroll list whose elements are tapped, scrolled, or lifted and dragged into a new order.
//
// The list's object holds a scroll view whose content lays out the elements top to bottom in child
// order. The content's first children are reference points (children without an ElementIndex, such
// as the content's corner marks); the elements follow. While an element is dragged it hangs under the
// list's own object, following the pointer, and an empty placeholder (the dummy) holds its slot in the
// content and moves between the others; beyond the visible area the list scrolls.
//
// In normal mode a tap selects an element, a drag scrolls and a press held still longer than
// `longPress` switches to ordering mode; in ordering mode a drag reorders and taps select nothing.
// Every position compared here is in the canvas's world space: screen pixels, y up.
#include <functional>
#include <optional>
#include <vector>

#include "palette/OrderableList.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEvent.h"

class ListElement;

class ReOrderableList : public platform::ComponentOf<ReOrderableList, OrderableList> {
public:
    static constexpr const char* kTypeName = "ReOrderableList";

    using OnChangeModeCallback = platform::UiEvent<bool>;
    using OnReOrderCallback = platform::UiEvent<int>;
    using ListenerId = int;

    // Marks whose world positions are the lower-left and upper-right corners of the visible area and
    // of the elements' span.
    platform::Ref<platform::SceneObject> viewportMinMark;
    platform::Ref<platform::SceneObject> viewportMaxMark;
    platform::Ref<platform::SceneObject> contentMinMark;
    platform::Ref<platform::SceneObject> contentMaxMark;
    float longPress = 0.4f;                          // seconds held before normal mode turns to ordering
    platform::Vector2 autoScrollSpeed{20.0f, 20.0f};  // scroll velocity per unit outside the visible area
    // Absent until a listener is added; raising an absent event does nothing.
    std::optional<OnChangeModeCallback> onChangeMode;  // the new mode, whenever Orderable is set
    std::optional<OnReOrderCallback> onSelect;         // an element's index, tapped in normal mode
    std::optional<OnReOrderCallback> onBeginOrder;     // the index of the element a drag lifts
    std::optional<OnReOrderCallback> onUpdateOrder;    // the slot the dummy moved to
    std::optional<OnReOrderCallback> onEndOrder;       // the dropped element's position among the content's children
    platform::Ref<platform::SceneObject> dummy;
    platform::Ref<platform::SceneObject> element;  // the element most recently lifted
    int referencePointsCount = 0;
    platform::Ref<platform::ScrollRect> scrollRect;
    bool interactable = true;
    bool orderable = false;
    // How a lift looks (set-up values): the dummy's fill, none when clear, and the shadow the lifted
    // element casts while it hangs over the list, in canvas units.
    platform::Color dummyColor{0, 0, 0, 0};
    float liftShadow = 0.0f;

    void Awake() override { Init(); }
    // Hidden mid-drag, the list lets go.
    void OnDisable() override { LetGo(); }
    void OnDestroy() override;

    void Init();

    // Properties.
    platform::SceneObject* GetDummy() const { return dummy.Get(); }
    // Lifts `value` out of the content (a dummy takes its slot), or with none drops the lifted element
    // where the dummy stands.
    void SetDummy(platform::SceneObject* value) override;
    int elementsCount() const;
    platform::Rect contentRect() const;
    platform::Rect viewportRect() const;
    platform::SceneObject* content() const;
    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool value);
    bool GetOrderable() const override { return orderable; }
    // Back to normal mode also lets go of the element that owns the press.
    void SetOrderable(bool value) override;
    std::vector<int> Indexes() const;
    std::vector<platform::SceneObject*> ElementObjects() const;
    // The content's child `index` places after the reference points; none outside [0, elementsCount).
    platform::SceneObject* Item(int index) const;

    // Listeners. Adding an empty action does nothing and returns 0; an event is made on first use.
    ListenerId AddOnChangeModeListener(std::function<void(bool)> onChangeModeAction);
    void RemoveOnChangeModeListener(ListenerId onChangeModeAction);
    ListenerId AddOnSelectListener(std::function<void(int)> onSelectAction);
    void RemoveOnSelectListener(ListenerId onSelectAction);
    ListenerId AddOnBeginOrderListener(std::function<void(int)> onBeginOrderAction);
    void RemoveOnBeginOrderListener(ListenerId onBeginOrderAction);
    ListenerId AddOnUpdateOrderListener(std::function<void(int)> onUpdateOrderAction);
    void RemoveOnUpdateOrderListener(ListenerId onUpdateOrderAction);
    ListenerId AddOnEndOrderListener(std::function<void(int)> onEndOrderAction);
    void RemoveOnEndOrderListener(ListenerId onEndOrderAction);

    // Appends an element to the content, giving it the next index and a ListElement if it has none.
    void AddElement(platform::SceneObject* newElement);
    void AddElement(const std::vector<platform::SceneObject*>& elements);
    // Removes every element (the reference points stay).
    void ClearElement();

    // Places the dummy for a dragged element at world position `pos` and scrolls when it lies beyond
    // the visible area.
    void UpdateDraggingPosition(const platform::Vector2& pos) override;
    void OnSelect(int index) override;
    // Ends the press or drag one of its elements owns, and puts a lifted element back in its slot.
    void LetGo();
    float LongPress() const override { return longPress; }

private:
    float m_liftedShadow = 0.0f;  // the lifted element's own shadow, given back when it is dropped
    platform::SceneObject* createDummy(platform::SceneObject* parent, platform::SceneObject* lifted);
    void destroyDummy(platform::SceneObject* lifted);
};
