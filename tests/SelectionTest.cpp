// The selection tools end to end: picking, the select-mode bar, moving and turning by the handles
// (taps and drags), duplicate and delete with their snapshots, range selection, and the release.
#include "tests/EditorFixture.h"

#include <cmath>

#include "platform/io/Preferences.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxMath.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "scene/Rounding.h"
#include "controls/UiMoveBlock.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {
class Selection : public Editor {
protected:
    // Blocks placed straight into the design (the snapshot of the start does not hold them), drawn.
    void Place(std::initializer_list<Vector3> cells, const std::string& id = "block_cube") {
        for (const Vector3& cell : cells) manager->createBlock(id, cell, Vector3(0.0f));
        RunInFrame([&] { manager->updateDraw(); });
        Run("frames 1\n");
    }
    // Blocks added in add mode by tapping ground cells, one snapshot each; cells nearer the camera
    // (toward -x and +z) go last, so that no block stands in front of the next cell.
    void AddByTaps(std::initializer_list<Vector3> cells) {
        std::string script;
        for (const Vector3& cell : cells) script += Tap(cell);
        Run(script + "frames 1\n");
    }
    // Picks blocks in point mode by tapping the middle of their top faces.
    void Pick(std::initializer_list<Vector3> tops) {
        Run("click Canvas/ButtonMode/Mode3\nframes 1\n");
        std::string script;
        for (const Vector3& top : tops) script += Tap(top);
        Run(script + "frames 1\n");
    }
    void SelectMode(int mode) { Run("click Canvas/ButtonSelectMode/SelectMode" + std::to_string(mode) + "\nframes 1\n"); }

    // Where the dump says a tap reaches a handle, in window pixels.
    Vector2 Handle(const std::string& name) {
        const json handles = State()["handles"];
        EXPECT_TRUE(handles.contains(name)) << name << " is not shown: " << handles.dump();
        if (!handles.contains(name)) return Vector2(0.0f);
        return {handles[name][0].get<float>(), handles[name][1].get<float>()};
    }
    void TapHandle(const std::string& name) {
        const Vector2 at = Handle(name);
        Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\n");
    }
    // Drags a handle along the screen image of its axis by `cells` cells, pressed `across` pixels to
    // the side of where the dump gives it.
    void DragHandle(const std::string& name, int axis, float cells, float across = 0) {
        const Vector3 pivot = manager->m_GroupSelectBlock->Position();
        Vector3 unit(0.0f);
        unit[axis] = 1;
        const Vector2 step = Window(pivot + unit) - Window(pivot);
        const Vector2 from = Handle(name) + glm::normalize(Vector2(-step.y, step.x)) * across;
        const Vector2 to = from + step * cells;
        Run("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
            std::to_string(to.y) + " 8\nframes 1\n");
    }
    Vector2 Window(const Vector3& world) {
        std::istringstream in(At(world));
        Vector2 p;
        in >> p.x >> p.y;
        return p;
    }

    // The placed blocks (working copies left out), in the order the dump lists them.
    std::vector<Vector3> Placed() {
        std::vector<Vector3> out;
        const json state = State();
        for (const json& b : state["blocks"])
            if (!b["temp"].get<bool>()) out.emplace_back(b["pos"][0], b["pos"][1], b["pos"][2]);
        return out;
    }
    std::vector<Vector3> Copies() {
        std::vector<Vector3> out;
        const json state = State();
        for (const json& b : state["blocks"])
            if (b["temp"].get<bool>()) out.emplace_back(b["pos"][0], b["pos"][1], b["pos"][2]);
        return out;
    }
    Vector3 Pivot() { return manager->m_GroupSelectBlock->Position(); }
    int HistoryCount() { return State()["history"]["count"]; }
    size_t Selected() { return State()["selection"].size(); }
    // A tap on a ground cell far from every block and handle.
    std::string TapEmptyGround() { return Tap({6.5f, 0, 6.5f}); }
};
}  // namespace

TEST_F(Selection, PickingASelectedBlockAgainLetsItGoWhereItStands) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    EXPECT_EQ(State()["selection"], json::array({0}));
    ExpectPositions(Copies(), {{0.5f, 0.5f, 0.5f}});
    Run(Tap({0.5f, 1, 0.5f}) + "frames 1\n");
    EXPECT_EQ(Selected(), 0u);
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}});
    EXPECT_TRUE(Copies().empty());

    // A moved block let go this way is committed where it stands: one snapshot, and the release
    // that follows adds none.
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    const int snapshots = HistoryCount();
    TapHandle("Button_Move_X_plus");
    SelectMode(SceneManager::SELECT_NONE);
    Run(Tap({1.5f, 1, 0.5f}) + "frames 1\n");
    EXPECT_EQ(Selected(), 0u);
    EXPECT_EQ(HistoryCount(), snapshots + 1);
    Run(TapEmptyGround() + "frames 1\n");
    EXPECT_EQ(HistoryCount(), snapshots + 1);
    ExpectPositions(Placed(), {{1.5f, 0.5f, 0.5f}});
    const auto& last = manager->m_BlockHistory->m_BlockHistory.back();
    ASSERT_EQ(last.size(), 1u);
    ExpectNear(last[0].pos, {1.5f, 0.5f, 0.5f});
}

TEST_F(Selection, ThePivotIsTheCentreOfTheSelectionsBounds) {
    Place({{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    ExpectNear(Pivot(), {0.5f, 0.5f, 0.5f});
    SelectMode(SceneManager::SELECT_NONE);
    Run(Tap({1.5f, 1, 0.5f}) + "frames 1\n");
    SelectMode(SceneManager::SELECT_MOVE);
    ExpectNear(Pivot(), {1.0f, 0.5f, 0.5f});
    ExpectPositions(Copies(), {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}}) ;
}

TEST_F(Selection, TheBarShowsWithASelectionAndTheHandlesOnlyInTheirModeAtTheirZoom) {
    SceneObject* bar = manager->m_ButtonSelectMode.Get();
    Place({{0.5f, 0.5f, 0.5f}});
    Run("click Canvas/ButtonMode/Mode3\nframes 1\n");
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(State()["handles"].empty());
    Pick({{0.5f, 1, 0.5f}});
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_TRUE(State()["handles"].empty()) << "no handles while the select mode is none";

    SelectMode(SceneManager::SELECT_MOVE);
    EXPECT_EQ(State()["handles"].size(), 6u);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_MOVE);
    SceneObject* moveHandles = m_scene->Find("UiMoveBlock");
    const Vector3 scale = moveHandles->LocalScale();
    camera->SetScale(camera->m_Scale / 2);
    Run("frames 1\n");
    ExpectNear(moveHandles->LocalScale(), scale / 2.0f);
    ExpectNear(moveHandles->Position(), Pivot());

    SelectMode(SceneManager::SELECT_ROTATE);
    const json handles = State()["handles"];
    EXPECT_EQ(handles.size(), 3u);
    EXPECT_TRUE(handles.contains("Button_Rotate_X") && handles.contains("Button_Rotate_Y") &&
                handles.contains("Button_Rotate_Z"))
        << handles.dump();

    // Another edit mode lets the selection go at the next step of the input loop.
    Run("click Canvas/ButtonMode/Mode1\nframes 1\n");
    EXPECT_EQ(Selected(), 0u);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_NONE);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_TRUE(State()["handles"].empty());
}

TEST_F(Selection, TheDumpGivesNoHandlePixelThatAControlCovers) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    ASSERT_EQ(State()["handles"].size(), 6u);
    // Pan the view until the pivot stands under the select-mode bar's delete button.
    std::string error;
    const std::optional<Rect> button = FindControlRect(*m_scene, "Canvas/ButtonSelectMode/SelectMode1", error);
    ASSERT_TRUE(button) << error;
    const Camera* view = m_editor.camera->GetComponent<Camera>();
    const Vector3 s = view->WorldToScreenPoint(Pivot());
    camera->SetCenter(camera->GetCenter() + Pivot() - view->ScreenToWorldPoint(Vector3(button->Center(), s.z)));
    Run("frames 1\n");
    const json handles = State()["handles"];
    const UiModule& ui = m_scene->GetModule<UiModule>();
    // The bar covers the middle of some arrows, where the dump would look first.
    std::vector<BoxCollider*> colliders;
    m_scene->Find("UiMoveBlock")->GetComponentsInChildren<BoxCollider>(colliders);
    int covered = 0;
    for (const BoxCollider* collider : colliders) {
        RaycastResult over;
        covered += ui.Raycast(Vector2(view->WorldToScreenPoint(collider->WorldBox().center)), over) ? 1 : 0;
    }
    EXPECT_GT(covered, 0) << "the bar covers no arrow's middle: " << handles.dump();
    for (const auto& [name, at] : handles.items()) {
        // As given, and rounded to whole pixels as a script may write it.
        const Vector2 given(at[0].get<float>(), Screen::Height() - at[1].get<float>());
        for (const Vector2& p : {given, glm::round(given)}) {
            RaycastResult over;
            EXPECT_FALSE(ui.Raycast(p, over)) << name << " is given where a tap reaches " << over.object->Name();
        }
    }
}

TEST_F(Selection, TheDumpGivesAHandleThatTheWindowsEdgeCutsWhereATapReachesIt) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    const json shown = State()["handles"];
    ASSERT_EQ(shown.size(), 6u);
    // The handle given furthest right, its middle panned just past the window's right edge.
    std::string name;
    float right = -1;
    for (const auto& [n, at] : shown.items())
        if (at[0].get<float>() > right) right = at[0].get<float>(), name = n;
    const Vector3 start = Pivot();
    const float offset = right - Window(start).x;
    ASSERT_GT(offset, 4.0f);
    const Camera* view = m_editor.camera->GetComponent<Camera>();
    const Vector3 s = view->WorldToScreenPoint(start);
    const Vector3 target(static_cast<float>(Screen::Width()) + 3 - offset, s.y, s.z);
    camera->SetCenter(camera->GetCenter() + start - view->ScreenToWorldPoint(target));
    Run("frames 1\n");
    ASSERT_TRUE(State()["handles"].contains(name)) << name << " is cut by the edge but not given";
    TapHandle(name);
    EXPECT_NEAR(glm::length(Copies().at(0) - Vector3(0.5f)), 1.0f, 1e-4f) << name << " did not step";
}

TEST_F(Selection, TheDumpGivesEachBlockAPixelWhereATapPicksIt) {
    // A stack of three, whose lower blocks show only their sides, and a block right behind it.
    Place({{0.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}, {0.5f, 2.5f, 0.5f}, {1.5f, 0.5f, -0.5f}});
    Run("click Canvas/ButtonMode/Mode3\nframes 1\n");
    const json blocks = State()["blocks"];
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_TRUE(blocks[3]["pixel"].is_null()) << "the stack hides the block behind it: " << blocks[3].dump();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        const json& pixel = blocks[i]["pixel"];
        ASSERT_TRUE(pixel.is_array());
        const std::string tap =
            "tap " + std::to_string(pixel[0].get<float>()) + " " + std::to_string(pixel[1].get<float>());
        Run(tap + "\nframes 1\n");
        const json picked = State();
        EXPECT_EQ(picked["selection"], json::array({i}));
        for (const json& b : picked["blocks"]) {
            if (b["temp"].get<bool>()) {
                EXPECT_TRUE(b["pixel"].is_null()) << "a working copy is not picked";
            }
        }
        Run(tap + "\nframes 1\n");
        EXPECT_EQ(Selected(), 0u);
    }
}

TEST_F(Selection, LookingStraightDownTheXAndZHandleGroupsKeepTheirStartingAngles) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    auto* move = m_scene->Find("UiMoveBlock")->GetComponent<UiMoveBlock>();
    camera->m_Angle = 90;
    Run("frames 120\n");  // the camera glides there
    const Vector3 view = m_editor.camera->EulerAngles();
    ASSERT_NEAR(view.x, 90, 1e-2);
    for (int i : {0, 2}) {
        const Quaternion want = EulerToQuaternion(move->m_DefaultAngle[i]);
        EXPECT_NEAR(std::fabs(glm::dot(move->m_ButtonGroups[i]->Rotation(), want)), 1.0f, 1e-4) << "group " << i;
    }
}

TEST_F(Selection, AStepOntoABlockedCellWaitsAndTheNextStepCarriesTheBlocksOverTwoCells) {
    AddByTaps({{1.5f, 0, 0.5f}, {0.5f, 0, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    const int snapshots = HistoryCount();
    TapHandle("Button_Move_X_plus");
    ExpectPositions(Copies(), {{1.5f, 0.5f, 0.5f}});
    ExpectPositions(Placed(), {{1.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}});
    EXPECT_FALSE(manager->m_BlockHistory->m_BlockHistoryReq);
    TapHandle("Button_Move_X_plus");
    ExpectPositions(Placed(), {{1.5f, 0.5f, 0.5f}, {2.5f, 0.5f, 0.5f}});
    EXPECT_TRUE(manager->m_BlockHistory->m_BlockHistoryReq);

    // Undo with the moved selection goes back to the last snapshot and leaves the index.
    Run("click Canvas/ButtonHistoryPrev\nseconds 1\n");
    ExpectPositions(Placed(), {{1.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}});
    EXPECT_EQ(HistoryCount(), snapshots);
    EXPECT_EQ(State()["history"]["index"], snapshots - 1);
    EXPECT_EQ(Selected(), 0u);
}

TEST_F(Selection, ATapOffTheHandlesCommitsAMoveWithOneSnapshot) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    const int snapshots = HistoryCount();
    TapHandle("Button_Move_Z_plus");
    Run(TapEmptyGround() + "frames 1\n");
    EXPECT_EQ(Selected(), 0u);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_NONE);
    ExpectPositions(Placed(), {{0.5f, 0.5f, 1.5f}});
    EXPECT_EQ(HistoryCount(), snapshots + 1);
    // Nothing moved: picking and letting go again takes no snapshot.
    Pick({{0.5f, 1, 1.5f}});
    Run(TapEmptyGround() + "frames 1\n");
    EXPECT_EQ(HistoryCount(), snapshots + 1);
}

TEST_F(Selection, AStepBelowTheGroundIsRefusedAndAsksForNoSnapshot) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    TapHandle("Button_Move_Y_minus");
    ExpectPositions(Copies(), {{0.5f, -0.5f, 0.5f}});
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}});
    EXPECT_FALSE(manager->m_BlockHistory->m_BlockHistoryReq);
}

TEST_F(Selection, QuarterTurnsKeepTheBlocksOnTheGrid) {
    AddTemplate("long_z", {1, 1, 2});
    struct Case {
        const char* what;
        std::vector<Vector3> blocks;
        std::string id;
        std::vector<Vector3> tops;
        const char* handle;
        Vector3 pivotAfter;
        std::vector<Vector3> after;
        Vector3 rot;
    };
    const Case cases[] = {
        {"a unit block about y", {{0.5f, 0.5f, 0.5f}}, "block_cube", {{0.5f, 1, 0.5f}}, "Button_Rotate_Y",
         {0.5f, 0.5f, 0.5f}, {{0.5f, 0.5f, 0.5f}}, {0, 270, 0}},
        {"two blocks side by side about y", {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}}, "block_cube",
         {{0.5f, 1, 0.5f}, {1.5f, 1, 0.5f}}, "Button_Rotate_Y", {1.5f, 0.5f, 0.0f},
         {{1.5f, 0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}}, {0, 270, 0}},
        {"a 1x1x2 block about y", {{0.5f, 0.5f, 1.0f}}, "long_z", {{0.5f, 1, 1.0f}}, "Button_Rotate_Y",
         {0.0f, 0.5f, 1.5f}, {{0.0f, 0.5f, 1.5f}}, {0, 270, 0}},
        {"a unit block about x", {{0.5f, 0.5f, 0.5f}}, "block_cube", {{0.5f, 1, 0.5f}}, "Button_Rotate_X",
         {0.5f, 0.5f, 0.5f}, {{0.5f, 0.5f, 0.5f}}, {90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->clearBlock();
        Run("frames 1\n");
        for (const Vector3& cell : c.blocks) manager->createBlock(c.id, cell, Vector3(0.0f));
        Run("frames 1\n");
        Run("click Canvas/ButtonMode/Mode3\nframes 1\n");
        std::string taps;
        for (const Vector3& top : c.tops) taps += Tap(top);
        Run(taps + "frames 1\n");
        ASSERT_EQ(Selected(), c.blocks.size());
        SelectMode(SceneManager::SELECT_ROTATE);
        TapHandle(c.handle);
        ExpectNear(Pivot(), c.pivotAfter);
        ExpectPositions(Placed(), c.after);
        // Exactly on the grid, as the design stores them, and the group is left exactly unturned.
        for (const Vector3& p : Placed()) EXPECT_EQ(Rounding::roundVector3(p), p) << p.x << " " << p.y << " " << p.z;
        EXPECT_EQ(manager->m_GroupSelectBlock->Rotation(), Quaternion(1, 0, 0, 0));
        const json state = State();
        for (const json& b : state["blocks"])
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(b["rot"][a].get<float>(), c.rot[a], 1e-3) << "axis " << a;
        Run(TapEmptyGround() + "frames 1\n");
    }
}

TEST_F(Selection, DraggingAMoveHandleStepsWholeCellsAndKeepsTheGrabbedPointInItsCell) {
    Place({{0.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_MOVE);
    struct Case {
        const char* handle;
        int axis;
        float cells;
        Vector3 after;
        float across = 0;  // pixels to the side of the dumped handle pixel
    };
    const Case cases[] = {
        {"Button_Move_X_plus", 0, 0.9f, {0.5f, 0.5f, 0.5f}},  {"Button_Move_X_plus", 0, -0.1f, {-0.5f, 0.5f, 0.5f}},
        {"Button_Move_X_minus", 0, 2.4f, {1.5f, 0.5f, 0.5f}}, {"Button_Move_Y_plus", 1, 1.5f, {1.5f, 1.5f, 0.5f}},
        {"Button_Move_Z_minus", 2, -3.3f, {1.5f, 1.5f, -3.5f}},
        // Wherever on an arrow's thickness the press lands, it counts as the start of its cell.
        {"Button_Move_Y_plus", 1, 0.05f, {1.5f, 1.5f, -3.5f}, 4}, {"Button_Move_Y_minus", 1, 0.95f, {1.5f, 1.5f, -3.5f}, -4},
        {"Button_Move_Z_plus", 2, 0.05f, {1.5f, 1.5f, -3.5f}, 4}, {"Button_Move_Z_plus", 2, 1.05f, {1.5f, 1.5f, -2.5f}, -4},
        {"Button_Move_X_minus", 0, 0.05f, {1.5f, 1.5f, -2.5f}, 4}, {"Button_Move_X_plus", 0, 0.95f, {1.5f, 1.5f, -2.5f}, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handle) + " by " + std::to_string(c.cells));
        DragHandle(c.handle, c.axis, c.cells, c.across);
        ExpectPositions(Placed(), {c.after});
        EXPECT_EQ(Selected(), 1u) << "a drag is no tap: the selection stays";
    }
}

TEST_F(Selection, DuplicateThenReleaseRemovesTheDuplicatesAndKeepsTheSources) {
    Place({{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}, {1.5f, 1, 0.5f}});
    const int snapshots = HistoryCount();
    SelectMode(SceneManager::SELECT_DUPLICATE);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_MOVE);
    EXPECT_EQ(State()["selection"], json::array({2, 4})) << "each duplicate is followed by its working copy";
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
    Run(TapEmptyGround() + "frames 1\n");
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}});
    EXPECT_EQ(HistoryCount(), snapshots);

    // Carried off their sources, duplicates stay.
    Pick({{0.5f, 1, 0.5f}, {1.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_DUPLICATE);
    TapHandle("Button_Move_Z_plus");
    Run(TapEmptyGround() + "frames 1\n");
    const std::vector<Vector3> design = {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.5f}, {1.5f, 0.5f, 1.5f}};
    ExpectPositions(Placed(), design);
    EXPECT_EQ(HistoryCount(), snapshots + 1);

    // Picked together with its source, a duplicate is not carried along on it, and the release
    // removes it: no two blocks are left in one cell.
    // (Which of the two a tap there reaches is up to the ray cast, so the source is picked here.)
    SelectionSet& selection = manager->m_SelectionSet;
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_DUPLICATE);
    SelectMode(SceneManager::SELECT_NONE);
    RunInFrame([&] { selection.setSelectBlock(selection.m_SelectBlock[0].source.Get()); });
    ASSERT_EQ(Selected(), 2u);
    SelectMode(SceneManager::SELECT_MOVE);
    TapHandle("Button_Move_X_minus");
    ExpectPositions(Copies(), {{-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}});
    ExpectPositions(Placed(), {design[0], design[1], design[2], design[3], design[0]});
    Run(TapEmptyGround() + "frames 1\n");
    ExpectPositions(Placed(), design);
    EXPECT_EQ(HistoryCount(), snapshots + 1);

    // Let go on its own while it still stands on its source, a duplicate goes too.
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_DUPLICATE);
    RunInFrame([&] { selection.setSelectBlock(selection.m_SelectBlock[0].org.Get()); });
    Run("frames 1\n");
    EXPECT_EQ(Selected(), 0u);
    ExpectPositions(Placed(), design);
}

TEST_F(Selection, AnOriginalBlockStandingWhereNoBlockMayIsReleasedWhereItStands) {
    // Two blocks in one cell, as a design file may hold them, and one sunk below the ground.
    Place({{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {3.5f, -0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}, {3.5f, 0, 0.5f}});
    ASSERT_EQ(Selected(), 2u);
    Run(Tap({6.5f, 0, 6.5f}) + "frames 1\n");
    EXPECT_EQ(Selected(), 0u);
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {3.5f, -0.5f, 0.5f}});
}

TEST_F(Selection, DeletingTheSelectionRecordsItOneFrameLaterAndUndoBringsItBack) {
    AddByTaps({{4.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}});
    Pick({{0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}});
    const int snapshots = HistoryCount();
    Run("click Canvas/ButtonSelectMode/SelectMode1\n");
    EXPECT_EQ(HistoryCount(), snapshots) << "the snapshot waits for the blocks to be gone";
    Run("frames 1\n");
    EXPECT_EQ(HistoryCount(), snapshots + 1);
    EXPECT_EQ(manager->m_BlockHistory->m_BlockHistory.back().size(), 1u);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_NONE);
    ExpectPositions(Placed(), {{4.5f, 0.5f, 0.5f}});
    Run("click Canvas/ButtonHistoryPrev\nseconds 1\n");
    ExpectPositions(Placed(), {{4.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}});
}

TEST_F(Selection, ARangeFromEitherCornerSelectsTheSameBlocksHiddenOnesToo) {
    // Two layers of 3 x 3: the middle block of the lower layer cannot be seen.
    for (float y : {0.5f, 1.5f})
        for (float x : {-0.5f, 0.5f, 1.5f})
            for (float z : {-0.5f, 0.5f, 1.5f}) manager->createBlock("block_cube", {x, y, z}, Vector3(0.0f));
    manager->createBlock("block_cube", {6.5f, 0.5f, 6.5f}, Vector3(0.0f));  // outside the rectangle
    Run("frames 1\n");
    Preferences::Shared().SetInt("CameraMode", 0);
    Run("frames 1\n");
    EXPECT_FALSE(State()["camera"]["orthographic"]);
    Run("click Canvas/ButtonMode/Mode4\nframes 1\n");
    EXPECT_TRUE(State()["camera"]["orthographic"]) << "a range is drawn in the orthographic view";

    // A rectangle around the design's screen image, dragged from one corner and then the other.
    Vector2 lo(1e9f), hi(-1e9f);
    for (float x : {-1.0f, 2.0f})
        for (float y : {0.0f, 2.0f})
            for (float z : {-1.0f, 2.0f}) {
                lo = glm::min(lo, Window({x, y, z}));
                hi = glm::max(hi, Window({x, y, z}));
            }
    lo -= Vector2(5), hi += Vector2(5);
    const auto range = [&](const Vector2& from, const Vector2& to) {
        Run("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " + std::to_string(to.x) + " " +
            std::to_string(to.y) + " 6\nframes 1\n");
        json indexes = State()["selection"];
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    };
    const json forward = range(lo, hi);
    EXPECT_EQ(forward.size(), 18u);
    const json hidden = json(4);  // (0.5, 0.5, 0.5), below the top layer's middle
    EXPECT_NE(std::find(forward.begin(), forward.end(), hidden), forward.end());
    EXPECT_EQ(range(hi, lo), forward);
    EXPECT_EQ(range({hi.x, lo.y}, {lo.x, hi.y}), forward);
    EXPECT_EQ(State()["selectMode"], SceneManager::SELECT_NONE);
    EXPECT_TRUE(manager->m_ButtonSelectMode->ActiveSelf());
    EXPECT_FLOAT_EQ(manager->m_SelectArea->GetComponent<RectTransform>()->SizeDelta().x, 0.0f)
        << "the rectangle goes with the release";

    // With the selection in move mode the view follows the setting again.
    SelectMode(SceneManager::SELECT_MOVE);
    EXPECT_FALSE(State()["camera"]["orthographic"]);
}

// A coloured block keeps its colour when it is moved, turned and duplicated.
TEST_F(Selection, MovingTurningAndDuplicatingKeepTheColour) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, Vector3(0.0f), BlockColor(0xD81B60));
    Place({{1.5f, 0.5f, 0.5f}});
    Pick({{0.5f, 1, 0.5f}});
    SelectMode(SceneManager::SELECT_DUPLICATE);
    TapHandle("Button_Move_Z_plus");
    Run(TapEmptyGround() + "frames 1\n");
    Pick({{0.5f, 1, 1.5f}});
    SelectMode(SceneManager::SELECT_ROTATE);
    TapHandle("Button_Rotate_Y");
    SelectMode(SceneManager::SELECT_MOVE);
    TapHandle("Button_Move_X_minus");
    Run(TapEmptyGround() + "frames 1\n");
    const json state = State();
    std::vector<std::string> colours;
    for (const json& b : state["blocks"]) colours.push_back(b.value("color", ""));
    EXPECT_EQ(colours, (std::vector<std::string>{"#D81B60", "", "#D81B60"})) << state["blocks"].dump();
    ExpectPositions(Placed(), {{0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 1.5f}});
}
