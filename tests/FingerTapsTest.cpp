// Taps of several fingers: two fingers tapped together undo one step and three redo one, as the
// buttons do; a pinch, a held press, a finger that strays and a tap on a control are none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gestures/FingerTaps.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "tests/BinaryFixture.h"
#include "tests/EditorFixture.h"

using namespace platform;

namespace {

// One frame's touches: which fingers go down, move (by how far, in x) or lift.
struct Frame {
    std::vector<int> down, lift;
    float moveBy = 0;  // every finger held moves this far from where it went down
};

// Feeds the frames through an Input module, 1/60 s apart, and returns what FingerTaps reported, the
// frames' answers added up.
int TapOf(const std::vector<Frame>& frames, const std::vector<int>& onControls = {}) {
    Scene scene;
    Input& input = scene.AddModule<Input>();
    InputInjector inject(input, InputInjector::PointerKind::Touch);
    FingerTaps taps;
    int result = 0;
    double now = 0;
    std::vector<int> held;
    for (const Frame& f : frames) {
        for (int id : f.down) {
            inject.TouchDown(id, {100.0f * (id + 1), 300});
            held.push_back(id);
        }
        if (f.moveBy != 0)
            for (int id : held) inject.TouchMove(id, {100.0f * (id + 1) + f.moveBy, 300});
        for (int id : f.lift) {
            inject.TouchUp(id, {100.0f * (id + 1) + f.moveBy, 300});
            std::erase(held, id);
        }
        input.OnInput();
        result += taps.Step(input, now, 10.0f, [&](int id) {
            return std::find(onControls.begin(), onControls.end(), id) != onControls.end();
        });
        now += 1.0 / 60.0;
    }
    return result;
}

Frame Down(std::vector<int> ids) { return {std::move(ids), {}, 0}; }
// Lifts fingers where they are, `moveBy` from where they went down.
Frame Lift(std::vector<int> ids, float moveBy = 0) { return {{}, std::move(ids), moveBy}; }
Frame MoveBy(float by) { return {{}, {}, by}; }
Frame Wait() { return {{}, {}, 0}; }
std::vector<Frame> Held(std::vector<Frame> frames, int waits) {
    std::vector<Frame> out{frames.front()};
    for (int i = 0; i < waits; ++i) out.push_back(Wait());
    out.insert(out.end(), frames.begin() + 1, frames.end());
    return out;
}

}  // namespace

TEST(FingerTaps, FingersDownTogetherAndUpSoonWithoutStrayingAreATapOfThatMany) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<int> onControls;
        int fingers;
    };
    const Case cases[] = {
        {"two at once", {Down({0, 1}), Lift({0, 1})}, {}, 2},
        {"three at once", {Down({0, 1, 2}), Lift({0, 1, 2})}, {}, 3},
        {"two, one after the other, lifted one after the other", {Down({0}), Down({1}), Lift({0}), Lift({1})}, {}, 2},
        {"two held a quarter of a second", Held({Down({0, 1}), Lift({0, 1})}, 14), {}, 2},
        {"two held a third of a second", Held({Down({0, 1}), Lift({0, 1})}, 19), {}, 0},
        {"two that move a little", {Down({0, 1}), MoveBy(6), Lift({0, 1}, 6)}, {}, 2},
        {"two that move as a pinch does", {Down({0, 1}), MoveBy(15), Lift({0, 1}, 15)}, {}, 0},
        {"one lifted before the other comes down", {Down({0}), Lift({0}), Down({1}), Lift({1})}, {}, 0},
        {"one finger", {Down({0}), Lift({0})}, {}, 0},
        {"two, one of them on a control", {Down({0, 1}), Lift({0, 1})}, {1}, 0},
        {"a finger that lifts and comes down again", {Down({0, 1}), Lift({0}), Down({0}), Lift({0, 1})}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TapOf(c.frames, c.onControls), c.fingers);
    }
    // Taps one after another each count.
    EXPECT_EQ(TapOf({Down({0, 1}), Lift({0, 1}), Wait(), Down({0, 1, 2}), Lift({0, 1, 2})}), 5);
}

namespace {
class MultiFinger : public editor_test::Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        // Three steps to go back and forth through.
        for (const Vector3& p : {Vector3(0.5f, 0, 0.5f), Vector3(2.5f, 0, 0.5f), Vector3(4.5f, 0, 0.5f)})
            Run(Tap(p) + "frames 1\n");
        ASSERT_EQ(State()["history"]["index"], 3);
    }
    int Index() { return State()["history"]["index"]; }
    bool Processing() { return manager->m_RawImageProcessing->ActiveSelf(); }
};
}  // namespace

TEST_F(MultiFinger, TwoFingersUndoAndThreeRedoWithTheProcessingIndicatorAsTheButtonsShowIt) {
    Run("fingertap 2 640 500\n");
    EXPECT_TRUE(Processing());
    Run("seconds 1\n");
    EXPECT_FALSE(Processing());
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(State()["blocks"].size(), 2u);
    Run("fingertap 2 640 500\nseconds 1\nfingertap 3 640 500\nseconds 1\n");
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(State()["blocks"].size(), 2u) << "no block from the fingers' own touches";
    // With nothing to redo, three fingers do nothing, not even the indicator.
    Run("fingertap 3 640 500\nseconds 1\nfingertap 3 640 500\n");
    EXPECT_EQ(Index(), 3);
    EXPECT_FALSE(Processing());
}

TEST_F(MultiFinger, APinchAHeldPressAndATapOnTheControlsUndoNothing) {
    Run("pinch 640 500 100 160 3\nseconds 1\n");
    EXPECT_EQ(Index(), 3) << "a pinch";
    Run("touchdown 0 600 500\ntouchdown 1 680 500\nseconds 0.5\ntouchup 0\ntouchup 1\nseconds 1\n");
    EXPECT_EQ(Index(), 3) << "held half a second";
    Run("touchdown 0 " + AtControl("Canvas/ButtonMode/Mode0") + "\ntouchdown 1 " + AtControl("Canvas/ButtonMode/Mode2") +
        "\nframes 1\ntouchup 0\ntouchup 1\nseconds 1\n");
    EXPECT_EQ(Index(), 3) << "two fingers on the mode bar";
    // One finger on the view and one on a control: the control was touched.
    Run("touchdown 0 640 500\ntouchdown 1 " + AtControl("Canvas/ButtonMode/Mode4") + "\nframes 1\ntouchup 0\ntouchup 1\nseconds 1\n");
    EXPECT_EQ(Index(), 3);
}

TEST_F(MultiFinger, TwoFingersCancelAFillStrokeAndUndoTheStepBefore) {
    Run("click Canvas/ButtonMode/Mode5\nframes 1\ntouchdown 0 " + At({0.5f, 0, 3.5f}) + "\nframes 1\ntouchdown 1 " +
        At({3.5f, 0, 3.5f}) + "\nframes 1\ntouchup 0\ntouchup 1\nseconds 1\n");
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(State()["blocks"].size(), 2u);
    EXPECT_TRUE(State()["fill"].is_null());
}

// ---------------------------------------------------------------------------------------------------
// From outside: the tessarel binary, headless.

class MultiFingerFromOutside : public editor_test::Editor, protected binary_test::BinaryRunner {};

TEST_F(MultiFingerFromOutside, ATwoFingerTapUndoesAndAPinchDoesNot) {
    const std::string script = "frames 3\n" + Tap({0.5f, 0, 0.5f}) + Tap({2.5f, 0, 0.5f}) +
                               "frames 1\npinch 640 500 100 200 5\nseconds 1\ndump pinched.json\n"
                               "fingertap 2 640 500\nseconds 1\ndump undone.json\n";
    ASSERT_EQ(binary_test::BinaryRunner::Run(script), 0) << stderrText;
    using binary_test::ReadJson;
    const nlohmann::json pinched = ReadJson(File("pinched.json")), undone = ReadJson(File("undone.json"));
    EXPECT_EQ(pinched["history"]["index"], 2);
    EXPECT_EQ(pinched["blocks"].size(), 2u);
    EXPECT_EQ(undone["history"]["index"], 1);
    EXPECT_EQ(undone["blocks"].size(), 1u);
}
