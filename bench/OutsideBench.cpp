// The editor measured from outside: the real program (the tessarel executable of this build) run as
// a person's window would run it, 320 x 180 pixels so that little is left to rasterise, on the slab
// design (the same 1,000 blocks in view at every size, every further block far off, see
// BenchDesign.h). Each figure is taken on the design of range(0) blocks and on the 1,000-block one in
// turn, in the same run, and printed as the median over the rounds with the lowest and highest
// round, and as their ratio.
//
// BM_OrbitFrameFromOutside: one frame of an orbit drag, as a script gives it (headless, so frames are
// not held to 60 a second): a run that holds the pointer down and moves it a pixel every frame,
// less a run that holds it as long without moving, over the frames.
// BM_TapAddFromOutside: one tap in add mode until its block is drawn (the press frame, the release
// frame, the frame after), less three frames at rest, per tap.
// BM_LaunchUntilDrawn: from starting the program with --open to the moment the first frame showing
// the design is written out, in a window of the X display the benchmark runs under (xvfb-run): the
// script's screenshot after that frame marks it, and the program is ended there. Which frame that is
// comes from a run beforehand: the first whose picture of the slab in the middle of the view (clear
// of every control, the toast and the palette's pictures, which come later) is the settled one. The
// empty editor is launched the same way in the same rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchDesign.h"
#include "files/DesignFile.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"

using namespace platform;

namespace {
using Wall = std::chrono::steady_clock;

const std::string kFolder = "/tmp/tessarel-outside";
constexpr int kBase = 1000;

struct Run {
    double wall = 0;  // seconds
    double cpu = 0;   // user + system seconds of the program and what it waited for
    bool ok = false;
};

// A run that added blocks leaves its unsaved work in the recovery file, and the next start would
// ask whether to restore it, with the question over the view the scripts tap and drag: every run
// starts without one.
void ForgetUnsavedWork() {
    std::error_code ignored;
    if (!std::filesystem::is_directory(kFolder, ignored)) return;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, ignored))
        if (entry.path().filename().string().rfind("unsaved-design.recovery", 0) == 0) std::filesystem::remove(entry.path(), ignored);
}

// Starts the program with `args`; its output goes nowhere.
pid_t Start(const std::vector<std::string>& args) {
    ForgetUnsavedWork();
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Run RunToEnd(const std::vector<std::string>& args) {
    Run run;
    const auto t0 = Wall::now();
    const pid_t pid = Start(args);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    run.wall = std::chrono::duration<double>(Wall::now() - t0).count();
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Runs the program until `marker` exists, then ends it; the time until the marker appeared.
Run RunUntilFile(const std::vector<std::string>& args, const std::string& marker, double timeout) {
    Run run;
    std::filesystem::remove(marker);
    const auto t0 = Wall::now();
    const pid_t pid = Start(args);
    if (pid < 0) return run;
    struct stat st{};
    while (stat(marker.c_str(), &st) != 0) {
        if (std::chrono::duration<double>(Wall::now() - t0).count() > timeout) break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return run;  // ended without it
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.wall = std::chrono::duration<double>(Wall::now() - t0).count();
    run.ok = stat(marker.c_str(), &st) == 0;
    kill(pid, SIGKILL);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

std::string DesignName(int blocks) { return "slab" + std::to_string(blocks); }

// The slab design of `blocks` blocks, written once per run into the benchmark's data folder.
bool WriteDesign(int blocks) {
    std::filesystem::create_directories(kFolder);
    if (std::filesystem::exists(DesignFile::PathOf(kFolder, DesignName(blocks)))) return true;
    std::vector<DesignFile::Block> file;
    for (int i = 0; i < blocks; ++i) file.push_back({kBenchIds[i % 5], SlabCell(i, blocks), Vector3(0, 90.0f * (i % 4), 0)});
    std::string error;
    return DesignFile::Save(kFolder, DesignName(blocks), file, error);
}

std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = kFolder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

std::vector<std::string> Headless(int blocks, const std::string& script) {
    return {TESSAREL_BINARY, "--headless", "--size", "320x180", "--data-dir", kFolder, "--open", DesignName(blocks),
            "--script", script};
}

struct Spread {
    double median = 0, low = 0, high = 0;
};
Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    s.low = v.front();
    s.high = v.back();
    return s;
}

void Print(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    const Spread s = SpreadOf(values);
    state.counters[name] = s.median;
    state.counters[name + "_lo"] = s.low;
    state.counters[name + "_hi"] = s.high;
}

// The settling the toast of the open and the first rebuilds need (2 s of the fixed 1/60 s frames).
const char* const kSettle = "frames 150\n";

// Measures `work` (a script part of `units` units) against `rest` (the same frames doing nothing) on
// both designs, rounds taking turns, and prints milliseconds per unit.
void MeasureAgainstRest(benchmark::State& state, const std::string& what, const std::string& work,
                        const std::string& rest, int units) {
    const int blocks = static_cast<int>(state.range(0));
    if (!WriteDesign(kBase) || !WriteDesign(blocks)) return state.SkipWithError("cannot write the designs");
    const std::string workScript = WriteScript(what + "-work.txt", kSettle + work);
    const std::string restScript = WriteScript(what + "-rest.txt", kSettle + rest);
    std::vector<double> base, large, ratio, baseCpu, largeCpu;
    bool largeFirst = false;
    for (auto _ : state) {
        double ms[2] = {0, 0}, cpu[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn == 0) == largeFirst ? 1 : 0;
            const int n = side ? blocks : kBase;
            const Run a = RunToEnd(Headless(n, workScript));
            const Run b = RunToEnd(Headless(n, restScript));
            if (!a.ok || !b.ok) return state.SkipWithError("a run of the program failed");
            ms[side] = (a.wall - b.wall) * 1e3 / units;
            cpu[side] = (a.cpu - b.cpu) * 1e3 / units;
        }
        largeFirst = !largeFirst;
        base.push_back(ms[0]);
        large.push_back(ms[1]);
        baseCpu.push_back(cpu[0]);
        largeCpu.push_back(cpu[1]);
        ratio.push_back(ms[1] / ms[0]);
        state.SetIterationTime(ms[1] / 1e3);
    }
    Print(state, "ms_1000", base);
    Print(state, "ms", large);
    Print(state, "ratio", ratio);
    state.counters["cpu_ms_1000"] = SpreadOf(baseCpu).median;
    state.counters["cpu_ms"] = SpreadOf(largeCpu).median;
    state.counters["ratio_of_medians"] = SpreadOf(large).median / SpreadOf(base).median;
}

// A pixel of the slab in the middle of the 320 x 180 view, clear of every control.
const char* const kSlabPixel = "150 95";
}  // namespace

static void BM_OrbitFrameFromOutside(benchmark::State& state) {
    constexpr int kFrames = 240;
    std::string work = "down 120 100\n", rest = "down 120 100\n";
    for (int i = 1; i <= kFrames; ++i) {
        work += "move " + std::to_string(120 + i % 2) + " 100\nframes 1\n";
        rest += "frames 1\n";
    }
    work += "up\nframes 1\n";
    rest += "up\nframes 1\n";
    MeasureAgainstRest(state, "orbit", work, rest, kFrames);
}
BENCHMARK(BM_OrbitFrameFromOutside)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

static void BM_TapAddFromOutside(benchmark::State& state) {
    constexpr int kTaps = 40;
    std::string work, rest;
    for (int i = 0; i < kTaps; ++i) {
        work += std::string("tap ") + kSlabPixel + "\nframes 1\n";
        rest += "frames 3\n";
    }
    MeasureAgainstRest(state, "tap", work, rest, kTaps);
}
BENCHMARK(BM_TapAddFromOutside)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

namespace {
// The number of frames after which the window shows the design as it stays: the first of a run's
// screenshots after frames 1 to 8 whose middle of the view is the same picture as after frame 60.
int FramesUntilDrawn(int blocks) {
    std::string script;
    for (int i = 1; i <= 8; ++i) script += "frames 1\nscreenshot " + kFolder + "/first-" + std::to_string(i) + ".png\n";
    script += "frames 52\nscreenshot " + kFolder + "/settled.png\n";
    const std::string path = WriteScript("first-frames.txt", script);
    if (!RunToEnd({TESSAREL_BINARY, "--size", "320x180", "--data-dir", kFolder, "--open", DesignName(blocks), "--script",
                   path})
             .ok)
        return -1;
    // Rows counted from the top, as in the window: the slab between the toolbar, the toast, the
    // camera pad and the palette.
    auto middle = [](const std::string& file, std::vector<uint8_t>& out) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        Image image;
        if (!DecodePng(png, image) || image.width != 320 || image.height != 180) return false;
        out.clear();
        for (int top = 80; top < 120; ++top)
            for (int x = 140; x < 205; ++x) {
                const uint8_t* p = image.At(x, image.height - 1 - top);
                out.insert(out.end(), p, p + 4);
            }
        return true;
    };
    std::vector<uint8_t> settled, first;
    if (!middle(kFolder + "/settled.png", settled)) return -1;
    for (int i = 1; i <= 8; ++i)
        if (middle(kFolder + "/first-" + std::to_string(i) + ".png", first) && first == settled) return i;
    return -1;
}
}  // namespace

static void BM_LaunchUntilDrawn(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs an X display: run it under xvfb-run");
    const int blocks = static_cast<int>(state.range(0));
    if (!WriteDesign(blocks)) return state.SkipWithError("cannot write the design");
    const int frames = FramesUntilDrawn(blocks);
    if (frames < 0) return state.SkipWithError("the window never showed the design as it stays");
    const std::string marker = kFolder + "/drawn.png";
    const std::string script =
        WriteScript("launch.txt", "frames " + std::to_string(frames) + "\nscreenshot " + marker + "\nframes 100000\n");
    auto launch = [&](bool withDesign) {
        std::vector<std::string> args = {TESSAREL_BINARY, "--size", "320x180", "--data-dir", kFolder, "--script", script};
        if (withDesign) args.insert(args.end(), {"--open", DesignName(blocks)});
        return RunUntilFile(args, marker, 60);
    };
    std::vector<double> design, empty, part;
    bool designFirst = true;
    for (auto _ : state) {
        double s[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const bool withDesign = (turn == 0) == designFirst;
            const Run r = launch(withDesign);
            if (!r.ok) return state.SkipWithError("a launch never drew its first frame");
            s[withDesign ? 1 : 0] = r.wall;
        }
        designFirst = !designFirst;
        design.push_back(s[1]);
        empty.push_back(s[0]);
        part.push_back(s[1] - s[0]);
        state.SetIterationTime(s[1]);
    }
    Print(state, "s", design);
    Print(state, "empty_editor_s", empty);
    Print(state, "design_part_s", part);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LaunchUntilDrawn)->Arg(200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
