/*
 * Turns pointer positions and presses into enter, exit, press, drag, release and click calls on
 * scene objects. Process runs each frame and keeps one PointerState per pointer id; ProcessPointer
 * casts the pointer against the UI, then updates hover, press, drag and release in that order. The
 * press records its target objects in the pointer's event data, and the later drag and release
 * work from those records. Handlers can destroy objects at nearly every step, so targets are held
 * as Refs and read again after handlers have run. Disabling the system ends whatever is in
 * progress through the same release and exit paths.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiModule.h"

namespace platform {

namespace {

// Tries each ancestor of a, nearest first, against the whole chain of b, so the first match is the
// deepest shared object. Null when either is null or they have different roots.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (SceneObject* x = a; x; x = x->Parent())
        for (SceneObject* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current(Scene& scene) {
    UiModule* ui = scene.FindModule<UiModule>();
    EventSystem* es = ui ? ui->GetEventSystem() : nullptr;
    return es && es->IsActiveAndEnabled() ? es : nullptr;
}

void EventSystem::OnEnable() { GetScene().GetModule<UiModule>().Register(this); }

void EventSystem::OnDisable() {
    // Runs before unregistering, so that controls still get their pointer-up, end-drag and exit
    // calls.
    CancelAll();
    if (UiModule* ui = GetScene().FindModule<UiModule>()) ui->Unregister(this);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.data.pointerCurrentRaycast.IsValid();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // A select or deselect handler that calls back in here is ignored, not queued; otherwise two
    // handlers could pass the selection back and forth without end.
    if (m_selecting || object == m_selected.Get()) return;
    m_selecting = true;
    Ref<SceneObject> previous = m_selected;
    // Set before the handlers run, so they already see the new selection. Both handlers get the
    // new object in the event data, the deselect handler too.
    m_selected = object;
    BaseEventData data;
    data.selectedObject = object;
    if (previous) ExecuteEvents::Execute<IDeselectHandler>(previous.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selecting = false;
}

// With a threshold of 10 and a canvas scale of 1.5 this gives 15 pixels; with no object or no
// canvas the scale is 1.
float EventSystem::DragThresholdPixels(const SceneObject* object) const {
    float scale = 1.0f;
    if (object)
        if (const Canvas* canvas = object->GetComponentInParent<Canvas>()) scale = canvas->ScaleFactor();
    return m_DragThreshold * scale;
}

void EventSystem::Process(Input* input) {
    // Touches that ended last frame are forgotten now.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        if (it->second.ended) it = m_pointers.erase(it);
        else ++it;
    }
    // Comes after the clean-up above, so ended touches are dropped even in a frame without input.
    if (!input) return;
    for (auto& [id, state] : m_pointers) state.seen = false;

    // The mouse, while it is the primary pointer. It counts once it has done anything, so a phone
    // (whose mouse never moves) has no pointer hovering at the corner.
    if (input->TouchCount() == 0 && input->PointerId() == -1) {
        const Vector2 pos = input->PointerPosition();
        if (!m_haveFirstMouse) {
            m_haveFirstMouse = true;
            m_firstMousePosition = pos;
        }
        // Once set, m_mouseSeen stays set, so the mouse goes on hovering even when it returns to
        // its first position.
        if (!m_mouseSeen && (input->PointerPressedThisFrame() || input->PointerHeld() ||
                             input->PointerReleasedThisFrame() || pos != m_firstMousePosition))
            m_mouseSeen = true;
        if (m_mouseSeen) {
            PointerState& state = m_pointers[-1];
            state.data.pointerId = -1;
            state.seen = true;
            ProcessPointer(state, pos, input->PointerPressedThisFrame(), input->PointerReleasedThisFrame(), false, false);
        }
    }
    // While touches are the primary pointer the mouse is not processed; marking it seen keeps the
    // sweep below from cancelling and erasing its state.
    if (auto it = m_pointers.find(-1); it != m_pointers.end()) it->second.seen = true;

    for (int i = 0; i < input->TouchCount(); ++i) {
        const Touch& t = input->GetTouch(i);
        PointerState& state = m_pointers[t.fingerId];
        state.data.pointerId = t.fingerId;
        state.seen = true;
        const bool cancelled = t.phase == TouchPhase::Canceled;
        const bool released = t.phase == TouchPhase::Ended || cancelled;
        // A finger that came down and lifted within one frame is seen only as ended: still a tap.
        const bool pressed = t.phase == TouchPhase::Began || (!state.known && t.phase == TouchPhase::Ended);
        ProcessPointer(state, t.position, pressed, released, cancelled, true);
    }

    // Touches that vanished without an end are cancelled.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        PointerState& state = it->second;
        if (!state.seen && !state.ended) {
            // A null target and the cancelled flag give pointer-up and end-drag calls but no
            // click.
            if (state.down) ProcessRelease(state.data, nullptr, true);
            HandleEnterExit(state.data, nullptr);
            it = m_pointers.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::ProcessPointer(PointerState& state, const Vector2& position, bool pressed, bool released,
                                 bool cancelled, bool isTouch) {
    PointerEventData& data = state.data;
    // Zero on the first sight of a pointer and on a press, so a jump to the place of the press
    // does not count as movement.
    data.delta = state.known && !pressed ? position - data.position : Vector2(0.0f);
    data.position = position;
    state.known = true;
    data.used = false;

    UiModule& ui = GetScene().GetModule<UiModule>();
    RaycastResult hit;
    ui.Raycast(position, hit);
    data.pointerCurrentRaycast = hit;
    SceneObject* over = hit.object.Get();

    // Hover comes before the press, so a control touched by a finger gets its enter call before
    // its down call.
    HandleEnterExit(data, over);
    if (pressed) {
        ProcessPress(data, over);
        state.down = true;
    }
    // Runs before the release so that this frame's movement can still turn the press into a drag
    // and cancel the click. In the press frame itself nothing has moved, so a drag begins there
    // only if the threshold is zero or a handler switched it off.
    if (state.down) ProcessDrag(data);
    if (released && state.down) {
        // Read again through the Ref rather than from `over`, as press or drag handlers may have
        // destroyed that object.
        ProcessRelease(data, data.pointerCurrentRaycast.object.Get(), cancelled);
        state.down = false;
    }
    if (released && isTouch) {
        // A lifted finger is over nothing any more; it still answers IsPointerOverGameObject this frame.
        HandleEnterExit(data, nullptr);
        state.ended = true;
    }
}

// Sends exits from the old object up to the shared ancestor, then enters from the new object up to
// it. Moving from a button's label to its icon exits the label and enters the icon, while the
// button hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, SceneObject* newEnter) {
    SceneObject* oldEnter = data.pointerEnter.Get();
    // The old object is also null when it was destroyed under the pointer. The hovered list then
    // still tells which ancestors are owed an exit.
    if (!newEnter || !oldEnter) {
        // A copy, because handlers receive the event data by reference and could change the list
        // during the loop.
        const std::vector<Ref<SceneObject>> hovered = data.hovered;
        for (const auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) return;
    SceneObject* common = FindCommonRoot(oldEnter, newEnter);
    for (SceneObject* t = oldEnter; t && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(data.hovered, [t](const Ref<SceneObject>& r) { return r.Get() == t || !r; });
    }
    data.pointerEnter = newEnter;
    for (SceneObject* t = newEnter; t && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        // Added after its enter handlers, so IsHovering() is still false for this object inside
        // them.
        data.hovered.emplace_back(t);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, SceneObject* over) {
    data.eligibleForClick = true;
    data.delta = Vector2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing anything but the selected object ends its selection (an input field stops editing).
    SceneObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // Only ends the old selection; selecting the pressed object is left to its own handlers.
    if (selectHandler != m_selected.Get()) SetSelectedGameObject(nullptr);

    data.rawPointerPress = over;
    SceneObject* pressed = ExecuteEvents::GetEventHandler<IPointerDownHandler>(over);
    // A pointer-down handler farther up wins over a nearer click handler. A click then still needs
    // the pressed object to be the nearest click handler at release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = GetScene().GetTime().TimeSinceStart();
    // Time runs from press to press: mouse presses on one object at 1.00, 1.25 and 1.50 seconds
    // count 1, 2, 3 with a limit of 0.3.
    if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < m_DoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);

    if (pressed)
        ExecuteEvents::Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (SceneObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const float threshold = DragThresholdPixels(data.pointerPressRaycast.object.Get());
        const Vector2 moved = data.position - data.pressPosition;
        // Squared lengths save a square root. With a threshold of 10 pixels, a move of (6, 7)
        // gives 85 and waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // Needed even when the dragged object is the pressed one: it keeps its press until the
        // release, and this alone stops the click.
        data.eligibleForClick = false;
        // The press belongs to the drag now: the pressed control is released without a click.
        if (data.pointerPress && data.pointerPress.Get() != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Read again because the begin-drag or pointer-up handlers may have destroyed it.
    drag = data.pointerDrag.Get();
    if (drag && data.IsPointerMoving())
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, SceneObject* over, bool cancelled) {
    if (SceneObject* pressed = data.pointerPress.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // The pointer may have wandered between children of one button, since the nearest click
        // handlers are compared, not the objects hit. The last test matters when both sides are
        // null, as when the up handler destroyed the pressed object.
        if (!cancelled && data.eligibleForClick && data.pointerPress.Get() == clickHandler && clickHandler)
            ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        if (SceneObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Must come before pointerPress is cleared. If a drag took the press away this is null, and
    // the next press counts from 1.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
}

void EventSystem::CancelAll() {
    for (auto& [id, state] : m_pointers) {
        if (state.down) ProcessRelease(state.data, nullptr, true);
        HandleEnterExit(state.data, nullptr);
    }
    m_pointers.clear();
    SetSelectedGameObject(nullptr);
}

}  // namespace platform
