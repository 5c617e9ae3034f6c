// Peak memory of the editor holding a design, per block. Each size runs in a child process of its
// own, so that the peak (VmHWM of /proc/self/status) is that run's alone: the editor with its
// interface and the headless display at 1280 x 720, the design built and drawn, one tap add drawn,
// its undo and redo. The per-block figure is the peak above that of the same run with no blocks.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/setup/EditorSetup.h"
#include "bench/BenchDesign.h"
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

// The child's work; returns its peak in kilobytes, or -1.
long RunEditor(int blocks) {
    Log::SetQuiet(true);
    auto display = Display::OpenHeadless(1280, 720);
    if (!display) return -1;
    {
        Scene scene;
        EditorScene editor = BuildBenchDesign(scene, blocks, true, "/tmp/tessarel-bench");
        SceneManager& manager = *editor.manager;
        manager.m_BlockHistory->ClearHistory();
        manager.m_BlockHistory->addHistory();
        manager.updateDraw();
        for (int i = 0; i < 10; ++i) scene.RunFrame();
        Pointer(scene, InputEvent::Type::TouchDown);
        scene.RunFrame();
        Pointer(scene, InputEvent::Type::TouchUp);
        for (int i = 0; i < 10; ++i) scene.RunFrame();
        for (int value : {-1, +1}) {
            manager.OnClickButtonHistory(value);
            for (int i = 0; i < 10; ++i) scene.RunFrame();
        }
        display->Finish();
        return PeakKilobytes();
    }
}

long PeakInChild(int blocks) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const long peak = RunEditor(blocks);
        if (write(pipeFds[1], &peak, sizeof peak) != sizeof peak) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    long peak = -1;
    if (read(pipeFds[0], &peak, sizeof peak) != sizeof peak) peak = -1;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return peak;
}
}  // namespace

static void BM_PeakMemory(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    long peak = -1, empty = -1;
    for (auto _ : state) {
        empty = PeakInChild(0);
        peak = PeakInChild(blocks);
    }
    if (peak < 0 || empty < 0) return state.SkipWithError("the child run failed (no headless display?)");
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["empty_MB"] = static_cast<double>(empty) / 1024.0;
    state.counters["KB_per_block"] = static_cast<double>(peak - empty) / blocks;
}
BENCHMARK(BM_PeakMemory)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);
