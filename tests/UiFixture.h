#pragma once
// The user-interface fixture: a scene with input and the user-interface module, a pixel-exact canvas
// (scale 1 on an 800x600 screen), an event system and the fixed clock, with helpers that place
// controls and drive the pointer through the Input module's event queue.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"
#include "tests/TestSupport.h"

namespace ui_test {

using namespace platform;

inline void ExpectRectNear(const Rect& a, const Rect& b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

inline InputEvent Event(InputEvent::Type type, Vector2 position = Vector2(0.0f), int finger = 0) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.fingerId = finger;
    return e;
}

// Places an object by its bottom-left corner in canvas units, anchored at the parent's bottom left.
inline void Place(SceneObject* o, float x, float y, float w, float h) {
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
}

// A scene with input, a pixel-exact canvas (scale 1 on an 800x600 screen) and an event system.
class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(800, 600);
        input = &scene.AddModule<Input>();
        scene.AddModule<UiModule>();
        canvasObject = UiFactory::CreateCanvas(scene);
        canvas = canvasObject->GetComponent<Canvas>();
        canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        eventSystemObject = UiFactory::CreateEventSystem(scene);
        scene.RunFrame();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene.RunFrame();
    }
    void Queue(InputEvent::Type type, Vector2 p, int finger = 0) { input->QueueEvent(Event(type, p, finger)); }
    void MouseDown(Vector2 p) {
        Queue(InputEvent::Type::MouseDown, p);
        Frame();
    }
    void MouseMove(Vector2 p) {
        Queue(InputEvent::Type::MouseMove, p);
        Frame();
    }
    void MouseUp(Vector2 p) {
        Queue(InputEvent::Type::MouseUp, p);
        Frame();
    }
    void Tap(Vector2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    // Down, `steps` frames of moves to `to`, up.
    void MouseDrag(Vector2 from, Vector2 to, int steps) {
        MouseDown(from);
        for (int i = 1; i <= steps; ++i) MouseMove(from + (to - from) * (static_cast<float>(i) / steps));
        MouseUp(to);
    }
    void Type(const std::string& text) {
        InputEvent e = Event(InputEvent::Type::Text);
        e.text = text;
        input->QueueEvent(e);
        Frame();
    }
    EventSystem& Events() { return *eventSystemObject->GetComponent<EventSystem>(); }

    test_support::FixedClock clock;
    Scene scene;
    Input* input = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* eventSystemObject = nullptr;
};

}  // namespace ui_test
