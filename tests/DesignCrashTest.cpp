// A process killed at any moment while it saves leaves the design file whole: the previous version or
// the new one, never a torn mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "files/DesignFile.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "scene/Block.h"
#include "scene/SceneManager.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {
constexpr int kBlocks = 2500;
constexpr int kToggled = 1000;  // working copies are not saved: toggling them gives a second version

// The child: builds the editing scene, says it is ready, then saves the same design under one name
// again and again, alternating between all its blocks and all but kToggled of them.
[[noreturn]] void SaveForever(int readyFd) {
    Log::SetQuiet(true);
    Scene scene;
    AddEngineModules(scene);
    EditorScene editor = BuildEditingCore(scene);
    StartEditor(editor);
    std::vector<Block*> toggled;
    for (int i = 0; i < kBlocks; ++i) {
        SceneObject* b = editor.manager->createBlock("block_cube", Vector3(i % 50 - 24.5f, 0.5f, (i / 50) % 50 - 24.5f), Vector3(0));
        if (i < kToggled) toggled.push_back(b->GetComponent<Block>());
    }
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(3);
    for (bool all = false;; all = !all) {
        for (Block* b : toggled) b->m_Temp = !all;
        if (!editor.manager->SaveBlockFile("same")) _exit(4);
    }
}
}  // namespace

TEST(DesignCrash, KillsAtRandomMomentsOfSavingLeaveTheOldOrTheNewFileWhole) {
    test_support::TemporaryDataFolder data;
    const std::string path = data.File("same.bq");
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);
    std::map<size_t, std::string> versions;  // block count -> the bytes of that version
    int kills = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveForever(ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the saving process did not start";
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving process ended by itself";
        ++kills;

        if (!Files::Exists(path)) {
            EXPECT_TRUE(versions.empty()) << "the file went missing after round " << round;
            continue;  // killed before its first save finished
        }
        std::string bytes;
        ASSERT_TRUE(Files::ReadAllText(path, bytes));
        std::string copy = bytes;
        std::vector<DesignFile::Block> blocks;
        std::string error;
        ASSERT_TRUE(DesignFile::Parse(copy, nullptr, blocks, error)) << "round " << round << ": " << error;
        ASSERT_TRUE(blocks.size() == kBlocks || blocks.size() == kBlocks - kToggled) << blocks.size();
        const auto [known, added] = versions.emplace(blocks.size(), bytes);
        EXPECT_EQ(known->second, bytes) << "round " << round << ": a third version of the file";
    }
    EXPECT_EQ(kills, 200);
    // Both versions were seen, so the kills did land between and during saves.
    EXPECT_EQ(versions.size(), 2u);
}
