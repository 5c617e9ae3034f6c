// Fill mode: a drag from a ground cell or a block's face fills the row or rectangle of cells in that
// face's plane, shown first, placed on release as one undo step; cells the position rule refuses are
// skipped; a still press places one block; a pinch ends the stroke; a stroke holds 1,000 cells at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "modes/FillTool.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "tests/BinaryFixture.h"
#include "tests/EditorFixture.h"

using namespace editor_test;

namespace {

using Cell = std::tuple<float, float, float>;

// Reads "pos" from any list of objects that has it, so blocks, fill cells and preview blocks can
// be compared alike. A set drops order and duplicates, which is why some tests check the list's
// size as well.
std::set<Cell> CellsOf(const json& list) {
    std::set<Cell> out;
    for (const json& b : list) out.emplace(b["pos"][0], b["pos"][1], b["pos"][2]);
    return out;
}

// The unit cells from `a` to `b` (centres, inclusive on every axis).
std::set<Cell> Box(const Vector3& a, const Vector3& b) {
    // Corners may come in any order: x from 0.5 to -1.5 gives -1.5, -0.5 and 0.5. Halves are exact
    // in a float, so stepping by 1 reaches the last centre and the sets can be compared for
    // equality.
    std::set<Cell> out;
    for (float x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
        for (float y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (float z = std::min(a.z, b.z); z <= std::max(a.z, b.z); ++z) out.emplace(x, y, z);
    return out;
}

// Every test on this fixture starts in fill mode, entered by the mode button as a user would.
class Fill : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        Run("click Canvas/ButtonMode/Mode5\nframes 1\n");
        ASSERT_EQ(State()["mode"], SceneManager::MODE_FILL);
    }
    // A mouse press at `from`, held over two frames on the way, then at `to` (points of the editing
    // frame on the pressed face's plane); released when `release` says so.
    std::string Stroke(const Vector3& from, const Vector3& to, bool release = true) {
        // At turns a point into a pointer position while the script is being built, so a change of
        // camera has to come before this call. With release false the button stays down; the test
        // can read the stroke in progress and sends "up" itself.
        std::string s = "down " + At(from) + "\nframes 1\nmove " + At((from + to) * 0.5f) + "\nframes 1\nmove " + At(to) +
                        "\nframes 1\n";
        return release ? s + "up\nframes 1\n" : s;
    }
};

}  // namespace

TEST_F(Fill, TheStrokeFillsTheCellsOfThePressedFacesPlaneShownFirstAndPlacedAsOneStep) {
    struct Case {
        const char* what;
        std::vector<Vector3> standing;  // blocks there before the stroke
        Vector3 from, to;                // on the pressed face's plane
        std::vector<int> size;           // the readout's numbers
        Vector3 first, last;             // the cells filled, corner to corner
    };
    // Size counts cells along the two directions of the face: x from 0.5 to -1.5 and z from 0.5 to
    // -2.5 make 3 by 4. The cells lie half a unit outside the pressed face, so a wall drawn on the
    // face at x = 0 has its centres at x = -0.5.
    const Case cases[] = {
        {"a row on the ground", {}, {0.5f, 0, 0.5f}, {4.5f, 0, 0.5f}, {5, 1}, {0.5f, 0.5f, 0.5f}, {4.5f, 0.5f, 0.5f}},
        {"a rectangle on the ground, toward minus", {}, {0.5f, 0, 0.5f}, {-1.5f, 0, -2.5f}, {3, 4},
         {0.5f, 0.5f, 0.5f}, {-1.5f, 0.5f, -2.5f}},
        {"a floor on a block's top", {{0.5f, 0.5f, 0.5f}}, {0.5f, 1, 0.5f}, {2.5f, 1, 1.5f}, {3, 2},
         {0.5f, 1.5f, 0.5f}, {2.5f, 1.5f, 1.5f}},
        {"a wall on a face toward minus x", {{0.5f, 0.5f, 0.5f}}, {0, 0.5f, 0.5f}, {0, 2.5f, 2.5f}, {3, 3},
         {-0.5f, 0.5f, 0.5f}, {-0.5f, 2.5f, 2.5f}},
        {"a wall on a face toward plus z", {{0.5f, 0.5f, 0.5f}}, {0.5f, 0.5f, 1}, {-1.5f, 1.5f, 1}, {3, 2},
         {0.5f, 0.5f, 1.5f}, {-1.5f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty scene, so blocks from the previous one cannot be in the
        // way.
        RunInFrame([&] { manager->BlankBlock(); });
        Run("frames 2\n");
        for (const Vector3& p : c.standing) manager->createBlock("block_cube", p, Vector3(0.0f));
        // The standing blocks get their own history step before the steps are counted. What is
        // added after that belongs to the stroke.
        manager->AddHistory(HistoryStep::Now);
        const int steps = State()["history"]["count"];

        Run(Stroke(c.from, c.to, false));
        const json during = State();
        ASSERT_TRUE(during["fill"].is_object());
        EXPECT_EQ(during["fill"]["size"], json(c.size));
        const std::set<Cell> want = Box(c.first, c.last);
        EXPECT_EQ(CellsOf(during["fill"]["cells"]), want);
        EXPECT_EQ(CellsOf(during["preview"]["blocks"]), want) << "every cell shows before it is placed";
        EXPECT_EQ(during["blocks"].size(), c.standing.size()) << "nothing is placed before the release";

        Run("up\nframes 1\n");
        const json after = State();
        EXPECT_TRUE(after["fill"].is_null());
        // Taking out the blocks that stood before leaves the ones the stroke placed.
        std::set<Cell> placed = CellsOf(after["blocks"]);
        for (const Vector3& p : c.standing) placed.erase({p.x, p.y, p.z});
        EXPECT_EQ(placed, want);
        EXPECT_EQ(after["history"]["count"], steps + 1) << "one undo step for the whole stroke";
    }
}

TEST_F(Fill, CellsThePositionRuleRefusesShowAsRefusedAndAreSkipped) {
    manager->createBlock("block_cube", {1.5f, 0.5f, 1.5f}, Vector3(0.0f));
    // Four by three cells on the ground, twelve in all, one of which is the standing block's.
    Run(Stroke({0.5f, 0, 0.5f}, {3.5f, 0, 2.5f}, false));
    const json during = State();
    int refused = 0;
    for (const json& cell : during["fill"]["cells"]) {
        const bool taken = cell["pos"] == json::array({1.5, 0.5, 1.5});
        // The taken cell stays in the list and is marked; the other eleven must not be.
        EXPECT_EQ(cell["refused"], taken) << cell["pos"];
        refused += cell["refused"].get<bool>();
    }
    EXPECT_EQ(refused, 1);
    Run("up\nframes 1\n");
    EXPECT_EQ(State()["blocks"].size(), 12u) << "the standing block and 11 new ones";
}

TEST_F(Fill, AStillPressPlacesOneBlockAsATapInAddModeDoesByMouseOrByFinger) {
    // Both this point and the one moved to below lie in the cell from x 2 to 3 and z -2 to -1,
    // whose centre is (2.5, 0.5, -1.5).
    const std::string cell = At({2.3f, 0, -1.7f});
    // A press that wobbles within its cell, by the mouse and by a finger.
    const std::string strokes[] = {
        "down " + cell + "\nframes 1\nmove " + At({2.6f, 0, -1.4f}) + "\nframes 1\nup\nframes 1\n",
        "touchdown 0 " + cell + "\nframes 1\ntouchmove 0 " + At({2.6f, 0, -1.4f}) + "\nframes 1\ntouchup 0\nframes 1\n",
    };
    for (const std::string& stroke : strokes) {
        SCOPED_TRACE(stroke);
        RunInFrame([&] { manager->BlankBlock(); });
        Run("frames 2\n" + stroke);
        ExpectPositions(BlockPositions(), {{2.5f, 0.5f, -1.5f}});
        // The blank scene and the placed block. The second round gets 2 again, so blanking also
        // starts the history over.
        EXPECT_EQ(State()["history"]["count"], 2);
    }
    // A finger's stroke of several cells, as the mouse's.
    RunInFrame([&] { manager->BlankBlock(); });
    Run("frames 2\ntouchdown 0 " + At({0.5f, 0, 0.5f}) + "\nframes 1\ntouchmove 0 " + At({2.5f, 0, 0.5f}) +
        "\nframes 1\ntouchup 0\nframes 1\n");
    ExpectPositions(BlockPositions(), {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {2.5f, 0.5f, 0.5f}});
}

TEST_F(Fill, APinchEndsTheStrokeWithNothingPlacedAndNothingLeftShowing) {
    // Four by two cells are under way before the second finger comes down.
    Run("touchdown 0 " + At({0.5f, 0, 0.5f}) + "\nframes 1\ntouchmove 0 " + At({3.5f, 0, 1.5f}) + "\nframes 1\n");
    ASSERT_TRUE(State()["fill"].is_object());
    EXPECT_TRUE(TreeEntry("Canvas/FillReadout").is_object()) << "the readout shows while the stroke lasts";
    // The second finger lands and moves while the first is still down. Lifting both must not count
    // as the release that places blocks.
    Run("touchdown 1 " + At({-2.5f, 0, -2.5f}) + "\nframes 1\ntouchmove 1 " + At({-3.5f, 0, -3.5f}) +
        "\nframes 1\ntouchup 0\ntouchup 1\nframes 2\n");
    const json state = State();
    EXPECT_TRUE(state["fill"].is_null());
    EXPECT_TRUE(state["preview"].is_null());
    EXPECT_TRUE(state["blocks"].empty());
    // Just the starting state: an abandoned stroke leaves no step to undo.
    EXPECT_EQ(state["history"]["count"], 1);
    EXPECT_TRUE(TreeEntry("Canvas/FillReadout").is_null());
}

TEST_F(Fill, AStrokeHoldsAThousandCellsAtMostAndItsReadoutSaysWhenItStopsGrowing) {
    // The view has to take in far more ground than usual. It is set before Stroke is called,
    // because the pointer positions are worked out from the camera.
    camera->m_Scale = 30;
    Run("frames 2\n");
    // Up the screen, clear of the palette strip along the bottom: 33 x 33 cells reached.
    Run(Stroke({-5.5f, 0, 5.5f}, {26.5f, 0, -26.5f}, false));
    // From -5.5 to 26.5 there are 33 cells, so the drag asks for 33 * 33 = 1089, over the limit of
    // 1,000.
    const json fill = State()["fill"];
    const int columns = fill["size"][0], rows = fill["size"][1];
    EXPECT_TRUE(fill["capped"]);
    EXPECT_LE(columns * rows, FillTool::kMaxCells);
    // Together with the check above this gives a range: 31 by 32, for instance, is 992 and would
    // pass, while a stroke cut down to a thin strip would not.
    EXPECT_GT(columns * rows, 950) << "the shape dragged, a little smaller";
    // The two bytes are the multiplication sign in UTF-8.
    EXPECT_EQ(fill["readout"], std::to_string(columns) + " \xC3\x97 " + std::to_string(rows) + "\nat most 1,000");
    EXPECT_EQ(TreeText("Canvas/FillReadout/Text"), fill["readout"]);
    Run("up\nframes 1\n");
    EXPECT_EQ(State()["blocks"].size(), static_cast<size_t>(columns * rows));
}

TEST_F(Fill, TheReadoutStandsBesideThePointerInsideTheWindow) {
    // One stroke ends to the side and one further up the screen, so the readout is tried at two
    // different places in the window.
    for (const Vector3& to : {Vector3(2.5f, 0, 0.5f), Vector3(0.5f, 0, -8.5f)}) {
        Run(Stroke({0.5f, 0, 0.5f}, to, false));
        const json entry = TreeEntry("Canvas/FillReadout");
        ASSERT_TRUE(entry.is_object());
        // At returns the position as script text, "x y", and is read back here as two numbers.
        std::istringstream at(At(to));
        float x = 0, y = 0;
        at >> x >> y;
        const json& r = entry["rect"];
        const float left = r["x"], top = r["y"], width = r["width"], height = r["height"];
        EXPECT_GE(left, 0);
        EXPECT_LE(left + width, Screen::Width());
        EXPECT_GE(top, 0);
        EXPECT_LE(top + height, Screen::Height());
        // Near the pointer, not under it.
        const float dx = std::max({left - x, 0.0f, x - (left + width)}), dy = std::max({top - y, 0.0f, y - (top + height)});
        // dx and dy are the gaps between pointer and readout, each 0 where the pointer lies within
        // the readout's span on that axis. With left at 120 and x at 100, dx is 20. Both being 0
        // would mean that the pointer is on the readout.
        EXPECT_GT(dx + dy, 0) << "the finger would cover it";
        EXPECT_LE(dx, 40);
        EXPECT_LE(dy, 40);
        Run("up\nframes 1\n");
    }
}

TEST_F(Fill, ThePaletteShowsWhileFillingAsWhileAdding) {
    const std::pair<int, bool> modes[] = {{SceneManager::MODE_FILL, true}, {SceneManager::MODE_DELETE, false},
                                          {SceneManager::MODE_ADD, true}, {SceneManager::MODE_RANGE, false}};
    // The palette belongs to the two modes that place blocks, filling and adding, and is gone in
    // the delete and range modes.
    for (auto [mode, shows] : modes) {
        Run("click Canvas/ButtonMode/Mode" + std::to_string(mode) + "\nframes 2\n");
        EXPECT_EQ(TreeEntry("Canvas/ButtonSelectBlock/Strip").is_object(), shows) << "mode " << mode;
    }
}

// The idle editor draws no frame that would look like the last one; a stroke's preview and readout
// are new each time its far corner moves, so those frames are drawn.
TEST_F(Fill, EveryFrameInWhichTheStrokeChangesIsDrawnAndAStillOneIsNot) {
    auto display = Display::OpenHeadless(1280, 720);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    const Renderer& renderer = m_scene->GetModule<Renderer>();
    // Lets the editor come to rest, so that frames drawn while it settles are not counted below.
    Run("frames 30\n");
    // Returns how many frames were really drawn while the commands ran, which can be fewer than
    // the frames they ask for.
    auto drawnBy = [&](const std::string& commands) {
        const uint64_t before = renderer.DrawnFrames();
        Run(commands);
        return renderer.DrawnFrames() - before;
    };
    EXPECT_EQ(drawnBy("frames 3\n"), 0u) << "at rest";
    Run("down " + At({0.5f, 0, 0.5f}) + "\nframes 2\n");
    // Each move brings the far corner to a new cell and runs one frame, so exactly one must be
    // drawn.
    EXPECT_EQ(drawnBy("move " + At({1.5f, 0, 0.5f}) + "\nframes 1\n"), 1u);
    EXPECT_EQ(drawnBy("move " + At({1.5f, 0, 2.5f}) + "\nframes 1\n"), 1u);
    EXPECT_EQ(drawnBy("frames 2\n"), 0u) << "held still";
    EXPECT_GE(drawnBy("up\nframes 3\n"), 1u) << "the new blocks";
}

// ---------------------------------------------------------------------------------------------------
// From outside: the tessarel binary, headless.

class FillFromOutside : public Editor, protected binary_test::BinaryRunner {};

// The pointer positions are worked out by the editor inside the test and played to the separate
// program, so both have to start with the same view and window size.
TEST_F(FillFromOutside, AFourByThreeStrokeIsTwelveBlocksInOneStepOneUndoTakesThemAwayAndATakenCellIsSkipped) {
    const std::string script = "frames 3\nclick Canvas/ButtonMode/Mode5\nframes 1\n"
                               "down " + At({0.5f, 0, 0.5f}) + "\nframes 1\nmove " + At({2.0f, 0, 1.2f}) +
                               "\nframes 1\nmove " + At({3.5f, 0, 2.5f}) + "\nframes 1\ndump during.json\n"
                               "up\nframes 2\ndump filled.json\n"
                               "click Canvas/ButtonHistoryPrev\nframes 40\ndump undone.json\n"
                               // A block in the way, added by a tap in add mode, then the same stroke.
                               "click Canvas/ButtonMode/Mode1\nframes 1\ntap " + At({1.5f, 0, 1.5f}) + "\nframes 2\n"
                               "click Canvas/ButtonMode/Mode5\nframes 1\n"
                               "down " + At({0.5f, 0, 0.5f}) + "\nframes 1\nmove " + At({3.5f, 0, 2.5f}) +
                               "\nframes 1\nup\nframes 2\ndump skipped.json\n";
    // The call names its class because the Editor fixture has a Run of its own.
    ASSERT_EQ(binary_test::BinaryRunner::Run(script), 0) << stderrText;
    using binary_test::ReadJson;
    const json during = ReadJson(File("during.json"));
    // Cells from x 0.5 to 3.5 and z 0.5 to 2.5, so 4 by 3.
    EXPECT_EQ(during["fill"]["size"], json::array({4, 3}));
    EXPECT_EQ(during["fill"]["readout"], "4 \xC3\x97 3");
    EXPECT_TRUE(during["blocks"].empty());

    const std::set<Cell> want = Box({0.5f, 0.5f, 0.5f}, {3.5f, 0.5f, 2.5f});
    const json filled = ReadJson(File("filled.json"));
    EXPECT_EQ(CellsOf(filled["blocks"]), want);
    EXPECT_EQ(filled["blocks"].size(), 12u);
    // The index counts from 0: the empty scene is step 0 and the whole stroke step 1. One undo
    // therefore brings the index to 0 and leaves no block.
    EXPECT_EQ(filled["history"], json({{"count", 2}, {"index", 1}})) << "one step";

    const json undone = ReadJson(File("undone.json"));
    EXPECT_TRUE(undone["blocks"].empty());
    EXPECT_EQ(undone["history"]["index"], 0);

    const json skipped = ReadJson(File("skipped.json"));
    // The same twelve cells are covered, one by the tap and eleven by the stroke. The size check
    // after it would catch a second block on the tapped cell, which the set alone would hide.
    EXPECT_EQ(CellsOf(skipped["blocks"]), want);
    EXPECT_EQ(skipped["blocks"].size(), 12u) << "the tapped block and 11 filled round it, none on it";
}
