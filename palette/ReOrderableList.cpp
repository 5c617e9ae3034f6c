/*
 * Keeps a scrolling column of elements in child order and lets one at a time be lifted, moved and
 * dropped. SetDummy puts a placeholder in the lifted element's slot, UpdateDraggingPosition moves
 * that placeholder and scrolls when the pointer leaves the visible area, and the drop puts the
 * element where the placeholder stands. Reference points come before the elements among the
 * children, so slots are offset by referencePointsCount. Init has to run first, since it finds the
 * scroll view and that count. Changes go out through optional events, which exist once a listener
 * is added.
 */
#include "palette/ReOrderableList.h"

#include <algorithm>
#include <cmath>

#include "palette/ElementIndex.h"
#include "palette/ListElement.h"
#include "palette/PaletteObjects.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "scene/VarnholtUtility.h"

using namespace platform;

namespace {
// The marks are opposite corners: (10, 20) and (110, 320) give x 10, y 20, width 100 and height
// 300. With a mark missing the result is a default Rect.
Rect MarksRect(const Ref<SceneObject>& minMark, const Ref<SceneObject>& maxMark) {
    if (!minMark || !maxMark) return {};
    const Vector3 lo = minMark->Position();
    const Vector3 hi = maxMark->Position();
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The event is created with its first listener. An empty action adds nothing and returns 0, the id
// that RemoveFrom ignores.
template <typename Event, typename Action>
int AddTo(std::optional<Event>& event, Action action) {
    if (!action) return 0;
    if (!event) event.emplace();
    return event->AddListener(std::move(action));
}

template <typename Event>
void RemoveFrom(std::optional<Event>& event, int id) {
    if (id != 0 && event) event->RemoveListener(id);
}

template <typename Event, typename... Args>
void Raise(std::optional<Event>& event, Args... args) {
    if (event) event->Invoke(args...);
}

std::vector<ElementIndex*> IndexComponents(const SceneObject* content) {
    std::vector<ElementIndex*> found;
    if (content) content->GetComponentsInChildren<ElementIndex>(found, true);
    // The content's own components are not below it.
    std::erase_if(found, [content](ElementIndex* e) { return &e->GetSceneObject() == content; });
    return found;
}
}  // namespace

void ReOrderableList::Init() {
    if (scrollRect) return;
    scrollRect = GetSceneObject().GetComponentInChildren<ScrollRect>(true);
    const SceneObject* c = content();
    // With 2 reference points and 5 elements, 7 children less 5 index components leaves 2. It is
    // counted once, so each element present needs exactly one ElementIndex, and reference points
    // must not be added or removed later.
    referencePointsCount = c ? static_cast<int>(c->ChildCount() - IndexComponents(c).size()) : 0;
    SetOrderable(false);
}

void ReOrderableList::LetGo() {
    // Releasing first lets the element end its own drag; SetDummy then drops one still lifted and
    // does nothing if there is none.
    if (ListElement* active = ListElement::ActiveElement(); active && active->orderableList.Get() == this) active->release();
    SetDummy(nullptr);
}

// Dropping the events drops every listener with them.
void ReOrderableList::OnDestroy() {
    onChangeMode.reset();
    onSelect.reset();
    onBeginOrder.reset();
    onUpdateOrder.reset();
    onEndOrder.reset();
}

// ---------------------------------------------------------------------------------------------
// Properties.

SceneObject* ReOrderableList::content() const {
    const ScrollRect* scroll = scrollRect.Get();
    const RectTransform* rect = scroll ? scroll->m_Content.Get() : nullptr;
    return rect ? &rect->GetSceneObject() : nullptr;
}

int ReOrderableList::elementsCount() const {
    const SceneObject* c = content();
    // A lifted element leaves the content but its placeholder joins it, so the count stays the
    // same during a drag.
    return c ? static_cast<int>(c->ChildCount()) - referencePointsCount : 0;
}

Rect ReOrderableList::contentRect() const { return MarksRect(contentMinMark, contentMaxMark); }
Rect ReOrderableList::viewportRect() const { return MarksRect(viewportMinMark, viewportMaxMark); }

void ReOrderableList::SetInteractable(bool value) {
    interactable = value;
    std::vector<ListElement*> elements;
    GetSceneObject().GetComponentsInChildren<ListElement>(elements, true);
    for (ListElement* e : elements) e->SetInteractable(value);
}

void ReOrderableList::SetOrderable(bool value) {
    orderable = value;
    if (!value)
        if (ListElement* active = ListElement::ActiveElement()) active->release();
    // Raised on each call, even when the mode is unchanged, and an element that finds its list in
    // Init calls this with true, so listeners must accept repeats.
    Raise(onChangeMode, value);
}

// Three elements with the last moved to the top read 2, 0, 1. During a drag the placeholder
// carries the lifted element's index, so none is missing.
std::vector<int> ReOrderableList::Indexes() const {
    std::vector<int> out;
    for (const ElementIndex* e : IndexComponents(content())) out.push_back(e->Index);
    return out;
}

std::vector<SceneObject*> ReOrderableList::ElementObjects() const {
    std::vector<SceneObject*> out;
    for (const ElementIndex* e : IndexComponents(content())) out.push_back(&e->GetSceneObject());
    return out;
}

SceneObject* ReOrderableList::Item(int index) const {
    // Without a content object elementsCount() is 0, so this check also guards the access below.
    // With 2 reference points, item 0 is child 2.
    if (index < 0 || index >= elementsCount()) return nullptr;
    return content()->Child(static_cast<size_t>(index + referencePointsCount));
}

// ---------------------------------------------------------------------------------------------
// Listeners.

ReOrderableList::ListenerId ReOrderableList::AddOnChangeModeListener(std::function<void(bool)> a) {
    return AddTo(onChangeMode, std::move(a));
}
void ReOrderableList::RemoveOnChangeModeListener(ListenerId a) { RemoveFrom(onChangeMode, a); }
ReOrderableList::ListenerId ReOrderableList::AddOnSelectListener(std::function<void(int)> a) {
    return AddTo(onSelect, std::move(a));
}
void ReOrderableList::RemoveOnSelectListener(ListenerId a) { RemoveFrom(onSelect, a); }
ReOrderableList::ListenerId ReOrderableList::AddOnBeginOrderListener(std::function<void(int)> a) {
    return AddTo(onBeginOrder, std::move(a));
}
void ReOrderableList::RemoveOnBeginOrderListener(ListenerId a) { RemoveFrom(onBeginOrder, a); }
ReOrderableList::ListenerId ReOrderableList::AddOnUpdateOrderListener(std::function<void(int)> a) {
    return AddTo(onUpdateOrder, std::move(a));
}
void ReOrderableList::RemoveOnUpdateOrderListener(ListenerId a) { RemoveFrom(onUpdateOrder, a); }
ReOrderableList::ListenerId ReOrderableList::AddOnEndOrderListener(std::function<void(int)> a) {
    return AddTo(onEndOrder, std::move(a));
}
void ReOrderableList::RemoveOnEndOrderListener(ListenerId a) { RemoveFrom(onEndOrder, a); }

// ---------------------------------------------------------------------------------------------
// Elements.

void ReOrderableList::AddElement(SceneObject* newElement) {
    SceneObject* c = content();
    if (!newElement || !c) return;
    newElement->SetParent(c, KeepWorldPose::Yes);
    newElement->SetAsLastSibling();
    ElementIndex* index = newElement->GetComponentInChildren<ElementIndex>(true);
    if (!index) index = newElement->AddComponent<ElementIndex>();
    index->Index = static_cast<int>(IndexComponents(c).size()) - 1;
    ListElement* listElement = newElement->GetComponentInChildren<ListElement>(true);
    if (!listElement) listElement = newElement->AddComponent<ListElement>();
    // Init looks up the list and the index, so the parent and the ElementIndex must be in place by
    // now; the later call from Start then returns at once.
    listElement->Init();
}

void ReOrderableList::AddElement(const std::vector<SceneObject*>& elements) {
    for (SceneObject* e : elements) AddElement(e);
}

void ReOrderableList::ClearElement() {
    for (SceneObject* e : ElementObjects()) PaletteObjects::RemoveAtOnce(e);
}

// ---------------------------------------------------------------------------------------------
// Lifting, dragging and dropping.

void ReOrderableList::SetDummy(SceneObject* value) {
    // An element already lifted is dropped before another is taken, so there is one placeholder at
    // most.
    if (dummy) {
        destroyDummy(element.Get());
        dummy = nullptr;
    }
    if (value) {
        element = value;
        dummy = createDummy(content(), value);
    }
}

SceneObject* ReOrderableList::createDummy(SceneObject* parent, SceneObject* lifted) {
    SceneObject* d = GetScene().CreateObject("DummyElement");
    auto* rect = d->AddComponent<RectTransform>();
    ElementIndex* index = d->AddComponent<ElementIndex>();
    // Read before the lifted element leaves. If it is child 4, the placeholder enters at 4 and
    // pushes it to 5; once it is gone the others stand where they were.
    const int sibling = lifted->SiblingIndex();
    d->SetParent(parent, KeepWorldPose::Yes);
    d->SetSiblingIndex(sibling);
    // The lifted element keeps its place on screen, no longer laid out.
    lifted->SetParent(&GetSceneObject(), KeepWorldPose::Yes);
    if (const RectTransform* from = lifted->GetComponent<RectTransform>()) {
        rect->SetSizeDelta(from->SizeDelta());
        rect->SetPivot(from->Pivot());
    }
    d->SetLocalRotation(lifted->LocalRotation());
    d->SetLocalScale(lifted->LocalScale());
    auto* liftedImage = lifted->GetComponent<UiImage>();
    if (dummyColor.a > 0) {
        auto* slot = d->AddComponent<UiImage>();
        slot->m_Color = dummyColor;
        slot->m_CornerRadius = liftedImage ? liftedImage->m_CornerRadius : 0;
        slot->m_RaycastTarget = false;
    }
    if (liftedImage && liftShadow > 0) {
        m_liftedShadow = liftedImage->m_ShadowSize;
        liftedImage->m_ShadowSize = liftShadow;
    }
    const ElementIndex* liftedIndex = lifted->GetComponentInChildren<ElementIndex>(true);
    index->Index = liftedIndex ? liftedIndex->Index : 0;
    // Runs before SetDummy stores the returned object, so a listener finds the dummy member still
    // empty.
    Raise(onBeginOrder, index->Index);
    return d;
}

void ReOrderableList::destroyDummy(SceneObject* lifted) {
    SceneObject* d = dummy.Get();
    if (!d) return;
    if (lifted) {
        lifted->SetParent(content(), KeepWorldPose::Yes);
        const int s = d->SiblingIndex();
        // Taking the placeholder's index pushes the placeholder one further: from 3 it goes to 4,
        // and is then removed.
        lifted->SetSiblingIndex(s);
        if (auto* image = lifted->GetComponent<UiImage>(); image && liftShadow > 0) image->m_ShadowSize = m_liftedShadow;
        Raise(onEndOrder, s);
    }
    PaletteObjects::RemoveAtOnce(d);
}

void ReOrderableList::UpdateDraggingPosition(const Vector2& pos) {
    const Rect area = contentRect();
    Vector2 r(0.0f);
    if (area.width != 0) r.x = (pos.x - area.x) / area.width;
    if (area.height != 0) r.y = (pos.y - area.y) / area.height;
    r = glm::clamp(r, Vector2(0.0f), Vector2(1.0f));

    const int n = elementsCount();
    if (n > 0 && dummy) {
        // Height counts from the bottom and slots from the top. With 5 elements, 0.9 falls in band
        // 4 and gives slot 0; 0 gives slot 4; exactly 1 gives band 5 and slot -1, which the clamp
        // turns into 0.
        const int k = static_cast<int>(std::floor(r.y / (1.0f / static_cast<float>(n))));
        const int slot = std::clamp(n - k - 1, 0, n - 1);
        if (dummy->SiblingIndex() != slot + referencePointsCount) {
            dummy->SetSiblingIndex(slot + referencePointsCount);
            Raise(onUpdateOrder, slot);
        }
    }

    ScrollRect* scroll = scrollRect.Get();
    if (!scroll) return;
    const Vector2 out = Varnholt::VarnholtUtility::OutArea(pos, viewportRect());
    const float v = scroll->VerticalNormalizedPosition();
    // Goes on only while the pointer is out above or below and the list has not passed that end;
    // being out to the side alone does not scroll.
    if (!((out.y < 0 && v >= 0) || (out.y > 0 && v <= 1))) return;
    if (out.y > 0 && v < 0) scroll->SetVerticalNormalizedPosition(0.00001f);
    scroll->SetVelocity({-out.x * autoScrollSpeed.x, -out.y * autoScrollSpeed.y});
}

void ReOrderableList::OnSelect(int index) {
    if (!onSelect) return;
    // Locked before the listeners run, so a further tap is ignored and a listener can itself
    // unlock the list with SetInteractable(true).
    SetInteractable(false);
    Raise(onSelect, index);
}
