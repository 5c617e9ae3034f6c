// The recovery file's cost on the frame: copying the design and handing it to the writer thread
// (HandOver), at 20,000 and 200,000 blocks, when the history's snapshot holds the design (the usual
// case) and when it does not (a selection's move not yet committed: the blocks are walked), beside
// one undo snapshot of the same design (what every added block costs already), in the same run. And
// the writer's own cost off the frame: the file's bytes and the atomic write.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchDesign.h"
#include "history/BlockHistory.h"
#include "recovery/DesignRecovery.h"
#include "recovery/RecoveryFile.h"

using namespace platform;
using Wall = std::chrono::steady_clock;

namespace {
const std::string kFolder = "/tmp/tessarel-bench-recovery";

double SecondsSince(Wall::time_point from) { return std::chrono::duration<double>(Wall::now() - from).count(); }

struct Design {
    Scene scene;
    EditorScene editor;
    DesignRecovery* recovery = nullptr;
    explicit Design(int blocks) {
        std::filesystem::create_directories(kFolder);
        editor = BuildBenchDesign(scene, blocks, false, kFolder);
        // As editing leaves it: the history's snapshot holds the design.
        editor.manager->AddHistory(HistoryStep::Now);
        recovery = editor.manager->GetSceneObject().GetComponent<DesignRecovery>();
        editor.manager->StartRecovery();
        scene.RunFrame();
    }
};

void BM_RecoveryOnTheFrame(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    const bool walk = state.range(1) != 0;
    Design d(blocks);
    BlockHistory& history = *d.editor.manager->m_BlockHistory;
    double onFrame = 0, snapshot = 0;
    for (auto _ : state) {
        // A change for the recovery to write: a pending move, or a snapshot taken.
        history.AddHistory(walk ? HistoryStep::Due : HistoryStep::Now);
        const auto t0 = Wall::now();
        d.recovery->HandOver();
        const double s = SecondsSince(t0);
        state.SetIterationTime(s);
        onFrame += s;
        d.recovery->WaitForWrites();
        const auto t1 = Wall::now();
        history.addHistory();
        snapshot += SecondsSince(t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["on_frame_ms"] = 1e3 * onFrame / n;
    state.counters["undo_snapshot_ms"] = 1e3 * snapshot / n;
    state.SetLabel(walk ? "blocks walked (a move not committed)" : "from the history's snapshot");
}
BENCHMARK(BM_RecoveryOnTheFrame)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// Off the frame, on the writer's thread: the bytes and the atomic write (with its flush to the disk).
void BM_RecoveryWriterThread20000Blocks(benchmark::State& state) {
    Design d(20000);
    std::vector<PlacedBlock> capture;
    d.editor.manager->CaptureDesign(capture);
    double encode = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = Wall::now();
        const std::vector<uint8_t> file = RecoveryFile::Encode("bench", true, capture);
        encode += SecondsSince(t0);
        bytes = file.size();
        if (!Files::WriteAllBytes(kFolder + "/writer.recovery", file)) state.SkipWithError("the write failed");
        state.SetIterationTime(SecondsSince(t0));
    }
    state.counters["encode_ms"] = 1e3 * encode / static_cast<double>(state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_RecoveryWriterThread20000Blocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
}  // namespace
