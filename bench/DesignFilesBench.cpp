// Design files and thumbnails: saving and opening a 20,000-block design (MB/s of the file, beside
// pugixml's bare parse of the same bytes and a bare atomic write of them, in the same run and folder),
// one thumbnail rendered and read back, and a file browser page of ten 1,000-block designs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "bench/BenchDesign.h"
#include "files/DesignFile.h"
#include "thumbnails/EditBlockManager.h"
#include "dialogs/FileBrowser.h"
#include "thumbnails/VirtualCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/device/EngineModules.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "editor/SceneManager.h"

using namespace platform;
using Wall = std::chrono::steady_clock;

namespace {
const std::string kFolder = "/tmp/tessarel-bench-files";

double SecondsSince(Wall::time_point from) { return std::chrono::duration<double>(Wall::now() - from).count(); }

// The editing scene with a design of mixed shapes, in a data folder of its own.
struct Design {
    Scene scene;
    EditorScene editor;
    explicit Design(int blocks, bool withUi = false) {
        std::filesystem::create_directories(kFolder);
        editor = BuildBenchDesign(scene, blocks, withUi, kFolder);
        scene.RunFrame();
    }
};

// One bare pugixml parse of `bytes` from memory (the document made, filled and dropped), in seconds.
double BareParseSeconds(const std::string& bytes) {
    const auto t0 = Wall::now();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(result.status);
    return SecondsSince(t0);
}

// Times `operation` in every iteration and, right after it in the same state of memory and caches,
// one bare parse of the file's bytes; prints both as MB/s of the file and their ratio of times.
template <typename Operation, typename After>
void MeasureFile(benchmark::State& state, const std::string& name, Operation operation, After after) {
    std::string bytes;
    double seconds = 0, parse = 0;
    for (auto _ : state) {
        const auto t0 = Wall::now();
        if (!operation()) state.SkipWithError("the operation failed");
        const double s = SecondsSince(t0);
        state.SetIterationTime(s);
        seconds += s;
        if (bytes.empty()) Files::ReadAllText(DesignFile::PathOf(kFolder, name), bytes);
        parse += BareParseSeconds(bytes);
        after();
    }
    const double mb = static_cast<double>(bytes.size()) / 1e6;
    state.counters["MB"] = mb;
    state.counters["MBps"] = mb / (seconds / static_cast<double>(state.iterations()));
    state.counters["pugixml_parse_MBps"] = mb / (parse / static_cast<double>(state.iterations()));
    state.counters["x_parse_time"] = seconds / parse;
}

}  // namespace

// SaveBlockFile end to end: the blocks read from the scene, the document built, every number
// formatted, the file written to a temporary name, flushed to the disk and renamed into place.
static void BM_SaveBlockFile20000Blocks(benchmark::State& state) {
    Design design(20000);
    SceneManager& manager = *design.editor.manager;
    MeasureFile(state, "bench20000", [&manager] { return manager.SaveBlockFile("bench20000"); }, [] {});
    // The same bytes written the same way (temporary file, flush, rename) into the same folder.
    std::string bytes;
    Files::ReadAllText(DesignFile::PathOf(kFolder, "bench20000"), bytes);
    const int runs = 5;
    const auto t0 = Wall::now();
    for (int i = 0; i < runs; ++i) Files::WriteAllText(kFolder + "/bare-write.tmp", bytes);
    state.counters["atomic_write_MBps"] = static_cast<double>(bytes.size()) / 1e6 / (SecondsSince(t0) / runs);
}
BENCHMARK(BM_SaveBlockFile20000Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// The reader end to end, as both OpenBlockFile operations use it: the file read from the disk,
// parsed, every block's seven children found, every number parsed and conditioned, every id checked
// against the catalogue.
static void BM_ReadDesignFile20000Blocks(benchmark::State& state) {
    Design design(20000);
    design.editor.manager->SaveBlockFile("bench20000");
    const SceneManager& manager = *design.editor.manager;
    const auto known = [&manager](const std::string& id) { return manager.GetPrefab(id) != nullptr; };
    std::vector<DesignFile::Block> blocks;
    std::string error;
    MeasureFile(state, "bench20000", [&] { return DesignFile::Load(kFolder, "bench20000", known, blocks, error); }, [] {});
}
BENCHMARK(BM_ReadDesignFile20000Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

// SceneManager::OpenBlockFile end to end: the reader, then the design on screen replaced (selection
// released, the old blocks destroyed, 20,000 blocks made from their templates), the rebuild and the
// history reset requested. The frames after it (old blocks freed, merged meshes rebuilt) are not in it.
static void BM_OpenBlockFile20000Blocks(benchmark::State& state) {
    Design design(20000);
    SceneManager& manager = *design.editor.manager;
    manager.SaveBlockFile("bench20000");
    MeasureFile(state, "bench20000", [&manager] { return manager.OpenBlockFile("bench20000"); },
                [&design] {
                    design.scene.RunFrame();
                    design.scene.RunFrame();
                });
}
BENCHMARK(BM_OpenBlockFile20000Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

namespace {
Display* Headless() {
    static std::unique_ptr<Display> display = [] {
        Log::SetQuiet(true);
        return Display::OpenHeadless(1280, 720);
    }();
    return display.get();
}

// One thumbnail: the item built in the preview, the preview camera placed and rendered, its picture
// read back into a new texture. Nothing else of the frame is drawn.
template <typename Build>
void MeasureThumbnail(benchmark::State& state, Design& design, Build build) {
    EditBlockManager& preview = *design.editor.editBlockManager->GetComponent<EditBlockManager>();
    SceneObject& eye = *preview.m_VirtualCamera;
    Camera& camera = *eye.GetComponent<Camera>();
    Renderer& renderer = design.scene.GetModule<Renderer>();
    preview.SetCameraEnabled(true);
    for (auto _ : state) {
        build(preview);
        eye.GetComponent<VirtualCamera>()->LateUpdate();
        renderer.Render(camera);
        std::shared_ptr<Texture> picture = preview.GetTexture();
        benchmark::DoNotOptimize(picture->Pixels().data());
        state.PauseTiming();
        design.scene.RunFrame();  // the item before goes at the end of a frame
        state.ResumeTiming();
    }
}
}  // namespace

static void BM_EntryThumbnailRenderAndReadBack(benchmark::State& state) {
    if (!Headless()) return state.SkipWithError("no headless OpenGL ES display");
    Design design(0);
    int i = 0;
    MeasureThumbnail(state, design, [&i](EditBlockManager& preview) { preview.SetEditBlock(EditBlock{kBenchIds[i++ % 5], {0, 90, 0}}); });
}
BENCHMARK(BM_EntryThumbnailRenderAndReadBack)->Unit(benchmark::kMillisecond);

static void BM_DesignThumbnail1000BlocksRenderAndReadBack(benchmark::State& state) {
    if (!Headless()) return state.SkipWithError("no headless OpenGL ES display");
    Design design(1000);
    design.editor.manager->SaveBlockFile("bench1000");
    MeasureThumbnail(state, design, [](EditBlockManager& preview) { preview.OpenBlockFile("bench1000"); });
}
BENCHMARK(BM_DesignThumbnail1000BlocksRenderAndReadBack)->Unit(benchmark::kMillisecond);

// A browser page of ten designs of 1,000 blocks each, shown in the full editor with its interface:
// frames from showing it until every button has its own thumbnail, and the time they took.
static void BM_BrowserPageOfTen1000BlockDesigns(benchmark::State& state) {
    if (!Headless()) return state.SkipWithError("no headless OpenGL ES display");
    Screen::SetSize(1280, 720);
    Design design(1000, true);
    for (int i = 0; i < 10; ++i) design.editor.manager->SaveBlockFile("page" + std::to_string(i));
    design.editor.manager->BlankBlock();
    for (int i = 0; i < 3; ++i) design.scene.RunFrame();
    SceneObject* panel = UiFactory::CreatePanel(design.editor.canvas, "BenchPanel", Color{0.97f, 0.97f, 0.98f, 1});
    panel->GetComponent<RectTransform>()->Stretch(120, 80, 120, 80);
    panel->SetActive(false);
    FileBrowser* browser = BuildFileBrowser(panel, design.editor);
    auto allDrawn = [browser] {
        for (SceneObject* button : browser->m_ButtonFile->Children())
            if (button->FindChild("RawImage")->GetComponent<RawImage>()->GetTexture() == browser->m_DefaultTexture) return false;
        return true;
    };
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        const auto t0 = Wall::now();
        panel->SetActive(true);
        int n = 0;
        while (!allDrawn() && n < 100) {
            design.scene.RunFrame();
            ++n;
        }
        seconds += SecondsSince(t0);
        frames += n;
        state.PauseTiming();
        panel->SetActive(false);
        for (int i = 0; i < 3; ++i) design.scene.RunFrame();
        state.ResumeTiming();
    }
    state.counters["ms_per_frame"] = seconds * 1e3 / frames;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BrowserPageOfTen1000BlockDesigns)->Unit(benchmark::kMillisecond)->Iterations(3);
