// Peak memory of the editor holding a design, per block. Each run is a child process of its own, so
// that the peak (VmHWM of /proc/self/status) is that run's alone: the editor with its interface and
// the headless display at 1280 x 720. BM_PeakMemory: the design built and drawn, then 50 tap adds,
// each drawn, so the history holds all of its 51 snapshots, then one undo and one redo.
// BM_PeakMemoryOpen: the design opened from its file and drawn. The per-block figure is the peak
// above that of the same run with no blocks.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "app/setup/EditorSetup.h"
#include "bench/BenchDesign.h"
#include "files/DesignFile.h"
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/render/Display.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

void Pointer(Scene& scene, InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    e.position = Vector2(640, 360);
    scene.GetModule<Input>().QueueEvent(e);
}

struct ChildResult {
    long peakKilobytes = -1;
    long snapshots = 0;
};

void Frames(Scene& scene, int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame();
}

// The child's work for BM_PeakMemory.
ChildResult RunWithFullHistory(int blocks) {
    Log::SetQuiet(true);
    auto display = Display::OpenHeadless(1280, 720);
    if (!display) return {};
    Scene scene;
    EditorScene editor = BuildBenchDesign(scene, blocks, true, "/tmp/tessarel-bench");
    SceneManager& manager = *editor.manager;
    manager.m_BlockHistory->ClearHistory();
    manager.m_BlockHistory->addHistory();
    manager.updateDraw();
    Frames(scene, 10);
    // Fifty adds, each its own snapshot: a full history of 51.
    for (int tap = 0; tap < BlockHistory::historyMax; ++tap) {
        Pointer(scene, InputEvent::Type::TouchDown);
        scene.RunFrame();
        Pointer(scene, InputEvent::Type::TouchUp);
        Frames(scene, 3);
    }
    for (int value : {-1, +1}) {
        manager.OnClickButtonHistory(value);
        Frames(scene, 10);
    }
    display->Finish();
    ChildResult result;
    result.peakKilobytes = PeakKilobytes();
    result.snapshots = static_cast<long>(manager.m_BlockHistory->m_BlockHistory.size());
    return result;
}

const char* const kOpenFolder = "/tmp/tessarel-bench-memory";

// The child's work for BM_PeakMemoryOpen: the empty editor, then the design opened (none for 0).
ChildResult RunOpening(int blocks) {
    Log::SetQuiet(true);
    auto display = Display::OpenHeadless(1280, 720);
    if (!display) return {};
    Scene scene;
    EditorScene editor = BuildBenchDesign(scene, 0, true, kOpenFolder);
    Frames(scene, 10);
    if (blocks > 0 && !editor.manager->OpenBlockFile("open" + std::to_string(blocks))) return {};
    Frames(scene, 10);
    display->Finish();
    ChildResult result;
    result.peakKilobytes = PeakKilobytes();
    result.snapshots = static_cast<long>(editor.manager->m_BlockHistory->m_BlockHistory.size());
    return result;
}

template <typename Work>
ChildResult InChild(Work work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const ChildResult result = work();
        if (write(pipeFds[1], &result, sizeof result) != sizeof result) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    ChildResult result;
    if (read(pipeFds[0], &result, sizeof result) != sizeof result) result = {};
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}
}  // namespace

static void BM_PeakMemory(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    ChildResult peak, empty;
    for (auto _ : state) {
        empty = InChild([] { return RunWithFullHistory(0); });
        peak = InChild([blocks] { return RunWithFullHistory(blocks); });
    }
    if (peak.peakKilobytes < 0 || empty.peakKilobytes < 0) return state.SkipWithError("the child run failed (no headless display?)");
    if (peak.snapshots != BlockHistory::historyMax + 1) return state.SkipWithError("the history is not full");
    state.counters["peak_MB"] = static_cast<double>(peak.peakKilobytes) / 1024.0;
    state.counters["empty_MB"] = static_cast<double>(empty.peakKilobytes) / 1024.0;
    state.counters["KB_per_block"] = static_cast<double>(peak.peakKilobytes - empty.peakKilobytes) / blocks;
    state.counters["snapshots"] = static_cast<double>(peak.snapshots);
}
BENCHMARK(BM_PeakMemory)->Arg(1000)->Arg(20000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_PeakMemoryOpen(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    {
        std::vector<DesignFile::Block> file;
        for (int i = 0; i < blocks; ++i) file.push_back({kBenchIds[i % 5], BenchCell(i, blocks), Vector3(0, 90.0f * (i % 4), 0)});
        std::error_code ignored;
        std::filesystem::create_directories(kOpenFolder, ignored);
        std::string error;
        if (!DesignFile::Save(kOpenFolder, "open" + std::to_string(blocks), file, error)) return state.SkipWithError(error.c_str());
    }
    ChildResult peak, empty;
    for (auto _ : state) {
        empty = InChild([] { return RunOpening(0); });
        peak = InChild([blocks] { return RunOpening(blocks); });
    }
    if (peak.peakKilobytes < 0 || empty.peakKilobytes < 0) return state.SkipWithError("the child run failed (no headless display?)");
    state.counters["peak_MB"] = static_cast<double>(peak.peakKilobytes) / 1024.0;
    state.counters["empty_MB"] = static_cast<double>(empty.peakKilobytes) / 1024.0;
    state.counters["KB_per_block"] = static_cast<double>(peak.peakKilobytes - empty.peakKilobytes) / blocks;
}
BENCHMARK(BM_PeakMemoryOpen)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
