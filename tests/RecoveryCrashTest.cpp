// An editing process killed with SIGKILL at random moments leaves a recovery file that offers the
// design as it was at most a second before the kill: never a torn file, never another design's.
// Each round's editor starts as the program does, restoring what the last one left, and edits on
// through the editor's own paths (adds, deletes, moves of a selection not yet committed, undo, saves
// under new names, new designs, opens), reporting every state of its design with the time it began.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/setup/EditorSetup.h"
#include "files/DesignFile.h"
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "recovery/DesignRecovery.h"
#include "recovery/RecoveryFile.h"
#include "scene/Block.h"
#include "scene/Rounding.h"
#include "editor/SceneManager.h"
#include "tests/TestSupport.h"

using namespace platform;
using Wall = std::chrono::steady_clock;

namespace {
constexpr int kBaseBlocks = 1500;

double Now() { return std::chrono::duration<double>(Wall::now().time_since_epoch()).count(); }

// A design state as the recovery file would hold it: name, unsaved flag and the blocks, conditioned
// as a read conditions them, in an order of their own.
uint64_t Digest(const std::string& name, bool unsaved, std::vector<DesignFile::Block> blocks) {
    // The history's snapshot and the scene may hold a value a float's noise apart (an angle read
    // back from a rotation): rounded, they are one, but for the sign of zero and an angle of 360 for
    // one of 0, which go too.
    for (DesignFile::Block& b : blocks) {
        b.pos = Rounding::roundVector3(b.pos) + Vector3(0.0f);
        b.rot = Rounding::roundVector3(b.rot) + Vector3(0.0f);
        for (int k = 0; k < 3; ++k)
            if (b.rot[k] >= 360.0f) b.rot[k] -= 360.0f;
    }
    std::sort(blocks.begin(), blocks.end(), [](const DesignFile::Block& a, const DesignFile::Block& b) {
        if (a.id != b.id) return a.id < b.id;
        for (int k = 0; k < 3; ++k)
            if (a.pos[k] != b.pos[k]) return a.pos[k] < b.pos[k];
        for (int k = 0; k < 3; ++k)
            if (a.rot[k] != b.rot[k]) return a.rot[k] < b.rot[k];
        return false;
    });
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    };
    mix(name.data(), name.size());
    mix(&unsaved, 1);
    for (const DesignFile::Block& b : blocks) {
        mix(b.id.data(), b.id.size());
        mix(&b.pos, sizeof b.pos);
        mix(&b.rot, sizeof b.rot);
    }
    return h;
}

uint64_t DigestOfScene(Scene& scene, const SceneManager& manager) {
    std::vector<SceneObject*> found;
    scene.FindAllWithTag(Tags::STR_BLOCK, found);
    std::vector<DesignFile::Block> blocks;
    for (const SceneObject* o : found) {
        const Block* b = o->GetComponent<Block>();
        if (!b || b->m_Temp) continue;
        blocks.push_back({b->m_Id.Str(), o->LocalPosition(), o->LocalEulerAngles()});
    }
    return Digest(manager.m_FileName, manager.IsUnsaved(), std::move(blocks));
}

struct Report {
    uint64_t digest;
    double since;  // when the frame that made this state began
    bool unsaved;
};

// Reports the design's state in every frame's steps after the per-frame ones, ahead of the recovery
// file's own (it is made first, so its step runs first): a state is reported before the recovery
// can have written it, so a file never holds a state the reports have not yet told of.
class StateReporter : public ComponentOf<StateReporter> {
public:
    static constexpr const char* kTypeName = "StateReporter";
    std::function<void()> report;
    void LateUpdate() override {
        if (report) report();
    }
};

// The child: starts as the program does (restoring unsaved work, else opening the base design), then
// edits for ever, one action every frame or two, at about 60 frames a second.
[[noreturn]] void EditForever(const std::string& folder, unsigned seed, int reportFd) {
    Log::SetQuiet(true);
    DataFolder::SetPath(folder);
    Scene scene;
    AddEngineModules(scene);
    StateReporter* reporter = scene.CreateObject("Reporter")->AddComponent<StateReporter>();
    EditorScene editor = BuildEditingCore(scene);
    StartEditor(editor);
    SceneManager& manager = *editor.manager;
    if (manager.StartRecovery())
        manager.RestoreRecovery();
    else if (!manager.OpenBlockFile("base"))
        _exit(5);
    // As a person would, it waits for the editor to be up: the first frames after a start merge and
    // index the whole design, and take a while on a busy machine.
    for (int i = 0; i < 5; ++i) scene.RunFrame();
    auto send = [&](double since) {
        const Report r{DigestOfScene(scene, manager), since, manager.IsUnsaved()};
        if (write(reportFd, &r, sizeof r) != sizeof r) _exit(3);
        return r.digest;
    };
    uint64_t last = send(Now());
    double frameStart = Now();
    reporter->report = [&] {
        if (const uint64_t now = DigestOfScene(scene, manager); now != last) last = send(frameStart);
    };
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int saves = 0, selectedFrames = 0;
    for (;;) {
        frameStart = Now();
        std::vector<SceneObject*> blocks;
        scene.FindAllWithTag(Tags::STR_BLOCK, blocks);
        std::erase_if(blocks, [](SceneObject* o) { return o->GetComponent<Block>()->m_Temp; });
        const int action = pick(100);
        if (manager.HasSelection()) {
            // A selection moves up a cell now and then, and is let go (committed) after a while.
            if (++selectedFrames > 12) {
                manager.ReleaseSelectBlock(true);
                selectedFrames = 0;
            } else if (action < 50) {
                for (const SelectionSet::SelectBlock& e : manager.m_SelectionSet.m_SelectBlock)
                    if (SceneObject* tmp = e.tmp.Get()) tmp->SetPosition(tmp->Position() + Vector3(0, 1, 0));
                manager.m_SelectionMover.moveBlockPosition();
            }
        } else if (action < 45) {
            const char* ids[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
            manager.createBlock(ids[pick(5)], Vector3(pick(40) - 19.5f, 0.5f + pick(20), pick(40) - 19.5f),
                                Vector3(0, 90.0f * pick(4), 0));
            manager.AddHistory(HistoryStep::Now);
        } else if (action < 65 && !blocks.empty()) {
            scene.Destroy(blocks[pick(static_cast<int>(blocks.size()))]);
            manager.updateDraw();
            manager.AddHistory(HistoryStep::NextFrame);
        } else if (action < 78 && !blocks.empty()) {
            manager.SetMode(SceneManager::MODE_POINT);
            for (int i = 0, n = 1 + pick(3); i < n; ++i) manager.setSelectBlock(blocks[pick(static_cast<int>(blocks.size()))]);
        } else if (action < 90 && manager.m_BlockHistory->m_BlockHistoryIndex > 0) {
            manager.OnClickButtonHistory(-1);
        } else if (action < 95) {
            manager.SaveBlockFile("design " + std::to_string(seed) + "-" + std::to_string(++saves));
        } else if (action < 97) {
            manager.BlankBlock();
        } else if (action < 99) {
            manager.OpenBlockFile("base");
        }
        scene.RunFrame();
        const double left = 1.0 / 60 - (Now() - frameStart);
        if (left > 0) usleep(static_cast<useconds_t>(left * 1e6));
    }
}
}  // namespace

// TESSAREL_RECOVERY_KILLS sets how many kills (30 unless set).
TEST(RecoveryCrash, KillsAtRandomMomentsLeaveTheDesignOfAtMostASecondBeforeNeverTornNeverAnothers) {
    const char* env = std::getenv("TESSAREL_RECOVERY_KILLS");
    const int kills = env ? std::atoi(env) : 30;
    test_support::TemporaryFolder data;
    const std::string folder = data.Path().string();
    {
        std::vector<DesignFile::Block> base;
        for (int i = 0; i < kBaseBlocks; ++i)
            base.push_back({"block_cube", {i % 50 - 24.5f, 0.5f + i / 2500, (i / 50) % 50 - 24.5f}, {0, 0, 0}});
        std::string why;
        ASSERT_TRUE(DesignFile::Save(folder, "base", base, why)) << why;
    }
    const std::string path = data.File(DesignRecovery::FILE_NAME);
    std::mt19937 random(4242);
    int torn = 0, older = 0, foreign = 0, missing = 0;
    double worstAge = 0, ages = 0;
    size_t states = 0;
    for (int round = 0; round < kills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            EditForever(folder, static_cast<unsigned>(round + 1), pipeFds[1]);
        }
        close(pipeFds[1]);
        Report first{};
        ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "the editor did not start";
        usleep(static_cast<useconds_t>(std::uniform_real_distribution<double>(0, 2.5)(random) * 1e6));
        const double killedAt = Now();
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the editor ended by itself, status " << status;
        std::vector<Report> reports{first};
        for (Report r; read(pipeFds[0], &r, sizeof r) == sizeof r;) reports.push_back(r);
        close(pipeFds[0]);
        states += reports.size();

        // How long before the kill each state stopped being the one on screen (the last: never).
        auto ageOf = [&](size_t i) { return i + 1 < reports.size() ? std::max(0.0, killedAt - reports[i + 1].since) : 0.0; };
        // With no unsaved work in the file the next start offers nothing: nothing may have been
        // unsaved for the whole last second. (The file may then still hold the saved state of the
        // last round's editor, which this one replaces with its first write.)
        auto savedWithinASecond = [&] {
            for (size_t i = 0; i < reports.size(); ++i)
                if (!reports[i].unsaved && ageOf(i) <= 1.0) return true;
            return false;
        };
        std::string bytes;
        RecoveryFile::Contents contents;
        std::string why;
        if (!Files::ReadAllText(path, bytes)) {
            ++missing;
        } else if (!RecoveryFile::Decode(bytes, nullptr, contents, why)) {
            ++torn;
            ADD_FAILURE() << "round " << round << ": " << why;
            std::remove(path.c_str());
            continue;
        }
        if (!contents.unsaved) {
            if (!savedWithinASecond()) {
                ++older;
                ADD_FAILURE() << "round " << round << ": no unsaved work offered, but the screen held some for over a second";
            }
            continue;
        }
        const uint64_t held = Digest(contents.name, contents.unsaved, contents.blocks);
        double best = -1;
        for (size_t i = 0; i < reports.size(); ++i)
            if (reports[i].digest == held && (best < 0 || ageOf(i) < best)) best = ageOf(i);
        if (best < 0) {
            ++foreign;
            ADD_FAILURE() << "round " << round << ": the file holds no state this editor showed (\"" << contents.name << "\", "
                          << contents.blocks.size() << " blocks)";
            continue;
        }
        worstAge = std::max(worstAge, best);
        ages += best;
        if (best > 1.0) {
            ++older;
            std::string timeline;
            for (size_t i = reports.size() > 12 ? reports.size() - 12 : 0; i < reports.size(); ++i)
                timeline += " " + std::to_string(killedAt - reports[i].since).substr(0, 5) + (reports[i].digest == held ? "*" : "") +
                            (reports[i].unsaved ? "u" : "s");
            ADD_FAILURE() << "round " << round << ": the file is " << best << " s behind the screen; " << reports.size()
                          << " states, seconds before the kill (* the file's):" << timeline;
        }
    }
    std::printf("%d kills: %d torn, %d older than 1 s, %d of another design, %d before any write; %zu states shown; "
                "the file behind the screen by %.3f s at worst, %.3f s on average\n",
                kills, torn, older, foreign, missing, states, worstAge, ages / std::max(1, kills - torn - missing));
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(older, 0);
    EXPECT_EQ(foreign, 0);
    EXPECT_LT(missing, std::max(2, kills / 5)) << "the kills must mostly come after the first write";
}
