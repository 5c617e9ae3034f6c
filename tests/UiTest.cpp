// The user-interface toolkit: rectangles and layout, pointer events through the Input module's
// injector path, scroll views, input fields, drop-downs, text, and a headless screenshot of a test
// canvas compared to a reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// Compares the four components one by one with a tolerance, so float rounding in the layout does
// not fail a test. The checks are non-fatal: a wrong rectangle reports each component that is off,
// not just the first.
void ExpectRectNear(const Rect& a, const Rect& b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

// Builds one event for the input queue. Mouse callers leave the finger at 0; text and key events
// get their payload from the caller after this returns.
InputEvent Event(InputEvent::Type type, Vector2 position = Vector2(0.0f), int finger = 0) {
    InputEvent e;
    e.type = type;
    e.position = position;
    e.fingerId = finger;
    return e;
}

// Places an object by its bottom-left corner in canvas units, anchored at the parent's bottom left.
void Place(SceneObject* o, float x, float y, float w, float h) {
    // Both anchors on one point make the size delta the full size, and a pivot of (0, 0) makes the
    // anchored position the bottom-left corner. The object must already have a RectTransform,
    // since the pointer is used without a check.
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
}

// Records the events that reach it, with the pointer id of each.
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Recorder";
    // Not owned: it points at a vector local to the test, often shared by several recorders so
    // that the order between them shows. Null records the pointer id alone.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Starts at a value that is neither the mouse's -1 nor a finger id used in these tests, so a
    // recorder that was not reached cannot pass for one that was.
    int lastPointerId = 99;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
    // Common end of the three handlers. Entries read "tag:what", for example "middle:down", so one
    // log tells both who was reached and in what order.
    void Note(const char* what, PointerEventData& e) {
        lastPointerId = e.pointerId;
        if (log) log->push_back(tag + ":" + what);
    }
};

// Receives bound button events.
class Receiver : public ComponentOf<Receiver> {
public:
    static constexpr const char* kTypeName = "Receiver";
    std::vector<int> values;
    std::vector<SceneObject*> objects;
    // Both methods are bound as listeners with a fixed argument. They store what arrives, so a
    // test can see whether the argument was carried over or replaced when the button was copied.
    void OnClickValue(int value) { values.push_back(value); }
    void OnClickObject(SceneObject* object) { objects.push_back(object); }
};

// A scene with input, a pixel-exact canvas (scale 1 on an 800x600 screen) and an event system.
class UiScene : public ::testing::Test {
protected:
    // The clock and the screen size are set before anything reads them, and the modules are added
    // before the canvas and event system that work with them. The closing frame lets these objects
    // go through one update before the test body starts.
    void SetUp() override {
        // A fixed step makes everything that depends on time, such as inertia and spring-back, the
        // same on each run: 60 frames are one second.
        Clock::SetFixedStep(1.0 / 60.0);
        Screen::SetSize(800, 600);
        input = &scene.AddModule<Input>();
        scene.AddModule<UiModule>();
        canvasObject = UiFactory::CreateCanvas(scene);
        canvas = canvasObject->GetComponent<Canvas>();
        // With one canvas unit per pixel, the numbers given to Place can be used directly as
        // pointer positions.
        canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        eventSystemObject = UiFactory::CreateEventSystem(scene);
        scene.RunFrame();
    }
    // The step is set through a static call and outlives the scene, so it is reset here for
    // whichever test runs next.
    void TearDown() override { Clock::SetFixedStep(0); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene.RunFrame();
    }
    // Only queues the event; it takes effect when a frame runs. Tests call this directly when they
    // need several events inside one frame, such as two fingers landing together.
    void Queue(InputEvent::Type type, Vector2 p, int finger = 0) { input->QueueEvent(Event(type, p, finger)); }
    // Runs a frame after queuing, so the handlers have been called by the time this returns.
    // MouseMove and MouseUp do the same.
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
    // Press and release fall in two successive frames.
    void Tap(Vector2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    // Down, `steps` frames of moves to `to`, up.
    void MouseDrag(Vector2 from, Vector2 to, int steps) {
        MouseDown(from);
        // The cast keeps the division from being done in integers, which would give 0 for each
        // step but the last. From (150, 120) to (400, 400) in 4 steps the pointer moves (62.5, 70)
        // a frame, and the last step lands exactly on the target.
        for (int i = 1; i <= steps; ++i) MouseMove(from + (to - from) * (static_cast<float>(i) / steps));
        MouseUp(to);
    }
    void Type(const std::string& text) {
        // The whole string travels in one event, control characters included, so "\b" and "\r"
        // reach the field the way typed text does.
        InputEvent e = Event(InputEvent::Type::Text);
        e.text = text;
        input->QueueEvent(e);
        Frame();
    }
    EventSystem& Events() { return *eventSystemObject->GetComponent<EventSystem>(); }

    // Owns the objects and modules that the pointers below refer to; those pointers are plain
    // references and are not freed by the fixture.
    Scene scene;
    Input* input = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* eventSystemObject = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rectangles

TEST_F(UiScene, AnchorsAndPivotsPlaceRectanglesAndFollowAResize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect at800x600, at1000x400;
    };
    // Each case works out as anchor span plus size delta, placed by pivot and anchored position.
    // For the left column at 800x600 the anchors span 150 to 450, so the height is 300 + 0; at
    // 1000x400 they span 100 to 300, so it is 200. The margins case gives 800 - 40 = 760 by 600 -
    // 60 = 540, starting at (20, 30).
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {350, 275, 100, 50}, {450, 175, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {120, 40},
         {670, 540, 120, 40}, {870, 340, 120, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
         {20, 30, 760, 540}, {20, 30, 960, 340}},
        {"bottom strip, pivot bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 64},
         {8, 8, 784, 64}, {8, 8, 984, 64}},
        {"left column, anchored at a quarter height", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {30, 0}, {200, 0},
         {30, 150, 200, 300}, {30, 100, 200, 200}},
    };
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        // The cases are siblings on one canvas, so a single resize tests them together and they
        // must not influence one another.
        SceneObject* o = UiFactory::CreateObject(canvasObject, c.name);
        auto* rt = o->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        rects.push_back(rt);
    }
    Frame();
    for (size_t i = 0; i < rects.size(); ++i) {
        // Adds the case name to a failure message; the rectangle numbers alone would not tell
        // which case failed.
        SCOPED_TRACE(cases[i].name);
        ExpectRectNear(rects[i]->WorldRect(), cases[i].at800x600);
    }
    // Only the screen changes here. The rectangles are not touched again, so the new values must
    // come from the layout itself.
    Screen::SetSize(1000, 400);
    Frame();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectRectNear(rects[i]->WorldRect(), cases[i].at1000x400);
        // The anchored position is what the rectangle keeps across the resize.
        EXPECT_EQ(rects[i]->AnchoredPosition(), cases[i].anchored);
    }
}

// Margins add up through the levels: 100 + 10 on each side leaves 800 - 220 = 580 by 600 - 220 =
// 380. After the resize it is 1200 - 220 = 980 by 800 - 220 = 580, with the corner still at (110,
// 110).
TEST_F(UiScene, NestedStretchedRectanglesFollowTheirParent) {
    SceneObject* panel = UiFactory::CreateObject(canvasObject, "Panel");
    panel->GetComponent<RectTransform>()->Stretch(100, 100, 100, 100);
    SceneObject* inner = UiFactory::CreateObject(panel, "Inner");
    inner->GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
    Frame();
    ExpectRectNear(inner->GetComponent<RectTransform>()->WorldRect(), {110, 110, 580, 380});
    Screen::SetSize(1200, 800);
    Frame();
    ExpectRectNear(inner->GetComponent<RectTransform>()->WorldRect(), {110, 110, 980, 580});
}

TEST_F(UiScene, ScaleWithScreenSizeKeepsControlsTheSameShareOfTheScreen) {
    canvas->m_ScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->m_ReferenceResolution = {800, 600};
    // Halfway between matching width and matching height. The two ratios are blended as a
    // geometric mean: 1600x600 against 800x600 has ratios 2 and 1, which gives the square root of
    // 2, about 1.414, and not the average 1.5.
    canvas->m_MatchWidthOrHeight = 0.5f;
    SceneObject* button = UiFactory::CreateObject(canvasObject, "Button");
    Place(button, 10, 10, 100, 50);
    struct Case {
        int w, h;
        float scale;
    };
    const Case cases[] = {{800, 600, 1.0f}, {1600, 1200, 2.0f}, {400, 300, 0.5f}, {1600, 600, std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        Frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        // World rectangles are in screen pixels, so a button of 100 by 50 units at (10, 10) covers
        // 200 by 100 pixels at (20, 20) when the scale is 2.
        ExpectRectNear(button->GetComponent<RectTransform>()->WorldRect(),
                       {10 * c.scale, 10 * c.scale, 100 * c.scale, 50 * c.scale}, 1e-3f);
    }
    canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPhysicalSize;
    Screen::SetDpi(480);
    Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), 3.0f, 1e-5f);  // a 160-dpi unit on a 480-dpi phone
    // The density is static state that SetUp does not touch, so it must not stay at 480 for the
    // tests that follow.
    Screen::SetDpi(96);
}

TEST_F(UiScene, WritingAWorldPositionMovesTheAnchoredPositionWithIt) {
    // Code that places overlays in screen pixels and code that sets anchored positions must agree.
    SceneObject* overlay = UiFactory::CreateObject(canvasObject, "Overlay");
    auto* rt = overlay->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is the top-left corner, so the position written below is where that corner goes
    // and the rectangle hangs down from it.
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({0, 0});
    overlay->SetPosition({120, 450, 0});
    // The anchor is the screen centre (400, 300), so the anchored position is (-280, 150). It is
    // read before a frame has run: the write itself has to update it.
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(120 - 400, 450 - 300));
    rt->SetSizeDelta({80, 30});
    Frame();
    // With the top-left pivot at y 450 and a height of 30, the bottom edge is at 420.
    ExpectRectNear(rt->WorldRect(), {120, 420, 80, 30});
    // Giving the rectangle a size must leave its pivot where it was put; only the edges move away
    // from it.
    EXPECT_EQ(Vector2(overlay->Position()), Vector2(120, 450));
}

TEST_F(UiScene, ReparentingKeepingTheWorldPoseKeepsTheRectangleOnScreen) {
    SceneObject* a = UiFactory::CreateObject(canvasObject, "A");
    Place(a, 100, 100, 300, 300);
    SceneObject* b = UiFactory::CreateObject(canvasObject, "B");
    Place(b, 500, 50, 200, 500);
    SceneObject* item = UiFactory::CreateObject(a, "Item");
    Place(item, 20, 30, 50, 40);
    Frame();
    // Parent corner plus anchored position: 100 + 20 and 100 + 30.
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {120, 130, 50, 40});
    // To stay in place under B, whose corner is at (500, 50), the anchored position has to become
    // (120 - 500, 130 - 50) = (-380, 80).
    item->SetParent(b, KeepWorldPose::Yes);
    // Two frames, so that a layout pass which moved the item back to its old anchored position
    // would show.
    Frame(2);
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {120, 130, 50, 40});
    // Re-parented without keeping the pose, it takes its anchored place in the new parent.
    item->SetParent(a, KeepWorldPose::No);
    Frame();
    // The anchored position (-380, 80) gained under B is kept as it is and now counts from A's
    // corner at (100, 100): (-280, 180).
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {-280, 180, 50, 40});
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(UiScene, LayoutGroupPlacesChildrenInSiblingOrder) {
    SceneObject* column = UiFactory::CreateObject(canvasObject, "Column");
    Place(column, 100, 100, 200, 400);
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->m_Spacing = 10;
    // The third value is the top padding, which the expected 480 below depends on; the column's
    // top edge is at 100 + 400 = 500.
    group->m_Padding = {5, 5, 20, 0};
    std::vector<SceneObject*> rows;
    for (const char* name : {"A", "B", "C"}) {
        SceneObject* row = UiFactory::CreatePanel(column, name, {1, 1, 1, 1});
        row->GetComponent<RectTransform>()->SetSizeDelta({150, 40});
        rows.push_back(row);
    }
    // World coordinates grow upward, so the top edge is the rectangle's YMax and later rows have
    // smaller values.
    auto top = [](SceneObject* o) { return o->GetComponent<RectTransform>()->WorldRect().YMax(); };
    Frame();
    // Top edge at 500, minus the top padding; then 40 high rows 10 apart.
    EXPECT_FLOAT_EQ(top(rows[0]), 480);
    // Each row starts one row height and one gap below the previous: 480 - 40 - 10 = 430, then
    // 380.
    EXPECT_FLOAT_EQ(top(rows[1]), 430);
    EXPECT_FLOAT_EQ(top(rows[2]), 380);
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<RectTransform>()->WorldRect().x, 105);

    // Moves the object among its siblings; the vector keeps creation order, so rows[2] is still C
    // in the checks below.
    rows[2]->SetSiblingIndex(0);  // C first
    Frame();
    EXPECT_FLOAT_EQ(top(rows[2]), 480);
    EXPECT_FLOAT_EQ(top(rows[0]), 430);
    EXPECT_FLOAT_EQ(top(rows[1]), 380);

    rows[0]->SetActive(false);  // hidden children leave no gap
    Frame();
    EXPECT_FLOAT_EQ(top(rows[2]), 480);
    EXPECT_FLOAT_EQ(top(rows[1]), 430);
}

TEST_F(UiScene, LayoutGroupControlsSizesAndAFitterSizesTheContent) {
    SceneObject* content = UiFactory::CreateObject(canvasObject, "Content");
    auto* crt = content->GetComponent<RectTransform>();
    // Anchor and pivot are both the top-left corner, so when the fitter changes the height the top
    // stays at 600 - 50 = 550 and the content grows downward.
    crt->SetAnchors({0, 1}, {0, 1});
    crt->SetPivot({0, 1});
    // The width of 300 is kept and handed on to the rows. The height of 10 is a placeholder that
    // the fitter replaces.
    crt->SetSizeDelta({300, 10});
    crt->SetAnchoredPosition({50, -50});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->m_ChildControlWidth = true;
    group->m_ChildForceExpandWidth = true;
    group->m_ChildControlHeight = true;
    group->m_Spacing = 4;
    // The group reports the preferred height of its children and the fitter writes it to this
    // rectangle, so the two have to sit on the same object.
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {30.0f, 50.0f, 20.0f}) {
        SceneObject* row = UiFactory::CreateObject(content, "Row");
        // The rows have no graphic or text to derive a size from; the layout element is what
        // states their preferred height.
        row->AddComponent<LayoutElement>()->m_PreferredHeight = h;
    }
    Frame();
    // 100 units of rows and two gaps of 4 make 108: there is a gap between rows, but none before
    // the first or after the last.
    EXPECT_FLOAT_EQ(crt->GetRect().height, 30 + 50 + 20 + 2 * 4);
    for (SceneObject* row : content->Children()) EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->GetRect().width, 300);
    EXPECT_FLOAT_EQ(content->Child(1)->GetComponent<RectTransform>()->WorldRect().YMax(), 550 - 30 - 4);
}

// ---------------------------------------------------------------------------------------------
// Pointer events

TEST_F(UiScene, PressAndReleaseOnAButtonIsOneClickForMouseAndTouch) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    // The button covers x 100 to 220 and y 100 to 150, so both (150, 120) and (110, 110) used
    // below lie on it.
    Place(o, 100, 100, 120, 50);
    auto* button = o->GetComponent<Button>();
    int clicks = 0, downs = 0, ups = 0;
    button->m_OnClick.AddListener([&] { ++clicks; });
    button->m_OnPointerDown.AddListener([&] { ++downs; });
    button->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();

    MouseDown({150, 120});
    EXPECT_EQ(downs, 1);
    // The press must not count as a click yet; the click belongs to the release.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    // Frames that pass during the press must neither repeat the down event nor cancel the click.
    Frame(3);  // held still
    MouseUp({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);

    Queue(InputEvent::Type::TouchDown, {110, 110}, 0);
    Frame();
    Queue(InputEvent::Type::TouchUp, {110, 110}, 0);
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    // A lifted finger leaves nothing highlighted.
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Normal);
    // Down and up within one frame is still a tap.
    Queue(InputEvent::Type::TouchDown, {110, 110}, 2);
    Queue(InputEvent::Type::TouchUp, {110, 110}, 2);
    Frame();
    EXPECT_EQ(clicks, 3);
    // One more frame, so that the finger from the quick tap is gone before a new one lands.
    Frame();
    // A touch the system cancels ends the press without a click.
    Queue(InputEvent::Type::TouchDown, {110, 110}, 0);
    Frame();
    Queue(InputEvent::Type::TouchCancel, {110, 110}, 0);
    Frame();
    EXPECT_EQ(clicks, 3);
    // One release each for the mouse, the touch, the quick tap and the cancelled touch. A cancel
    // still sends the up event, so a listener that started something on the press gets to stop it.
    EXPECT_EQ(ups, 4);
}

TEST_F(UiScene, HidingAPressedButtonEndsItsPress) {
    // A held repeat button that disappears must not keep repeating.
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Zoom", "+");
    Place(o, 100, 100, 120, 50);
    int downs = 0, ups = 0;
    o->GetComponent<Button>()->m_OnPointerDown.AddListener([&] { ++downs; });
    o->GetComponent<Button>()->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();
    MouseDown({150, 120});
    o->SetActive(false);
    // Checked with no frame in between: the up event is sent from inside SetActive, not at the
    // next update.
    EXPECT_EQ(ups, 1);
    MouseUp({150, 120});
    EXPECT_EQ(downs, 1);
    // The real release comes after the press has already been ended, so it must not send a second
    // up.
    EXPECT_EQ(ups, 1);
}

TEST_F(UiScene, ReleaseOutsideTheButtonIsNoClick) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    int clicks = 0, ups = 0;
    o->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    o->GetComponent<Button>()->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();
    // The pointer is released at (400, 400), away from the button. The up event goes to the object
    // that was pressed, while a click also needs the release to be on it.
    MouseDrag({150, 120}, {400, 400}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);  // the press still ends
}

TEST_F(UiScene, PressMovedPastTheDragThresholdIsADragAndNoClick) {
    SceneObject* view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
    Place(view, 100, 100, 300, 300);
    SceneObject* content = view->FindChild("Viewport/Content");
    int clicks = 0;
    // Ten rows of 60 are at least 600 units in a 300-unit view, so the list has somewhere to
    // scroll to.
    for (int i = 0; i < 10; ++i) {
        SceneObject* row = UiFactory::CreateButton(content, "Row", "Row");
        row->GetComponent<RectTransform>()->SetSizeDelta({0, 60});
        row->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    }
    Frame();
    auto* scroll = view->GetComponent<ScrollRect>();
    // Taken before any pointer event, as the reference for the direction of movement at the end.
    const float before = scroll->VerticalNormalizedPosition();

    // 6 pixels stays under the 10-pixel threshold: a tap.
    MouseDrag({250, 300}, {250, 306}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->IsDragging());

    // 40 pixels is a drag: the list moves, the row under the finger is not clicked.
    MouseDown({250, 300});
    // Four moves of 10 pixels end at y 340. Moving in steps gives the drag frames in which to
    // begin and then carry on.
    for (int i = 1; i <= 4; ++i) MouseMove({250, 300.0f + 10 * i});
    EXPECT_TRUE(scroll->IsDragging());
    // -1 is the pointer id of the mouse.
    const auto* data = Events().GetPointerEventData(-1);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->dragging);
    // The press started on a row, but the drag belongs to the scroll view, the handler of drags
    // further up the hierarchy.
    EXPECT_EQ(data->pointerDrag.Get(), view);
    MouseUp({250, 340});
    // Still 1 from the short tap above: once the pointer counts as dragging, its release no longer
    // clicks the row.
    EXPECT_EQ(clicks, 1);
    // Pulling upward moves the content up and reveals later rows; the position runs from 1 at the
    // top to 0 at the bottom, so it has to fall.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), before);
}

TEST_F(UiScene, DragThresholdScalesWithTheCanvas) {
    canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // The view placed at 50 with size 200 now covers pixels 100 to 500 both ways. Pointer
    // positions stay in pixels, so (200, 300) is inside it.
    canvas->m_ScaleFactor = 2;
    SceneObject* view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
    Place(view, 50, 50, 200, 200);
    SceneObject* content = view->FindChild("Viewport/Content");
    for (int i = 0; i < 10; ++i) UiFactory::CreatePanel(content, "Row", {1, 1, 1, 1})->GetComponent<RectTransform>()->SetSizeDelta({0, 50});
    Frame();
    auto* scroll = view->GetComponent<ScrollRect>();
    // 10 units at scale 2 are 20 pixels: 15 pixels is not yet a drag, 25 pixels is.
    MouseDown({200, 300});
    MouseMove({200, 315});
    EXPECT_FALSE(scroll->IsDragging());
    MouseMove({200, 325});
    EXPECT_TRUE(scroll->IsDragging());
    MouseUp({200, 325});
}

TEST_F(UiScene, NonInteractableButtonTakesNoClick) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    auto* button = o->GetComponent<Button>();
    int clicks = 0, downs = 0;
    button->m_OnClick.AddListener([&] { ++clicks; });
    button->m_OnPointerDown.AddListener([&] { ++downs; });
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
    // The flag stops the press notification as well as the click, so a repeat action bound to the
    // press stays silent too.
    EXPECT_EQ(downs, 0);
    // It still covers what lies behind it.
    MouseDown({150, 120});
    EXPECT_TRUE(Events().IsPointerOverGameObject(-1));
    MouseUp({150, 120});
    // The same tap then works, which shows that the silence above came from the flag and not from
    // a tap that missed the button.
    button->SetInteractable(true);
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, EventsGoToTheNearestHandlerUpTheHierarchy) {
    std::vector<std::string> log;
    SceneObject* outer = UiFactory::CreatePanel(canvasObject, "Outer", {1, 1, 1, 1});
    Place(outer, 0, 0, 400, 400);
    // Middle has no graphic, so a ray cannot hit it directly. It gets events only through what
    // lies inside it.
    SceneObject* middle = UiFactory::CreateObject(outer, "Middle");
    Place(middle, 50, 50, 200, 200);
    SceneObject* leaf = UiFactory::CreatePanel(middle, "Leaf", {1, 0, 0, 1});  // a graphic, no handler
    // On screen the leaf starts at 50 + 10 = 60 and ends at 110 both ways, so (70, 70) is on it.
    // Middle ends at 250, so (350, 350) reaches Outer alone.
    Place(leaf, 10, 10, 50, 50);
    auto* outerRec = outer->AddComponent<Recorder>();
    outerRec->log = &log;
    outerRec->tag = "outer";
    auto* middleRec = middle->AddComponent<Recorder>();
    middleRec->log = &log;
    middleRec->tag = "middle";
    Frame();

    Tap({70, 70});  // on the leaf: its nearest handler is on Middle
    // Outer has a handler as well but is not in the log: the event stops at the first handler
    // found on the way up. The click follows the up.
    EXPECT_EQ(log, (std::vector<std::string>{"middle:down", "middle:up", "middle:click"}));
    log.clear();
    Tap({350, 350});  // on Outer's own graphic
    EXPECT_EQ(log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));
    log.clear();
    middleRec->SetEnabled(false);  // a disabled handler passes the event on
    Tap({70, 70});
    EXPECT_EQ(log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));
}

// The DeathTest ending makes GoogleTest run this suite ahead of the ordinary ones, before other
// tests can have started threads.
TEST(UiEventsDeathTest, ANinthHandlerOfOneEventOnOneObjectStopsTheProgram) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Crowded");
    std::vector<std::string> log;
    // Fills the object up to the limit, which must still work. The shared log lets the calls be
    // counted: one "click" entry for each recorder.
    for (int i = 0; i < ExecuteEvents::kMaxHandlersPerObject; ++i) o->AddComponent<Recorder>()->log = &log;
    PointerEventData e;
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(o, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }));
    EXPECT_EQ(log.size(), 8u);
    o->AddComponent<Recorder>();
    // The statement runs in a child process, so stopping the program does not end the test run.
    // The text is matched against what the child writes to the error stream.
    EXPECT_DEATH(ExecuteEvents::Execute<IPointerClickHandler>(o, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }),
                 "more than 8 handlers");
}

TEST_F(UiScene, PointerIdsAreMinusOneForTheMouseAndTheFingerIdForTouches) {
    SceneObject* panel = UiFactory::CreatePanel(canvasObject, "Panel", {1, 1, 1, 1});
    Place(panel, 0, 0, 400, 400);
    auto* rec = panel->AddComponent<Recorder>();
    Frame();
    Tap({100, 100});
    EXPECT_EQ(rec->lastPointerId, -1);
    Queue(InputEvent::Type::TouchDown, {100, 100}, 0);
    // Both fingers are down at once and then lifted in separate frames, so after each of those
    // frames the last id must be that of the finger just lifted.
    Queue(InputEvent::Type::TouchDown, {200, 200}, 1);
    Frame();
    Queue(InputEvent::Type::TouchUp, {100, 100}, 0);
    Frame();
    EXPECT_EQ(rec->lastPointerId, 0);
    Queue(InputEvent::Type::TouchUp, {200, 200}, 1);
    Frame();
    EXPECT_EQ(rec->lastPointerId, 1);
}

TEST_F(UiScene, FingerOverAButtonIsOverTheInterfaceAndOverNothingIsNot) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    Frame();
    Queue(InputEvent::Type::TouchDown, {150, 120}, 0);
    // The second finger lands on empty canvas in the same frame, so the answer has to be kept per
    // finger and not for the pointer in general.
    Queue(InputEvent::Type::TouchDown, {600, 500}, 1);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_FALSE(Events().IsPointerOverGameObject(1));
    EXPECT_FALSE(Events().IsPointerOverGameObject(7));  // no such finger
    // The finger that lifts off the button still counts in its last frame, then is gone.
    Queue(InputEvent::Type::TouchUp, {150, 120}, 0);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    Frame();
    EXPECT_FALSE(Events().IsPointerOverGameObject(0));
    // Graphics that take no hits do not count.
    o->GetComponent<UiImage>()->m_RaycastTarget = false;
    Queue(InputEvent::Type::TouchMove, {150, 120}, 1);
    // Finger 1 is still down and has now moved onto the button. The answer stays false only if the
    // button's label takes no hit in its place either.
    Frame();
    EXPECT_FALSE(Events().IsPointerOverGameObject(1));
}

TEST_F(UiScene, WithoutAnEventSystemNothingIsDispatched) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    int clicks = 0;
    o->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    // Input keeps collecting events; switching this object off removes only the part that turns
    // them into handler calls.
    eventSystemObject->SetActive(false);
    Frame();
    EXPECT_EQ(EventSystem::Current(scene), nullptr);
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiScene, LaterSiblingsAndHigherCanvasesTakeHitsFirst) {
    SceneObject* back = UiFactory::CreateButton(canvasObject, "Back", "Back");
    Place(back, 100, 100, 200, 100);
    SceneObject* front = UiFactory::CreateButton(canvasObject, "Front", "Front");
    Place(front, 150, 120, 200, 100);
    Frame();
    RaycastResult hit;
    UiModule& ui = scene.GetModule<UiModule>();
    // The point lies in both buttons: Back covers x 100 to 300 and y 100 to 200, Front x 150 to
    // 350 and y 120 to 220. Front was created later, so it lies on top.
    ASSERT_TRUE(ui.Raycast({200, 150}, hit));
    EXPECT_EQ(hit.object.Get(), front);
    SceneObject* overlay = UiFactory::CreateCanvas(scene, "Overlay");
    // The order between canvases is decided first; sibling order matters within one canvas.
    overlay->GetComponent<Canvas>()->m_SortingOrder = 5;
    overlay->GetComponent<Canvas>()->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // Half transparent, yet it takes the hit: what blocks a ray is the rectangle of the graphic,
    // not its opacity.
    SceneObject* top = UiFactory::CreatePanel(overlay, "Top", {0, 0, 0, 0.5f});
    Place(top, 0, 0, 800, 600);
    Frame();
    ASSERT_TRUE(ui.Raycast({200, 150}, hit));
    EXPECT_EQ(hit.object.Get(), top);
}

TEST_F(UiScene, BoundListenersFollowTheCopyOfATemplate) {
    // A file button bound with its own object as argument: the copy passes the copy.
    SceneObject* holder = scene.CreateObject("Holder");
    auto* receiver = holder->AddComponent<Receiver>();
    SceneObject* templateRoot = scene.CreateTemplate("ButtonTemplate");
    // A template root starts as a plain object, so it is given a rectangle for the button to be
    // laid out in.
    templateRoot->AddComponent<RectTransform>();
    SceneObject* buttonTemplate = UiFactory::CreateButton(templateRoot, "FileButton", "File");
    auto* tb = buttonTemplate->GetComponent<Button>();
    // The receiver lies outside the template and stays the target after copying. The argument is
    // the button itself, part of what is copied, so in the copy it must refer to the copy.
    tb->m_OnClick.AddListener(receiver, &Receiver::OnClickObject, buttonTemplate);
    // A plain value has nothing to be redirected to and must arrive unchanged. It also shows that
    // both listeners on the event are copied.
    tb->m_OnClick.AddListener(receiver, &Receiver::OnClickValue, 7);

    SceneObject* copy = scene.Instantiate(*buttonTemplate, canvasObject);
    Place(copy, 300, 300, 100, 50);
    Frame();
    Tap({350, 320});
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(receiver->objects.size(), 1u);
    EXPECT_EQ(receiver->objects[0], copy);
    EXPECT_EQ(receiver->values, std::vector<int>{7});
    // The copy's tint target is the copy's own image.
    EXPECT_EQ(copy->GetComponent<Button>()->m_TargetGraphic.Get(), copy->GetComponent<UiImage>());
    // A listener whose target is gone is skipped.
    scene.Destroy(holder, Scene::When::Now);
    // Nothing is compared afterwards: the receiver is destroyed and must not be read. The test is
    // that the tap returns without calling into it.
    Tap({350, 320});
}

// ---------------------------------------------------------------------------------------------
// Scroll views

class UiScroll : public UiScene {
protected:
    void SetUp() override {
        // The base part comes first, as it creates the canvas that the view is attached to.
        UiScene::SetUp();
        view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
        Place(view, 100, 100, 300, 300);
        content = view->FindChild("Viewport/Content");
        auto* group = content->GetComponent<VerticalLayoutGroup>();
        // Without gaps and padding the arithmetic stays simple: with the list at the top, row i
        // has its top edge at 400 - 50 * i.
        group->m_Spacing = 0;
        group->m_Padding = {};
        // 20 rows of 50: 1000 units of content in a 300-unit viewport.
        for (int i = 0; i < 20; ++i)
            UiFactory::CreatePanel(content, "Row" + std::to_string(i), {1, 1, 1, 1})
                ->GetComponent<RectTransform>()
                ->SetSizeDelta({0, 50});
        scroll = view->GetComponent<ScrollRect>();
        Frame();
    }
    // Row 0 starts at 400, so RowTop(0) - 400 is the distance the content has been scrolled.
    float RowTop(int i) { return content->Child(i)->GetComponent<RectTransform>()->WorldRect().YMax(); }

    SceneObject* view = nullptr;
    SceneObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScroll, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    scroll->SetVerticalNormalizedPosition(0);
    // Setting the position takes effect at once, without a frame.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    // At the bottom the last row's lower edge meets the lower edge of the viewport, which is at
    // 100.
    EXPECT_FLOAT_EQ(content->Child(19)->GetComponent<RectTransform>()->WorldRect().y, 100);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // 1000 units of content in a 300-unit viewport leave 700 to scroll, and half of that is 350.
    EXPECT_FLOAT_EQ(RowTop(0), 400 + 350);
    Frame();  // a position inside the range stays where it was put
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(UiScroll, DragMovesTheContentAndInertiaKeepsItMoving) {
    // Clamped, so that no spring force is mixed into the speeds compared below.
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    MouseDown({250, 200});
    // Ten moves of 10 pixels, 100 in total. The first is used up in reaching the threshold, so the
    // content has followed for 90: 400 + 90 = 490.
    for (int i = 1; i <= 10; ++i) MouseMove({250, 200.0f + 10 * i});
    // The content follows the pointer exactly from where the drag began (10 units, the threshold).
    EXPECT_FLOAT_EQ(RowTop(0), 490);
    EXPECT_GT(scroll->Velocity().y, 0);
    MouseUp({250, 300});
    // The three measurements compare the distance covered in one frame right after the release
    // with that of one frame ten frames later.
    const float released = RowTop(0);
    Frame();
    const float step1 = RowTop(0) - released;
    Frame(10);
    const float later = RowTop(0);
    Frame();
    const float step2 = RowTop(0) - later;
    EXPECT_GT(step1, 0);  // still moving after the release
    EXPECT_GT(step2, 0);
    EXPECT_LT(step2, step1);  // and slowing down
}

TEST_F(UiScroll, ClampedEndsStopTheContent) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    // A fast fling toward the end.
    MouseDown({250, 120});
    // 90 pixels a frame is a high speed, so the inertia carries the content to the end of its
    // 700-unit range.
    for (int i = 1; i <= 3; ++i) MouseMove({250, 120.0f + 90 * i});
    MouseUp({250, 390});
    // Keeps the lowest position over all 240 frames, four seconds at the fixed step. Checking just
    // the final position would miss an overshoot that had already been corrected.
    float lowest = 1;
    for (int i = 0; i < 240; ++i) {
        Frame();
        lowest = std::min(lowest, scroll->VerticalNormalizedPosition());
    }
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    // The speed must be cleared at the end too; left standing, it would keep pushing against the
    // limit.
    EXPECT_EQ(scroll->Velocity(), Vector2(0.0f));
    // Dragging past the top end does not move the content past it either.
    scroll->SetVerticalNormalizedPosition(1);
    MouseDown({250, 300});
    // Pulls 150 pixels downward with the list already at its top, where there is nothing more to
    // reveal, so row 0 must stay at 400.
    for (int i = 1; i <= 5; ++i) MouseMove({250, 300.0f - 30 * i});
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    MouseUp({250, 150});
}

TEST_F(UiScroll, ElasticEndsStretchAndSpringBack) {
    scroll->m_MovementType = ScrollRect::MovementType::Elastic;
    MouseDown({250, 300});
    for (int i = 1; i <= 5; ++i) MouseMove({250, 300.0f - 30 * i});
    // Pulled 150 past the top it gives way, but less than the pointer moved.
    const float stretched = 400 - RowTop(0);
    // The content is pulled below its resting place, so the stretch is positive. Following freely
    // it would be 150 less the threshold of 10, which is 140; the upper bound shows there is
    // resistance.
    EXPECT_GT(stretched, 10);
    EXPECT_LT(stretched, 150 - 10);
    // The position is not cut off at 1 while the content is stretched, so callers can see values
    // outside 0 to 1.
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 1.0f);
    MouseUp({250, 150});
    // One and a half seconds for the spring. It approaches the end gradually, hence the tolerance
    // of half a unit.
    Frame(90);
    EXPECT_NEAR(RowTop(0), 400, 0.5f);
}

TEST_F(UiScroll, VelocitySetFromCodeMovesTheContent) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({0, 200});
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 200));
    Frame();
    EXPECT_GT(RowTop(0), 400 + 2);
    // At 200 units a second one frame is at most 200 / 60 = 3.33 units. Slowing down takes a
    // little off, which is why the lower bound is 2.
    EXPECT_LT(RowTop(0), 400 + 200.0f / 60 + 0.01f);
    Frame(30);
    // 0.05 of the 700-unit range is 35 units. Without slowing, 31 frames would give about 103, so
    // this leaves wide room for the deceleration.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.95f);
    // Toward the top end (already there) it goes nowhere and stops.
    scroll->SetVerticalNormalizedPosition(1);
    scroll->SetVelocity({0, -500});
    Frame(2);
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    // Exactly zero, not merely small: the speed into a clamped end is dropped instead of being
    // left to fade.
    EXPECT_EQ(scroll->Velocity().y, 0);
}

TEST_F(UiScene, HorizontalContentMovedPastItsEndComesBackToShowTheEnd) {
    // A bar scrolled to its end from code by moving its content a whole width to the left.
    SceneObject* bar = UiFactory::CreateScrollView(canvasObject, "Bar", Axis::Horizontal);
    Place(bar, 0, 0, 400, 100);
    SceneObject* content = bar->FindChild("Viewport/Content");
    for (int i = 0; i < 10; ++i)
        UiFactory::CreatePanel(content, "Button", {1, 1, 1, 1})->GetComponent<RectTransform>()->SetSizeDelta({80, 0});
    Frame();
    auto* crt = content->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(crt->WorldRect().x, 0);
    // The width is read from the laid-out content instead of being assumed, because the shift
    // below has to be exactly that much.
    const float width = crt->SizeDelta().x;
    // Ten buttons, nine gaps of 8 and 16 of padding make 888. Gaps and padding are the factory's
    // defaults for a horizontal view.
    EXPECT_FLOAT_EQ(width, 10 * 80 + 9 * 8 + 16);
    bar->GetComponent<ScrollRect>()->m_MovementType = ScrollRect::MovementType::Clamped;
    const Vector3 p = content->LocalPosition();
    // Moves the content to -888, out of view entirely. The furthest valid place is 400 - 888 =
    // -488, and the next frame has to bring it back there.
    content->SetLocalPosition({-width, p.y, p.z});
    Frame();
    EXPECT_FLOAT_EQ(crt->WorldRect().XMax(), 400);
    EXPECT_FLOAT_EQ(bar->GetComponent<ScrollRect>()->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(UiScroll, ContentOutsideTheViewportTakesNoHitsAndIsClipped) {
    RaycastResult hit;
    UiModule& ui = scene.GetModule<UiModule>();
    // Row 7 lies below the viewport (rows 0 to 5 are visible); nothing else is there.
    EXPECT_FALSE(ui.Raycast({250, 25}, hit));
    // Row 5 spans y 100 to 150, the last one inside the viewport, so a hit at 125 shows that
    // clipping does not cut too early.
    ASSERT_TRUE(ui.Raycast({250, 125}, hit));
    EXPECT_EQ(hit.object.Get(), content->Child(5));
    std::vector<UiModule::DrawItem> items;
    // Row 7 is still among the draw items although it lies outside the view; what hides it is the
    // clip rectangle it carries, which equals the viewport.
    ui.CollectDrawItems(items);
    // Without this flag the test would pass when row 7 is missing from the list and the rectangle
    // is not compared at all.
    bool found = false;
    for (const auto& item : items)
        if (item.graphic->GetSceneObjectPtr() == content->Child(7)) {
            ExpectRectNear(item.clip, {100, 100, 300, 300});
            found = true;
        }
    EXPECT_TRUE(found);
}

// ---------------------------------------------------------------------------------------------
// Input fields and drop-downs

TEST_F(UiScene, InputFieldEditsTextTypedThroughTheInput) {
    SceneObject* o = UiFactory::CreateInputField(canvasObject, "Name", "Design name");
    Place(o, 100, 300, 300, 50);
    auto* field = o->GetComponent<InputField>();
    std::vector<std::string> changes, ends;
    field->m_OnValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->m_OnEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Frame();
    auto* placeholder = o->FindChild("Placeholder")->GetComponent<Text>();
    // The hint shows while the text is empty and is switched off with the first typed character.
    EXPECT_TRUE(placeholder->IsEnabled());

    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap({200, 325});
    EXPECT_TRUE(field->IsFocused());
    Type("house");
    EXPECT_EQ(field->GetText(), "house");
    EXPECT_FALSE(placeholder->IsEnabled());
    // The characters of one event are applied in order: "houses", then "house", then "hous".
    Type("s\b\b");  // typed, then two backspaces
    EXPECT_EQ(field->GetText(), "hous");
    Type("é");  // a two-byte character is one code point for the caret and backspace
    EXPECT_EQ(field->GetText(), "housé");
    Type("\b");
    EXPECT_EQ(field->GetText(), "hous");
    // The Text child is what gets drawn, so it has to follow the field's value after each edit.
    EXPECT_EQ(o->FindChild("Text")->GetComponent<Text>()->GetText(), "hous");
    EXPECT_EQ(changes.back(), "hous");
    // The window's Backspace key does what "\b" does.
    InputEvent key = Event(InputEvent::Type::KeyDown);
    // Arrives as a key event, not as text, so it takes a different path into the field.
    key.key = Key::Backspace;
    input->QueueEvent(key);
    Frame();
    EXPECT_EQ(field->GetText(), "hou");
    Type("s");

    Tap({700, 50});  // pressing elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    // One entry: the typing before this did not report an end, and the press outside reports it
    // once with the final text.
    EXPECT_EQ(ends, std::vector<std::string>{"hous"});
    Type("x");
    EXPECT_EQ(field->GetText(), "hous");

    // Setting text from code needs no focus, and the drawn label follows at once, without a frame.
    field->SetText("bloq_20240131235959");
    EXPECT_EQ(field->GetText(), "bloq_20240131235959");
    EXPECT_EQ(o->FindChild("Text")->GetComponent<Text>()->GetText(), "bloq_20240131235959");
}

TEST_F(UiScene, InputFieldSubmitsOnEnterAndKeepsItsLimit) {
    SceneObject* o = UiFactory::CreateInputField(canvasObject, "Name", "");
    Place(o, 100, 300, 300, 50);
    auto* field = o->GetComponent<InputField>();
    field->m_CharacterLimit = 4;
    std::vector<std::string> submitted;
    field->m_OnSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    Frame();
    Tap({200, 325});
    Type("abcdef");
    // Characters past the limit are dropped while the first four are kept; the input is not
    // refused as a whole.
    EXPECT_EQ(field->GetText(), "abcd");
    Type("\r");
    // Enter submits the text and adds no character of its own, even with the field at its limit.
    EXPECT_EQ(submitted, std::vector<std::string>{"abcd"});
    EXPECT_FALSE(field->IsFocused());
    // The field must also let go of the selection, or the event system would still name it as the
    // selected object.
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);
}

TEST_F(UiScene, DropdownChangesItsSelectedIndex) {
    SceneObject* o = UiFactory::CreateDropdown(canvasObject, "CameraMode", {"Perspective", "Orthographic"});
    Place(o, 100, 400, 300, 50);
    auto* dropdown = o->GetComponent<Dropdown>();
    std::vector<int> values;
    dropdown->m_OnValueChanged.AddListener([&](int v) { values.push_back(v); });
    // A change from code calls the listener as well, which is the first entry in values, and
    // updates the label before a frame has run.
    dropdown->SetValue(1);
    EXPECT_EQ(o->FindChild("Label")->GetComponent<Text>()->GetText(), "Orthographic");
    Frame();

    Tap({250, 425});
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* item0 = dropdown->ListObject()->FindChild("Item 0");
    ASSERT_NE(item0, nullptr);
    // The list was created by the tap, so it gets one frame of layout before the item's position
    // is read.
    Frame();
    const Vector2 at = item0->GetComponent<RectTransform>()->WorldRect().Center();
    EXPECT_LT(at.y, 400);  // the list opens below the control
    Tap(at);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_FALSE(dropdown->IsExpanded());
    // 1 from the call above and 0 from the tap on the item.
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
    EXPECT_EQ(o->FindChild("Label")->GetComponent<Text>()->GetText(), "Perspective");

    // A press beside the open list closes it and changes nothing.
    Tap({250, 425});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({700, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 0);
    // Closing without a choice must not report the old value again.
    EXPECT_EQ(values.size(), 2u);
    // Setting the index from code clamps it to the options.
    dropdown->SetValue(9);
    // Two options make index 1 the last, so 9 ends there and no index without an option can be
    // stored.
    EXPECT_EQ(dropdown->Value(), 1);
}

// ---------------------------------------------------------------------------------------------
// Text

TEST(UiText, IconCodePointsComeFromTheIconFont) {
    FontLibrary& fonts = FontLibrary::Get();
    // The other checks need the real font files; the message shows the path that was tried.
    ASSERT_NE(fonts.GetFont(FontFace::Regular), nullptr) << fonts.Path(FontFace::Regular);
    ASSERT_NE(fonts.GetFont(FontFace::Icons), nullptr) << fonts.Path(FontFace::Icons);
    const char32_t icons[] = {Icons::Undo,   Icons::Redo,      Icons::Menu,   Icons::Add,       Icons::Delete,
                              Icons::Edit,   Icons::Close,     Icons::Check,  Icons::Settings,  Icons::FolderOpen,
                              Icons::Save,   Icons::Share,     Icons::PhotoCamera, Icons::ZoomIn, Icons::ZoomOut,
                              Icons::ArrowBack, Icons::OpenWith, Icons::RotateRight, Icons::Sort, Icons::CropFree,
                              Icons::TouchApp, Icons::DragHandle, Icons::ExpandMore, Icons::ChevronLeft,
                              Icons::ChevronRight, Icons::Star, Icons::ExitToApp, Icons::ContentCopy};
    for (char32_t icon : icons) {
        // The regular face is asked for and the icon font is expected back: labels can mix letters
        // and icons in one string because the library falls back for each character.
        const FontLibrary::Resolved r = fonts.Resolve(FontFace::Regular, icon);
        EXPECT_EQ(r.font, fonts.GetFont(FontFace::Icons)) << std::hex << static_cast<uint32_t>(icon);
        // Glyph 0 is the "missing glyph" box in TrueType and OpenType fonts, so an index of 0
        // would mean the icon is not in the font.
        EXPECT_NE(r.glyphIndex, 0u);
    }
    // Ordinary letters must stay with the face asked for and not be taken from the icon font.
    EXPECT_EQ(fonts.Resolve(FontFace::Regular, U'A').font, fonts.GetFont(FontFace::Regular));
    EXPECT_EQ(fonts.Resolve(FontFace::Medium, U'A').font, fonts.GetFont(FontFace::Medium));
}

TEST(UiText, AMissingFontFileIsNamedInTheLog) {
    FontLibrary& fonts = FontLibrary::Get();
    // The library is shared by the whole process, so the path has to be put back at the end or
    // later tests would lose the medium face.
    const std::string saved = fonts.Path(FontFace::Medium);
    LogCapture capture;
    fonts.SetPath(FontFace::Medium, "/nonexistent/fonts/Roboto-Medium.ttf");
    EXPECT_EQ(fonts.GetFont(FontFace::Medium), nullptr);
    // Asked a second time on purpose: the failure is remembered, so the log below holds one error
    // and not two.
    EXPECT_EQ(fonts.GetFont(FontFace::Medium), nullptr);
    EXPECT_EQ(capture.CountErrors(), 1);  // once, not per label
    EXPECT_TRUE(capture.Contains("/nonexistent/fonts/Roboto-Medium.ttf"));
    fonts.SetPath(FontFace::Medium, saved);
    // Setting a path also forgets the earlier failure; otherwise the face would stay missing.
    EXPECT_NE(fonts.GetFont(FontFace::Medium), nullptr);
}

TEST(UiText, GlyphAtlasGrowsKeepingItsPixelsThenReportsFull) {
    // 64 pixels wide, starting 16 high and allowed to grow to 64.
    GlyphAtlas atlas(64, 16, 64);
    // A value other than 0, so the block can be told apart from empty atlas pixels later.
    std::vector<uint8_t> block(10 * 10, 200);
    int x0 = -1, y0 = -1;
    ASSERT_TRUE(atlas.Allocate(10, 10, x0, y0));
    atlas.Write(x0, y0, 10, 10, block.data(), 10);
    int placed = 1, x = 0, y = 0;
    // Runs until the atlas refuses, which takes it through its growth steps up to the limit.
    while (atlas.Allocate(10, 10, x, y)) {
        // Places never overlap the first one.
        EXPECT_TRUE(x >= x0 + 11 || y >= y0 + 11 || x + 11 <= x0 || y + 11 <= y0);
        ++placed;
    }
    EXPECT_EQ(atlas.Height(), 64);  // grew from 16 to its limit
    // 64 / 12 is 5 with a rest, so five cells fit across and five down.
    EXPECT_EQ(placed, 5 * 5);       // 12-pixel cells (with padding) in 64 x 64
    const auto& pixels = atlas.GetTexture()->Pixels();
    // A pixel from inside the first block, read after the atlas has grown. Rows are 64 pixels
    // apart, the atlas width.
    EXPECT_EQ(pixels[static_cast<size_t>(y0 + 3) * 64 + x0 + 3], 200);
    const uint32_t generation = atlas.Generation();
    atlas.Clear();
    // Clearing makes earlier glyph positions invalid; the changed generation is how users of the
    // atlas can tell.
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.Allocate(10, 10, x, y));
}

TEST_F(UiScene, TextWrapsToItsWidthAndReportsItsPreferredSize) {
    SceneObject* o = UiFactory::CreateText(canvasObject, "Label", "Do you want to delete 'house' ?", 20,
                                           {0, 0, 0, 1}, TextAnchor::UpperLeft);
    auto* text = o->GetComponent<Text>();
    Place(o, 10, 10, 1000, 100);
    Frame();
    EXPECT_EQ(text->Layout().Lines().size(), 1u);
    // Measured while the text fits on one line, to compare with the wrapped height below.
    const float oneLine = text->PreferredHeight(1000);
    const float width = text->PreferredWidth();
    EXPECT_GT(width, 200);
    EXPECT_LT(width, 400);
    // At 0.6 of the full width the text cannot fit on one line, but two lines have room for 1.2
    // times its width, so exactly two are expected.
    o->GetComponent<RectTransform>()->SetSizeDelta({width * 0.6f, 100});
    Frame();
    EXPECT_EQ(text->Layout().Lines().size(), 2u);
    EXPECT_GT(text->PreferredHeight(width * 0.6f), oneLine * 1.5f);
    // Lines break between words.
    const auto& lines = text->Layout().Lines();
    const std::u32string s = U"Do you want to delete 'house' ?";
    // The end of a line is one past its last character. The space at the break stays with the
    // first line.
    EXPECT_EQ(s[lines[0].end - 1], U' ');
    // Glyphs are rasterised at the canvas scale: twice the pixels at scale 2.
    canvas->m_ScaleFactor = 2;
    Frame();
    // Font size 20 times the canvas scale of 2.
    EXPECT_EQ(text->PixelSize(), 40);
}

// ---------------------------------------------------------------------------------------------
// Drawing: a headless screenshot of a test canvas against the reference picture.

namespace {

// The test canvas: a toolbar with icon buttons, a label with icons, a filled button, an input
// field with its caret, a drop-down, and a scroll list of rows with icons.
void BuildTestCanvas(Scene& scene) {
    const UiStyle& s = UiFactory::Style();
    SceneObject* canvasObject = UiFactory::CreateCanvas(scene);
    auto* canvas = canvasObject->GetComponent<Canvas>();
    // Equal to the size of the display that the screenshot test opens, so the canvas is not
    // stretched and the positions below are pixels in the picture.
    canvas->m_ReferenceResolution = {640, 480};

    // Created first, so it lies behind everything else: later siblings are drawn on top.
    SceneObject* background = UiFactory::CreatePanel(canvasObject, "Background", {0.95f, 0.96f, 0.97f, 1});
    background->GetComponent<RectTransform>()->Stretch();

    SceneObject* bar = UiFactory::CreatePanel(canvasObject, "Toolbar", s.surface);
    auto* brt = bar->GetComponent<RectTransform>();
    // Anchored along the whole top edge with the pivot on it: full width, 64 high, growing
    // downward.
    brt->SetAnchors({0, 1}, {1, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({0, 64});
    brt->SetAnchoredPosition({0, 0});
    bar->GetComponent<UiImage>()->m_ShadowSize = 8;
    SceneObject* title = UiFactory::CreateText(bar, "Title", Icons::Utf8(Icons::Palette) + " Tessarel", 22, s.onSurface,
                                               TextAnchor::MiddleLeft);
    // The 200 units on the right keep the title clear of the tool buttons, which take up 12 + 3 *
    // 48 + 2 * 4 = 164.
    title->GetComponent<RectTransform>()->Stretch(20, 0, 200, 0);
    title->GetComponent<Text>()->m_FontFace = FontFace::Medium;
    const char32_t tools[] = {Icons::Undo, Icons::Redo, Icons::Menu};
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = UiFactory::CreateIconButton(bar, "Tool" + std::to_string(i), tools[i], UiFactory::ButtonKind::Text);
        auto* rt = b->GetComponent<RectTransform>();
        rt->SetAnchors({1, 0.5f}, {1, 0.5f});
        rt->SetPivot({1, 0.5f});
        rt->SetSizeDelta({48, 48});
        // Counts from the right edge: buttons 48 wide with gaps of 4 sit at -116, -64 and -12 for
        // i = 0, 1 and 2.
        rt->SetAnchoredPosition({-12.0f - (2 - i) * 52.0f, 0});
        // An icon is drawn as a character of a Text child, so its colour is set there and not on
        // the button's image.
        b->FindChild("Text")->GetComponent<Text>()->m_Color = s.onSurface;
    }
    // The redo button is not interactable: the disabled tint.
    bar->FindChild("Tool1")->GetComponent<Button>()->SetInteractable(false);

    SceneObject* label = UiFactory::CreateText(canvasObject, "Hint", Icons::Utf8(Icons::TouchApp) + " Tap to add  " +
                                                                         Icons::Utf8(Icons::OpenWith) + " drag to move",
                                               18, s.onSurfaceMuted, TextAnchor::MiddleLeft);
    Place(label, 24, 360, 320, 32);

    SceneObject* field = UiFactory::CreateInputField(canvasObject, "Name", "Design name");
    Place(field, 24, 296, 300, 52);
    // Filled in, so the picture shows the text and not the hint.
    field->GetComponent<InputField>()->SetText("house_01");

    SceneObject* save = UiFactory::CreateButton(canvasObject, "Save", Icons::Utf8(Icons::Save) + " Save");
    Place(save, 24, 228, 140, 52);
    SceneObject* cancel = UiFactory::CreateButton(canvasObject, "Cancel", "Cancel", UiFactory::ButtonKind::Tonal);
    Place(cancel, 176, 228, 140, 52);

    SceneObject* dropdown = UiFactory::CreateDropdown(canvasObject, "Projection", {"Perspective", "Orthographic"});
    Place(dropdown, 24, 160, 300, 52);
    dropdown->GetComponent<Dropdown>()->SetValue(1);

    SceneObject* card = UiFactory::CreatePanel(canvasObject, "Card", s.surface, 12);
    Place(card, 348, 24, 268, 368);
    card->GetComponent<UiImage>()->m_ShadowSize = 10;
    SceneObject* list = UiFactory::CreateScrollView(card, "Files", Axis::Vertical);
    list->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    SceneObject* content = list->FindChild("Viewport/Content");
    const char* names[] = {"house_01", "tower", "bridge_long", "castle", "garden", "tiny", "ship", "station"};
    // Eight rows of 52 are at least 416 units in a list 360 high, so there is enough to scroll.
    for (int i = 0; i < 8; ++i) {
        SceneObject* row = UiFactory::CreateButton(content, "File" + std::to_string(i),
                                                   Icons::Utf8(Icons::InsertDriveFile) + "  " + names[i],
                                                   UiFactory::ButtonKind::Tonal);
        row->GetComponent<RectTransform>()->SetSizeDelta({0, 52});
        auto* t = row->FindChild("Text")->GetComponent<Text>();
        t->m_Alignment = TextAnchor::MiddleLeft;
        t->m_FontFace = FontFace::Regular;
        row->FindChild("Text")->GetComponent<RectTransform>()->Stretch(14, 0, 14, 0);
        if (i == 0) row->GetComponent<Button>()->SetInteractable(false);  // the current item
    }
    // Scrolled a little, so the rows are cut by the viewport.
    list->GetComponent<ScrollRect>()->m_MovementType = ScrollRect::MovementType::Clamped;
    // The hidden part is at least 416 - 360 = 56 units, so an offset of 30 is inside the range and
    // the clamped view leaves it alone.
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 30});

    SceneObject* fab = UiFactory::CreateIconButton(canvasObject, "Add", Icons::Add, UiFactory::ButtonKind::Filled);
    Place(fab, 24, 24, 64, 64);
    // Half of the 64-unit side, which turns the square into a circle.
    fab->GetComponent<UiImage>()->m_CornerRadius = 32;
    fab->GetComponent<UiImage>()->m_ShadowSize = 10;
    // y grows upward, so the negative offset puts the shadow below the button.
    fab->GetComponent<UiImage>()->m_ShadowOffset = {0, -3};
}

}  // namespace

TEST(UiScreenshot, TestCanvasMatchesTheReferencePicture) {
    // Declared outside the block that holds the scene, so the display outlives the scene and its
    // graphics resources can be released while it is still open.
    std::unique_ptr<Display> display = Display::OpenHeadless(640, 480);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    Clock::SetFixedStep(1.0 / 60.0);
    // Declared out here because the picture is compared after the scene is gone.
    Image shot;
    {
        Scene scene;
        scene.AddModule<Renderer>();
        scene.AddModule<UiModule>();
        SceneObject* cameraObject = scene.CreateObject("Camera");
        cameraObject->AddComponent<Camera>()->m_ClearColor = {0.2f, 0.2f, 0.2f, 1};
        BuildTestCanvas(scene);
        // Focus the field without touching it, so the caret shows (lit: the clock is fixed).
        scene.RunFrame();
        // Found by path: "Canvas" is the name the factory gives by default and "Name" is the input
        // field made in BuildTestCanvas.
        SceneObject* field = scene.Find("Canvas/Name");
        ASSERT_NE(field, nullptr);
        field->GetComponent<InputField>()->ActivateInputField();
        // A fixed number of frames, so the caret is at the same point of its blinking on each run.
        for (int i = 0; i < 3; ++i) scene.RunFrame();
        // Read after the last frame and while the scene still exists.
        shot = Renderer::ReadScreen();
    }
    Clock::SetFixedStep(0);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    const std::string reference = std::string(TESSAREL_TEST_DATA) + "/UiCanvas.png";
    const std::string actual = (std::filesystem::temp_directory_path() / "UiCanvas.actual.png").string();
    // Written before the comparison and on every run, so the file named in the failure messages
    // below is there to look at.
    Files::WriteAllBytes(actual, EncodePng(shot));
    // It is enough for the variable to exist; its value is not looked at. The run then ends as
    // skipped, not as passed, because nothing was compared.
    if (std::getenv("TESSAREL_UPDATE_REFERENCE")) {
        std::filesystem::create_directories(TESSAREL_TEST_DATA);
        ASSERT_TRUE(Files::WriteAllBytes(reference, EncodePng(shot)));
        GTEST_SKIP() << "reference picture written to " << reference;
    }
    std::ifstream in(reference, std::ios::binary);
    ASSERT_TRUE(in) << "no reference picture " << reference << " (TESSAREL_UPDATE_REFERENCE=1 writes it)";
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image expected;
    ASSERT_TRUE(DecodePng(bytes, expected));
    // Fatal, as the loop below reads both pictures with the same coordinates.
    ASSERT_EQ(expected.width, shot.width);
    ASSERT_EQ(expected.height, shot.height);
    // Rasterisers may differ in the last bit of an edge; a changed look changes many pixels a lot.
    int differing = 0;
    double total = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            int worst = 0;
            // Three colour channels; alpha is not compared.
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(static_cast<int>(shot.At(x, y)[c]) - static_cast<int>(expected.At(x, y)[c]));
                worst = std::max(worst, d);
                total += d;
            }
            // A pixel counts once, by its worst channel, so a strong change in one colour is not
            // averaged away by the other two.
            if (worst > 32) ++differing;
        }
    }
    const double meanDifference = total / (3.0 * shot.width * shot.height);
    // At 640x480 up to 614 of the 307200 pixels may differ strongly, about 0.2 percent.
    EXPECT_LE(differing, shot.width * shot.height / 500) << "see " << actual;
    // Catches what the count cannot: a picture whose channels are all off by 2 has no pixel above
    // 32, yet its mean difference is 2.
    EXPECT_LT(meanDifference, 1.0) << "see " << actual;
}
