// The selection tools on a 20,000-block design: one move step of a 1,000-block selection, from the tap
// on the handle to the frame whose merged meshes are rebuilt, and a range selection of 5,000 blocks.
// Each prints, beside its total, the parts it is made of, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
const char* kIds[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A 200 x 100 floor of mixed shapes centred on the origin, with the selection's handles.
struct Design {
    Scene scene;
    EditorScene editor;
    SceneManager* manager = nullptr;
    std::vector<SceneObject*> blocks;  // blocks[x * 100 + z] stands at (x - 99.5, 0.5, z - 49.5)

    Design() {
        Log::SetQuiet(true);
        Screen::SetSize(1280, 720);
        DataFolder::SetPath("/tmp/tessarel-bench");
        AddEngineModules(scene);
        editor = BuildEditingCore(scene);
        BuildSelectionUi(scene, editor);
        StartEditor(editor);
        manager = editor.manager;
        for (int x = 0; x < 200; ++x)
            for (int z = 0; z < 100; ++z)
                blocks.push_back(manager->createBlock(kIds[(x + z) % 5], Vector3(x - 99.5f, 0.5f, z - 49.5f),
                                                      Vector3(0, 90.0f * ((x * 7 + z) % 4), 0)));
        manager->m_BlockHistory->ClearHistory();
        manager->m_BlockHistory->addHistory();
        manager->updateDraw();
        Settle();
    }
    SceneObject* At(int x, int z) { return blocks[static_cast<size_t>(x + 99.5f) * 100 + static_cast<size_t>(z + 49.5f)]; }
    // Runs frames until the rebuilds asked for have landed and their indicator waits are over.
    void Settle() {
        for (int i = 0; i < 40; ++i) scene.RunFrame();
    }
    void PointAt(const Vector2& screen) {
        InputEvent move;
        move.type = InputEvent::Type::MouseMove;
        move.position = screen;
        scene.GetModule<Input>().QueueEvent(move);
        scene.RunFrame();
    }
    // The screen point of an up or down handle's collider, where a tap reaches it.
    Vector2 HandleOnScreen(const char* name) {
        SceneObject* handle = scene.Find(std::string("UiMoveBlock/Buttons/GroupY/") + name);
        const BoxCollider* collider = handle ? handle->GetComponent<BoxCollider>() : nullptr;
        if (!collider) return Vector2(-1);
        return Vector2(editor.camera->GetComponent<Camera>()->WorldToScreenPoint(collider->WorldBox().center));
    }
};
}  // namespace

static void BM_MoveStepOf1000BlocksIn20000(benchmark::State& state) {
    Design design;
    SceneManager& manager = *design.manager;
    // 40 x 25 blocks around the origin, in view; stepping them up and back down always finds room.
    for (int x = -20; x < 20; ++x)
        for (int z = -13; z < 12; ++z) manager.setSelectBlock(design.At(x, z));
    manager.SetMode(SceneManager::MODE_POINT);
    manager.SetSelectMode(SceneManager::SELECT_MOVE);
    manager.updateDraw();
    design.Settle();
    const char* handles[] = {"Button_Move_Y_plus", "Button_Move_Y_minus"};
    // One step up front: the first query after building the design files every collider away.
    int step = 0;
    Vector2 handle = design.HandleOnScreen(handles[step++ % 2]);
    design.PointAt(handle);
    manager.m_SelectionMover.moveBlock(handle);
    design.Settle();
    double stepMs = 0, frameMs = 0, rebuildMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        handle = design.HandleOnScreen(handles[step++ % 2]);
        design.PointAt(handle);
        state.ResumeTiming();
        // The tap's step (both passes), then the frame in which the rebuild it asked for runs.
        const auto t0 = std::chrono::steady_clock::now();
        manager.m_SelectionMover.moveBlock(handle);
        const auto t1 = std::chrono::steady_clock::now();
        design.scene.RunFrame();
        const auto t2 = std::chrono::steady_clock::now();
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        frameMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        design.Settle();
        // The rebuild alone on the same scene, for the share of the step that is the rebuild.
        const auto t3 = std::chrono::steady_clock::now();
        manager.m_CombineMeshBuilder.rebuildMergedObjects();
        rebuildMs += MillisecondsSince(t3);
        design.scene.RunFrame();
        state.ResumeTiming();
    }
    if (!manager.m_BlockHistory->m_BlockHistoryReq) state.SkipWithError("the selection never followed its copies");
    const double n = static_cast<double>(state.iterations());
    state.counters["step_ms"] = stepMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["total_ms"] = (stepMs + frameMs) / n;
    state.counters["rebuild_alone_ms"] = rebuildMs / n;
}
BENCHMARK(BM_MoveStepOf1000BlocksIn20000)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_RangeSelectionOf5000BlocksIn20000(benchmark::State& state) {
    Design design;
    SceneManager& manager = *design.manager;
    manager.SetMode(SceneManager::MODE_RANGE);
    // Straight down at the widest zoom: one cell is 720 / 60 = 12 pixels, x to the right, z up.
    CameraAngle& cam = *manager.GetCameraAngle();
    cam.m_Angle = 90;
    cam.m_Degree = 0;
    cam.SetScale(30);
    design.editor.camera->SetLocalEulerAngles({90, 0, 0});
    design.Settle();
    // The rectangle over x in (-49.9, 49.9) and z in (-24.9, 24.9): 100 x 50 cells.
    const float cell = 720.0f / 60.0f;
    const Vector2 start(640 - 49.9f * cell, 360 - 24.9f * cell), end(640 + 49.9f * cell, 360 + 24.9f * cell);
    PhysicsWorld& physics = design.scene.GetModule<PhysicsWorld>();
    physics.SyncTransforms();  // the first query after building the design files every collider away
    std::vector<BoxCollider*> found;
    double queryMs = 0;
    size_t selected = 0;
    for (auto _ : state) {
        manager.m_RangeSelector.rangeBlock(true, start, end);
        state.PauseTiming();
        selected = manager.m_SelectionSet.m_SelectBlock.size();
        manager.ReleaseSelectBlock(false);
        design.Settle();
        // The bare overlap query of the same box, for the share that is the physics.
        const SceneObject& view = *design.editor.camera;
        const Vector3 a = cam.ScreenToWorldPointDistance(Vector3(start, 0), 0);
        const Vector3 e = cam.ScreenToWorldPointDistance(Vector3(end, 0), 1000);
        const auto t0 = std::chrono::steady_clock::now();
        physics.OverlapBox((a + e) / 2.0f, Vector3(99.8f, 49.8f, 1000) / 2.0f, view.Rotation(),
                           Layers::Mask({SceneManager::STR_TOUCH}), found);
        queryMs += MillisecondsSince(t0);
        state.ResumeTiming();
    }
    if (selected != 5000 || found.size() != 5000) state.SkipWithError("the rectangle did not hold 5,000 blocks");
    state.counters["selected"] = static_cast<double>(selected);
    state.counters["query_alone_ms"] = queryMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RangeSelectionOf5000BlocksIn20000)->Unit(benchmark::kMillisecond)->Iterations(10);
