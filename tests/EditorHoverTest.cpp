// What a resting mouse shows: the tooltip of the control under it, and in add mode the block a click
// would add. Touch input shows neither, as a finger has no hover.
#include "tests/EditorFixture.h"

#include "platform/input/InputInjector.h"
#include "platform/render/Display.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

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
    EXPECT_EQ(tooltip(), "Undo (Ctrl+Z)") << "a control with nothing to do still says what it is, and its shortcut";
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

namespace {
// The block the preview shows, as the dump tells it; false when none shows.
bool Preview(const json& state, Vector3& pos) {
    if (state["preview"].is_null()) return false;
    EXPECT_EQ(state["preview"]["id"], state["addBlock"]["id"]);
    pos = Vector3(state["preview"]["pos"][0], state["preview"]["pos"][1], state["preview"]["pos"][2]);
    return true;
}
}  // namespace

TEST_F(Editor, TheAddPreviewShowsExactlyWhereTheNextClickPutsTheBlock) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    manager->SetAddBlock({"block_prism", Vector3(0, 90, 0)});
    // Ground cells near and far, the block's top, its faces toward -X and +Z, and the cell above a
    // block added a moment before, with the camera turned into another quadrant on the way.
    const Vector3 points[] = {{2.3f, 0, -1.7f}, {-6.5f, 0, 7.2f}, {0.5f, 1.0f, 0.5f},
                              {0.0f, 0.5f, 0.3f}, {0.3f, 0.5f, 1.0f}, {0.5f, 2.0f, 0.5f}};
    for (const Vector3& point : points) {
        SCOPED_TRACE(::testing::Message() << "pointing at " << point.x << ", " << point.y << ", " << point.z);
        Run("move " + At(point) + "\nframes 1\n");
        Vector3 shown;
        ASSERT_TRUE(Preview(State(), shown));
        const Quaternion shownTurn = manager->m_PreviewBlock->LocalRotation();
        const size_t before = BlockPositions().size();
        Run(Tap(point) + "frames 1\n");
        ASSERT_EQ(BlockPositions().size(), before + 1);
        ExpectNear(BlockPositions().back(), shown, 1e-5f, "the block lands where the preview was");
        SceneObject* added = manager->m_GroupBlock->Children().back();
        EXPECT_LT(1 - std::abs(glm::dot(added->LocalRotation(), shownTurn)), 1e-6f) << "and turned the same way";
        camera->m_Degree -= 100;
        Run("frames 30\n");
    }
}

TEST_F(Editor, TheAddPreviewIsNeitherABlockNorHistoryAndShowsNoneWhereTheAddWouldRefuse) {
    Run("move " + At({3.5f, 0, 3.5f}) + "\nframes 1\n");
    const json state = State();
    Vector3 shown;
    ASSERT_TRUE(Preview(state, shown));
    ExpectNear(shown, {3.5f, 0.5f, 3.5f});
    EXPECT_TRUE(state["blocks"].empty());
    EXPECT_EQ(state["history"]["count"], 1);
    EXPECT_EQ(state["ground"][0], 20.0);
    EXPECT_NE(manager->m_PreviewBlock->Tag(), SceneManager::STR_BLOCK);
    EXPECT_EQ(manager->m_PreviewBlock->GetComponent<Block>(), nullptr);
    // Saved while it shows, the design is empty.
    ASSERT_TRUE(manager->SaveBlockFile("hovered"));
    ASSERT_TRUE(manager->OpenBlockFile("hovered"));
    Run("frames 2\n");
    EXPECT_TRUE(State()["blocks"].empty());

    // A cell between two blocks where a 3-cell entry has no room: no preview, and a click adds nothing.
    // The camera looks along z, so neither block hides the cell.
    camera->m_Degree = 180;
    Run("frames 80\n");
    AddTemplate("long3", {3, 1, 1});
    manager->createBlock("block_cube", {-0.5f, 0.5f, 0.5f}, Vector3(0.0f));
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, Vector3(0.0f));
    manager->SetAddBlock({"long3", Vector3(0.0f)});
    Run("move " + At({0.5f, 0, 0.5f}) + "\nframes 1\n");
    EXPECT_FALSE(Preview(State(), shown)) << State()["preview"].dump();
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    EXPECT_EQ(BlockPositions().size(), 2u);
    // The sky behind the ground's far edge: nothing is hit.
    manager->SetAddBlock({"block_cube", Vector3(0.0f)});
    Run("move 640 8\nframes 1\n");
    EXPECT_FALSE(Preview(State(), shown));
}

TEST_F(Editor, TheAddPreviewShowsOnlyForAHoveringMouseInAddMode) {
    const std::string ground = At({2.5f, 0, 0.5f});
    Vector3 shown;
    Run("move " + ground + "\nframes 1\n");
    ASSERT_TRUE(Preview(State(), shown));
    // Over a control a click reaches the control; in another mode it adds nothing.
    Run("move " + AtControl("Canvas/ButtonMode/Mode2") + "\nframes 1\n");
    EXPECT_FALSE(Preview(State(), shown));
    Run("click Canvas/ButtonMode/Mode2\nmove " + ground + "\nframes 1\n");
    EXPECT_FALSE(Preview(State(), shown));
    Run("click Canvas/ButtonMode/Mode1\nmove " + ground + "\nframes 1\n");
    ASSERT_TRUE(Preview(State(), shown));
    // A held button orbits; while it is down nothing is previewed. Its release adds the block, and in
    // the same frame the preview moves on to a cell beside it.
    Run("down " + ground + "\nframes 1\n");
    EXPECT_FALSE(Preview(State(), shown));
    Run("up\nframes 1\n");
    ASSERT_TRUE(Preview(State(), shown));
    EXPECT_GT(glm::distance(shown, BlockPositions().back()), 0.5f);
    // A finger has no hover: not while it rests on the ground, nor after it lifts.
    std::istringstream at(ground);
    float x, y;
    at >> x >> y;
    InputInjector finger(m_scene->GetModule<Input>(), InputInjector::PointerKind::Touch);
    finger.PointerDown(InputInjector::FromTopLeft(x, y));
    Run("frames 10\n");
    EXPECT_FALSE(Preview(State(), shown));
    finger.PointerUp(InputInjector::FromTopLeft(x, y));
    Run("frames 10\n");
    EXPECT_FALSE(Preview(State(), shown));
    EXPECT_EQ(BlockPositions().size(), 2u) << "the finger's tap added its block all the same";
    // The mouse leaving the window takes the preview with it.
    Run("move " + ground + "\nframes 1\n");
    EXPECT_TRUE(Preview(State(), shown));
    InputEvent leave;
    leave.type = InputEvent::Type::MouseLeave;
    m_scene->GetModule<Input>().QueueEvent(leave);
    Run("frames 1\n");
    EXPECT_FALSE(Preview(State(), shown));
}

TEST_F(Editor, InDeleteAndPointModesTheBlockAClickWouldTakeIsOutlined) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, Vector3(0.0f));
    manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, Vector3(0.0f));
    Run("frames 2\n");
    const json blocks = State()["blocks"];
    auto pixel = [&](int i) { return blocks[i]["pixel"][0].dump() + " " + blocks[i]["pixel"][1].dump(); };
    const std::string ground = At({4.5f, 0, -3.5f});
    auto outline = [&] { return State()["outline"]; };

    Run("move " + pixel(1) + "\nframes 1\n");
    EXPECT_TRUE(outline().is_null()) << "adding shows where the block goes instead";
    Run("click Canvas/ButtonMode/Mode2\nmove " + pixel(1) + "\nframes 1\n");
    EXPECT_EQ(outline(), 1);
    Run("move " + pixel(0) + "\nframes 1\n");
    EXPECT_EQ(outline(), 0) << "it follows the mouse";
    Run("move " + ground + "\nframes 1\n");
    EXPECT_TRUE(outline().is_null()) << "nothing under the mouse";
    // A click removes exactly the block outlined; the outline goes with it.
    Run("move " + pixel(0) + "\nframes 1\ntap " + pixel(0) + "\nframes 2\n");
    ASSERT_EQ(BlockPositions().size(), 1u);
    ExpectNear(BlockPositions()[0], {2.5f, 0.5f, 0.5f});
    EXPECT_TRUE(outline().is_null());
    EXPECT_NE(manager->m_OutlineBlock->Tag(), SceneManager::STR_BLOCK);
    EXPECT_EQ(manager->m_OutlineBlock->GetComponent<Block>(), nullptr);

    // Point mode while a tap picks; not while the selection is moved, when a tap steps it instead.
    const std::string left = State()["blocks"][0]["pixel"][0].dump() + " " + State()["blocks"][0]["pixel"][1].dump();
    Run("click Canvas/ButtonMode/Mode3\nmove " + left + "\nframes 1\n");
    EXPECT_EQ(outline(), 0);
    Run("tap " + left + "\nframes 1\nmove " + left + "\nframes 1\n");
    EXPECT_EQ(State()["selection"].size(), 1u);
    EXPECT_EQ(outline(), 0) << "a selected block is outlined too: a click lets it go";
    Run("click Canvas/ButtonSelectMode/SelectMode2\nmove " + left + "\nframes 1\n");
    EXPECT_TRUE(outline().is_null());
    // Over a control, and for a finger, nothing is outlined.
    Run("click Canvas/ButtonSelectMode/SelectMode0\nmove " + AtControl("Canvas/ButtonMode/Mode3") + "\nframes 1\n");
    EXPECT_TRUE(outline().is_null());
    std::istringstream at(left);
    float x, y;
    at >> x >> y;
    InputInjector finger(m_scene->GetModule<Input>(), InputInjector::PointerKind::Touch);
    finger.PointerDown(InputInjector::FromTopLeft(x, y));
    Run("frames 2\n");
    EXPECT_TRUE(outline().is_null());
    finger.PointerUp(InputInjector::FromTopLeft(x, y));
    Run("frames 2\n");
    // Another mode takes it away at once.
    Run("move " + left + "\nframes 1\n");
    EXPECT_EQ(outline(), 0);
    RunInFrame([&] { manager->SetMode(SceneManager::MODE_NONE); });
    Run("frames 1\n");
    EXPECT_TRUE(outline().is_null());
}

namespace {
class HoverPicture : public Editor {
protected:
    void SetUp() override {
        m_display = Display::OpenHeadless(640, 360);
        if (!m_display) return;
        Editor::SetUp();
        Screen::SetSize(640, 360);
    }
    void TearDown() override {
        Editor::TearDown();
        m_display.reset();
    }
    uint64_t Drawn() { return m_scene->GetModule<Renderer>().DrawnFrames(); }
    std::unique_ptr<Display> m_display;
};
}  // namespace

// A frame that would look like the last one is not drawn again: the outline coming, moving and going
// must each count as a change, or the picture would keep showing the old one.
TEST_F(HoverPicture, TheOutlineComingMovingAndGoingEachDrawAFrame) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, Vector3(0.0f));
    manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, Vector3(0.0f));
    Run("click Canvas/ButtonMode/Mode2\nmove " + At({4.5f, 0, -3.5f}) + "\nframes 90\n");
    const json blocks = State()["blocks"];
    auto pixel = [&](int i) { return blocks[i]["pixel"][0].dump() + " " + blocks[i]["pixel"][1].dump(); };
    const uint64_t settled = Drawn();
    Run("frames 5\n");
    ASSERT_EQ(Drawn(), settled) << "nothing changes, nothing is drawn";
    Run("move " + pixel(0) + "\nframes 3\n");
    ASSERT_EQ(State()["outline"], 0);
    EXPECT_EQ(Drawn(), settled + 1) << "the outline came";
    Run("move " + pixel(1) + "\nframes 3\n");
    EXPECT_EQ(Drawn(), settled + 2) << "it moved to the other block";
    Run("move " + At({4.5f, 0, -3.5f}) + "\nframes 3\n");
    EXPECT_EQ(Drawn(), settled + 3) << "it went";
}

// The add preview shows the entry's own colour, see-through, and its shape's colour without one.
TEST_F(Editor, TheAddPreviewShowsTheEntrysColour) {
    const auto previewColour = [&] {
        return manager->m_PreviewBlock->GetComponent<MeshRenderer>()->SharedMaterial()->m_Color;
    };
    const Color own = manager->m_PrefabBlocks[0]->FindChild("Texture")->Child(0)->GetComponent<MeshRenderer>()->SharedMaterial()->m_Color;
    Run("move " + At({3.5f, 0, 3.5f}) + "\nframes 1\n");
    EXPECT_EQ(BlockColor::FromColor(previewColour()), BlockColor::FromColor(own));
    manager->SetAddBlock({"block_cube", Vector3(0.0f), BlockColor(0x00ACC1)});
    Run("move " + At({2.5f, 0, 3.5f}) + "\nframes 1\n");
    EXPECT_EQ(BlockColor::FromColor(previewColour()), BlockColor(0x00ACC1));
    EXPECT_LT(previewColour().a, 1.0f) << "see-through";
}
