// Model export of a 20,000-block design of mixed shapes: the whole export (merging the blocks'
// parts, the file's bytes, the atomic write with its flush to the disk) to .glb and to .stl, beside
// writing the same number of bytes with fwrite into the same folder, alternating in the same run.
// The triangle count printed is what a reader of the file must find (scripts/check-export-blender.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDesign.h"
#include "export/ModelExport.h"

using namespace platform;
using Wall = std::chrono::steady_clock;

namespace {
const std::string kFolder = "/tmp/tessarel-bench-export";

double SecondsSince(Wall::time_point from) { return std::chrono::duration<double>(Wall::now() - from).count(); }

double FwriteSeconds(const std::string& path, size_t bytes) {
    static std::vector<char> data;
    data.resize(bytes, 'x');
    const auto t0 = Wall::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    return SecondsSince(t0);
}

void BM_Export20000Blocks(benchmark::State& state) {
    const auto format = state.range(0) == 0 ? ModelExport::Format::Glb : ModelExport::Format::Stl;
    std::filesystem::create_directories(kFolder);
    Scene scene;
    EditorScene editor = BuildBenchDesign(scene, 20000, false, kFolder);
    editor.manager->m_FileName = "bench 20000";
    scene.RunFrame();
    ModelExport::Result last;
    double exportSeconds = 0, fwriteSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Wall::now();
        last = editor.manager->ExportModel(format);
        const double s = SecondsSince(t0);
        if (last.outcome != ModelExport::Result::Outcome::Written) state.SkipWithError("the export failed");
        state.SetIterationTime(s);
        exportSeconds += s;
        fwriteSeconds += FwriteSeconds(kFolder + "/fwrite.bin", last.bytes);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(last.triangles);
    state.counters["meshes"] = static_cast<double>(last.meshes.size());
    state.counters["MB"] = static_cast<double>(last.bytes) / 1e6;
    state.counters["export_ms"] = 1e3 * exportSeconds / n;
    state.counters["fwrite_same_bytes_ms"] = 1e3 * fwriteSeconds / n;
    state.counters["x_fwrite"] = exportSeconds / fwriteSeconds;
    state.SetLabel(std::string(ModelExport::Extension(format)) + " " + last.path);
}
BENCHMARK(BM_Export20000Blocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
}  // namespace
