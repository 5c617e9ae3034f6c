// The Android backend's translation logic, run on the desktop through a link seam: this file defines
// the NDK's AInputEvent_*, AMotionEvent_*, AKeyEvent_* and AConfiguration_getDensity functions over
// recorded events, and the backend's own translator, density and activity-state code is linked
// against them unchanged. The tests check what the editor receives.
#include <android/configuration.h>
#include <android/input.h>
#include <android/keycodes.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/device/AndroidActivityState.h"
#include "platform/device/AndroidInputTranslator.h"
#include "platform/device/AndroidScreenDensity.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "tests/TestSupport.h"

// One recorded input event, as the NDK's opaque type.
struct AInputEvent {
    int32_t type = AINPUT_EVENT_TYPE_MOTION;
    int32_t action = 0;
    struct Pointer {
        int32_t id;
        float x, y;
    };
    std::vector<Pointer> pointers;
    int32_t tool = AMOTION_EVENT_TOOL_TYPE_FINGER;
    int32_t buttons = 0;
    float scroll = 0;
    int32_t keyCode = 0, repeat = 0, meta = 0;
};
struct AConfiguration {
    int32_t density;
};

// The seam: the NDK's functions over the recorded events.
int32_t AInputEvent_getType(const AInputEvent* e) { return e->type; }
int32_t AMotionEvent_getAction(const AInputEvent* e) { return e->action; }
size_t AMotionEvent_getPointerCount(const AInputEvent* e) { return e->pointers.size(); }
int32_t AMotionEvent_getPointerId(const AInputEvent* e, size_t i) { return e->pointers.at(i).id; }
int32_t AMotionEvent_getToolType(const AInputEvent* e, size_t) { return e->tool; }
float AMotionEvent_getX(const AInputEvent* e, size_t i) { return e->pointers.at(i).x; }
float AMotionEvent_getY(const AInputEvent* e, size_t i) { return e->pointers.at(i).y; }
int32_t AMotionEvent_getButtonState(const AInputEvent* e) { return e->buttons; }
float AMotionEvent_getAxisValue(const AInputEvent* e, int32_t axis, size_t) {
    return axis == AMOTION_EVENT_AXIS_VSCROLL ? e->scroll : 0;
}
int32_t AKeyEvent_getAction(const AInputEvent* e) { return e->action; }
int32_t AKeyEvent_getKeyCode(const AInputEvent* e) { return e->keyCode; }
int32_t AKeyEvent_getRepeatCount(const AInputEvent* e) { return e->repeat; }
int32_t AKeyEvent_getMetaState(const AInputEvent* e) { return e->meta; }
int32_t AConfiguration_getDensity(AConfiguration* c) { return c->density; }

using namespace platform;
using Type = InputEvent::Type;

namespace {

constexpr int kHeight = 2340;

int32_t Pointer(int32_t action, size_t index) {
    return action | static_cast<int32_t>(index << AMOTION_EVENT_ACTION_POINTER_INDEX_SHIFT);
}
AInputEvent Motion(int32_t action, std::vector<AInputEvent::Pointer> pointers) {
    AInputEvent e;
    e.action = action;
    e.pointers = std::move(pointers);
    return e;
}
AInputEvent KeyEvent(int32_t code, int32_t action = AKEY_EVENT_ACTION_DOWN, int32_t repeat = 0, int32_t meta = 0) {
    AInputEvent e;
    e.type = AINPUT_EVENT_TYPE_KEY;
    e.keyCode = code;
    e.action = action;
    e.repeat = repeat;
    e.meta = meta;
    return e;
}

// What the events say, one word each: "down0@100,2140" (finger 0 at x 100, y from the bottom), "up1",
// "cancel1", "move0@...", "back", "text:a", "letter:z+ctrl", "mouse-down@...", "wheel:1".
std::string Words(const std::vector<InputEvent>& events) {
    std::string out;
    for (const InputEvent& e : events) {
        if (!out.empty()) out += ' ';
        const std::string at = "@" + std::to_string(static_cast<int>(e.position.x)) + "," +
                               std::to_string(static_cast<int>(e.position.y));
        const std::string finger = std::to_string(e.fingerId);
        switch (e.type) {
            case Type::TouchDown: out += "down" + finger + at; break;
            case Type::TouchMove: out += "move" + finger + at; break;
            case Type::TouchUp: out += "up" + finger + at; break;
            case Type::TouchCancel: out += "cancel" + finger; break;
            case Type::MouseDown: out += "mouse-down" + at; break;
            case Type::MouseMove: out += "mouse-move" + at; break;
            case Type::MouseUp: out += "mouse-up" + at; break;
            case Type::MouseLeave: out += "mouse-leave"; break;
            case Type::Wheel: out += "wheel:" + std::to_string(static_cast<int>(e.wheel)); break;
            case Type::Text: out += "text:" + e.text; break;
            case Type::KeyDown:
                if (e.key == platform::Key::Back) out += "back";
                if (e.key == platform::Key::Backspace) out += "backspace";
                if (e.key == platform::Key::Enter) out += "enter";
                if (e.key == platform::Key::Left) out += "left";
                if (e.key == platform::Key::Right) out += "right";
                if (e.key == platform::Key::Home) out += "home";
                if (e.key == platform::Key::End) out += "end";
                if (e.key == platform::Key::Letter) out += std::string("letter:") + e.letter;
                if (e.key == platform::Key::Other) out += "other";
                if (static_cast<unsigned>(e.mods) & static_cast<unsigned>(KeyMods::Ctrl)) out += "+ctrl";
                if (static_cast<unsigned>(e.mods) & static_cast<unsigned>(KeyMods::Shift)) out += "+shift";
                break;
            default: out += "?"; break;
        }
    }
    return out;
}

struct Step {
    AInputEvent event;
    std::string expected;
    bool handled = true;
};

void RunSteps(const std::vector<Step>& steps) {
    AndroidInputTranslator translator;
    for (size_t i = 0; i < steps.size(); ++i) {
        std::vector<InputEvent> out;
        const bool handled = translator.Translate(&steps[i].event, kHeight, out);
        EXPECT_EQ(Words(out), steps[i].expected) << "step " << i;
        EXPECT_EQ(handled, steps[i].handled) << "step " << i;
    }
}

}  // namespace

// Two fingers down, one up (by the index bits of ACTION_POINTER_UP), a finger back down under the
// id Android gives again, then the system cancels the gesture: only moved fingers move.
TEST(AndroidTouches, PointerIndexBitsNameTheFingerAndCancelEndsEveryOne) {
    RunSteps({
        {Motion(AMOTION_EVENT_ACTION_DOWN, {{0, 100, 200}}), "down0@100,2140"},
        {Motion(Pointer(AMOTION_EVENT_ACTION_POINTER_DOWN, 1), {{0, 100, 200}, {1, 300, 400}}), "down1@300,1940"},
        {Motion(AMOTION_EVENT_ACTION_MOVE, {{0, 110, 200}, {1, 300, 400}}), "move0@110,2140"},
        {Motion(Pointer(AMOTION_EVENT_ACTION_POINTER_UP, 0), {{0, 110, 200}, {1, 300, 400}}), "up0@110,2140"},
        {Motion(AMOTION_EVENT_ACTION_MOVE, {{1, 320, 380}}), "move1@320,1960"},
        {Motion(Pointer(AMOTION_EVENT_ACTION_POINTER_DOWN, 0), {{0, 50, 60}, {1, 320, 380}}), "down0@50,2280"},
        {Motion(Pointer(AMOTION_EVENT_ACTION_POINTER_UP, 1), {{0, 50, 60}, {1, 320, 380}}), "up1@320,1960"},
        {Motion(Pointer(AMOTION_EVENT_ACTION_POINTER_DOWN, 1), {{0, 50, 60}, {1, 700, 800}}), "down1@700,1540"},
        {Motion(AMOTION_EVENT_ACTION_CANCEL, {{0, 50, 60}, {1, 700, 800}}), "cancel0 cancel1"},
        // After the cancel nothing is down: a move or a lift of the old fingers is nobody's.
        {Motion(AMOTION_EVENT_ACTION_MOVE, {{0, 55, 60}}), ""},
        {Motion(AMOTION_EVENT_ACTION_UP, {{0, 55, 60}}), ""},
    });
}

TEST(AndroidTouches, AMouseIsTheMouseAndItsWheelTurns) {
    AInputEvent press = Motion(AMOTION_EVENT_ACTION_DOWN, {{0, 10, 20}});
    press.tool = AMOTION_EVENT_TOOL_TYPE_MOUSE;
    press.buttons = AMOTION_EVENT_BUTTON_PRIMARY;
    AInputEvent secondary = press;
    secondary.buttons = AMOTION_EVENT_BUTTON_SECONDARY;
    AInputEvent hover = press;
    hover.action = AMOTION_EVENT_ACTION_HOVER_MOVE;
    AInputEvent scroll = press;
    scroll.action = AMOTION_EVENT_ACTION_SCROLL;
    scroll.scroll = -1;
    AInputEvent release = press;
    release.action = AMOTION_EVENT_ACTION_UP;
    AInputEvent leave = press;
    leave.action = AMOTION_EVENT_ACTION_HOVER_EXIT;
    RunSteps({{secondary, "", false},
              {hover, "mouse-move@10,2320"},
              {press, "mouse-down@10,2320"},
              {release, "mouse-up@10,2320"},
              {scroll, "wheel:-1"},
              {leave, "mouse-leave"}});
}

// The back key is one press however long it is held, and its release stays in the app, or Android
// would close the activity; keys the editor does not use are left to Android.
TEST(AndroidKeys, BackIsOnePressAndStaysInTheApp) {
    RunSteps({
        {KeyEvent(AKEYCODE_BACK), "back"},
        {KeyEvent(AKEYCODE_BACK, AKEY_EVENT_ACTION_DOWN, 1), ""},
        {KeyEvent(AKEYCODE_BACK, AKEY_EVENT_ACTION_UP), ""},
        {KeyEvent(AKEYCODE_ESCAPE), "back"},
        {KeyEvent(AKEYCODE_VOLUME_UP), "", false},
        {KeyEvent(AKEYCODE_HOME), "", false},
    });
}

TEST(AndroidKeys, AKeyboardTypesEditsAndMakesShortcuts) {
    RunSteps({
        {KeyEvent(AKEYCODE_A), "letter:a text:a"},
        {KeyEvent(AKEYCODE_A, AKEY_EVENT_ACTION_DOWN, 0, AMETA_SHIFT_ON), "letter:a+shift text:A"},
        {KeyEvent(AKEYCODE_A, AKEY_EVENT_ACTION_DOWN, 2), "text:a"},  // held: typed again, no second shortcut
        {KeyEvent(AKEYCODE_A, AKEY_EVENT_ACTION_UP), ""},
        {KeyEvent(AKEYCODE_Z, AKEY_EVENT_ACTION_DOWN, 0, AMETA_CTRL_ON), "letter:z+ctrl"},
        {KeyEvent(AKEYCODE_Z, AKEY_EVENT_ACTION_DOWN, 0, AMETA_CTRL_ON | AMETA_SHIFT_ON), "letter:z+ctrl+shift"},
        {KeyEvent(AKEYCODE_7), "text:7"},
        {KeyEvent(AKEYCODE_SPACE), "text: "},
        {KeyEvent(AKEYCODE_MINUS, AKEY_EVENT_ACTION_DOWN, 0, AMETA_SHIFT_ON), "text:_"},
        {KeyEvent(AKEYCODE_DEL), "backspace"},
        {KeyEvent(AKEYCODE_DEL, AKEY_EVENT_ACTION_DOWN, 3), "backspace"},
        {KeyEvent(AKEYCODE_ENTER), "enter"},
        {KeyEvent(AKEYCODE_DPAD_LEFT), "left"},
        {KeyEvent(AKEYCODE_DPAD_RIGHT, AKEY_EVENT_ACTION_DOWN, 2), "right"},
        {KeyEvent(AKEYCODE_MOVE_HOME), "home"},
        {KeyEvent(AKEYCODE_MOVE_END), "end"},
        {KeyEvent(AKEYCODE_ENTER, AKEY_EVENT_ACTION_DOWN, 1), ""},
    });
}

// What Android says of the screen's density, as the dpi the controls are sized for.
TEST(AndroidDensity, IsTheConfigurationsOrTheBaselineWhereItNamesNone) {
    const struct {
        int32_t density;
        float dpi;
    } cases[] = {{ACONFIGURATION_DENSITY_DEFAULT, 160}, {ACONFIGURATION_DENSITY_ANY, 160}, {ACONFIGURATION_DENSITY_NONE, 160},
                 {ACONFIGURATION_DENSITY_LOW, 120},     {420, 420},                         {ACONFIGURATION_DENSITY_XXXHIGH, 640}};
    for (const auto& c : cases) {
        AConfiguration configuration{c.density};
        EXPECT_EQ(AndroidScreenDpi(&configuration), c.dpi) << c.density;
    }
    EXPECT_EQ(AndroidScreenDpi(nullptr), 160);
}

// The activity's life as Android calls it, and what the scene is told: one pause when drawing stops
// (whether the pause or the window's loss comes first), one resume when both are back, quit at the end.
TEST(AndroidLifecycle, ThePauseAndResumeComeOnceEachAndQuitEndsIt) {
    using C = ActivityCommand;
    using Change = AndroidActivityState::Change;
    const struct {
        const char* name;
        std::vector<std::pair<C, Change>> steps;
    } runs[] = {
        {"to the background and back",
         {{C::Start, Change::None}, {C::Resume, Change::None}, {C::WindowCreated, Change::Resume}, {C::FocusGained, Change::None},
          {C::FocusLost, Change::None}, {C::Pause, Change::Pause}, {C::WindowDestroyed, Change::None}, {C::Stop, Change::None},
          {C::Start, Change::None}, {C::Resume, Change::None}, {C::WindowCreated, Change::Resume}, {C::Pause, Change::Pause},
          {C::Destroy, Change::Quit}, {C::Resume, Change::None}}},
        {"the window before the resume, and lost while resumed",
         {{C::Start, Change::None}, {C::WindowCreated, Change::None}, {C::Resume, Change::Resume},
          {C::WindowDestroyed, Change::Pause}, {C::Pause, Change::None}, {C::Resume, Change::None},
          {C::WindowCreated, Change::Resume}}},
        {"destroyed before it ever drew", {{C::Start, Change::None}, {C::Destroy, Change::Quit}, {C::WindowCreated, Change::None}}},
    };
    for (const auto& run : runs) {
        AndroidActivityState state;
        for (size_t i = 0; i < run.steps.size(); ++i)
            EXPECT_EQ(static_cast<int>(state.Apply(run.steps[i].first)), static_cast<int>(run.steps[i].second))
                << run.name << ", step " << i;
    }
}

// The pause and resume the backend hands over reach the scene through the input stream: the
// preferences are stored in the frame that takes the pause.
TEST(AndroidLifecycle, APauseEventPausesTheSceneAndStoresThePreferences) {
    test_support::FixedClock clock;
    test_support::TemporaryDataFolder data;
    Scene scene;
    AddEngineModules(scene);
    Input& input = scene.GetModule<Input>();
    Preferences::Shared().SetInt("SaveCount", 3);
    InputEvent pause;
    pause.type = Type::Pause;
    input.QueueEvent(pause);
    scene.RunFrame();
    EXPECT_TRUE(scene.IsPaused());
    std::string stored;
    ASSERT_TRUE(Files::ReadAllText(data.File("preferences.json"), stored));
    EXPECT_NE(stored.find("SaveCount"), std::string::npos);
    InputEvent resume;
    resume.type = Type::Resume;
    input.QueueEvent(resume);
    scene.RunFrame();
    EXPECT_FALSE(scene.IsPaused());
}
