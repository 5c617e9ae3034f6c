// Undo history: snapshots, stepping, the processing indicator, the back key and new designs.
#include "tests/EditorFixture.h"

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

TEST_F(History, TheProcessingIndicatorStaysUpAtLeastHalfASecond) {
    AddByTaps(2);
    Run("seconds 1\n");
    double shownAt = 0;
    RunInFrame([&] {
        manager->OnClickButtonHistory(-1);
        shownAt = Clock::Now();
    });
    EXPECT_TRUE(manager->m_RawImageProcessing->ActiveSelf());
    for (int i = 0; i < 120 && manager->m_RawImageProcessing->ActiveSelf(); ++i) Run("frames 1\n");
    const double shown = Clock::Now() - shownAt;
    EXPECT_GE(shown, 0.5 - 1e-6);
    EXPECT_LE(shown, 0.55) << "the rebuild is quick; the indicator goes soon after half a second";
    EXPECT_EQ(BlockPositions().size(), 1u);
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
