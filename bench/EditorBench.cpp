// The costs that grow with the design, on designs of 1,000 to 50,000 blocks of mixed shapes: a frame
// drawn through the headless display, one tap add until the new block is drawn, a fill stroke of
// 1,000 cells until drawn against a tap add, undo and redo of a
// one-block and of a 1,000-block step, the full rebuild of the merged meshes against a plain copy of
// the same bytes, and history snapshots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
using BenchClock = std::chrono::steady_clock;
double Ms(BenchClock::time_point a, BenchClock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::unique_ptr<Display> OpenDisplay() {
    Log::SetQuiet(true);
    return Display::OpenHeadless(1280, 720);
}

struct Design {
    Scene scene;
    EditorScene editor;
    SceneManager* manager = nullptr;
    // `withUi`: the editor's interface over the view, as a person sees it.
    Design(int blocks, bool withUi) {
        editor = BuildBenchDesign(scene, blocks, withUi, "/tmp/tessarel-bench");
        manager = editor.manager;
        // The design as the history knows it, like one opened from a file.
        manager->m_BlockHistory->ClearHistory();
        manager->m_BlockHistory->addHistory();
        manager->updateDraw();
        Settle();
    }
    void Settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) scene.RunFrame();
        if (Display* d = Display::Current()) d->Finish();
    }
    void Pointer(InputEvent::Type type, const Vector2& at) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.fingerId = 0;
        scene.GetModule<Input>().QueueEvent(e);
    }
    // A finger's tap: its press frame, then its release frame (no hover preview: a finger has none).
    void Tap(const Vector2& at) {
        Pointer(InputEvent::Type::TouchDown, at);
        scene.RunFrame();
        Pointer(InputEvent::Type::TouchUp, at);
        scene.RunFrame();
    }
    // Takes away the block added last and lets the frames draw the design without it.
    void RemoveLast() {
        std::vector<SceneObject*> all;
        scene.FindAllWithTag("Block", all);
        scene.Destroy(all.back());
        manager->updateDraw();
        Settle(2);
    }
    // One tap and its undoing, untimed: the first pointer query builds the colliders' tree and the
    // first add sizes what later ones reuse, as a session has long done before a measured tap.
    void WarmUpTaps(const Vector2& at) {
        Tap(at);
        Settle(2);
        RemoveLast();
    }
    std::vector<Mesh*> MergedMeshes() {
        std::vector<SceneObject*> merged;
        scene.FindAllWithTag("CombineMesh", merged);
        std::vector<Mesh*> meshes;
        for (SceneObject* o : merged) meshes.push_back(o->GetComponent<MeshFilter>()->SharedMesh().get());
        return meshes;
    }
    size_t BlockCount() {
        std::vector<SceneObject*> blocks;
        scene.FindAllWithTag("Block", blocks);
        return blocks.size();
    }
    // Undo (-1) or redo (+1) from the click to the rebuilt merged meshes, as the frames run it; the
    // processing indicator's half-second floor is not waited for.
    void Step(int value) {
        manager->OnClickButtonHistory(value);
        for (int frame = 0; frame < 4; ++frame) scene.RunFrame();
    }
};

size_t MeshBytes(const Mesh& m) { return m.VertexCount() * sizeof(Vertex) + m.IndexCount() * sizeof(uint32_t); }

const int kSizes[] = {1000, 5000, 20000, 50000};
void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
}
}  // namespace

// One frame at the default zoom through the headless display, 1280 x 720: the per-frame steps, the
// drawing of the merged meshes, the ground and the interface, and the wait until the GL work is done.
// The orbit turns by a hair every frame, so that every frame is drawn.
static void BM_FrameAtDefaultZoom(benchmark::State& state) {
    auto display = OpenDisplay();
    if (!display) return state.SkipWithError("no headless display");
    Design design(static_cast<int>(state.range(0)), true);
    CameraAngle& cam = *design.manager->GetCameraAngle();
    Renderer& renderer = design.scene.GetModule<Renderer>();
    design.Settle(60);
    const uint64_t drawnBefore = renderer.DrawnFrames();
    float nudge = 0.01f;
    for (auto _ : state) {
        cam.m_Degree += nudge;
        nudge = -nudge;
        design.scene.RunFrame();
        display->Finish();
    }
    if (renderer.DrawnFrames() - drawnBefore != static_cast<uint64_t>(state.iterations())) state.SkipWithError("a frame was not drawn");
    state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
}
BENCHMARK(BM_FrameAtDefaultZoom)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame at rest: nothing changed, so the picture on the screen stays and nothing is drawn.
static void BM_IdleFrameThroughDisplay(benchmark::State& state) {
    auto display = OpenDisplay();
    if (!display) return state.SkipWithError("no headless display");
    Design design(static_cast<int>(state.range(0)), true);
    design.Settle(60);
    for (auto _ : state) design.scene.RunFrame();
}
BENCHMARK(BM_IdleFrameThroughDisplay)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One finger tap in add mode in the middle of the screen until the new block is on the screen: the
// press frame, the release frame (ray, fit, copy, history snapshot) and the next frame (rebuild,
// upload, drawing), with the GL work finished. The block is taken away again between taps, untimed.
static void BM_TapAddUntilDrawn(benchmark::State& state) {
    auto display = OpenDisplay();
    if (!display) return state.SkipWithError("no headless display");
    Design design(static_cast<int>(state.range(0)), true);
    Renderer& renderer = design.scene.GetModule<Renderer>();
    const Vector2 centre(640, 360);
    design.Settle(60);
    const size_t blocks = design.BlockCount();
    design.WarmUpTaps(centre);
    int notDrawn = 0;
    for (auto _ : state) {
        const uint64_t drawn = renderer.DrawnFrames();
        design.Tap(centre);
        design.scene.RunFrame();
        display->Finish();
        state.PauseTiming();
        if (renderer.DrawnFrames() == drawn) ++notDrawn;
        if (design.BlockCount() != blocks + 1) {
            state.SkipWithError("the tap placed no block");
            break;
        }
        design.RemoveLast();
        state.ResumeTiming();
    }
    if (notDrawn) state.SkipWithError("a tap's block was not drawn");
}
BENCHMARK(BM_TapAddUntilDrawn)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A fill stroke of 1,000 cells (40 x 25 over the top of the floor) on the 20,000-block design until
// the new blocks are on the screen, against one tap add until drawn (as BM_TapAddUntilDrawn), the two
// alternating in the same loop at the same zoom. The stroke is its press frame, one frame dragged to
// the far corner (the plan of 1,000 cells and their see-through preview, drawn), the release frame
// (1,000 blocks placed, one history snapshot) and the next frame (rebuild, upload, drawing), with the
// GL work finished; release_to_drawn is its part from the release on. A tap draws one frame (its
// press and release frames change nothing on the screen), a stroke two: the dragged frame's preview
// and the new blocks. The new blocks are taken away again between runs, untimed. The iteration time
// is the stroke; the counters are medians.
static void BM_FillStrokeUntilDrawn(benchmark::State& state) {
    auto display = OpenDisplay();
    if (!display) return state.SkipWithError("no headless display");
    Design design(20000, true);
    SceneManager& manager = *design.manager;
    Renderer& renderer = design.scene.GetModule<Renderer>();
    // Zoomed out so the whole stroke is in view.
    manager.GetCameraAngle()->SetScale(25);
    design.Settle(60);
    const size_t blocks = design.BlockCount();
    const Camera& camera = *design.editor.camera->GetComponent<Camera>();
    auto screenOf = [&](const Vector3& p) { return Vector2(camera.WorldToScreenPoint(p)); };
    // The floor's top is y = 1; the stroke's first cell is over (-19.5, -11.5), its last over (19.5, 12.5).
    const Vector2 from = screenOf({-19.5f, 1.0f, -11.5f}), to = screenOf({19.5f, 1.0f, 12.5f});
    const Vector2 centre(640, 360);
    for (const Vector2& p : {from, to})
        if (p.x < 0 || p.y < 0 || p.x >= 1280 || p.y >= 720) return state.SkipWithError("the stroke is not in view");

    auto removeAdded = [&] {
        std::vector<SceneObject*> all;
        design.scene.FindAllWithTag("Block", all);
        for (size_t i = blocks; i < all.size(); ++i) design.scene.Destroy(all[i]);
        manager.updateDraw();
        design.Settle(2);
    };
    // The whole stroke, and the part of it from the release on; whether its last frame was drawn.
    double releaseMs = 0;
    auto stroke = [&] {
        design.Pointer(InputEvent::Type::TouchDown, from);
        design.scene.RunFrame();
        design.Pointer(InputEvent::Type::TouchMove, to);
        design.scene.RunFrame();
        display->Finish();
        const auto released = BenchClock::now();
        design.Pointer(InputEvent::Type::TouchUp, to);
        design.scene.RunFrame();
        const uint64_t drawn = renderer.DrawnFrames();
        design.scene.RunFrame();
        display->Finish();
        releaseMs = Ms(released, BenchClock::now());
        return renderer.DrawnFrames() > drawn;
    };
    auto tap = [&] {
        design.Tap(centre);
        const uint64_t drawn = renderer.DrawnFrames();
        design.scene.RunFrame();
        display->Finish();
        return renderer.DrawnFrames() > drawn;
    };
    // Untimed, once each: the first of their kind sizes what later ones reuse.
    manager.SetMode(SceneManager::MODE_FILL);
    design.Settle(2);
    stroke();
    removeAdded();
    manager.SetMode(SceneManager::MODE_ADD);
    design.Settle(2);
    design.WarmUpTaps(centre);

    std::vector<double> fillMs, releasedMs, tapMs;
    bool notDrawn = false;
    for (auto _ : state) {
        manager.SetMode(SceneManager::MODE_FILL);
        design.Settle(2);
        auto t0 = BenchClock::now();
        if (!stroke()) notDrawn = true;
        auto t1 = BenchClock::now();
        state.SetIterationTime(Ms(t0, t1) / 1e3);
        fillMs.push_back(Ms(t0, t1));
        releasedMs.push_back(releaseMs);
        if (design.BlockCount() != blocks + 1000) return state.SkipWithError("the stroke did not place 1,000 blocks");
        removeAdded();

        manager.SetMode(SceneManager::MODE_ADD);
        design.Settle(2);
        t0 = BenchClock::now();
        if (!tap()) notDrawn = true;
        t1 = BenchClock::now();
        tapMs.push_back(Ms(t0, t1));
        if (design.BlockCount() != blocks + 1) return state.SkipWithError("the tap placed no block");
        removeAdded();
    }
    if (notDrawn) state.SkipWithError("a frame of the stroke or the tap was not drawn");
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto spread = [&](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() * 9 / 10] - v[v.size() / 10];
    };
    state.counters["stroke_ms"] = median(fillMs);
    state.counters["release_to_drawn_ms"] = median(releasedMs);
    state.counters["tap_ms"] = median(tapMs);
    state.counters["stroke_per_tap"] = median(fillMs) / median(tapMs);
    state.counters["release_per_tap"] = median(releasedMs) / median(tapMs);
    state.counters["stroke_p10_p90_ms"] = spread(fillMs);
    state.counters["tap_p10_p90_ms"] = spread(tapMs);
}
BENCHMARK(BM_FillStrokeUntilDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// What the chunk size decides, on the 20,000-block design for chunks of range(0) cells a side: one
// tap add until drawn (as BM_TapAddUntilDrawn), the main camera's drawing of the default view, the
// merge of the chunk a removed block was in, the full rebuild, and how many merged objects there are
// and are drawn. The iteration time is the tap.
static void BM_ChunkCells(benchmark::State& state) {
    auto display = OpenDisplay();
    if (!display) return state.SkipWithError("no headless display");
    Design design(20000, true);
    CombineMeshBuilder& builder = design.manager->m_CombineMeshBuilder;
    builder.SetChunkCells(static_cast<int>(state.range(0)));
    design.manager->updateDraw();
    design.Settle(60);
    Camera& camera = *design.editor.camera->GetComponent<Camera>();
    Renderer& renderer = design.scene.GetModule<Renderer>();
    const Vector2 centre(640, 360);
    design.WarmUpTaps(centre);
    double tapMs = 0, frameMs = 0, chunkMs = 0, fullMs = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        builder.rebuildAll();
        fullMs += Ms(t0, BenchClock::now());
        design.Settle(3);  // every merged mesh uploaded again
        t0 = BenchClock::now();
        design.Tap(centre);
        design.scene.RunFrame();
        display->Finish();
        auto t1 = BenchClock::now();
        state.SetIterationTime(Ms(t0, t1) / 1e3);
        tapMs += Ms(t0, t1);
        std::vector<SceneObject*> all;
        design.scene.FindAllWithTag("Block", all);
        design.scene.Destroy(all.back());
        design.Settle(1);
        t0 = BenchClock::now();
        builder.rebuildMergedObjects();
        chunkMs += Ms(t0, BenchClock::now());
        design.Settle(2);
        // The main camera's picture drawn again as it stands (a changed view would glide on).
        t0 = BenchClock::now();
        renderer.Render(camera);
        display->Finish();
        frameMs += Ms(t0, BenchClock::now());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tap_ms"] = tapMs / n;
    state.counters["view_draw_ms"] = frameMs / n;
    state.counters["chunk_merge_ms"] = chunkMs / n;
    state.counters["full_rebuild_ms"] = fullMs / n;
    state.counters["merged_objects"] = static_cast<double>(design.MergedMeshes().size());
    state.counters["drawn_objects"] = renderer.LastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
}
BENCHMARK(BM_ChunkCells)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Undo of a step that added `range(1)` blocks to a design of `range(0)`, from the click to the
// rebuilt merged meshes (no display: the frames' work without the drawing); redo of it is timed too.
static void BM_UndoStep(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0)), added = static_cast<int>(state.range(1));
    Design design(blocks, false);
    // The step: a patch of blocks over the top layer of the floor, recorded as one snapshot.
    for (int i = 0; i < added; ++i) {
        const Vector3 p = BenchCell(i, added);
        design.manager->createBlock(kBenchIds[i % 5], Vector3(p.x, BenchCell(blocks - 1, blocks).y + 1 + p.y, p.z),
                                    Vector3(0.0f));
    }
    design.manager->AddHistory(HistoryStep::Now);
    design.manager->updateDraw();
    design.Settle(3);
    double undoMs = 0, redoMs = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        design.Step(-1);
        auto t1 = BenchClock::now();
        state.SetIterationTime(Ms(t0, t1) / 1e3);
        undoMs += Ms(t0, t1);
        if (design.BlockCount() != static_cast<size_t>(blocks)) return state.SkipWithError("undo left a wrong design");
        t0 = BenchClock::now();
        design.Step(+1);
        t1 = BenchClock::now();
        redoMs += Ms(t0, t1);
        if (design.BlockCount() != static_cast<size_t>(blocks + added))
            return state.SkipWithError("redo left a wrong design");
    }
    state.counters["undo_ms"] = undoMs / static_cast<double>(state.iterations());
    state.counters["redo_ms"] = redoMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UndoStep)
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({20000, 1})
    ->Args({50000, 1})
    ->Args({20000, 1000})
    ->Args({50000, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The full rebuild: every merged mesh merged again from the builder's part lists (as a new display or
// a new chunk size asks), against a one-thread memcpy of the bytes the merged meshes hold, into
// storage of the same sizes, timed in the same loop. Argument 1: "reused" writes both into storage
// used before (the pure cost of the pass), "fresh" gives both new storage every time, as a rebuild
// after the meshes were uploaded (and let their data go) does, page faults included.
static void BM_FullRebuild(benchmark::State& state) {
    Design design(static_cast<int>(state.range(0)), false);
    const bool fresh = state.range(1) != 0;
    SceneManager& manager = *design.manager;
    std::vector<size_t> sizes;
    size_t bytes = 0;
    for (const Mesh* m : design.MergedMeshes()) {
        sizes.push_back(MeshBytes(*m));
        bytes += sizes.back();
    }
    std::unique_ptr<std::byte[]> source(new std::byte[bytes]);
    std::memset(source.get(), 1, bytes);
    std::vector<std::unique_ptr<std::byte[]>> kept;
    for (size_t s : sizes) {
        kept.emplace_back(new std::byte[s]);
        std::memset(kept.back().get(), 2, s);
    }
    double rebuildMs = 0, memcpyMs = 0;
    for (auto _ : state) {
        // Fresh storage: as many new blocks as the merged meshes, all alive at once as theirs are.
        std::vector<std::unique_ptr<std::byte[]>> own(fresh ? sizes.size() : 0);
        auto t0 = BenchClock::now();
        size_t offset = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            std::byte* to = kept[i].get();
            if (fresh) to = (own[i] = std::unique_ptr<std::byte[]>(new std::byte[sizes[i]])).get();
            std::memcpy(to, source.get() + offset, sizes[i]);
            benchmark::DoNotOptimize(to);
            offset += sizes[i];
        }
        auto t1 = BenchClock::now();
        manager.m_CombineMeshBuilder.rebuildAll();
        auto t2 = BenchClock::now();
        state.SetIterationTime(Ms(t1, t2) / 1e3);
        memcpyMs += Ms(t0, t1);
        rebuildMs += Ms(t1, t2);
        state.PauseTiming();
        own.clear();
        design.scene.RunFrame();
        // As after an upload: the merged meshes hold no data, the next rebuild fills new storage.
        if (fresh)
            for (Mesh* m : design.MergedMeshes()) m->Clear();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = rebuildMs / n;
    state.counters["memcpy_ms"] = memcpyMs / n;
    state.counters["ratio"] = rebuildMs / memcpyMs;
    state.counters["merged_MB"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(fresh ? "fresh storage" : "reused storage");
}
BENCHMARK(BM_FullRebuild)
    ->ArgsProduct({{1000, 5000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

static void BM_SnapshotOf20000Blocks(benchmark::State& state) {
    Design design(20000, false);
    BlockHistory& history = *design.manager->m_BlockHistory;
    for (auto _ : state) history.addHistory();
    state.counters["per_block"] =
        benchmark::Counter(20000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnapshotOf20000Blocks)->Unit(benchmark::kMillisecond);

static void BM_MemoryOf51Snapshots(benchmark::State& state) {
    Design design(20000, false);
    BlockHistory& history = *design.manager->m_BlockHistory;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) history.addHistory();
    }
    size_t bytes = history.m_BlockHistory.capacity() * sizeof(BlockHistory::Snapshot);
    // The entries' ids are shared texts: nothing of theirs lies beyond the entries.
    for (const auto& snapshot : history.m_BlockHistory) bytes += snapshot.capacity() * sizeof(BlockHistory::BlockData);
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
        design.Settle(60);  // rebuilds and snapshots settle
        CameraAngle& camera = *design.manager->GetCameraAngle();
        float nudge = 0.001f;
        auto timeFrames = [&](int sampleCount, int count) {
            display->SetSamples(sampleCount);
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
