// Undo history: snapshots, stepping, the processing indicator, the back key and new designs.
#include "tests/EditorFixture.h"

#include <cstring>
#include <random>

#include "platform/ui/Button.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {
class History : public Editor {
protected:
    // Adds blocks by tapping free ground cells, left to right, row by row.
    void AddByTaps(int count) {
        std::string script;
        for (int i = 0; i < count; ++i, ++m_next) {
            const float x = -9.5f + (m_next % 10) * 2.0f, z = -9.5f + (m_next / 10) * 2.0f;
            script += Tap({x, 0, z});
        }
        Run(script + "frames 1\n");
    }
    int Index() { return State()["history"]["index"]; }
    int Count() { return State()["history"]["count"]; }
    bool Interactable(const Ref<SceneObject>& button) { return button->GetComponent<Button>()->IsInteractable(); }
    BlockHistory& history() { return *manager->m_BlockHistory; }
    int m_next = 0;
};
}  // namespace

TEST_F(History, SixtyAdditionsKeepFiftyOneSnapshotsAndFiftyUndoSteps) {
    AddByTaps(60);
    EXPECT_EQ(Count(), 51);
    EXPECT_EQ(Index(), 50);
    EXPECT_EQ(history().m_BlockHistory.front().size(), 10u) << "the oldest kept snapshot holds 10 blocks";

    int undos = 0;
    while (Interactable(history().m_ButtonHistoryPrev) && undos < 100) {
        manager->OnClickButtonHistory(-1);
        Run("frames 3\n");
        ++undos;
    }
    EXPECT_EQ(undos, 50);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(BlockPositions().size(), 10u);
}

TEST_F(History, ANewChangeAfterTwoUndosDropsTheRedoSnapshots) {
    AddByTaps(4);
    ASSERT_EQ(Count(), 5);
    manager->OnClickButtonHistory(-1);
    manager->OnClickButtonHistory(-1);
    Run("seconds 1\n");  // the processing indicator takes every touch until it goes
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(BlockPositions().size(), 2u);
    EXPECT_TRUE(Interactable(history().m_ButtonHistoryNext));
    AddByTaps(1);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Index(), 3);
    EXPECT_FALSE(Interactable(history().m_ButtonHistoryNext));
}

// Undo and redo keep the processing indicator up at least half a second from the last time one of
// them showed it, also when a rebuild asked for earlier (an add's, an earlier undo's) ends its wait
// within that time; and it always goes in the end.
TEST_F(History, TheProcessingIndicatorStaysUpAtLeastHalfASecondFromItsLastShowing) {
    struct Step {
        double at;  // seconds after the first step
        int value;  // -1 undo, +1 redo, 0 add a block
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        size_t blocks;
    };
    const Case cases[] = {
        {"one undo of a settled design", {{0, -1}}, 2},
        {"an undo 0.1 s after an add", {{0, 0}, {0.1, -1}}, 3},
        {"three undos 0.2 s apart", {{0, -1}, {0.2, -1}, {0.4, -1}}, 0},
        {"an undo, then a redo 0.3 s later", {{0, -1}, {0.3, +1}}, 3},
        {"an add, an undo 0.05 s later and a redo 0.45 s later", {{0, 0}, {0.05, -1}, {0.5, +1}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh editor for each case
        SetUp();
        m_next = 0;
        AddByTaps(3);
        Run("seconds 1\n");
        const Ref<SceneObject>& indicator = manager->m_RawImageProcessing;
        ASSERT_FALSE(indicator->ActiveSelf());
        double shownAt = -1;
        auto frame = [&] {
            Run("frames 1\n");
            if (shownAt >= 0 && Clock::Now() - shownAt < 0.5 - 1e-6) {
                EXPECT_TRUE(indicator->ActiveSelf()) << "gone " << Clock::Now() - shownAt << " s after it was shown";
            }
        };
        const double start = Clock::Now();
        for (const Step& step : c.steps) {
            while (Clock::Now() - start < step.at - 1e-6) frame();
            if (step.value == 0) {
                AddByTaps(1);
                continue;
            }
            RunInFrame([&] {
                manager->OnClickButtonHistory(step.value);
                shownAt = Clock::Now();
            });
            EXPECT_TRUE(indicator->ActiveSelf());
        }
        for (int i = 0; i < 120 && indicator->ActiveSelf(); ++i) frame();
        const double shown = Clock::Now() - shownAt;
        EXPECT_FALSE(indicator->ActiveSelf());
        EXPECT_LE(shown, 0.55) << "the rebuild is quick; the indicator goes soon after half a second";
        Run("seconds 1\n");
        EXPECT_FALSE(indicator->ActiveSelf()) << "no rebuild still waiting shows it again";
        EXPECT_EQ(BlockPositions().size(), c.blocks);
    }
}

TEST_F(History, RedoAtTheNewestSnapshotIsNotOffered) {
    AddByTaps(2);
    EXPECT_FALSE(Interactable(history().m_ButtonHistoryNext));
    EXPECT_TRUE(Interactable(history().m_ButtonHistoryPrev));
    const BlockHistory::Snapshot& newest = history().GetHistoryData(+1);
    EXPECT_EQ(newest.size(), 2u);
    EXPECT_EQ(Index(), 2);
}

TEST_F(History, BackKeyUndoesOneStepWhenThereIsOneAndElseOpensTheMenu) {
    Run("key back\nframes 3\n");
    EXPECT_EQ(Index(), 0);
    EXPECT_TRUE(State()["blocks"].empty());
    EXPECT_EQ(State()["panels"], json::array({"RawImageMenu"})) << "nothing to undo: the menu opens";
    Run("key back\nframes 1\n");
    EXPECT_TRUE(State()["panels"].empty()) << "with the menu open the back key closes it";
    AddByTaps(2);
    Run("key back\nframes 3\n");
    EXPECT_EQ(Index(), 1);
    EXPECT_EQ(BlockPositions().size(), 1u);
}

TEST_F(History, ABlankDesignHasOneSnapshotOneFrameLater) {
    AddByTaps(3);
    manager->m_FileName = "house";
    RunInFrame([&] { manager->BlankBlock(); });
    EXPECT_EQ(Count(), 0) << "the snapshot waits for the destroyed blocks to be gone";
    EXPECT_EQ(Index(), -1);
    Run("frames 1\n");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Index(), 0);
    EXPECT_TRUE(history().m_BlockHistory[0].empty());
    EXPECT_TRUE(State()["blocks"].empty());
    EXPECT_EQ(State()["fileName"], "");
}

TEST_F(History, AnUnknownIdInASnapshotIsSkippedAndTheRestComesBack) {
    AddByTaps(3);
    history().m_BlockHistory[2][1].id = "block_gone";
    LogCapture log;
    manager->OnClickButtonHistory(-1);
    Run("frames 3\n");
    EXPECT_EQ(Index(), 2);
    EXPECT_EQ(BlockPositions().size(), 1u) << "the other block of that snapshot is rebuilt";
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("block_gone"));
}

namespace {
// The design as the block query lists it.
std::vector<SceneObject*> Blocks(Scene& scene) {
    std::vector<SceneObject*> blocks;
    scene.FindAllWithTag("Block", blocks);
    return blocks;
}

// The design shows the snapshot as clearing every block and making the snapshot's anew would: the
// same ids and positions in the same order, the rotation as stored or as a new block takes it, every
// block a placed one under the block group, nothing else.
void ExpectShows(Scene& scene, SceneManager& manager, const BlockHistory::Snapshot& snapshot, const std::string& when) {
    const std::vector<SceneObject*> blocks = Blocks(scene);
    ASSERT_EQ(blocks.size(), snapshot.size()) << when;
    for (size_t i = 0; i < blocks.size(); ++i) {
        SceneObject* b = blocks[i];
        const BlockHistory::BlockData now = BlockHistory::createBlockData(*b), want = snapshot[i];
        EXPECT_EQ(now.id, want.id) << when << ", block " << i;
        EXPECT_EQ(std::memcmp(&now.pos, &want.pos, sizeof now.pos), 0) << when << ", block " << i;
        const Quaternion made = glm::normalize(EulerToQuaternion(want.rot));
        EXPECT_TRUE(std::memcmp(&now.rot, &want.rot, sizeof now.rot) == 0 ||
                    std::memcmp(&b->LocalRotation(), &made, sizeof made) == 0)
            << when << ", block " << i;
        EXPECT_EQ(b->Parent(), manager.m_GroupBlock.Get()) << when;
        EXPECT_EQ(b->LocalScale(), Vector3(1.0f)) << when;
        EXPECT_FALSE(b->GetComponent<Block>()->m_Temp) << when;
        EXPECT_EQ(b->FindChild("Shape")->Layer(), Layers::FromName("Block")) << when;
    }
}
}  // namespace

TEST_F(History, UndoAndRedoChangeOnlyTheBlocksThatDifferAndLeaveWhatMakingThemAnewWould) {
    const char* ids[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
    for (int i = 0; i < 30; ++i) manager->createBlock(ids[i % 5], {i - 14.5f, 0.5f, 0.5f}, {0, 90.0f * (i % 4), 0});
    history().ClearHistory();
    history().addHistory();
    const std::vector<SceneObject*> before = Blocks(*m_scene);

    // One block added, then undone: the thirty stay the same objects.
    manager->createBlock("block_cube", {0.5f, 1.5f, 0.5f}, {});
    history().addHistory();
    manager->OnClickButtonHistory(-1);
    Run("frames 3\n");
    EXPECT_EQ(Blocks(*m_scene), before);

    // A block from the middle deleted, then undone: it comes back in its place in the order.
    m_scene->Destroy(before[10]);
    Run("frames 1\n");
    history().addHistory();
    manager->OnClickButtonHistory(-1);
    Run("frames 3\n");
    std::vector<SceneObject*> now = Blocks(*m_scene);
    ASSERT_EQ(now.size(), 30u);
    for (size_t i = 0; i < 30; ++i) EXPECT_TRUE(i == 10 || now[i] == before[i]) << "block " << i << " was made anew";
    ExpectShows(*m_scene, *manager, history().m_BlockHistory[history().m_BlockHistoryIndex], "after undoing a delete");

    // Random steps of every kind, then random walks through the history.
    std::mt19937 random(4);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int step = 0; step < 25; ++step) {
        for (int e = 1 + pick(5); e > 0; --e) {
            std::vector<SceneObject*> blocks = Blocks(*m_scene);
            SceneObject* b = blocks.empty() ? nullptr : blocks[pick(static_cast<int>(blocks.size()))];
            switch (pick(5)) {
                case 0:
                    manager->createBlock(ids[pick(5)], {pick(20) - 9.5f, 0.5f + pick(2), pick(20) - 9.5f},
                                         {0, 90.0f * pick(4), 0});
                    break;
                case 1:
                    if (b) m_scene->Destroy(b);
                    break;
                case 2:
                    if (b) b->SetLocalPosition(b->LocalPosition() + Vector3(pick(3) - 1, 0, pick(3) - 1));
                    break;
                case 3:
                    if (b) b->SetLocalEulerAngles(b->LocalEulerAngles() + Vector3(0, 90, 0));
                    break;
                case 4:  // a block and its twin on the same spot
                    if (b) manager->m_SelectionSet.copyBlock(b, false);
                    break;
            }
        }
        Run("frames 1\n");
        history().addHistory();
    }
    for (int walk = 0; walk < 40; ++walk) {
        const int value = pick(2) ? -1 - pick(2) : 1 + pick(2);
        manager->OnClickButtonHistory(value);
        Run("frames 3\n");
        ExpectShows(*m_scene, *manager, history().m_BlockHistory[history().m_BlockHistoryIndex],
                    "walk " + std::to_string(walk) + " by " + std::to_string(value));
        if (HasFailure()) return;
    }
}
