// Renderer costs: merging block meshes, drawing a large merged mesh headless, and rendering a
// thumbnail-sized render texture with its read-back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"

using namespace platform;

namespace {

using BenchClock = std::chrono::steady_clock;
double Seconds(BenchClock::time_point a, BenchClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// 10,000 blocks of five cube-sized parts each, every part placed by its own matrix, merged into one
// mesh, against a memcpy of as many bytes as the merged mesh holds on as many threads as the merge
// uses (each thread copying its share), timed in the same loop.
// Argument 0: the merged mesh and the memcpy destination are reused (warm memory: the pure cost of
// the pass). Argument 1: both go to a fresh allocation every time, as a scene rebuild's new mesh
// does (page faults included). The iteration time is the merge.
void BM_Combine10000BlocksOf5Parts(benchmark::State& state) {
    constexpr int kBlocks = 10000, kParts = 5;
    const bool fresh = state.range(0) != 0;
    auto cube = Shapes::Cube();
    std::vector<CombineInstance> entries;
    entries.reserve(kBlocks * kParts);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    for (int b = 0; b < kBlocks; ++b) {
        const Vector3 cell(b % 100, (b / 100) % 10, b / 1000);
        const Quaternion turn = EulerToQuaternion({0, 90.0f * (b % 4), 0});
        for (int p = 0; p < kParts; ++p) {
            const Vector3 offset(0.0f, 0.2f * p - 0.4f, 0.0f);
            entries.push_back({cube.get(), ComposeTRS(cell + turn * offset, turn * EulerToQuaternion({0, angle(random), 0}),
                                                      Vector3(0.98f, 0.18f, 0.98f))});
        }
    }
    const size_t vertices = entries.size() * cube->VertexCount();
    const size_t bytes = vertices * sizeof(Vertex) + entries.size() * cube->IndexCount() * sizeof(uint32_t);
    const size_t threads = CombineThreads(vertices);
    std::unique_ptr<std::byte[]> source(new std::byte[bytes]);
    std::unique_ptr<std::byte[]> destination(new std::byte[bytes]);
    std::memset(source.get(), 1, bytes);
    std::memset(destination.get(), 2, bytes);
    Mesh reused("Merged");
    CombineMeshes(entries, reused);
    // The copy on `threads` threads, started for each call as the merge starts its own.
    auto copy = [&](std::byte* to) {
        std::vector<std::thread> workers;
        auto share = [&](size_t k) {
            const size_t from = bytes * k / threads, until = bytes * (k + 1) / threads;
            std::memcpy(to + from, source.get() + from, until - from);
        };
        for (size_t k = 1; k < threads; ++k) workers.emplace_back(share, k);
        share(0);
        for (std::thread& w : workers) w.join();
    };

    double combineTotal = 0, memcpyTotal = 0;
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        if (fresh) {
            std::unique_ptr<std::byte[]> to(new std::byte[bytes]);
            copy(to.get());
            benchmark::DoNotOptimize(to.get());
        } else {
            copy(destination.get());
            benchmark::DoNotOptimize(destination.get());
        }
        auto t1 = BenchClock::now();
        if (fresh) {
            Mesh merged("Merged");
            CombineMeshes(entries, merged);
            benchmark::DoNotOptimize(merged.Vertices().data());
        } else {
            CombineMeshes(entries, reused);
            benchmark::DoNotOptimize(reused.Vertices().data());
        }
        auto t2 = BenchClock::now();
        memcpyTotal += Seconds(t0, t1);
        combineTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["combine_ms"] = combineTotal / n * 1e3;
    state.counters["memcpy_ms"] = memcpyTotal / n * 1e3;
    state.counters["ratio"] = combineTotal / memcpyTotal;
    state.counters["threads"] = static_cast<double>(threads);
    state.counters["ns_per_part"] = combineTotal / n / static_cast<double>(entries.size()) * 1e9;
    state.counters["MB_out"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(fresh ? "fresh output" : "reused output");
}
BENCHMARK(BM_Combine10000BlocksOf5Parts)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One display for the drawing benchmarks.
Display* Headless(int width, int height) {
    static std::unique_ptr<Display> display = [] {
        Log::SetQuiet(true);
        return Display::OpenHeadless(1280, 720);
    }();
    if (display) display->SetSize(width, height);
    return display.get();
}

struct BlockField {
    Scene scene;
    Camera* camera = nullptr;
    size_t triangles = 0;
};

// A square field of cubes merged into one mesh, seen by the editor's default camera.
void BuildField(BlockField& field, int side) {
    field.scene.AddModule<Renderer>();
    auto cube = Shapes::Cube();
    std::vector<CombineInstance> entries;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            entries.push_back({cube.get(), glm::translate(Matrix4(1.0f), Vector3(x - side / 2 + 0.5f, 0.5f,
                                                                                   z - side / 2 + 0.5f))});
    auto merged = std::make_shared<Mesh>("Merged");
    CombineMeshes(entries, *merged);
    field.triangles = merged->TriangleCount();
    auto material = std::make_shared<Material>("Block", MaterialKind::OpaqueLit, Color{0.8f, 0.7f, 0.5f, 1});
    material->m_MainTexture = Shapes::FaceTexture();
    SceneObject* object = field.scene.CreateObject("Merged");
    object->AddComponent<MeshFilter>(merged);
    object->AddComponent<MeshRenderer>(material);

    SceneObject* eye = field.scene.CreateObject("Camera");
    field.camera = eye->AddComponent<Camera>();
    field.camera->m_Orthographic = true;
    field.camera->m_OrthographicSize = side * 0.45f;
    field.camera->m_FarClip = 4000;
    eye->SetEulerAngles({45, 135, 0});
    eye->SetPosition(-eye->Forward() * (side * 2.0f));
}

void BM_DrawMergedMesh1MTriangles1280x720(benchmark::State& state) {
    Display* display = Headless(1280, 720);
    if (!display) {
        state.SkipWithError("no headless display");
        return;
    }
    BlockField field;
    BuildField(field, 289);  // 289 * 289 cubes * 12 triangles = 1.0M
    field.scene.RunFrame();  // uploads the mesh
    display->Finish();
    // The field moves by a hair every frame: an unchanged frame would not be drawn again.
    SceneObject* merged = field.scene.Find("Merged");
    float nudge = 0.001f;
    const auto start = BenchClock::now();
    for (auto _ : state) {
        merged->SetPosition({nudge, 0, 0});
        nudge = -nudge;
        field.scene.RunFrame();
        display->Finish();
    }
    state.counters["ms_per_frame"] = Seconds(start, BenchClock::now()) / state.iterations() * 1e3;
    state.counters["triangles"] = static_cast<double>(field.triangles);
    state.SetLabel(display->GlRendererName());
}
BENCHMARK(BM_DrawMergedMesh1MTriangles1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Render256RenderTextureAndReadBack(benchmark::State& state) {
    Display* display = Headless(1280, 720);
    if (!display) {
        state.SkipWithError("no headless display");
        return;
    }
    BlockField field;
    BuildField(field, 4);  // a preview: a handful of blocks
    auto target = std::make_shared<RenderTexture>(256, 256);
    field.camera->m_TargetTexture = target;
    Renderer& renderer = field.scene.GetModule<Renderer>();
    renderer.Render(*field.camera);
    Renderer::ReadPixels(*target);
    const auto start = BenchClock::now();
    for (auto _ : state) {
        renderer.Render(*field.camera);
        Image image = Renderer::ReadPixels(*target);
        benchmark::DoNotOptimize(image.rgba.data());
    }
    state.counters["ms_per_render_and_read"] = Seconds(start, BenchClock::now()) / state.iterations() * 1e3;
}
BENCHMARK(BM_Render256RenderTextureAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
