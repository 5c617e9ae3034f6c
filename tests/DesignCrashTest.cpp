// A process killed at any moment while it saves leaves the design file whole: the last save that
// returned, or the one it was writing, never a torn mix and never nothing; and what it was writing
// is gone once the next editor starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "files/DesignFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "scene/Block.h"
#include "editor/SceneManager.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {
constexpr int kBlocks = 2500;
// Working copies are not saved: save number s leaves the first s % kVersions blocks as working
// copies, so each save differs from the one before and the file tells which save wrote it.
constexpr int kVersions = 1000;

size_t BlocksOfSave(long save) { return static_cast<size_t>(kBlocks - save % kVersions); }

// Temporaries of design saves in `folder` (NAME.bq.tmp-PID-N), except those of `except`.
int Temporaries(const std::string& folder, pid_t except) {
    const std::string mine = ".tmp-" + std::to_string(except) + "-";
    int count = 0;
    for (const std::string& name : Files::List(folder, ""))
        if (name.find(".bq.tmp-") != std::string::npos && name.find(mine) == std::string::npos) ++count;
    return count;
}

// An editor that starts and ends at once, as the next start after a crash would.
void StartAndEnd() {
    const pid_t child = fork();
    if (child == 0) {
        Log::SetQuiet(true);
        Scene scene;
        AddEngineModules(scene);
        EditorScene editor = BuildEditingCore(scene);
        StartEditor(editor);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
}

// The child: builds the editing scene, then saves the same design under one name again and again,
// from save number `first` on, writing -1 to `confirmFd` when it is ready and then each save's number
// once its save returned.
[[noreturn]] void SaveForever(long first, int confirmFd) {
    Log::SetQuiet(true);
    Scene scene;
    AddEngineModules(scene);
    EditorScene editor = BuildEditingCore(scene);
    StartEditor(editor);
    std::vector<Block*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        SceneObject* b = editor.manager->createBlock("block_cube", Vector3(i % 50 - 24.5f, 0.5f, (i / 50) % 50 - 24.5f), Vector3(0));
        blocks.push_back(b->GetComponent<Block>());
    }
    const long ready = -1;
    if (write(confirmFd, &ready, sizeof ready) != sizeof ready) _exit(3);
    for (long save = first;; ++save) {
        const long copies = save % kVersions;
        for (long i = 0; i < kVersions; ++i) blocks[static_cast<size_t>(i)]->m_Temp = i < copies;
        if (!editor.manager->SaveBlockFile("same")) _exit(4);
        if (write(confirmFd, &save, sizeof save) != sizeof save) _exit(3);
    }
}

// How long one save takes here, in microseconds: a saving process is timed over a few saves and
// killed. A sanitizer build or a busy machine saves several times slower, and the kills must still
// land between and during saves.
double MicrosecondsPerSave() {
    int confirm[2];
    if (pipe(confirm) != 0) return 0;
    const pid_t child = fork();
    if (child == 0) {
        close(confirm[0]);
        SaveForever(0, confirm[1]);
    }
    close(confirm[1]);
    long save = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point first;
    const int saves = 4;
    for (int i = 0; i <= saves && read(confirm[0], &save, sizeof save) == sizeof save; ++i)
        if (i == 1) first = Clock::now();
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - first).count() / (saves - 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(confirm[0]);
    return micros;
}
}  // namespace

// TESSAREL_DESIGN_KILLS sets how many kills (200 unless set).
TEST(DesignCrash, KillsAtRandomMomentsOfSavingLeaveTheLastConfirmedSaveOrTheNextWhole) {
    const char* env = std::getenv("TESSAREL_DESIGN_KILLS");
    const int kills = env ? std::atoi(env) : 200;
    test_support::TemporaryDataFolder data;
    const std::string path = data.File("same.bq");
    // The time of one save, kept up to date from every round, as the machine's load may change.
    double saveMicros = MicrosecondsPerSave();
    ASSERT_GT(saveMicros, 0) << "the timed saving process did not save";
    std::remove(path.c_str());
    std::mt19937 random(12345);
    std::map<size_t, std::string> versions;  // block count -> the bytes of that version
    long confirmed = -1;                     // the last save whose call returned, or the one the file shows
    int torn = 0, missing = 0, lost = 0, midSave = 0, leftovers = 0;
    for (int round = 0; round < kills; ++round) {
        int confirm[2];
        ASSERT_EQ(pipe(confirm), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(confirm[0]);
            SaveForever(confirmed + 1, confirm[1]);
        }
        close(confirm[1]);
        long ready = 0;
        ASSERT_EQ(read(confirm[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready)) << "the saving process did not start";
        // Up to three saves' time: most kills come after a save returned, many in the middle of one.
        const auto started = std::chrono::steady_clock::now();
        usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, 3 * saveMicros)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process ended by itself";
        const long before = confirmed;
        for (long save = 0; read(confirm[0], &save, sizeof save) == sizeof save;) confirmed = save;
        close(confirm[0]);
        if (confirmed > before) ++midSave;
        // The killed child started after the one before was killed: what that one left is gone.
        if (const int left = Temporaries(data.Path().string(), child); left > 0) {
            leftovers += left;
            ADD_FAILURE() << "round " << round << ": " << left << " temporaries of earlier saves are left";
        }
        const double lived = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        // With n saves done in that time, the one in flight was on average half done.
        saveMicros = confirmed > before ? 0.8 * saveMicros + 0.2 * lived / (static_cast<double>(confirmed - before) + 0.5)
                                        : std::max(saveMicros, lived);

        if (!Files::Exists(path)) {
            if (confirmed >= 0) ++missing;
            continue;
        }
        std::string bytes;
        ASSERT_TRUE(Files::ReadAllText(path, bytes));
        std::string copy = bytes;
        std::vector<DesignFile::Block> blocks;
        std::string error;
        if (!DesignFile::Parse(copy, nullptr, blocks, error)) {
            ++torn;
            ADD_FAILURE() << "round " << round << ": " << error;
            continue;
        }
        // The last confirmed save, or the one after it that had renamed its file when the kill came.
        const bool last = confirmed >= 0 && blocks.size() == BlocksOfSave(confirmed);
        if (!last && blocks.size() == BlocksOfSave(confirmed + 1)) {
            confirmed += 1;
        } else if (!last) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": " << blocks.size() << " blocks, the last confirmed save had "
                          << BlocksOfSave(confirmed);
        }
        const auto [known, added] = versions.emplace(blocks.size(), bytes);
        EXPECT_EQ(known->second, bytes) << "round " << round << ": two files of " << blocks.size() << " blocks differ";
    }
    StartAndEnd();
    leftovers += Temporaries(data.Path().string(), 0);
    std::printf("%d kills: %d torn, %d missing, %d without the last confirmed save, %d leftover temporaries; %ld saves "
                "confirmed (a save about %.1f ms)\n",
                kills, torn, missing, lost, leftovers, confirmed + 1, saveMicros / 1000);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(leftovers, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(lost, 0);
    // Saves went on between the kills, so the kills did land between and during saves.
    EXPECT_GT(midSave, kills / 4);
    EXPECT_GT(versions.size(), 1u);
}
