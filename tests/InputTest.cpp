// The primary pointer, touches, keys and text, from event sequences; the injector; the SDL backend's
// translation of SDL events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/SdlInputBackend.h"
#include "tests/TestSupport.h"

using namespace platform;
using Type = InputEvent::Type;

namespace {

// The finger id keeps its default here. Pointer lines for the mouse are expected to read id -1.
InputEvent Mouse(Type type, float x, float y) {
    InputEvent e;
    e.type = type;
    e.position = {x, y};
    return e;
}

// The type is taken as given, so the caller has to pass one of the touch types for the id to mean
// anything.
InputEvent Finger(Type type, int id, float x, float y) {
    InputEvent e = Mouse(type, x, y);
    e.fingerId = id;
    return e;
}

// The pointer as one line, so a table of frames reads like a trace.
std::string PointerState(const Input& in) {
    // The words come in a fixed order, pressed, held, released, whatever order the events had. A
    // press and release within one frame reads "pressed released" without "held", because the
    // pointer is already up when the frame is read.
    std::string s;
    s += in.PointerPressedThisFrame() ? "pressed " : "";
    s += in.PointerHeld() ? "held " : "";
    s += in.PointerReleasedThisFrame() ? "released " : "";
    if (s.empty()) s = "idle ";
    // Positions are cut to whole numbers, so the tables can compare whole coordinates only.
    s += "at " + std::to_string(static_cast<int>(in.PointerPosition().x)) + "," +
         std::to_string(static_cast<int>(in.PointerPosition().y));
    s += " id " + std::to_string(in.PointerId());
    s += " touches " + std::to_string(in.TouchCount());
    return s;
}

// All the events are queued before the frame runs, and the expected line is read after it. An
// empty list is a frame without input, used to see what lasts and what ends.
struct Frame {
    std::vector<InputEvent> events;
    const char* expected;
};

struct Sequence {
    const char* name;
    std::vector<Frame> frames;
};

class PointerInput : public ::testing::Test {
protected:
    // Queued events take effect only when the frame runs, so they all land in the same frame. An
    // empty list still runs one, which lets input queued elsewhere, such as by an injector, come
    // through.
    std::string Step(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events) input.QueueEvent(e);
        scene.RunFrame();
        return PointerState(input);
    }
    // The scene must be declared before the input reference, since members are initialised in this
    // order and the reference comes from the scene's module.
    Scene scene;
    Input& input = scene.AddModule<Input>();
};

// A lifted finger still counts as a touch in its release frame and is gone in the next, hence
// "released ... touches 2" followed by "touches 1". A cancelled one keeps the same count but reads
// idle, so a cancel cannot pass for a tap.
TEST_F(PointerInput, PrimaryPointerFollowsEventSequences) {
    const Sequence sequences[] = {
        {"mouse press, hold, drag, release",
         {{{Mouse(Type::MouseDown, 10, 20)}, "pressed held at 10,20 id -1 touches 0"},
          {{}, "held at 10,20 id -1 touches 0"},
          {{Mouse(Type::MouseMove, 15, 22)}, "held at 15,22 id -1 touches 0"},
          {{Mouse(Type::MouseUp, 16, 23)}, "released at 16,23 id -1 touches 0"},
          {{}, "idle at 16,23 id -1 touches 0"}}},
        {"press and release in one frame",
         {{{Mouse(Type::MouseDown, 5, 5), Mouse(Type::MouseUp, 5, 5)}, "pressed released at 5,5 id -1 touches 0"},
          {{}, "idle at 5,5 id -1 touches 0"}}},
        {"hovering mouse moves the pointer without pressing",
         {{{Mouse(Type::MouseMove, 30, 40)}, "idle at 30,40 id -1 touches 0"}}},
        {"first touch is the primary pointer, the second is not",
         {{{Finger(Type::TouchDown, 3, 100, 100)}, "pressed held at 100,100 id 3 touches 1"},
          {{Finger(Type::TouchDown, 4, 200, 100)}, "held at 100,100 id 3 touches 2"},
          {{Finger(Type::TouchMove, 4, 220, 100)}, "held at 100,100 id 3 touches 2"},
          {{Finger(Type::TouchMove, 3, 90, 100)}, "held at 90,100 id 3 touches 2"},
          {{Finger(Type::TouchUp, 3, 90, 100)}, "released at 90,100 id 3 touches 2"},
          {{}, "idle at 90,100 id 3 touches 1"},
          // The finger left down does not take the pointer over, and its release releases nothing.
          {{Finger(Type::TouchMove, 4, 250, 100)}, "idle at 90,100 id 3 touches 1"},
          {{Finger(Type::TouchUp, 4, 250, 100)}, "idle at 90,100 id 3 touches 1"},
          {{}, "idle at 90,100 id 3 touches 0"}}},
        {"a touch and SDL's mouse copy of it press once",
         {{{Finger(Type::TouchDown, 0, 50, 60), Mouse(Type::MouseDown, 50, 60)}, "pressed held at 50,60 id 0 touches 1"},
          {{Mouse(Type::MouseMove, 70, 80)}, "held at 50,60 id 0 touches 1"},
          {{Mouse(Type::MouseUp, 70, 80)}, "held at 50,60 id 0 touches 1"},
          {{Finger(Type::TouchUp, 0, 55, 65)}, "released at 55,65 id 0 touches 1"}}},
        {"a touch while the mouse holds the pointer",
         {{{Mouse(Type::MouseDown, 1, 1)}, "pressed held at 1,1 id -1 touches 0"},
          {{Finger(Type::TouchDown, 0, 9, 9)}, "held at 1,1 id -1 touches 1"},
          {{Finger(Type::TouchUp, 0, 9, 9)}, "held at 1,1 id -1 touches 1"},
          {{Mouse(Type::MouseUp, 2, 2)}, "released at 2,2 id -1 touches 0"}}},
        {"a touch that began before anyone listened is ignored",
         {{{Finger(Type::TouchMove, 7, 10, 10), Finger(Type::TouchUp, 7, 10, 10)}, "idle at 0,0 id -1 touches 0"}}},
        {"a cancelled touch ends the press without a release",
         {{{Finger(Type::TouchDown, 1, 10, 10)}, "pressed held at 10,10 id 1 touches 1"},
          {{Finger(Type::TouchCancel, 1, 10, 10)}, "idle at 10,10 id 1 touches 1"},
          {{}, "idle at 10,10 id 1 touches 0"}}},
        {"a finger lifted and put down again within one frame",
         {{{Finger(Type::TouchDown, 2, 10, 10)}, "pressed held at 10,10 id 2 touches 1"},
          {{Finger(Type::TouchUp, 2, 10, 10), Finger(Type::TouchDown, 2, 30, 30)}, "pressed held released at 30,30 id 2 touches 1"},
          {{}, "held at 30,30 id 2 touches 1"}}},
    };
    for (const Sequence& sequence : sequences) {
        // Each sequence gets its own scene and input. Otherwise the last pointer position or a
        // touch still listed from one sequence would show in the next one's lines.
        Scene fresh;
        Input& in = fresh.AddModule<Input>();
        for (size_t i = 0; i < sequence.frames.size(); ++i) {
            for (const InputEvent& e : sequence.frames[i].events) in.QueueEvent(e);
            fresh.RunFrame();
            EXPECT_EQ(PointerState(in), sequence.frames[i].expected) << sequence.name << ", frame " << i;
        }
    }
}

// A touch goes through Began, Stationary, Moved and Ended, one frame apiece, and can still be
// found in its Ended frame. Only the frame after that removes it.
TEST_F(PointerInput, TouchPhasesLastOneFrameEach) {
    auto phaseOf = [&](int finger) {
        const Touch* t = input.FindTouch(finger);
        // -1 stands for a finger that is no longer listed, which keeps it apart from the phases
        // when they are compared as numbers.
        return t ? static_cast<int>(t->phase) : -1;
    };
    Step({Finger(Type::TouchDown, 0, 1, 1), Finger(Type::TouchMove, 0, 2, 2)});
    EXPECT_EQ(phaseOf(0), static_cast<int>(TouchPhase::Began)) << "a move in the first frame is still the beginning";
    // The phase stays Began, but the position is already that of the later move, so no movement is
    // lost in the first frame.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(2, 2));
    Step({});
    EXPECT_EQ(phaseOf(0), static_cast<int>(TouchPhase::Stationary));
    Step({Finger(Type::TouchMove, 0, 3, 3)});
    EXPECT_EQ(phaseOf(0), static_cast<int>(TouchPhase::Moved));
    Step({Finger(Type::TouchUp, 0, 3, 3)});
    EXPECT_EQ(phaseOf(0), static_cast<int>(TouchPhase::Ended));
    Step({});
    EXPECT_EQ(phaseOf(0), -1);
}

// Back and Backspace are separate keys, and two Text calls within a frame are joined in order. The
// é goes in as its two UTF-8 bytes and has to come out unchanged.
TEST_F(PointerInput, KeysAndTextCountInTheirFrameOnly) {
    InputInjector inject(input);
    inject.BackKey();
    inject.Text("ab");
    inject.Text("\xc3\xa9");  // UTF-8 é
    EXPECT_FALSE(input.BackPressedThisFrame()) << "queued input waits for the frame's input step";
    scene.RunFrame();
    EXPECT_TRUE(input.BackPressedThisFrame());
    EXPECT_TRUE(input.KeyPressedThisFrame(Key::Back));
    EXPECT_FALSE(input.KeyPressedThisFrame(Key::Backspace));
    EXPECT_EQ(input.TextThisFrame(), "ab\xc3\xa9");
    scene.RunFrame();
    EXPECT_FALSE(input.BackPressedThisFrame());
    EXPECT_EQ(input.TextThisFrame(), "");
    EXPECT_FALSE(input.QuitRequested());
    inject.Quit();
    // Two frames run on purpose: keys and text are cleared by the second, and the quit request has
    // to outlast it.
    scene.RunFrame();
    scene.RunFrame();
    EXPECT_TRUE(input.QuitRequested()) << "a quit request stays";
}

// The injector only queues, so each Step({}) supplies the frame that makes its input count. By
// default it acts as the mouse, with id -1; as a finger, its pointer calls use id 0, which leaves
// 1 free for the second finger.
TEST_F(PointerInput, InjectorDrivesThePointerAsMouseOrFinger) {
    Screen::SetSize(1280, 720);
    // The input's y runs upwards from the bottom, so a point 20 below the top of a 720 high screen
    // is at 720 - 20 = 700. The x is unchanged.
    EXPECT_EQ(InputInjector::FromTopLeft(100, 20), Vector2(100, 700));

    InputInjector mouse(input);
    mouse.PointerDown({10, 10});
    EXPECT_EQ(Step({}), "pressed held at 10,10 id -1 touches 0");
    mouse.PointerUp({10, 10});
    EXPECT_EQ(Step({}), "released at 10,10 id -1 touches 0");

    // As a finger it is what a phone sends, and the second finger of a pinch joins it.
    InputInjector finger(input, InputInjector::PointerKind::Touch);
    finger.PointerDown({100, 100});
    finger.TouchDown(1, {200, 100});
    EXPECT_EQ(Step({}), "pressed held at 100,100 id 0 touches 2");
    finger.PointerMove({90, 100});
    finger.TouchMove(1, {210, 100});
    EXPECT_EQ(Step({}), "held at 90,100 id 0 touches 2");
    EXPECT_EQ(input.GetTouch(1).position, Vector2(210, 100));
    // Both fingers lift in one frame. The release belongs to finger 0 as the primary pointer, and
    // both are still counted until the next frame.
    finger.PointerUp({90, 100});
    finger.TouchUp(1, {210, 100});
    EXPECT_EQ(Step({}), "released at 90,100 id 0 touches 2");
}

// --- SDL backend -----------------------------------------------------------------------------------

class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver name when video starts, so this has to come before SDL_Init. The
        // dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SKIP_OR_FAIL_UNLESS(SDL_Init(SDL_INIT_VIDEO) == 0, "SDL video: " << SDL_GetError());
        // The expected positions below follow from this size of 200 by 100.
        window = SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        SKIP_OR_FAIL_UNLESS(window, "SDL window: " << SDL_GetError());
        backend = std::make_unique<SdlInputBackend>(window);
    }
    // The backend goes first because it was made with the window, and the window before SDL shuts
    // down. This also runs when SetUp stopped early, which is why the window may be null here.
    void TearDown() override {
        backend.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    std::vector<InputEvent> Translate(const SDL_Event& e) {
        std::vector<InputEvent> out;
        backend->Translate(e, out);
        return out;
    }
    // The which field tells a real mouse from the one SDL makes up for a touch. The rest of the
    // event is zero.
    static SDL_Event Button(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y running down from
    // the top, unlike the pixels of its mouse events.
    static SDL_Event FingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(SDL_Keycode key, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlInputBackend> backend;
};

// A click 20 pixels below the top of the 100 high window becomes y 80. Only the left button gives
// an event, and presses and motion from SDL's touch mouse give none, since the finger events
// already report that touch.
TEST_F(SdlInput, MouseIsThePointerWithOriginBottomLeft) {
    auto down = Translate(Button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, Type::MouseDown);
    EXPECT_EQ(down[0].position, Vector2(10, 80));
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 10, 20)).empty()) << "right button";
    EXPECT_TRUE(Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 10, 20)).empty())
        << "SDL's mouse copy of a touch";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(Translate(motion).empty());
}

// SDL's finger ids can be huge, so each finger down gets the lowest free small id and keeps it
// until it lifts. At 0.25, 0.25 the position is 0.25 * 200 = 50 across and 100 - 25 = 75 up.
TEST_F(SdlInput, FingersGetSmallIdsAndMouseFingersAreDropped) {
    auto a = Translate(FingerEvent(SDL_FINGERDOWN, 1, 987654321, 0.25f, 0.25f));
    auto b = Translate(FingerEvent(SDL_FINGERDOWN, 1, 42, 0.5f, 0.5f));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].type, Type::TouchDown);
    EXPECT_EQ(a[0].fingerId, 0);
    EXPECT_EQ(a[0].position, Vector2(50, 75));
    EXPECT_EQ(b[0].fingerId, 1);
    auto upA = Translate(FingerEvent(SDL_FINGERUP, 1, 987654321, 0.25f, 0.25f));
    ASSERT_EQ(upA.size(), 1u);
    EXPECT_EQ(upA[0].type, Type::TouchUp);
    EXPECT_EQ(upA[0].fingerId, 0);
    // Finger 42 still holds id 1, so the newcomer fits into the gap left by the lifted finger and
    // the remaining one is not renumbered.
    EXPECT_EQ(Translate(FingerEvent(SDL_FINGERDOWN, 1, 7, 0.1f, 0.1f))[0].fingerId, 0) << "lowest free id again";
    EXPECT_TRUE(Translate(FingerEvent(SDL_FINGERMOTION, 1, 555, 0.1f, 0.1f)).empty()) << "unknown finger";
    EXPECT_TRUE(Translate(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 3, 0.1f, 0.1f)).empty())
        << "SDL's finger copy of the mouse";
}

// A held Escape must not go back several steps, so its repeats are dropped. Backspace is let
// through when repeating because holding it should go on deleting.
TEST_F(SdlInput, EscapeIsTheBackKeyOncePerPress) {
    auto back = Translate(KeyEvent(SDLK_ESCAPE, 0));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].type, Type::KeyDown);
    EXPECT_EQ(back[0].key, Key::Back);
    EXPECT_TRUE(Translate(KeyEvent(SDLK_ESCAPE, 1)).empty()) << "key repeat";
    EXPECT_EQ(Translate(KeyEvent(SDLK_AC_BACK, 0))[0].key, Key::Back);
    EXPECT_EQ(Translate(KeyEvent(SDLK_BACKSPACE, 1))[0].key, Key::Backspace) << "editing keys repeat";
}

// The left and right Ctrl keys and the GUI key all end up as KeyMods::Ctrl, so a shortcut needs to
// check one modifier. Shift is added to it as a separate flag, and a letter without modifiers is
// still reported, with None.
TEST_F(SdlInput, LettersCarryTheirModifiersAndShortcutsDoNotRepeat) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        char letter;
        KeyMods mods;
    };
    const Case cases[] = {
        {SDLK_z, KMOD_LCTRL, 'z', KeyMods::Ctrl},
        {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 'z', KeyMods::Ctrl | KeyMods::Shift},
        {SDLK_s, KMOD_LGUI, 's', KeyMods::Ctrl},  // Command on a Mac keyboard
        {SDLK_y, KMOD_NONE, 'y', KeyMods::None},
    };
    for (const Case& c : cases) {
        SDL_Event e = KeyEvent(c.key, 0);
        // KeyEvent leaves the modifiers at zero, so they are filled in here before the event is
        // translated.
        e.key.keysym.mod = c.mod;
        const auto out = Translate(e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].key, Key::Letter);
        EXPECT_EQ(out[0].letter, c.letter);
        EXPECT_EQ(out[0].mods, c.mods);
    }
    EXPECT_TRUE(Translate(KeyEvent(SDLK_z, 1)).empty()) << "a held shortcut acts once";
}

}  // namespace
