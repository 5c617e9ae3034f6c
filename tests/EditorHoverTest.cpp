// What a resting mouse shows: the tooltip of the control under it. Touch input shows nothing, as a
// finger has no hover.
#include "tests/EditorFixture.h"

#include "platform/input/InputInjector.h"

using namespace platform;
using namespace editor_test;

TEST_F(Editor, AMouseRestingOnAControlShowsItsTooltipAfterHalfASecondUntilItLeavesOrPresses) {
    auto tooltip = [&] { return State()["tooltip"].get<std::string>(); };
    Run("move " + AtControl("Canvas/ButtonMode/Mode2") + "\nframes 24\n");
    EXPECT_EQ(tooltip(), "") << "0.4 s is too soon";
    Run("frames 8\n");
    EXPECT_EQ(tooltip(), "Delete blocks");
    // The bubble lies inside the screen, beside the bar rather than over it.
    std::string error;
    const std::optional<Rect> bubble = FindControlRect(*m_scene, "TooltipCanvas/Tooltip/Bubble", error);
    const std::optional<Rect> bar = FindControlRect(*m_scene, "Canvas/ButtonMode", error);
    ASSERT_TRUE(bubble && bar) << error;
    EXPECT_GE(bubble->x, bar->XMax());
    EXPECT_LE(bubble->XMax(), Screen::Width());

    // Moving onto another control starts the wait again; off the controls there is none.
    Run("move " + AtControl("Canvas/ButtonHistoryPrev") + "\nframes 1\n");
    EXPECT_EQ(tooltip(), "");
    Run("seconds 0.6\n");
    EXPECT_EQ(tooltip(), "Undo") << "a control with nothing to do still says what it is";
    Run("move 640 360\nseconds 0.6\n");
    EXPECT_EQ(tooltip(), "");

    // A press puts it away until the mouse comes onto a control again.
    const std::string zoom = AtControl("Canvas/ButtonCamera/ZoomIn");
    Run("move " + zoom + "\nseconds 0.6\n");
    EXPECT_EQ(tooltip(), "Zoom in");
    Run("tap " + zoom + "\nseconds 0.6\n");
    EXPECT_EQ(tooltip(), "");

    // A finger resting on a control shows nothing.
    Run("move 640 360\nframes 1\n");
    InputInjector finger(m_scene->GetModule<Input>(), InputInjector::PointerKind::Touch);
    std::istringstream at(AtControl("Canvas/ButtonMode/Mode3"));
    float x, y;
    at >> x >> y;
    finger.PointerDown(InputInjector::FromTopLeft(x, y));
    Run("seconds 0.6\n");
    EXPECT_EQ(tooltip(), "");
    finger.PointerUp(InputInjector::FromTopLeft(x, y));
    Run("seconds 0.6\n");
    EXPECT_EQ(tooltip(), "");
}
