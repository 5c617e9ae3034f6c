// The frame-rate governor and its readout.
#include <gtest/gtest.h>

#include <vector>

#include "tests/EditorFixture.h"
#include "services/FpsControl.h"
#include "platform/io/LocalNumber.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;

// One completed window of exactly one second holding `frames` frames, so that it measures exactly
// `frames` per second: all frames but the last take 1/32 s (the window stays open), the last the rest.
void Window(FpsControl& fps, int frames) {
    // The short frames may add up to half a second at most: with 17 frames, sixteen of 1/32 s make
    // exactly 0.5 s and the window is still open.
    ASSERT_LE(frames, 17) << "the window would close before its last frame";
    for (int i = 0; i < frames - 1; ++i) fps.measure(1.0f / 32);
    // For 10 frames, nine take 9/32 s and the last takes 23/32 s. These fractions are exact in
    // binary, so the total is exactly one second and the rate can be compared for equality.
    fps.measure(1.0f - static_cast<float>(frames - 1) / 32);
    ASSERT_EQ(fps.m_Fps, static_cast<float>(frames));
}

// The members are initialised in the order declared, and each needs the one before it, so the
// order must stay.
struct FrameRate : ::testing::Test {
    Scene scene;
    SceneObject* object = scene.CreateObject("SceneManager");
    FpsControl* fps = object->AddComponent<FpsControl>();
};

// The flag goes up below 10 and down above 12; from 10 to 12 it keeps its last state, so the same
// rate can go with either value.
TEST_F(FrameRate, TheFlagTurnsOnlyOnWindowsBeyondItsThreshold) {
    struct Case {
        const char* name;
        std::vector<int> rates;   // frames per second of successive windows, from the flag lowered
        std::vector<bool> flags;  // the flag after each window
    };
    // Each case needs as many flags as rates, and no rate above 17, which Window refuses.
    const Case cases[] = {
        {"exactly 10 does not raise", {10}, {false}},
        {"exactly 12 does not lower", {9, 12}, {true, true}},
        {"rising: 9, 11, 13", {9, 11, 13}, {true, true, false}},
        {"falling: 13, 11, 9", {13, 11, 9}, {false, false, true}},
        {"between the thresholds nothing turns", {9, 10, 11, 12, 13, 12, 11, 10}, {true, true, true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one component, and some end with the flag raised, which would spoil the
        // next case's start.
        object->SetActive(false);
        object->SetActive(true);  // switching on again starts afresh
        ASSERT_FALSE(fps->m_FpsDown);
        for (size_t i = 0; i < c.rates.size(); ++i) {
            Window(*fps, c.rates[i]);
            EXPECT_EQ(fps->m_FpsDown, c.flags[i]) << "after the window at " << c.rates[i];
            EXPECT_EQ(fps->m_FpsLimitTime, 0.0f);
        }
    }
}

TEST_F(FrameRate, OneLongFrameEndsItsWindowAtOnce) {
    // Leaves a window partly filled, so that the zeros checked after the restart show it was
    // discarded.
    fps->measure(0.25f);
    EXPECT_EQ(fps->m_Fps, 0.0f) << "no rate before the first window has ended";
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(fps->m_FrameCount, 0.0f);
    EXPECT_EQ(fps->m_ElapsedTime, 0.0f);

    // One frame in two seconds gives 1 / 2 = 0.5, below the threshold of 10.
    fps->measure(2.0f);
    EXPECT_EQ(fps->m_Fps, 0.5f);
    EXPECT_TRUE(fps->m_FpsDown);
    EXPECT_EQ(fps->m_FrameCount, 0.0f);
    EXPECT_EQ(fps->m_ElapsedTime, 0.0f);
}

}  // namespace

namespace editor_test {

TEST_F(Editor, TheDebugToggleShowsTheMeasuredRate) {
    EXPECT_EQ(manager->m_FpsControl, manager->GetSceneObject().GetComponent<FpsControl>());
    Text* label = m_scene->Find("Canvas/FpsDisplay")->GetComponent<Text>();
    LocalNumber::SetDecimalSeparator('.');

    // Time enough for a rate to be measured, so the empty label comes from debug mode being off.
    Run("seconds 1\n");
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_EQ(label->GetText(), "") << "debug mode is off at start";

    const std::string toggle = "click Canvas/ButtonMenu\nclick Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/ButtonDebug\n";
    Run(toggle + "seconds 1\n");
    EXPECT_TRUE(State()["panels"].empty()) << "the menu closes to show the rate";
    EXPECT_TRUE(State()["debugMode"]);
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_EQ(label->GetText(), "60.00 [FPS]") << "fixed 1/60 s frames";
    LocalNumber::SetDecimalSeparator(',');
    Run("frames 1\n");
    EXPECT_EQ(label->GetText(), "60,00 [FPS]") << "in the device's number format";
    LocalNumber::SetDecimalSeparator('\0');

    Run(toggle + "frames 1\n");
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_EQ(label->GetText(), "");
}

}  // namespace editor_test
