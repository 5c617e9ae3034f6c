#pragma once
// Turns the Input module's pointers into user-interface events, once per frame (step 1).
//
// Each pointer (the mouse's primary button as id -1, every touch by its finger id 0, 1, ...) is
// cast against the canvases; the topmost graphic that takes hits is what the pointer is over.
// Enter and exit go to the objects the pointer comes onto and leaves; a press goes to the nearest
// pointer-down handler up the hierarchy, and its release over the same object is a click. A press
// that moves farther than the drag threshold (canvas units, so it scales with the canvas) starts a
// drag on the nearest drag handler instead: begin-drag, drag on every move, end-drag on release, and
// the press then ends without a click.
//
// The scene needs one EventSystem for any of this; without it no events are sent and nothing counts
// as being over the user interface.
#include <map>

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

namespace platform {

class Input;
class Scene;

class EventSystem : public ComponentOf<EventSystem> {
public:
    static constexpr const char* kTypeName = "EventSystem";

    float m_DragThreshold = 10.0f;  // canvas units
    float m_DoubleClickTime = 0.3f;  // seconds between presses counted in clickCount

    // The scene's enabled event system, or null.
    static EventSystem* Current(Scene& scene);

    // Whether that pointer (-1 the mouse, else a finger id) is over a user-interface element. A touch
    // that ended in this frame still reports where it ended until the next frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's event data, or null when the pointer is unknown.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // The selected object (an input field being edited), or null.
    SceneObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
    void SetSelectedGameObject(SceneObject* object);

    // Drag threshold in screen pixels for a press that went down on `object`.
    float DragThresholdPixels(const SceneObject* object) const;

    // Called by the UI module each frame.
    void Process(Input* input);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
        bool known = false;  // has a position
        bool ended = false;  // a touch that ended this frame
        bool seen = false;
    };
    void ProcessPointer(PointerState& state, const Vector2& position, bool pressed, bool released, bool cancelled,
                        bool isTouch);
    void HandleEnterExit(PointerEventData& data, SceneObject* newEnter);
    void ProcessPress(PointerEventData& data, SceneObject* over);
    void ProcessDrag(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, SceneObject* over, bool cancelled);
    void CancelAll();

    std::map<int, PointerState> m_pointers;
    Ref<SceneObject> m_selected;
    bool m_selecting = false;
    bool m_mouseSeen = false;
    Vector2 m_firstMousePosition{0.0f};
    bool m_haveFirstMouse = false;
};

}  // namespace platform
