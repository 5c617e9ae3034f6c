// Scripted runs: the script parser and its errors, what each command feeds into the input path frame
// by frame (window pixels from the top left becoming screen pixels from the bottom left), the scene tree, and whole runs of the tessarel binary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneTree.h"
#include "app/ScriptRunner.h"
#include "files/DesignFile.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiModule.h"
#include "tests/BinaryFixture.h"
#include "tests/TestSupport.h"

using namespace platform;
using nlohmann::json;
namespace fs = std::filesystem;
using namespace binary_test;
using Kind = ScriptCommand::Kind;

namespace {

// The expectation only records a failure and lets the caller go on, so a script that wrongly
// parses still returns `error` in whatever state the parser left it. The streamed text shows which
// script was accepted.
ScriptError ParseError(const std::string& text) {
    ScriptError error;
    EXPECT_FALSE(Script::Parse(text, error).has_value()) << "parsed: " << text;
    return error;
}

// On a parse failure this records the parser's message and returns an empty script. Callers that
// index into `Commands()` therefore assert its size first, which stops the test before it reads
// past the end.
Script ParseOk(const std::string& text) {
    ScriptError error;
    std::optional<Script> script = Script::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error.Message();
    return script ? *script : Script{};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Parsing

TEST(ScriptParse, MalformedLinesAreReportedWithTheirLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;  // a part of the message
    };
    // Each row gives a script, the number of the line at fault and a fragment of the reason.
    // Fragments keep the rows short where the full wording adds nothing, for example "is over the
    // limit of 10000000" for a count of 10000001, which is one more than allowed.
    const Case cases[] = {
        {"jump 1 2", 1, "unknown command \"jump\""},
        {"Frames 1", 1, "unknown command \"Frames\""},
        {"frames", 1, "expected \"frames N\""},
        {"frames 1 2", 1, "expected \"frames N\""},
        {"tap 10", 1, "expected \"tap X Y\""},
        {"tap 10 20 30", 1, "expected \"tap X Y\""},
        {"up 5", 1, "expected \"up\""},
        {"drag 0 0 10 10", 1, "expected \"drag X1 Y1 X2 Y2 N\""},
        {"pinch 1 2 3 4", 1, "expected \"pinch CX CY D1 D2 N\""},
        {"tap ten 20", 1, "tap: \"ten\" is not a number"},
        {"move 10 20px", 1, "move: \"20px\" is not a number"},
        {"down nan 0", 1, "\"nan\" is not a number"},
        {"down 1e999 0", 1, "\"1e999\" is out of range"},
        {"frames 2.5", 1, "frames: \"2.5\" is not a whole number"},
        {"frames two", 1, "frames: \"two\" is not a number"},
        {"frames -1", 1, "must not be negative"},
        {"seconds -0.5", 1, "seconds: S must not be negative"},
        {"drag 0 0 10 10 0", 1, "drag: N must be at least 1"},
        {"pinch 100 100 50 10 0", 1, "pinch: N must be at least 1"},
        {"pinch 100 100 -5 10 3", 1, "distances must not be negative"},
        {"key", 1, "expected \"key KEY\""},
        {"key escape", 1, "key: unknown key \"escape\""},
        {"key ctrl+back", 1, "key: unknown key \"ctrl+back\""},
        {"key alt+z", 1, "key: unknown key \"alt+z\""},
        {"key ctrl+Z", 1, "key: unknown key \"ctrl+Z\""},
        {"key back now", 1, "expected \"key KEY\""},
        {"click", 1, "expected \"click PATH\""},
        {"type", 1, "expected \"type TEXT\""},
        {"type   # only a comment", 1, "expected \"type TEXT\""},
        {"dump", 1, "expected \"dump FILE.json\""},
        {"tree", 1, "expected \"tree FILE.json\""},
        {"screenshot", 1, "expected \"screenshot FILE.png\""},
        {"screenshot shot.jpg", 1, "must end in .png"},
        // Numbers beyond what a 32-bit float holds, not finite, over a stated limit, or doubly signed.
        {"tap 1e39 100", 1, "tap: \"1e39\" is out of range"},
        {"tap -1e39 100", 1, "tap: \"-1e39\" is out of range"},
        {"tap inf 100", 1, "tap: \"inf\" is not a finite number"},
        {"tap 100 -nan", 1, "tap: \"-nan\" is not a number"},
        {"pinch 640 360 10 1e39 5", 1, "pinch: \"1e39\" is out of range"},
        {"seconds 1e300", 1, "seconds: \"1e300\" is over the limit of 100000"},
        {"frames 99999999999999999999", 1, "frames: \"99999999999999999999\" is over the limit of 10000000"},
        {"frames 10000001", 1, "is over the limit of 10000000"},
        {"frames -99999999999999999999", 1, "frames: the frame count must not be negative"},
        {"drag 0 0 10 10 100001", 1, "drag: \"100001\" is over the limit of 100000"},
        {"tap +-5 10", 1, "tap: \"+-5\" is not a number"},
        // Fingers by id, 0 to 9; a fingertap of 1 to 10 fingers.
        {"touchdown 0 10", 1, "expected \"touchdown F X Y\""},
        {"touchup", 1, "expected \"touchup F\""},
        {"touchdown 10 5 5", 1, "touchdown: \"10\" is over the limit of 9"},
        {"touchmove -1 5 5", 1, "touchmove: a finger id must not be negative"},
        {"touchup 1.5", 1, "touchup: \"1.5\" is not a whole number"},
        {"fingertap 0 100 100", 1, "fingertap: N must be at least 1"},
        {"fingertap 11 100 100", 1, "fingertap: \"11\" is over the limit of 10"},
        {"tap ++5 10", 1, "tap: \"++5\" is not a number"},
        {"frames +", 1, "frames: \"+\" is not a number"},
        // Line numbers count every line: comments, blank lines and lines of spaces too.
        {"# set-up\n\nframes 1\n   \n\ttap x 1\n", 5, "\"x\" is not a number"},
        {"frames 1\r\nbogus\r\n", 2, "unknown command \"bogus\""},
        // The first bad line is reported, whatever follows.
        {"frames 1\ntap 1\nfoo\n", 2, "expected \"tap X Y\""},
        {"frames 1\n\n\n\n\n\n\n\n\n\n\nup up", 12, "expected \"up\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptError error = ParseError(c.text);
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        // `rfind` with a start of 0 can only match at the very beginning, so a result of 0 means
        // the message starts with the prefix. The script with `tap x 1` after four other lines
        // must begin with "script:5: ".
        EXPECT_EQ(error.Message().rfind("script:" + std::to_string(c.line) + ": ", 0), 0u) << error.Message();
    }
}

TEST(ScriptParse, CommentsAndBlankLinesAreSkippedAndLinesKeepTheirNumbers) {
    const Script script = ParseOk(
        "# a whole-line comment\n"
        "\n"
        "   \t  \n"
        "frames 3   # trailing comment\n"
        "    tap 10 20\n"
        "#frames 99\n"
        "up\n");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].kind, Kind::Frames);
    EXPECT_EQ(script.Commands()[0].line, 4);
    EXPECT_EQ(script.Commands()[0].numbers, std::vector<double>{3});
    EXPECT_EQ(script.Commands()[1].kind, Kind::Tap);
    EXPECT_EQ(script.Commands()[1].line, 5);
    EXPECT_EQ(script.Commands()[2].kind, Kind::Up);
    EXPECT_EQ(script.Commands()[2].line, 7);
}

// A hash begins a comment only at the start of a word. In the first line it follows spaces, so the
// comment goes along with the blanks before it, while the hashes in `a#b` and
// `state.json#not-a-comment` belong to the text. Blanks around the argument are dropped and those
// inside it are kept, so the three spaces in "hello   world" survive. The `.PNG` name also shows
// that the extension check ignores case.
TEST(ScriptParse, TextArgumentsKeepInnerSpacesAndHashesInsideWords) {
    const Script script = ParseOk(
        "type  hello   world  # what to type\n"
        "type a#b\n"
        "click Canvas/Mode Bar/Button01\n"
        "screenshot out/My Shot.PNG\n"
        "dump state.json#not-a-comment\n");
    ASSERT_EQ(script.Commands().size(), 5u);
    EXPECT_EQ(script.Commands()[0].text, "hello   world");
    EXPECT_EQ(script.Commands()[1].text, "a#b");
    EXPECT_EQ(script.Commands()[2].text, "Canvas/Mode Bar/Button01");
    EXPECT_EQ(script.Commands()[3].text, "out/My Shot.PNG");
    EXPECT_EQ(script.Commands()[4].text, "state.json#not-a-comment");
}

// One leading sign is accepted, so `+10.5` is 10.5, and exponents work, so `1e2` is 100. Arguments
// are stored in the order written, as doubles, and that includes counts such as the 4 that ends
// the drag.
TEST(ScriptParse, NumbersMayBeSignedOrFractional) {
    const Script script = ParseOk("drag -5 +10.5 1e2 0.25 4\npinch 640 360 100 300 10\nseconds 0.5\n");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands()[0].numbers, (std::vector<double>{-5, 10.5, 100, 0.25, 4}));
    EXPECT_EQ(script.Commands()[1].numbers, (std::vector<double>{640, 360, 100, 300, 10}));
    EXPECT_EQ(script.Commands()[2].numbers, std::vector<double>{0.5});
}

TEST(ScriptParse, AnEmptyScriptIsValid) {
    EXPECT_TRUE(ParseOk("").Commands().empty());
    EXPECT_TRUE(ParseOk("\n# nothing\n\n").Commands().empty());
}

TEST(ScriptParse, AnUnreadableFileIsReportedAtLineZero) {
    ScriptError error;
    EXPECT_FALSE(Script::Load("/nonexistent/folder/script.txt", error).has_value());
    EXPECT_EQ(error.line, 0);
    EXPECT_NE(error.reason.find("/nonexistent/folder/script.txt"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------
// Running commands through the real input path, with no display

namespace {

// What the input module reported in one frame, as a component's per-frame step sees it.
struct FrameInput {
    // `InputProbe::Update` fills this struct with a brace list that runs in declaration order from
    // `pressed` to `text`. Reordering or inserting fields here means changing that list too, or
    // values would land in the wrong member. The three flags at the end have defaults because they
    // are assigned afterwards.
    bool pressed, held, released, back;
    Vector2 pointer;
    std::vector<Vector2> touches;
    std::string text;
    bool enter = false, ctrlShiftZ = false, ctrlZ = false;
};

// Appends one record for each scene update, so the length of the vector is also the number of
// frames in which the probe ran. Many tests below use that length to check how many frames a
// command takes.
class InputProbe : public ComponentOf<InputProbe> {
public:
    // This is the name the scene tree prints for the component, and the hierarchy test compares
    // against it.
    static constexpr const char* kTypeName = "InputProbe";
    // Points at the fixture's vector and does not own it. It has to be set before the first frame,
    // because `Update` uses it without a check.
    std::vector<FrameInput>* frames = nullptr;
    void Update() override {
        const Input& in = GetScene().GetModule<Input>();
        FrameInput f{in.PointerPressedThisFrame(), in.PointerHeld(), in.PointerReleasedThisFrame(),
                     in.BackPressedThisFrame(), in.PointerPosition(), {}, in.TextThisFrame()};
        // Positions are copied in touch index order, so a test can read `touches[0]` and
        // `touches[1]` as separate fingers and follow each from frame to frame.
        for (int i = 0; i < in.TouchCount(); ++i) f.touches.push_back(in.GetTouch(i).position);
        f.enter = in.KeyPressedThisFrame(Key::Enter);
        // The same letter is asked about with two sets of modifiers, so one key press can show
        // both that the right shortcut fires and that the one with fewer modifiers does not.
        f.ctrlShiftZ = in.ShortcutPressedThisFrame('z', KeyMods::Ctrl | KeyMods::Shift);
        f.ctrlZ = in.ShortcutPressedThisFrame('z', KeyMods::Ctrl);
        frames->push_back(f);
    }
};

// Stands in for the application around a script run: it drives a bare scene, counts the frames and
// notes screenshot paths without drawing anything. A test can also make it end the run early
// through `frameLimit`.
class FakeHost : public ScriptHost {
public:
    Scene scene;
    // A negative value means no limit. Otherwise `RunFrame` returns false on reaching this number
    // of frames.
    long frameLimit = -1;
    long framesRun = 0;
    std::vector<std::string> screenshots;
    Scene& GetScene() override { return scene; }
    // The frame is run and counted before the limit is tested, so the frame that reports the stop
    // has itself taken place. With a limit of 3 the calls return true, true, false and `framesRun`
    // ends at 3.
    bool RunFrame() override {
        scene.RunFrame();
        ++framesRun;
        return frameLimit < 0 || framesRun < frameLimit;
    }
    // Reports success without writing a file, so the recorded paths show only whether and when the
    // runner got as far as a screenshot command. The error text is left untouched.
    bool SaveScreenshot(const std::string& path, std::string&) override {
        screenshots.push_back(path);
        return true;
    }
};

class ScriptRun : public ::testing::Test {
protected:
    // The probe reads the `Input` module in each update, so the module is added before any frame
    // can run. Being the first object created, "Probe" also comes first in the scene tree listing.
    // The positions expected below assume the 1280x720 screen set here.
    void SetUp() override {
        test_support::SetTestScreen();
        host.scene.AddModule<Input>();
        host.scene.AddModule<UiModule>();
        host.scene.CreateObject("Probe")->AddComponent<InputProbe>()->frames = &frames;
    }
    // Each call makes a new runner but keeps the same scene and input module, so a second call
    // carries on from where the first left them. `frames` keeps growing as well, so tests that
    // call this in a loop clear it themselves. A script that doesn't parse returns `Failed`
    // without touching `lastError`, which holds run-time errors only.
    ScriptRunner::Outcome Run(const std::string& text) {
        ScriptError error;
        std::optional<Script> script = Script::Parse(text, error);
        EXPECT_TRUE(script) << error.Message();
        if (!script) return ScriptRunner::Outcome::Failed;
        ScriptRunner runner(host);
        const ScriptRunner::Outcome outcome = runner.Run(*script);
        lastError = runner.Error();
        return outcome;
    }

    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // host's scene does and outlives it.
    test_support::FixedClock clock;
    FakeHost host;
    std::vector<FrameInput> frames;
    ScriptError lastError;
};

// Uses the non-fatal checks, so a wrong position reports both coordinates. The comparison allows a
// few units in the last place, enough to absorb rounding in the flip and in the interpolated
// steps.
void ExpectAt(const Vector2& p, float x, float y) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
}

}  // namespace

// A tap takes exactly two frames, one with the press and one with the release. The y coordinate is
// flipped against the 720-pixel screen, so 200 from the top becomes 720 - 200 = 520 from the
// bottom, and the release reports the same place as the press.
TEST_F(ScriptRun, TapPressesForOneFrameThenReleasesAtTheFlippedPosition) {
    ASSERT_EQ(Run("tap 100 200"), ScriptRunner::Outcome::Finished);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].pressed);
    EXPECT_FALSE(frames[0].released);
    ExpectAt(frames[0].pointer, 100, 520);
    EXPECT_TRUE(frames[1].released);
    EXPECT_FALSE(frames[1].held);
    ExpectAt(frames[1].pointer, 100, 520);
}

TEST_F(ScriptRun, WindowPixelsFlipToABottomLeftOriginOfTheCurrentScreen) {
    struct Case {
        int height;
        const char* command;
        Vector2 screen;
    };
    const Case cases[] = {
        {720, "down 0 0", {0, 720}},  // the window's top-left corner
        {720, "down 0 719.5", {0, 0.5f}},  // its bottom-left pixel
        {720, "down 100 200", {100, 520}},
        {720, "down 1279 719.5", {1279, 0.5f}},
        {240, "down 50 60", {50, 180}},  // the flip follows the screen's height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The height is changed before the script runs, so the flip has to use the current size
        // rather than one remembered from set-up. In the 240-pixel case y 60 becomes 240 - 60 =
        // 180.
        Screen::SetSize(1280, c.height);
        frames.clear();
        // The `up` and the frame after it lift the pointer again, so the next case starts with a
        // new press instead of a pointer still held from this one.
        ASSERT_EQ(Run(std::string(c.command) + "\nframes 1\nup\nframes 1"), ScriptRunner::Outcome::Finished);
        ASSERT_EQ(frames.size(), 2u);
        ExpectAt(frames[0].pointer, c.screen.x, c.screen.y);
    }
}

// These commands only change the pointer's state, and the following `frames` command makes the
// change visible. The counts add up to 1 + 2 + 1 = 4 frames, with nothing added for `down`, `move`
// or `up`. That lets a script combine several changes in a single frame.
TEST_F(ScriptRun, DownMoveAndUpRunNoFramesOfTheirOwn) {
    ASSERT_EQ(Run("down 10 20\nframes 1\nmove 30 40\nframes 2\nup\nframes 1"), ScriptRunner::Outcome::Finished);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0].pressed);
    ExpectAt(frames[0].pointer, 10, 700);
    EXPECT_TRUE(frames[1].held);
    ExpectAt(frames[1].pointer, 30, 680);
    EXPECT_TRUE(frames[2].held);
    EXPECT_TRUE(frames[3].released);
    ExpectAt(frames[3].pointer, 30, 680);  // `up` releases where the pointer last was
}

// With N = 4 the drag from (100, 100) to (150, 300) moves 50 / 4 = 12.5 pixels right and 200 / 4 =
// 50 pixels down per frame. Down in the window is a falling y on the screen, so the first move is
// at (112.5, 570) and the fourth at (150, 420). The release then takes a frame of its own at the
// end point.
TEST_F(ScriptRun, DragMovesAnEqualShareEachFrameAndReleasesAtTheEnd) {
    ASSERT_EQ(Run("drag 100 100 150 300 4"), ScriptRunner::Outcome::Finished);
    // The press, four moves, the release.
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_TRUE(frames[0].pressed);
    ExpectAt(frames[0].pointer, 100, 620);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(frames[i].held);
        EXPECT_FALSE(frames[i].released);
        ExpectAt(frames[i].pointer, 100 + 12.5f * i, 620 - 50.0f * i);
    }
    EXPECT_TRUE(frames[5].released);
    ExpectAt(frames[5].pointer, 150, 420);
}

// N counts the steps between the two distances, so N = 2 gives three frames with the fingers down,
// at 100, 200 and 300 pixels apart, and a fourth for the lift. Each finger sits half the distance
// from the centre: at 100 they are at x 590 and 690. The centre's y of 360 is half the screen
// height, so the flip leaves it unchanged.
TEST_F(ScriptRun, PinchSpreadsTwoTouchesAboutTheCentre) {
    ASSERT_EQ(Run("pinch 640 360 100 300 2"), ScriptRunner::Outcome::Finished);
    ASSERT_EQ(frames.size(), 4u);
    const float spreads[] = {100, 200, 300};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(frames[i].touches.size(), 2u);
        ExpectAt(frames[i].touches[0], 640 - spreads[i] / 2, 360);
        ExpectAt(frames[i].touches[1], 640 + spreads[i] / 2, 360);
    }
    EXPECT_FALSE(frames[3].held);
}

// The touch commands run no frames themselves, so the first part takes the four frames it asks for
// and `fingertap` adds two, six in all. Both fingers go down before the first `frames 1` and so
// appear together. A lifted finger is still listed in the frame of its lift and is gone in the
// next.
TEST_F(ScriptRun, FingersGoDownMoveAndLiftTogetherAndAFingerTapSpreadsThemAboutItsPoint) {
    ASSERT_EQ(Run("touchdown 0 100 100\ntouchdown 1 200 100\nframes 1\ntouchmove 1 220 120\nframes 1\n"
                  "touchup 0\ntouchup 1\nframes 1\nframes 1\n"
                  "fingertap 3 640 360\n"),
              ScriptRunner::Outcome::Finished);
    ASSERT_EQ(frames.size(), 6u);
    ASSERT_EQ(frames[0].touches.size(), 2u) << "both in the same frame";
    ExpectAt(frames[0].touches[0], 100, 620);
    ExpectAt(frames[0].touches[1], 200, 620);
    EXPECT_TRUE(frames[0].pressed) << "the first finger is the primary pointer";
    ExpectAt(frames[1].touches[1], 220, 600);
    EXPECT_FALSE(frames[2].held);
    ExpectAt(frames[2].touches[1], 220, 600);  // a finger lifts where it last was
    EXPECT_TRUE(frames[3].touches.empty());
    // Down for one frame, 60 pixels apart about the point, then all lifted for one frame.
    ASSERT_EQ(frames[4].touches.size(), 3u);
    // Three fingers 60 pixels apart centred on x 640 start at 640 - 60 = 580, so they are at 580,
    // 640 and 700.
    for (int i = 0; i < 3; ++i) ExpectAt(frames[4].touches[i], 580 + 60.0f * i, 360);
    EXPECT_FALSE(frames[5].held);
}

// Each command's input lasts for its own frame: the back key of frame 0 is no longer reported in
// frame 1, where the typed text arrives. Four commands therefore give four records.
TEST_F(ScriptRun, KeyAndTypeEachRunOneFrame) {
    ASSERT_EQ(Run("key back\ntype Tower 2\nkey enter\nkey ctrl+shift+z"), ScriptRunner::Outcome::Finished);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(frames[0].back);
    EXPECT_FALSE(frames[1].back);
    EXPECT_EQ(frames[1].text, "Tower 2");
    EXPECT_TRUE(frames[2].enter);
    EXPECT_FALSE(frames[2].back);
    EXPECT_TRUE(frames[3].ctrlShiftZ);
    EXPECT_FALSE(frames[3].ctrlZ) << "modifiers must match exactly";
}

// A second is 60 fixed steps, so the three commands run 60 + 30 + 0 = 90 frames. Zero seconds is
// valid and runs none.
TEST_F(ScriptRun, SecondsRunWholeFixedSteps) {
    ASSERT_EQ(Run("seconds 1\nseconds 0.5\nseconds 0"), ScriptRunner::Outcome::Finished);
    EXPECT_EQ(frames.size(), 90u);
}

// The host refuses to go on after the third of ten frames. That gives `Stopped` rather than
// `Failed`, and the runner must not carry on to the screenshot line.
TEST_F(ScriptRun, TheHostStoppingEndsTheRunWithoutAnError) {
    host.frameLimit = 3;
    EXPECT_EQ(Run("frames 10\nscreenshot never.png"), ScriptRunner::Outcome::Stopped);
    EXPECT_EQ(host.framesRun, 3);
    EXPECT_TRUE(host.screenshots.empty());
}

// Every case resolves its path against one scene that holds a suitable obstacle for each: an
// inactive control, an object with no rectangle and a control placed off the screen. The first two
// cases instead name something that isn't there, at the root and below it.
TEST_F(ScriptRun, ClickFailuresNameTheLineAndStopTheRun) {
    SceneObject* canvas = host.scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* hidden = host.scene.CreateObject("Hidden", canvas);
    hidden->AddComponent<RectTransform>();
    hidden->SetActive(false);
    host.scene.CreateObject("Plain", canvas);
    RectTransform* away = host.scene.CreateObject("Away", canvas)->AddComponent<RectTransform>();
    // With the anchors and pivot at the lower left, the anchored position is the rectangle's
    // lower-left corner. It spans x 5000 to 5100 and y 20 to 70, so its centre is (5050, 45) on
    // the screen. In window pixels that is (5050, 720 - 45 = 675), the point quoted in the error.
    away->SetAnchors({0, 0}, {0, 0});
    away->SetPivot({0, 0});
    away->SetAnchoredPosition({5000, 20});
    away->SetSizeDelta({100, 50});

    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Nowhere/Button", "no root object \"Nowhere\""},
        {"Canvas/Missing", "no object \"Missing\" under \"Canvas\""},
        {"Canvas/Hidden", "\"Canvas/Hidden\" is not active"},
        {"Canvas/Plain", "\"Canvas/Plain\" is not a UI control"},
        {"Canvas/Away", "click: (5050, 675) is outside the 1280x720 window (the centre of \"Canvas/Away\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        frames.clear();
        host.screenshots.clear();
        const std::string text = std::string("frames 1\n\nclick ") + c.path + "\nscreenshot after.png\n";
        EXPECT_EQ(Run(text), ScriptRunner::Outcome::Failed);
        EXPECT_EQ(lastError.line, 3);
        EXPECT_NE(lastError.reason.find(c.reason), std::string::npos) << lastError.reason;
        // Only the leading `frames 1` ran. A path can be resolved only when its line is reached,
        // since the scene may have changed by then, so the lines before a failing click do take
        // effect.
        EXPECT_EQ(frames.size(), 1u);
        EXPECT_TRUE(host.screenshots.empty());
    }
}

TEST_F(ScriptRun, PositionsOutsideTheWindowStopTheRunBeforeAnythingRuns) {
    const char* lines[] = {
        "tap 640 720",  // one pixel below the last row
        "tap 1280 0",         "tap -0.5 0",           "down 0 -1",
        "move 10 1e30",       "tap 3e38 100",         "drag 3e38 0 0 0 7",
        "drag 10 10 -3e38 10 7",
        "pinch 640 360 1e30 10 3",  // the fingers start a 1e30 pixels apart
        "pinch 640 360 10 1282 3",  // and end beyond the edges
        "touchdown 3 1280 10",      "touchmove 0 10 -2",
        "fingertap 3 40 100",       // the first finger 20 pixels left of the window
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        frames.clear();
        EXPECT_EQ(Run(std::string("frames 1\n") + line + "\nframes 1\n"), ScriptRunner::Outcome::Failed);
        EXPECT_EQ(lastError.line, 2);
        EXPECT_NE(lastError.reason.find("is outside the 1280x720 window"), std::string::npos) << lastError.reason;
        EXPECT_TRUE(frames.empty());
    }
    // The same limits from the inside. The pinch starts with its fingers at x 1 and 1279, the
    // finger tap has its first finger at 60 - 60 = 0, and finger 9 is the highest id allowed.
    EXPECT_EQ(Run("tap 0 0\ntap 1279.5 719.5\npinch 640 360 1278 2 2\nfingertap 3 60 100\ntouchdown 9 0 0\ntouchup 9\nframes 1"),
              ScriptRunner::Outcome::Finished)
        << lastError.Message();
}

// The script parses, so the path is judged only when the run gets to it. The error names the
// dump's own line and the path.
TEST_F(ScriptRun, AnUnwritableFileFailsAtItsLine) {
    EXPECT_EQ(Run("frames 1\ndump /nonexistent/folder/state.json"), ScriptRunner::Outcome::Failed);
    EXPECT_EQ(lastError.line, 2);
    EXPECT_NE(lastError.reason.find("cannot write /nonexistent/folder/state.json"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------
// The scene tree and clicking controls by path

namespace {

// Adds a small hand-built hierarchy to the basic fixture, with one active control and one inactive
// branch. Its plain anchors make the expected rectangle easy to work out.
class SceneTree : public ScriptRun {
protected:
    void SetUp() override {
        // The base set-up has to come first: it adds the modules and the probe, which is why
        // "Probe" is listed ahead of "Canvas".
        ScriptRun::SetUp();
        SceneObject* canvasObject = host.scene.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        canvasObject->SetLayer("UI");
        button = host.scene.CreateObject("Button", canvasObject);
        RectTransform* rt = button->AddComponent<RectTransform>();
        // Anchoring and pivoting at the lower left makes the button cover x 10 to 110 and y 20 to
        // 70 on the screen. The rectangle and click tests below rely on these numbers.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({10, 20});
        rt->SetSizeDelta({100, 50});
        button->SetTag("Tool");
        SceneObject* off = host.scene.CreateObject("Off", canvasObject);
        // This child is never switched off itself; only its parent is. It lets the listing test
        // check that an inactive object hides everything beneath it.
        host.scene.CreateObject("UnderOff", off);
        off->SetActive(false);
        // No frame has run yet, so the canvases are brought up to date by hand before the tests
        // read any rectangles.
        Canvas::ForceUpdateCanvases(host.scene);
    }
    SceneObject* button = nullptr;
};

// Returns a pointer into `tree`, which must outlive it, so callers keep the tree in a local
// variable. A missing path gives null, and callers assert on that before dereferencing. The tree
// must have an "objects" entry, because indexing a const json value with an absent key is not
// allowed.
const json* FindEntry(const json& tree, const std::string& path) {
    for (const json& o : tree["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

}  // namespace

TEST_F(SceneTree, ListsActiveObjectsInHierarchyOrderWithTheirDetails) {
    const json tree = DescribeSceneTree(host.scene);
    EXPECT_EQ(tree["screen"], json::array({1280, 720}));
    std::vector<std::string> paths;
    for (const json& o : tree["objects"]) paths.push_back(o["path"]);
    // Parents come before their children, and roots are in the order they were created. "Off" and
    // "Off/UnderOff" are absent because the first is inactive and the second lies below it.
    EXPECT_EQ(paths, (std::vector<std::string>{"Probe", "Canvas", "Canvas/Button"}));

    const json* probe = FindEntry(tree, "Probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ((*probe)["tag"], "Untagged");
    EXPECT_EQ((*probe)["layer"], Layers::Name(Layers::Default));
    EXPECT_EQ((*probe)["components"], json::array({"InputProbe"}));
    EXPECT_FALSE(probe->contains("rect"));

    const json* canvas = FindEntry(tree, "Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ((*canvas)["layer"], "UI");
}

TEST_F(SceneTree, ControlRectanglesHaveATopLeftOrigin) {
    const json tree = DescribeSceneTree(host.scene);
    const json* entry = FindEntry(tree, "Canvas/Button");
    ASSERT_TRUE(entry);
    EXPECT_EQ((*entry)["tag"], "Tool");
    ASSERT_TRUE(entry->contains("rect"));
    const json& r = (*entry)["rect"];
    // 20 px above the bottom and 50 px tall: its top edge is 720 - 70 px below the window's top.
    EXPECT_FLOAT_EQ(r["x"].get<float>(), 10);
    EXPECT_FLOAT_EQ(r["y"].get<float>(), 650);
    EXPECT_FLOAT_EQ(r["width"].get<float>(), 100);
    EXPECT_FLOAT_EQ(r["height"].get<float>(), 50);
}

// The button's centre is (10 + 100 / 2, 20 + 50 / 2) = (60, 45) on the screen. The runner treats a
// click as a tap there, so it takes the same two frames.
TEST_F(SceneTree, ClickTapsTheCentreOfTheControl) {
    ASSERT_EQ(Run("click Canvas/Button"), ScriptRunner::Outcome::Finished) << lastError.Message();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].pressed);
    ExpectAt(frames[0].pointer, 60, 45);
    EXPECT_TRUE(frames[1].released);
}

namespace {

// A real canvas with an event system: clicks and typing reach the controls the way a person's do.
class ScriptUi : public ScriptRun {
protected:
    void SetUp() override {
        ScriptRun::SetUp();
        UiFactory::CreateEventSystem(host.scene);
        SceneObject* canvas = UiFactory::CreateCanvas(host.scene, "Canvas");
        ok = UiFactory::CreateButton(canvas, "Ok", "OK");
        ok->GetComponent<RectTransform>()->SetAnchoredPosition({-200, 0});
        // The listener captures the fixture, which owns the scene and so is still there whenever
        // the button can fire.
        ok->GetComponent<Button>()->m_OnClick.AddListener([this] { ++okClicks; });
        off = UiFactory::CreateButton(canvas, "Off", "Off");
        off->GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
        off->GetComponent<Button>()->SetInteractable(false);
        // The disabled button gets a listener too, so a click that wrongly reaches it would be
        // counted instead of passing unnoticed.
        off->GetComponent<Button>()->m_OnClick.AddListener([this] { ++offClicks; });
        field = UiFactory::CreateInputField(canvas, "Name", "name");
        field->GetComponent<RectTransform>()->SetAnchoredPosition({0, 200});
        // No frame has run: clicking must not depend on a layout pass having happened.
    }
    SceneObject* ok = nullptr;
    SceneObject* off = nullptr;
    SceneObject* field = nullptr;
    int okClicks = 0;
    int offClicks = 0;
};

}  // namespace

TEST_F(ScriptUi, ClickPressesTheButtonThroughTheEventSystem) {
    ASSERT_EQ(Run("click Canvas/Ok\nclick Canvas/Off"), ScriptRunner::Outcome::Finished) << lastError.Message();
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(offClicks, 0);  // not interactable: pressed, but no click
}

// The flag belongs to controls: both buttons carry it, one true and one false. The label under
// "Ok" has a rectangle but no such entry.
TEST_F(ScriptUi, TreeShowsWhetherEachControlIsInteractable) {
    const json tree = DescribeSceneTree(host.scene);
    const json* okEntry = FindEntry(tree, "Canvas/Ok");
    const json* offEntry = FindEntry(tree, "Canvas/Off");
    const json* label = FindEntry(tree, "Canvas/Ok/Text");
    ASSERT_TRUE(okEntry && offEntry && label);
    EXPECT_EQ((*okEntry)["interactable"], true);
    EXPECT_EQ((*offEntry)["interactable"], false);
    EXPECT_FALSE(label->contains("interactable"));
    EXPECT_TRUE(label->contains("rect"));
}

// One pair of quotes around the whole argument is removed and everything inside is kept, inner
// quotes included, so the first line types two spaces, a, "b" and two more spaces. The second and
// third arguments have no enclosing pair, so their quotes are typed. The field gathers all three:
// the first text, then a quote, then x and a quote.
TEST_F(ScriptUi, TypeInDoubleQuotesKeepsTheSpacesAtItsEnds) {
    ASSERT_EQ(Run("click Canvas/Name\ntype \"  a \"b\"  \"\ntype \"\ntype x\""), ScriptRunner::Outcome::Finished)
        << lastError.Message();
    EXPECT_EQ(field->GetComponent<InputField>()->GetText(), "  a \"b\"  \"x\"") << "a lone quote is typed as it is";
}

TEST_F(ScriptUi, TypeGoesIntoTheFieldThatWasClicked) {
    ASSERT_EQ(Run("click Canvas/Name\ntype Tower 2"), ScriptRunner::Outcome::Finished) << lastError.Message();
    EXPECT_EQ(field->GetComponent<InputField>()->GetText(), "Tower 2");
    // The platform's text input knows where the field is, so a soft keyboard leaves it in view.
    const Input& input = host.scene.GetModule<Input>();
    ASSERT_TRUE(input.TextInputActive());
    const Rect r = field->GetComponent<RectTransform>()->WorldRect();
    // Corner and size are compared in screen pixels, with the corner being the rectangle's own x
    // and y, the lower left.
    EXPECT_EQ(input.TextInputCorner(), Vector2(r.x, r.y));
    EXPECT_EQ(input.TextInputSize(), Vector2(r.width, r.height));
    // This second run continues with the same scene, where the field is still being edited.
    // Pressing a button that isn't interactable is enough to end the edit.
    ASSERT_EQ(Run("click Canvas/Off"), ScriptRunner::Outcome::Finished);
    EXPECT_FALSE(input.TextInputActive()) << "pressing elsewhere ends the edit";
}

TEST_F(ScriptUi, TreeGivesEveryLabelsStringAndEveryFieldsText) {
    ASSERT_EQ(Run("click Canvas/Name\ntype Tower 2"), ScriptRunner::Outcome::Finished) << lastError.Message();
    const json tree = DescribeSceneTree(host.scene);
    const json* label = FindEntry(tree, "Canvas/Ok/Text");
    const json* name = FindEntry(tree, "Canvas/Name");
    // The placeholder is still listed after text has been typed, with its own string, so a reader
    // of the tree has to take the field's content from the "text" of the field's entry.
    const json* placeholder = FindEntry(tree, "Canvas/Name/Placeholder");
    const json* button = FindEntry(tree, "Canvas/Ok");
    ASSERT_TRUE(label && name && placeholder && button);
    EXPECT_EQ((*label)["text"], "OK");
    EXPECT_EQ((*name)["text"], "Tower 2");
    EXPECT_EQ((*placeholder)["text"], "name");
    EXPECT_FALSE(button->contains("text")) << "only labels and fields have text";
}

// ---------------------------------------------------------------------------------------------------
// The tessarel binary, headless


TEST_F(BinaryRun, TapsDumpsAndTakesAScreenshot) {
    ASSERT_EQ(Run("frames 2\n"
                  "tap 160 120   # the middle of the window\n"
                  "dump state.json\n"
                  "screenshot shots.png\n"
                  "tree tree.json\n",
                  "--size 320x240"),
              0)
        << stderrText;
    const json state = ReadJson(File("state.json"));
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["frame"], 4);  // two frames, then the tap's two
    // Four frames span only three steps of 1/60 second, so the time is 0.05 rather than 4/60.
    EXPECT_NEAR(state["time"].get<double>(), 3.0 / 60.0, 1e-9);

    uint32_t width = 0, height = 0;
    // The picture's size must follow `--size`, which shows that the option reaches the rendering
    // and not just the tree.
    ASSERT_TRUE(PngSize(File("shots.png"), width, height));
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 240u);

    const json tree = ReadJson(File("tree.json"));
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree["screen"], json::array({320, 240}));
    EXPECT_EQ(tree["dpi"], 96);  // headless, unless --dpi says otherwise
    EXPECT_FALSE(tree["objects"].empty());
}

TEST_F(BinaryRun, TheDpiOptionSizesTheInterfaceForThatDensity) {
    ASSERT_EQ(Run("frames 1\ntree tree.json\n", "--size 1080x2340 --dpi 420"), 0) << stderrText;
    const json tree = ReadJson(File("tree.json"));
    EXPECT_EQ(tree["dpi"], 420);
    // Without this flag the loop would pass quietly if no object had the expected path.
    bool found = false;
    for (const json& o : tree["objects"])
        if (o["path"] == "Canvas/ButtonMode/Mode1") {
            found = true;
            // One dp is a pixel at 160 dots per inch, so at 420 the width is 56 * 420 / 160 = 147
            // pixels.
            EXPECT_NEAR(o["rect"]["width"].get<double>(), 56 * 420 / 160.0, 0.01);  // 56 dp
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(Run("frames 1\n", "--dpi 20"), 2);
    EXPECT_NE(stderrText.find("--dpi takes dots per inch"), std::string::npos) << stderrText;
}

TEST_F(BinaryRun, AWindowShowsTheSamePixelsAsAHeadlessRun) {
    // The shell's `command -v` succeeds only if the program is on the path, so a status of 0 means
    // xvfb-run can be started.
    const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    SKIP_OR_FAIL_UNLESS(haveXvfb, "xvfb-run for a window");
    // A block added, the pointer resting over the ground, and frames enough for everything to settle:
    // a picture with edges of every kind, the same whatever the clock.
    // One density for both, whatever the X server would report.
    auto run = [&](const std::string& shot, const std::string& launch, const std::string& display) {
        return Run("frames 3\ntap 640 400\nmove 700 300\nframes 30\nscreenshot " + shot + "\n", "--dpi 96", launch,
                   display);
    };
    ASSERT_EQ(run("headless.png", "", "--headless"), 0) << stderrText;
    // The first run's block is unsaved work the second would offer to restore.
    fs::remove(File("data/unsaved-design.recovery"));
    // `-a` lets xvfb-run pick a free display number, so runs at the same time don't collide. The
    // virtual screen is as large as the editor's default window, 1280x720, with 24-bit colour.
    ASSERT_EQ(run("window.png", "xvfb-run -a -s '-screen 0 1280x720x24'", ""), 0) << stderrText;
    std::ifstream a(File("headless.png"), std::ios::binary), b(File("window.png"), std::ios::binary);
    const std::string headless((std::istreambuf_iterator<char>(a)), {}), window((std::istreambuf_iterator<char>(b)), {});
    // Two files that could not be read would both give empty strings and compare equal, so an
    // empty picture is ruled out first.
    ASSERT_FALSE(headless.empty());
    // The files are compared byte for byte. Using a plain `==` inside `EXPECT_TRUE` keeps a
    // mismatch from printing two whole PNG files into the log.
    EXPECT_TRUE(headless == window) << "the window's picture differs from the headless one";
}

TEST_F(BinaryRun, WithoutADisplayTheWindowedEditorSaysSoAndStopsWithStatusOne) {
    // The time limit turns a window nobody can see, running until killed, into a failure here.
    EXPECT_EQ(RunWith("--data-dir data", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60"), 1);
    EXPECT_NE(stderrText.find("no display found"), std::string::npos) << stderrText;
}

TEST_F(BinaryRun, ABadLineExitsWithStatusTwoBeforeAnythingRuns) {
    EXPECT_EQ(Run("dump early.json\nframes 1\ntap 10\nscreenshot late.png\n"), 2);
    EXPECT_NE(stderrText.find("script:3: "), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("expected \"tap X Y\""), std::string::npos) << stderrText;
    // Nothing ran: not even the lines before the bad one.
    EXPECT_FALSE(fs::exists(File("early.json")));
    // The script is parsed before the editor sets up its storage, so a bad line leaves no data
    // folder behind either.
    EXPECT_FALSE(fs::exists(File("data")));
}

TEST_F(BinaryRun, AFailingCommandExitsWithStatusTwoAndRunsNothingAfterIt) {
    EXPECT_EQ(Run("frames 1\nclick No/Such/Control\ndump after.json\n"), 2);
    EXPECT_NE(stderrText.find("script:2: click: no root object \"No\""), std::string::npos) << stderrText;
    EXPECT_FALSE(fs::exists(File("after.json")));
}

// Extreme values from outside end the run with a clear error, never with a signal.
TEST_F(BinaryRun, ExtremeLinesAndOptionsExitWithStatusTwoAndAReason) {
    struct Case {
        // Holds the script's text in the first table and command-line options in the second.
        const char* script;
        const char* reason;
    };
    // The rows fail at two different stages. 1e39 does not fit a 32-bit float, whose largest value
    // is about 3.4e38, so the parser refuses it. 3e38 does fit and is refused by the window check
    // instead. The pinch reports the left finger's position, 640 - 1e30 / 2, printed as -5e+29.
    const Case lines[] = {
        {"tap 1e39 100", "script:1: tap: \"1e39\" is out of range"},
        {"tap -1e39 100", "script:1: tap: \"-1e39\" is out of range"},
        {"tap nan 100", "script:1: tap: \"nan\" is not a number"},
        {"tap 100 inf", "script:1: tap: \"inf\" is not a finite number"},
        {"drag 3e38 100 3e38 200 7", "script:1: drag: (3e+38, 100) is outside the 1280x720 window"},
        {"pinch 640 360 1e30 1e30 5", "script:1: pinch: (-5e+29, 360) is outside the 1280x720 window"},
        {"seconds 1e300", "script:1: seconds: \"1e300\" is over the limit of 100000"},
        {"frames 99999999999999999999", "script:1: frames: \"99999999999999999999\" is over the limit"},
        {"tap +-5 10", "script:1: tap: \"+-5\" is not a number"},
        {"frames 1\ntap 640 720", "script:2: tap: (640, 720) is outside the 1280x720 window"},
    };
    for (const Case& c : lines) {
        SCOPED_TRACE(c.script);
        // The added dump would leave a file if the run went on past the bad line, so its absence
        // shows that the run stopped.
        EXPECT_EQ(Run(std::string(c.script) + "\ndump after.json\n"), 2);
        EXPECT_NE(stderrText.find(c.reason), std::string::npos) << stderrText;
        EXPECT_FALSE(fs::exists(File("after.json")));
    }
    const Case options[] = {
        {"--script ''", "--script needs a file name"},
        {"--script run.script --frames 99999999999999999999", "--frames takes a whole number from 0 to 10000000"},
        {"--script run.script --frames -1", "--frames takes a whole number"},
        {"--script run.script --size +640x480", "--size takes WxH"},
    };
    // This script is valid, so each failure below can only come from the options. The temporary
    // stream is destroyed at the end of the statement, which flushes and closes the file before
    // the binary reads it.
    std::ofstream(m_dir / "run.script") << "dump after.json\n";
    for (const Case& c : options) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunWith(std::string("--headless ") + c.script), 2);
        EXPECT_NE(stderrText.find(c.reason), std::string::npos) << stderrText;
        EXPECT_FALSE(fs::exists(File("after.json")));
    }
}

TEST_F(BinaryRun, OpensTheNamedDesignAtStartOrStartsEmptyWithTheLogLine) {
    std::string error;
    // The folder is made up front so that the design can be saved into it before the editor has
    // ever run there.
    fs::create_directories(File("data"));
    ASSERT_TRUE(DesignFile::Save(File("data").string(), "house",
                                 {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {"block_prism", {0.5f, 1.5f, 0.5f}, {0, 90, 0}}},
                                 error));
    ASSERT_EQ(Run("frames 2\ndump opened.json\n", "--open house"), 0) << stderrText;
    const json opened = ReadJson(File("opened.json"));
    EXPECT_EQ(opened["fileName"], "house");
    EXPECT_EQ(opened["blocks"].size(), 2u);
    // Opening a design leaves one entry in the history.
    EXPECT_EQ(opened["history"]["count"], 1);
    EXPECT_EQ(opened["toast"]["text"], "Successful.");

    // A name that leads out of the data folder isn't opened, even though a design called "house"
    // exists inside it. Failing to open is not fatal: the status stays 0, the log has the error
    // line and the editor starts with no name and no blocks.
    ASSERT_EQ(Run("frames 2\ndump failed.json\n", "--open ../house"), 0) << stderrText;
    EXPECT_NE(stderrText.find("XML Load Error :"), std::string::npos) << stderrText;
    const json failed = ReadJson(File("failed.json"));
    EXPECT_EQ(failed["fileName"], "");
    EXPECT_TRUE(failed["blocks"].empty());

    // A FIFO of that name is refused at once instead of holding the start until someone writes to it.
    ASSERT_EQ(::mkfifo(File("data/pipe.bq").c_str(), 0600), 0);
    ASSERT_EQ(Run("frames 2\n", "--open pipe"), 0) << stderrText;
    EXPECT_NE(stderrText.find("pipe.bq is a FIFO, not a regular file"), std::string::npos) << stderrText;
}

// Each kind of non-regular file is set up under a name that a script command would accept, so the
// extension check cannot be what refuses it. Both links point to a file with known content, which
// would change if a write followed them.
TEST_F(BinaryRun, OutputPathsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre) {
    std::ofstream(m_dir / "victim") << "kept";
    fs::create_symlink(m_dir / "victim", m_dir / "link.json");
    fs::create_symlink(m_dir / "victim", m_dir / "link.png");
    fs::create_directories(m_dir / "folder.json");
    ASSERT_EQ(::mkfifo((m_dir / "fifo.json").c_str(), 0600), 0);
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"dump link.json", "script:2: cannot write link.json: link.json is a symbolic link, not a regular file"},
        {"tree fifo.json", "script:2: cannot write fifo.json: fifo.json is a FIFO, not a regular file"},
        {"dump folder.json", "script:2: cannot write folder.json: folder.json is a folder, not a regular file"},
        {"screenshot link.png", "is a symbolic link, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(std::string("frames 1\n") + c.line + "\n", "--size 320x240"), 2);
        EXPECT_NE(stderrText.find(c.reason), std::string::npos) << stderrText;
    }
    // Checking the kinds as well as the content covers both ways of going wrong: writing through
    // the link would alter the target, and replacing the path with a new file would leave the
    // target alone but lose the link.
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.json"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.png"));
    EXPECT_TRUE(fs::is_fifo(m_dir / "fifo.json"));
    EXPECT_TRUE(fs::is_directory(m_dir / "folder.json"));
    std::ifstream victim(m_dir / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "kept");
}

// A script that cannot be read gives the same status as one that cannot be parsed.
TEST_F(BinaryRun, AMissingScriptFileExitsWithStatusTwo) { EXPECT_EQ(RunWith("--headless --script missing.script"), 2); }
