// The editing scene end to end: scripts drive the headless editor through the real input path and
// the tests read its state.
#include "tests/EditorFixture.h"

#include "app/setup/EditorControls.h"
#include "modes/EditTool.h"
#include "placing/BlockPlacer.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

TEST_F(Editor, StartsInAddModeWithTheFirstTemplateAndOneSnapshot) {
    const json s = State();
    EXPECT_EQ(s["mode"], SceneManager::MODE_ADD);
    EXPECT_EQ(s["selectMode"], SceneManager::SELECT_NONE);
    EXPECT_EQ(s["addBlock"]["id"], "block_cube");
    // The empty design is itself a snapshot, at index 0, so the first edit already has a state to
    // undo to.
    EXPECT_EQ(s["history"]["count"], 1);
    EXPECT_EQ(s["history"]["index"], 0);
    // The ground starts 20 cells wide and centred on the origin, so x runs from -10 to 10; the
    // edge cases below tap at 9.9 because of it.
    EXPECT_EQ(s["ground"][0], 20.0);
    EXPECT_TRUE(s["blocks"].empty());
}

TEST_F(Editor, AStillTapAddsAndAOnePixelWobbleOrbitsInstead) {
    Run(Tap({2.3f, 0, -1.7f}) + "frames 2\n");
    ExpectPositions(BlockPositions(), {{2.5f, 0.5f, -1.5f}});

    const float degree = camera->m_Degree;
    // At gives the window point as "x y" text for the script; it is read back into numbers here so
    // that the move can be aimed exactly one pixel to the right.
    const std::string at = At({4.3f, 0, 3.3f});
    std::istringstream in(at);
    float x, y;
    in >> x >> y;
    std::ostringstream wobble;
    // Down, move and up each get a frame of their own, so the one-pixel move is seen while the
    // pointer is still held and turns the press into a drag.
    wobble << "down " << x << " " << y << "\nframes 1\nmove " << x + 1 << " " << y << "\nframes 1\nup\nframes 2\n";
    Run(wobble.str());
    EXPECT_EQ(BlockPositions().size(), 1u);
    // Orbiting turns 0.2 degrees per pixel, the same rate that makes a 50-pixel drag 10 degrees in
    // the pinch and drag test.
    EXPECT_NEAR(camera->m_Degree, degree + 0.2f, 1e-4);
}

TEST_F(Editor, TappingFacesPlacesTheBlockInFront) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    ExpectPositions(BlockPositions(), {{0.5f, 0.5f, 0.5f}});
    // Top, the face toward -X, the face toward +Z (the camera looks from the -X, +Z side).
    Run(Tap({0.5f, 1.0f, 0.5f}) + "frames 2\n" + Tap({0.0f, 0.5f, 0.3f}) + "frames 2\n" + Tap({0.3f, 0.5f, 1.0f}) +
        "frames 2\n");
    // Each new block sits one cell out from the tapped face: the top at y 1 gives centre y 1.5,
    // the face at x 0 gives centre x -0.5, and the face at z 1 gives centre z 1.5.
    ExpectPositions(BlockPositions(), {{0.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.5f}});
}

// The ground panel is one collider scaled to the whole ground: near its edges the tapped cell is
// still the one under the pointer, not the one beyond the edge.
TEST_F(Editor, TapsNearTheGroundsEdgesAddInTheEdgeCells) {
    struct Case {
        Vector3 tap;
        Vector3 placed;
    };
    // A tap belongs to the cell that contains it: x -9.9 lies between -10 and -9, so the block's
    // centre is -9.5. Rounding outward would give -10.5, off the ground.
    const Case cases[] = {
        {{-9.9f, 0, 0.5f}, {-9.5f, 0.5f, 0.5f}}, {{0.5f, 0, -9.9f}, {0.5f, 0.5f, -9.5f}},
        {{9.9f, 0, 0.5f}, {9.5f, 0.5f, 0.5f}},   {{0.5f, 0, 9.9f}, {0.5f, 0.5f, 9.5f}},
        // On a ground grown to 30 cells in z.
        {{3.5f, 0, -14.9f}, {3.5f, 0.5f, -14.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tap at " << c.tap.x << ", " << c.tap.z);
        RunInFrame([&] { manager->clearBlock(); });
        // Only the last case needs this. The block's far side is at z -15, and the ground grows
        // equally both ways to reach it, so z becomes 2 x 15 = 30 cells. It has to exist before
        // the redraw and the frame below, or the tap would miss the ground.
        if (c.tap.z < -10) manager->createBlock("block_cube", {-0.5f, 0.5f, -14.5f}, Vector3(0.0f));
        manager->updateDraw();
        Run("frames 1\n" + Tap(c.tap) + "frames 2\n");
        const std::vector<Vector3> placed = BlockPositions();
        ASSERT_FALSE(placed.empty());
        // Only the newest block is compared, because the block that widened the ground is in the
        // list too.
        ExpectPositions({placed.back()}, {c.placed});
    }
}

TEST_F(Editor, LargerBlocksFitAroundTheTappedCell) {
    AddTemplate("long2", {2, 1, 1});
    AddTemplate("long3", {3, 1, 1});
    AddTemplate("tall2", {1, 2, 1});
    // Equally near candidates: the first in loop order wins.
    manager->SetAddBlock({"long2", Vector3(0.0f)});
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    EXPECT_NEAR(BlockPositions().back().x, 0.0f, 1e-4);
    // With the first taken by a neighbour, the next one. (The tap is off the cell's diagonal: seen
    // from the camera's 45 degrees, a ray to a point on it grazes the neighbour's corner edge exactly,
    // and which side of the edge a float lands on differs between machines, arm64's fused
    // multiply-adds against x86-64's separate ones.)
    manager->createBlock("block_cube", {-3.5f, 0.5f, 4.5f}, Vector3(0.0f));
    Run(Tap({-2.2f, 0, 4.6f}) + "frames 2\n");
    EXPECT_NEAR(BlockPositions().back().x, -2.0f, 1e-4);
    manager->SetAddBlock({"long3", Vector3(0.0f)});
    Run(Tap({5.5f, 0, 5.5f}) + "frames 2\n");
    EXPECT_NEAR(BlockPositions().back().x, 5.5f, 1e-4) << "the centred candidate";
    manager->SetAddBlock({"tall2", Vector3(0.0f)});
    Run(Tap({-4.5f, 0, 4.5f}) + "frames 2\n");
    EXPECT_NEAR(BlockPositions().back().y, 1.0f, 1e-4) << "covering y 0 to 2";
}

TEST_F(Editor, NewBlocksTurnTowardTheCameraQuadrant) {
    struct Case {
        float degree;
        float turn;
        float storedDegree;
    };
    // One degree from each quadrant, and then 200, which lies outside the half-turn range: it is
    // stored as 200 - 360 = -160 and turns the block as -135 does.
    const Case cases[] = {{135, 0, 135}, {45, -90, 45}, {-45, 180, -45}, {-135, 90, -135}, {200, 90, -160}};
    // Each case moves two cells along z, so its tap lands on bare ground and not on the block the
    // case before it placed.
    float z = -8.5f;
    for (const Case& c : cases) {
        // The pointer goes down first; the degree changes just before the release reads it.
        Run("down " + At({-6.5f, 0, z}) + "\nframes 1\n");
        camera->m_Degree = c.degree;
        Run("up\nframes 1\n");
        EXPECT_NEAR(camera->m_Degree, c.storedDegree, 1e-3);
        const json state = State();
        ASSERT_FALSE(state["blocks"].empty());
        const json& b = state["blocks"].back();
        const float y = b["rot"][1];
        // Angles are compared around the circle, since the same turn may be stored in several
        // ways. A stored 270 against -90 gives 360 + 720 = 1080, which is 0 modulo 360. The
        // minimum on the next line also accepts a difference just under 360.
        const float d = std::fmod(std::fabs(y - c.turn) + 720.0f, 360.0f);
        EXPECT_LT(std::min(d, 360.0f - d), 1e-3) << "degree " << c.degree;
        camera->m_Degree = 135;
        Run("frames 100\n");  // glide back before the next tap
        z += 2;
    }
}

TEST_F(Editor, DeleteModeRemovesExactlyTheTappedBlockAndRecordsItOneFrameLater) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n" + Tap({2.5f, 0, 0.5f}) + "frames 2\n");
    ASSERT_EQ(BlockPositions().size(), 2u);
    manager->SetMode(SceneManager::MODE_DELETE);
    const int count = State()["history"]["count"];
    // A tap on bare ground in delete mode must change neither the blocks nor the history; a
    // snapshot here would leave an undo step that does nothing.
    Run(Tap({-5.5f, 0, -5.5f}) + "frames 2\n");
    EXPECT_EQ(BlockPositions().size(), 2u);
    EXPECT_EQ(State()["history"]["count"], count);

    // The tap's release frame deletes; the snapshot comes one frame after.
    Run("down " + At({0.5f, 1.0f, 0.5f}) + "\nframes 1\nup\nframes 1\n");
    EXPECT_EQ(BlockPositions().size(), 1u);
    EXPECT_EQ(State()["history"]["count"], count);
    Run("frames 1\n");
    EXPECT_EQ(State()["history"]["count"], count + 1);
    ExpectPositions(BlockPositions(), {{2.5f, 0.5f, 0.5f}});
}

TEST_F(Editor, PinchZoomsWithinItsLimitsAndDragsOrbit) {
    // Spreading by 50 pixels zooms in by 1; the first frame only records the distance.
    Run("pinch 640 360 100 150 10\n");
    EXPECT_NEAR(camera->m_Scale, 9.0f, 1e-3);
    Run("pinch 640 360 100 1270 40\n");
    EXPECT_EQ(camera->m_Scale, 1.0f);
    Run("pinch 640 360 1270 10 40\nframes 1\npinch 640 360 1270 10 40\n");  // the fingers stay in the window
    EXPECT_EQ(camera->m_Scale, 30.0f);

    // A new pinch straight after the last one, or a pinch that goes on with another pair of fingers,
    // starts from its own first distance: the last pinch's says nothing about it.
    // Below the mode bar and above the camera pad, so no finger lands on a control.
    Run("pinch 640 360 100 200 1\npinch 640 520 1000 1100 1\n");
    EXPECT_NEAR(camera->m_Scale, 26.0f, 1e-3);
    InputInjector inject(m_scene->GetModule<Input>());
    inject.TouchDown(0, {600, 360});
    inject.TouchDown(1, {700, 360});
    inject.TouchDown(2, {1200, 360});
    m_scene->RunFrame();
    inject.TouchUp(0, {600, 360});
    m_scene->RunFrame();
    m_scene->RunFrame();  // fingers 1 and 2 are the pinch now, 500 pixels apart
    inject.TouchMove(2, {1150, 360});
    m_scene->RunFrame();
    EXPECT_NEAR(camera->m_Scale, 27.0f, 1e-3) << "only the 50 pixels fingers 1 and 2 closed count";
    // A finger left down after the pinch neither orbits nor taps.
    const float degreeBefore = camera->m_Degree, angleBefore = camera->m_Angle;
    inject.TouchUp(1, {700, 360});
    m_scene->RunFrame();
    inject.TouchMove(2, {1000, 300});
    m_scene->RunFrame();
    inject.TouchUp(2, {1000, 300});
    m_scene->RunFrame();
    Run("frames 2\n");
    EXPECT_EQ(camera->m_Degree, degreeBefore);
    EXPECT_EQ(camera->m_Angle, angleBefore);

    const float degree = camera->m_Degree, angle = camera->m_Angle;
    Run("drag 300 400 350 400 5\nframes 1\n");
    EXPECT_NEAR(camera->m_Degree, degree + 10.0f, 1e-3);
    Run("drag 300 400 300 350 5\nframes 1\n");  // 50 pixels up the screen
    EXPECT_NEAR(camera->m_Angle, angle - 10.0f, 1e-3);
    EXPECT_EQ(BlockPositions().size(), 0u) << "drags are not taps";
}

TEST_F(Editor, TheGroundWidensForAFarBlockAndShrinksInTheFrameThatRemovesIt) {
    auto widen = [&] {
        manager->createBlock("block_cube", {12.5f, 0.5f, 0.5f}, Vector3(0.0f));
        manager->updateDraw();
        Run("frames 1\n");
        ASSERT_EQ(State()["ground"], json::array({26.0, 1.0, 20.0}));
    };
    widen();
    manager->SetMode(SceneManager::MODE_DELETE);
    // A frame for the mode bar to hide the palette's actions, which the block lies under.
    Run("frames 1\ndown " + At({12.5f, 1.0f, 0.5f}) + "\nframes 1\nup\nframes 1\n");
    ASSERT_EQ(BlockPositions().size(), 0u) << "the tap deleted the block";
    EXPECT_EQ(State()["ground"], json::array({20.0, 1.0, 20.0})) << "after a tap delete";

    widen();
    RunInFrame([&] { manager->BlankBlock(); });
    EXPECT_EQ(State()["ground"], json::array({20.0, 1.0, 20.0})) << "after a new design";
}

TEST_F(Editor, MergedObjectsFollowTheMaterialsAndSurviveRepeatedRequests) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    manager->SetAddBlock({"block_cylinder", Vector3(0.0f)});
    Run(Tap({3.5f, 0, 0.5f}) + "frames 2\n" + Tap({5.5f, 0, 0.5f}) + "frames 2\n");
    // Three blocks were added, but the two cylinders share a material, so they merge into one
    // object beside the cube's.
    EXPECT_EQ(State()["mergedObjects"], 2) << "one merged object per distinct material";

    // Several requests before a single frame must still end in one set of merged objects, with
    // none left over from the earlier requests.
    manager->updateDraw();
    manager->updateDraw();
    manager->updateDraw();
    Run("frames 2\n");
    EXPECT_EQ(State()["mergedObjects"], 2);

    RunInFrame([&] {
        manager->clearBlock();
        manager->updateDraw();
    });
    Run("frames 1\n");
    EXPECT_EQ(State()["mergedObjects"], 0) << "an empty design leaves none behind";
}

TEST_F(Editor, ModeButtonsSwitchModesAndAClickOnAControlNeverReachesTheScene) {
    // Zoomed in, the ground lies behind every control.
    camera->m_Scale = 2;
    Run("frames 2\n");
    Run("click Canvas/ButtonMode/Mode2\nframes 1\n");
    EXPECT_EQ(State()["mode"], SceneManager::MODE_DELETE);
    // The first click goes back to add mode; the second is made while already in it, when a click
    // that leaked through to the ground would place a block. A single click could not show that.
    Run("click Canvas/ButtonMode/Mode1\nframes 1\nclick Canvas/ButtonMode/Mode1\nframes 1\n");
    EXPECT_EQ(State()["mode"], SceneManager::MODE_ADD);
    EXPECT_TRUE(State()["blocks"].empty()) << "a click on a button adds nothing behind it";
    Run("click Canvas/ButtonCamera/Reset\nframes 1\n");
    EXPECT_TRUE(State()["blocks"].empty());
}

TEST_F(Editor, TheCurrentModeIsFilledWithTheAccentAndAButtonWithNothingToDoIsFaint) {
    // How a control is drawn: its fill's colour and its icon's.
    struct Look {
        Color fill, icon;
    };
    auto look = [&](const char* path) {
        SceneObject* o = m_scene->Find(path);
        return Look{o->GetComponent<UiImage>()->DrawColor(), o->FindChild("Text")->GetComponent<Text>()->DrawColor()};
    };
    // Colours count as equal within 0.02 per channel. Alpha is included, so a faded colour does
    // not pass for its opaque self.
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f &&
               std::abs(a.a - b.a) < 0.02f;
    };
    const Color white{1, 1, 1, 1};
    Run("frames 2\n");
    // The editor starts in add mode, so Mode1 is the current one, and its history holds a single
    // snapshot, so there is nothing to undo.
    const Look current = look("Canvas/ButtonMode/Mode1"), other = look("Canvas/ButtonMode/Mode2");
    const Look nothingToUndo = look("Canvas/ButtonHistoryPrev");
    EXPECT_TRUE(near(current.fill, editor_controls::kAccent));
    EXPECT_TRUE(near(current.icon, white));
    EXPECT_TRUE(near(other.icon, editor_controls::kInk));
    EXPECT_GT(other.fill.r, 0.95f);
    // Greyed: see-through, its icon faded, and nothing like the current mode.
    EXPECT_LT(nothingToUndo.fill.a, 0.6f);
    EXPECT_LT(nothingToUndo.icon.a, 0.6f);
    EXPECT_FALSE(near(nothingToUndo.fill, current.fill));
    Run("click Canvas/ButtonMode/Mode2\nframes 1\n");
    EXPECT_TRUE(near(look("Canvas/ButtonMode/Mode2").fill, editor_controls::kAccent));
    EXPECT_TRUE(near(look("Canvas/ButtonMode/Mode1").icon, editor_controls::kInk));
}

TEST_F(Editor, UndoAndRedoButtonsStepThroughTheHistory) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n" + Tap({2.5f, 0, 0.5f}) + "frames 2\n");
    Run("click Canvas/ButtonHistoryPrev\nseconds 1\n");
    EXPECT_EQ(BlockPositions().size(), 1u);
    Run("click Canvas/ButtonHistoryNext\nseconds 1\n");
    EXPECT_EQ(BlockPositions().size(), 2u);
    // Index 0 is the empty design, 1 has one block and 2 has both, so redo is back at the newest
    // snapshot.
    EXPECT_EQ(State()["history"]["index"], 2);
}

TEST_F(Editor, EachWheelNotchZoomsByOneFactorInBothProjectionsAtEveryZoomWithinThePinchsLimits) {
    // The on-screen height of a cube standing at the orbit's centre, as the main camera shows it.
    auto shownHeight = [&] {
        const Camera* view = m_editor.camera->GetComponent<Camera>();
        float low = 1e9f, high = -1e9f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p((corner & 1) - 0.5f, (corner & 2 ? 0.5f : -0.5f), (corner & 4 ? 0.5f : -0.5f));
            const float y = view->WorldToScreenPoint(camera->m_Center + p).y;
            low = std::min(low, y), high = std::max(high, y);
        }
        return high - low;
    };
    // The camera takes a zoom in its next step and places itself after it: two frames.
    auto notch = [&](float notches) { Run("wheel 640 360 " + std::to_string(notches) + "\nframes 2\n"); };
    for (int mode : {1, 0}) {
        Preferences::Shared().SetInt("CameraMode", mode);
        for (float scale : {20.0f, 10.0f, 3.0f}) {
            SCOPED_TRACE(::testing::Message() << (mode ? "orthographic" : "perspective") << " at " << scale);
            camera->SetScale(scale);
            Run("frames 2\n");
            const float before = shownHeight();
            notch(1);
            const float factor = shownHeight() / before;
            EXPECT_NEAR(factor, SceneManager::kWheelZoomStep, 0.01f) << "away from the user zooms in";
            notch(-1);
            EXPECT_NEAR(camera->m_Scale, scale, 1e-4f) << "and a notch back undoes it";
        }
    }
    Preferences::Shared().SetInt("CameraMode", 1);
    notch(-100);
    EXPECT_EQ(camera->m_Scale, 30.0f);
    notch(100);
    EXPECT_EQ(camera->m_Scale, 1.0f);
    Run("wheel 54 284 -3\nframes 1\n");  // over the mode bar: the controls take it
    EXPECT_EQ(camera->m_Scale, 1.0f);
}

TEST_F(Editor, AMiddleDragPansTheViewWithWhatIsUnderTheMouseAndATouchDragDoesNot) {
    const Camera* view = m_editor.camera->GetComponent<Camera>();
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode ? "orthographic" : "perspective");
        Preferences::Shared().SetInt("CameraMode", mode);
        Run("frames 2\n");
        // The point of the plane through the orbit's centre that shows under the press.
        const Vector3 grabbed = camera->ScreenToWorldPoint(Vector3(InputInjector::FromTopLeft(640, 360), 0.0f));
        const float angle = camera->m_Angle, degree = camera->m_Degree;
        Run("middledrag 640 360 760 300 6\nframes 1\n");
        const Vector3 shown = view->WorldToScreenPoint(grabbed);
        EXPECT_NEAR(shown.x, 760, 0.5f);
        EXPECT_NEAR(Screen::Height() - shown.y, 300, 0.5f);
        EXPECT_EQ(camera->m_Angle, angle) << "no orbit";
        EXPECT_EQ(camera->m_Degree, degree);
        EXPECT_TRUE(State()["blocks"].empty()) << "and no tap";
    }
    Preferences::Shared().SetInt("CameraMode", 1);
    // Begun over a control it pans nothing; a finger's drag orbits, as touch has no pan gesture.
    const Vector3 centre = camera->m_Center;
    Run("middledrag " + AtControl("Canvas/ButtonMode/Mode1") + " 700 500 6\nframes 1\n");
    EXPECT_EQ(camera->m_Center, centre);
    InputInjector finger(m_scene->GetModule<Input>(), InputInjector::PointerKind::Touch);
    const float degree = camera->m_Degree;
    finger.PointerDown({640, 360});
    Run("frames 1\n");
    finger.PointerMove({700, 360});
    Run("frames 1\n");
    finger.PointerUp({700, 360});
    Run("frames 1\n");
    EXPECT_EQ(camera->m_Center, centre);
    EXPECT_NE(camera->m_Degree, degree);
}

// Another input path than the script (a backend, a test) may hand over any float: whatever arrives,
// the camera keeps finite values within its limits and the next tap still places a block.
TEST_F(Editor, GesturesOfAnySizeLeaveTheCameraFiniteAndTheEditorWorking) {
    InputInjector inject(m_scene->GetModule<Input>());
    const float nan = std::nanf(""), inf = INFINITY;
    auto frame = [&] { m_scene->RunFrame(); };
    // The fingers sit on either side of x 0, so their distance is twice the argument. For 3e38
    // that is 6e38, past the largest float of about 3.4e38, and the distance itself becomes
    // infinite.
    auto pinch = [&](float from, float to) {
        inject.TouchDown(0, {-from, 360});
        inject.TouchDown(1, {from, 360});
        frame();
        inject.TouchMove(0, {-to, 360});
        inject.TouchMove(1, {to, 360});
        frame();
        inject.TouchUp(0, {-to, 360});
        inject.TouchUp(1, {to, 360});
        frame();
    };
    auto drag = [&](const Vector2& from, const Vector2& to) {
        inject.PointerDown(from);
        frame();
        inject.PointerMove(to);
        frame();
        inject.PointerUp(to);
        frame();
    };
    auto expectSound = [&](const char* what) {
        SCOPED_TRACE(what);
        // Comparisons with NaN are false, so this range check rejects a NaN zoom as well as one
        // outside the limits.
        EXPECT_TRUE(camera->m_Scale >= CameraAngle::MIN_SCALE && camera->m_Scale <= CameraAngle::MAX_SCALE);
        for (float v : {camera->m_Angle, camera->m_Degree, camera->m_Distance, camera->m_Center.x})
            EXPECT_TRUE(std::isfinite(v)) << v;
        // The camera object's own position and angles are checked too, because a bad value could
        // reach them even when the orbit settings look right.
        const Vector3 p = m_editor.camera->Position(), e = m_editor.camera->LocalEulerAngles();
        for (float v : {p.x, p.y, p.z, e.x, e.y}) EXPECT_TRUE(std::isfinite(v)) << v;
    };
    pinch(1, 1e30f);
    expectSound("pinch out to 1e30");
    pinch(1e30f, 1);
    expectSound("pinch in from 1e30");
    pinch(3e38f, -3e38f);
    expectSound("pinch across 3e38");
    pinch(nan, inf);
    expectSound("pinch of NaN and infinity");
    // Both ends are finite, but the movement between them is 6e38 and overflows to infinity.
    drag({-3e38f, -3e38f}, {3e38f, 3e38f});
    expectSound("drag across 3e38");
    drag({640, 360}, {nan, inf});
    expectSound("drag to NaN");
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = nan;
    m_scene->GetModule<Input>().QueueEvent(wheel);
    frame();
    expectSound("wheel of NaN");

    // The gestures may have left the orbit anywhere within its limits. It is put back to a known
    // view and given frames to glide there, so that the tapped cells can be worked out and hit.
    camera->m_Angle = 45;
    camera->m_Degree = 135;
    Run("frames 60\n");
    for (int mode : {1, 0}) {
        Preferences::Shared().SetInt("CameraMode", mode);
        Run("frames 1\n");
        const size_t before = BlockPositions().size();
        // The mode shifts the tap: mode 1 uses x 3.5 and mode 0 uses x 0.5, so the second tap
        // finds an empty cell and not the first one's block.
        Run(Tap({0.5f + mode * 3, 0, 0.5f}) + "frames 2\n");
        EXPECT_EQ(BlockPositions().size(), before + 1) << "camera mode " << mode;
    }
}

TEST_F(Editor, RebuildBucketsFollowMaterialNamesCopiesAndWhatIsShown) {
    SceneObject* a = manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, Vector3(0.0f));
    SceneObject* b = manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, Vector3(0.0f));
    // A per-object copy of the material ("Cube (Instance)") shares the bucket of the material met first.
    b->FindChild("Texture/Face")->GetComponent<MeshRenderer>()->GetMaterial()->m_Color = Color{1, 0, 0, 1};
    RunInFrame([&] { manager->updateDraw(); });
    Run("frames 1\n");
    std::vector<SceneObject*> merged;
    m_scene->FindAllWithTag("CombineMesh", merged);
    ASSERT_EQ(merged.size(), 1u);
    // Block a was created first, so the bucket carries its plain material and b's red copy joins
    // it. The name, not the material object, is what keeps the two together.
    EXPECT_EQ(merged[0]->GetComponent<MeshRenderer>()->SharedMaterial()->m_Name, "Cube");

    // Picking a block makes a working copy: its transparent shell is one more bucket.
    manager->SetMode(SceneManager::MODE_POINT);
    Run(Tap({0.5f, 1.0f, 0.5f}) + "frames 2\n");
    ASSERT_EQ(State()["selection"].size(), 1u);
    EXPECT_EQ(State()["mergedObjects"], 2);

    // A deactivated "Texture" child hides every face of its block, active or not.
    manager->ReleaseSelectBlock(false);
    a->FindChild("Texture")->SetActive(false);
    b->FindChild("Texture")->SetActive(false);
    RunInFrame([&] { manager->updateDraw(); });
    Run("frames 1\n");
    EXPECT_EQ(State()["mergedObjects"], 0);
}

TEST_F(Editor, SetModeStoresAnyValueButOnlyEditModesResetTheSelectMode) {
    struct Case {
        int mode;
        int selectModeAfter;
    };
    const Case cases[] = {{0, SceneManager::SELECT_MOVE}, {6, SceneManager::SELECT_MOVE}, {3, SceneManager::SELECT_NONE},
                          {SceneManager::MODE_FILL, SceneManager::SELECT_NONE}};
    for (const Case& c : cases) {
        manager->m_SelectMode = SceneManager::SELECT_MOVE;
        manager->SetMode(c.mode);
        EXPECT_EQ(manager->m_Mode, c.mode);
        EXPECT_EQ(manager->m_SelectMode, c.selectModeAfter) << "mode " << c.mode;
    }
}

namespace {
// A mode the editor does not have: a tap stacks two blocks of the current entry where add mode would
// put one.
class StackTool final : public EditTool {
public:
    void Tap(const Vector2& screen) override {
        const EditBlock& entry = m_links.services->GetAddBlock();
        SceneObject* first = m_links.placer->placeBlock(screen, entry);
        if (!first) return;
        m_links.placer->createBlock(entry.id, first->LocalPosition() + Vector3(0, 1, 0), first->LocalEulerAngles());
        m_links.services->updateDraw();
        m_links.services->AddHistory(HistoryStep::Now);
    }
};
}  // namespace

TEST_F(Editor, ANewModeIsOneToolAndOneLineOfTheModeTable) {
    manager->SetTool(6, std::make_unique<StackTool>());
    manager->m_SelectMode = SceneManager::SELECT_MOVE;
    manager->SetMode(6);
    EXPECT_EQ(manager->m_SelectMode, SceneManager::SELECT_NONE) << "a mode with a tool is an edit mode";
    Run(Tap({2.3f, 0, -1.7f}) + "frames 2\n");
    ExpectPositions(BlockPositions(), {{2.5f, 0.5f, -1.5f}, {2.5f, 1.5f, -1.5f}});
    EXPECT_EQ(State()["history"]["count"], 2);
    // The modes it sits beside are untouched.
    manager->SetMode(SceneManager::MODE_ADD);
    Run(Tap({4.3f, 0, 3.3f}) + "frames 2\n");
    EXPECT_EQ(BlockPositions().size(), 3u);
}

TEST_F(Editor, WorkingCopiesGrowByATenthOfACellOnEachSide) {
    AddTemplate("long2", {2, 1, 1});
    struct Case {
        const char* id;
        bool temp;
        Vector3 scale;
    };
    // The growth is a fixed 0.2 cells per axis, not a ratio, so the scale depends on the size: a
    // side of 1 becomes 1.2 / 1 = 1.2, while the side of 2 becomes 2.2 / 2 = 1.1.
    const Case cases[] = {{"block_cube", false, {1, 1, 1}}, {"block_cube", true, {1.2f, 1.2f, 1.2f}},
                          {"long2", true, {1.1f, 1.2f, 1.2f}}};
    for (const Case& c : cases) {
        SceneObject* block = m_scene->Instantiate(*manager->GetPrefab(c.id), manager->m_GroupBlock.Get());
        Block* b = block->GetComponent<Block>();
        b->Create(c.id, c.temp);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(block->LocalScale()[a], c.scale[a], 1e-5f) << c.id << " temp " << c.temp;
        // Exactly one of the two looks is on: a placed block has its "Texture" child active, and a
        // working copy has the "Shape" renderer enabled in its place.
        EXPECT_EQ(block->FindChild("Texture")->ActiveSelf(), !c.temp);
        EXPECT_EQ(block->FindChild("Shape")->GetComponent<MeshRenderer>()->IsEnabled(), c.temp);
    }
}

TEST_F(Editor, ToastsStartedASecondApartShowTheLaterTextAndEndWithTheFirst) {
    RunInFrame([&] { manager->ShowToast("Successful."); });
    Run("seconds 1\n");
    RunInFrame([&] { manager->ShowToast("Second"); });
    EXPECT_EQ(State()["toast"]["text"], "Second");
    EXPECT_TRUE(State()["toast"]["visible"]);
    // This is 1.95 seconds after the first toast, just inside its two seconds.
    Run("seconds 0.95\n");
    EXPECT_TRUE(State()["toast"]["visible"]);
    // Now 2.05 seconds have passed since the first toast but only 1.05 since the second: a later
    // toast replaces the text without extending the time.
    Run("seconds 0.1\n");
    EXPECT_FALSE(State()["toast"]["visible"]) << "the first toast's two seconds are up";
}
