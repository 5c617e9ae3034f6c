// The costs that grow with the design: the scene rebuild, an idle frame, placing a block, history
// snapshots and undo, all on a 20,000-block design of mixed shapes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "bench/BenchDesign.h"
#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Display.h"
#include "platform/render/MeshFilter.h"
#include "scene/SceneManager.h"

using namespace platform;

namespace {
struct Design {
    Scene scene;
    EditorScene editor;
    explicit Design(int blocks, bool withUi = false) {
        editor = BuildBenchDesign(scene, blocks, withUi, "/tmp/tessarel-bench");
        // The design as the history knows it, like one opened from a file.
        editor.manager->m_BlockHistory->ClearHistory();
        editor.manager->m_BlockHistory->addHistory();
        editor.manager->updateDraw();
        scene.RunFrame();
        scene.RunFrame();
    }
    size_t MergedBytes() {
        std::vector<SceneObject*> merged;
        scene.FindAllWithTag("CombineMesh", merged);
        size_t bytes = 0;
        for (SceneObject* o : merged) {
            const Mesh& m = *o->GetComponent<MeshFilter>()->SharedMesh();
            bytes += m.VertexCount() * sizeof(Vertex) + m.IndexCount() * sizeof(uint32_t);
        }
        return bytes;
    }
};
}  // namespace

static void BM_SceneRebuild20000Blocks(benchmark::State& state) {
    Design design(20000);
    double rebuildMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        design.editor.manager->rebuildMergedObjects();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        rebuildMs += ms;
        design.scene.RunFrame();  // the old merged objects go at the end of the frame
    }
    rebuildMs /= static_cast<double>(state.iterations());
    // The same bytes copied plainly in the same run, for the ratio.
    const size_t bytes = design.MergedBytes();
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    const int copies = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double memcpyMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / copies;
    state.counters["rebuild_ms"] = rebuildMs;
    state.counters["memcpy_ms"] = memcpyMs;
    state.counters["ratio"] = rebuildMs / memcpyMs;
    state.counters["merged_MB"] = bytes / 1e6;
}
BENCHMARK(BM_SceneRebuild20000Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void BM_IdleFrame20000Blocks(benchmark::State& state) {
    Design design(20000, true);
    for (int i = 0; i < 60; ++i) design.scene.RunFrame();  // rebuilds and snapshots settle
    for (auto _ : state) design.scene.RunFrame();
}
BENCHMARK(BM_IdleFrame20000Blocks)->Unit(benchmark::kMicrosecond);

static void BM_AddBlockOn20000Blocks(benchmark::State& state) {
    Design design(20000);
    // Point at the middle of the screen, where the floor of blocks is.
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = Vector2(640, 360);
    design.scene.GetModule<Input>().QueueEvent(move);
    design.scene.RunFrame();
    int placed = 0;
    for (auto _ : state) {
        SceneObject* block = design.editor.manager->placeBlock();
        if (block) {
            ++placed;
            state.PauseTiming();
            design.scene.Destroy(block, Scene::When::Now);
            state.ResumeTiming();
        }
    }
    if (placed == 0) state.SkipWithError("the pointer hit nothing: no block was placed");
}
BENCHMARK(BM_AddBlockOn20000Blocks)->Unit(benchmark::kMicrosecond);

static void BM_SnapshotOf20000Blocks(benchmark::State& state) {
    Design design(20000);
    BlockHistory& history = *design.editor.manager->m_BlockHistory;
    for (auto _ : state) history.addHistory();
    state.counters["per_block"] =
        benchmark::Counter(20000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnapshotOf20000Blocks)->Unit(benchmark::kMillisecond);

static void BM_UndoOf20000Blocks(benchmark::State& state) {
    Design design(20000);
    SceneManager& manager = *design.editor.manager;
    std::vector<SceneObject*> merged;
    for (auto _ : state) {
        // From the click to the rebuilt merged meshes; the half-second indicator floor is only waited.
        manager.OnClickButtonHistory(0);
        for (int frame = 0; frame < 4; ++frame) design.scene.RunFrame();
        state.PauseTiming();
        for (int frame = 0; frame < 40; ++frame) design.scene.RunFrame();
        state.ResumeTiming();
    }
    design.scene.FindAllWithTag("CombineMesh", merged);
    if (merged.empty()) state.SkipWithError("no merged objects after undo");
    state.counters["per_block"] =
        benchmark::Counter(20000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoOf20000Blocks)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MemoryOf51Snapshots(benchmark::State& state) {
    Design design(20000);
    BlockHistory& history = *design.editor.manager->m_BlockHistory;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) history.addHistory();
    }
    size_t bytes = history.m_BlockHistory.capacity() * sizeof(BlockHistory::Snapshot);
    for (const auto& snapshot : history.m_BlockHistory) {
        bytes += snapshot.capacity() * sizeof(BlockHistory::BlockData);
        for (const auto& data : snapshot)
            if (data.id.capacity() > 15) bytes += data.id.capacity() + 1;  // beyond the small-string buffer
    }
    state.counters["snapshots"] = history.m_BlockHistory.size();
    state.counters["MB"] = bytes / 1e6;
}
BENCHMARK(BM_MemoryOf51Snapshots)->Unit(benchmark::kMillisecond)->Iterations(1);

// A whole frame of the 20,000-block design with its interface, drawn headless at 1280x720, with the
// cameras' picture multisampled (4 samples) and without, in alternating runs of frames. The view
// moves by a hair every frame, so every frame is drawn. The iteration time is the multisampled frame.
static void BM_Frame20000BlocksAntialiasedAgainstNot(benchmark::State& state) {
    std::unique_ptr<Display> display = Display::OpenHeadless(1280, 720);
    if (!display) {
        state.SkipWithError("no headless display");
        return;
    }
    double totals[2] = {0, 0};
    long frames[2] = {0, 0};
    int samples = 1;
    {
        Design design(20000, true);
        for (int i = 0; i < 60; ++i) design.scene.RunFrame();  // rebuilds and snapshots settle
        CameraAngle& camera = *design.editor.manager->GetCameraAngle();
        float nudge = 0.001f;
        auto timeFrames = [&](int samples, int count) {
            display->SetSamples(samples);
            double seconds = 0;
            for (int i = -1; i < count; ++i) {
                camera.m_Center.x = nudge;
                nudge = -nudge;
                const auto t0 = std::chrono::steady_clock::now();
                design.scene.RunFrame();
                display->Finish();
                // The first frame after a change of buffers is left out.
                if (i >= 0) seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            return seconds;
        };
        constexpr int kRun = 5;
        for (auto _ : state) {
            const double on = timeFrames(Display::kDefaultSamples, kRun);
            samples = display->Samples();
            const double off = timeFrames(1, kRun);
            totals[0] += on;
            totals[1] += off;
            frames[0] += kRun;
            frames[1] += kRun;
            state.SetIterationTime(on / kRun);
        }
    }
    const double on = totals[0] / frames[0] * 1e3, off = totals[1] / frames[1] * 1e3;
    state.counters["antialiased_ms"] = on;
    state.counters["plain_ms"] = off;
    state.counters["ratio"] = on / off;
    state.SetLabel(std::to_string(samples) + " samples against 1, " + display->GlRendererName());
}
BENCHMARK(BM_Frame20000BlocksAntialiasedAgainstNot)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
