// Undo history: snapshots, stepping, the processing indicator, the back key and new designs.
#include "tests/EditorFixture.h"

#include <cstring>
#include <map>
#include <random>
#include <set>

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
        Run("seconds 1\n");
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
    Run("seconds 1\n");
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
    Run("seconds 1\n");
    EXPECT_EQ(Blocks(*m_scene), before);

    // A block from the middle deleted, then undone: it comes back in its place in the order.
    m_scene->Destroy(before[10]);
    Run("frames 1\n");
    history().addHistory();
    manager->OnClickButtonHistory(-1);
    Run("seconds 1\n");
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
        Run("seconds 1\n");
        ExpectShows(*m_scene, *manager, history().m_BlockHistory[history().m_BlockHistoryIndex],
                    "walk " + std::to_string(walk) + " by " + std::to_string(value));
        if (HasFailure()) return;
    }
}

// A snapshot made from the one before by changes holds what a map of key to block does, the ones
// before it stay as they were, two snapshots' differences are exactly the keys they hold otherwise,
// and unchanged runs are held once.
TEST(BlockSnapshotRuns, HoldWhatAMapHoldsAndShareWhatDidNotChange) {
    using Reference = std::map<uint64_t, BlockSnapshot::BlockData>;
    std::mt19937 random(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const char* ids[] = {"block_cube", "block_shere", "block_prism"};
    BlockSnapshot snapshot;
    Reference reference;
    std::vector<std::pair<BlockSnapshot, Reference>> kept;
    uint64_t nextKey = 1;
    auto check = [](const BlockSnapshot& s, const Reference& r, const std::string& when) {
        ASSERT_EQ(s.size(), r.size()) << when;
        size_t i = 0;
        for (const auto& [key, data] : r) {
            ASSERT_EQ(s.KeyAt(i), key) << when << ", entry " << i;
            ASSERT_TRUE(BlockSnapshot::Same(s[i], data)) << when << ", entry " << i;
            const BlockSnapshot::BlockData* found = s.Find(key);
            ASSERT_TRUE(found && BlockSnapshot::Same(*found, data)) << when << ", key " << key;
            ++i;
        }
        size_t n = 0;
        for (const BlockSnapshot::Entry& e : s.Entries()) ASSERT_EQ(e.key, s.KeyAt(n++)) << when;
        EXPECT_EQ(n, s.size()) << when;
    };
    for (int step = 0; step < 120; ++step) {
        std::map<uint64_t, BlockSnapshot::Change> batch;
        const int changes = step == 0 ? 700 : 1 + pick(step % 10 == 0 ? 200 : 6);
        for (int c = 0; c < changes; ++c) {
            BlockSnapshot::Change change;
            const int kind = reference.empty() ? 0 : pick(4);
            if (kind == 0) {
                change.key = nextKey++;  // a new block, after every other
            } else {
                auto it = reference.begin();
                std::advance(it, pick(static_cast<int>(reference.size())));
                change.key = it->first;
                if (kind == 3 && pick(3) == 0) change.key = std::max<uint64_t>(1, change.key - 1);  // maybe one long gone
            }
            change.erase = kind == 2;
            change.data = {ids[pick(3)], Vector3(pick(50) - 24.5f, 0.5f, pick(50) - 24.5f), Vector3(0, 90.0f * pick(4), 0)};
            batch[change.key] = change;
        }
        std::vector<BlockSnapshot::Change> ordered;
        for (auto& [key, change] : batch) {
            ordered.push_back(change);
            if (change.erase)
                reference.erase(key);
            else
                reference[key] = change.data;
        }
        const BlockSnapshot before = snapshot;
        snapshot.Apply(ordered);
        check(snapshot, reference, "step " + std::to_string(step));
        if (HasFatalFailure()) return;
        if (changes <= 6 && snapshot.size() > 500) {
            EXPECT_GE(snapshot.SharedLeaves(before) + 6, before.LeafCount()) << "a few changes copy a few runs";
        }
        if (step % 7 == 0) kept.emplace_back(snapshot, reference);
    }
    for (size_t k = 0; k < kept.size(); ++k) {
        check(kept[k].first, kept[k].second, "kept snapshot " + std::to_string(k));
        if (k == 0) continue;
        // The keys the two hold otherwise, from the maps, against what the snapshots say.
        std::set<uint64_t> want;
        const Reference& a = kept[k - 1].second;
        const Reference& b = kept[k].second;
        for (const auto& [key, data] : a)
            if (!b.count(key) || !BlockSnapshot::Same(b.at(key), data)) want.insert(key);
        for (const auto& [key, data] : b)
            if (!a.count(key)) want.insert(key);
        std::vector<uint64_t> got;
        BlockSnapshot::ForEachDifference(kept[k - 1].first, kept[k].first, [&](uint64_t key) { got.push_back(key); });
        EXPECT_EQ(got, std::vector<uint64_t>(want.begin(), want.end())) << "between kept " << k - 1 << " and " << k;
    }
}

// Fifty one-block steps of a 2,000-block design: each snapshot holds the whole design and shares all
// but a run or two with the one before, so the history holds the design about once.
TEST_F(History, SnapshotsOfSmallStepsShareTheRestOfTheDesign) {
    const char* ids[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
    std::vector<SceneObject*> made;
    for (int i = 0; i < 2000; ++i)
        made.push_back(manager->createBlock(ids[i % 5], {i % 50 - 24.5f, 0.5f + i / 2500, (i / 50) % 40 - 19.5f}, {}));
    history().ClearHistory();
    history().addHistory();
    for (int step = 0; step < 50; ++step) {
        SceneObject* b = made[static_cast<size_t>(step) * 37 % made.size()];
        b->SetLocalPosition(b->LocalPosition() + Vector3(0, 5, 0));
        history().addHistory();
        const auto& all = history().m_BlockHistory;
        const BlockSnapshot& last = all.back();
        ASSERT_EQ(last.size(), 2000u);
        EXPECT_GE(last.SharedLeaves(all[all.size() - 2]) + 1, last.LeafCount()) << "step " << step;
    }
    EXPECT_EQ(history().m_BlockHistory.size(), 51u);
}

// Unsaved: the design differs from its last save or open. Undo back to the saved state is saved;
// a move not yet committed is a change; a new design and an open start saved.
TEST_F(History, UnsavedFollowsTheDesignAndUndoBackToTheSavedStateIsNotUnsaved) {
    auto unsaved = [&] { return State()["unsaved"].get<bool>(); };
    EXPECT_FALSE(unsaved()) << "the empty start";
    AddByTaps(2);
    EXPECT_TRUE(unsaved());
    ASSERT_TRUE(manager->SaveBlockFile("two"));
    EXPECT_FALSE(unsaved());
    AddByTaps(1);
    EXPECT_TRUE(unsaved());
    manager->OnClickButtonHistory(-1);
    Run("seconds 1\n");
    EXPECT_FALSE(unsaved()) << "back at the saved state";
    manager->OnClickButtonHistory(1);
    Run("seconds 1\n");
    EXPECT_TRUE(unsaved());
    manager->OnClickButtonHistory(-1);
    Run("seconds 1\n");
    ASSERT_FALSE(unsaved());

    // A move of a selection is a change before it is committed, and stays one after.
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    ASSERT_TRUE(manager->SaveBlockFile("two"));
    Run("click Canvas/ButtonMode/Mode3\n" + Tap({0.5f, 0.5f, 0.5f}) + "frames 1\n");
    ASSERT_EQ(State()["selection"].size(), 1u);
    EXPECT_FALSE(unsaved()) << "a selection alone changes nothing";
    Run("click Canvas/ButtonSelectMode/SelectMode" + std::to_string(SceneManager::SELECT_MOVE) + "\nframes 1\n");
    const json up = State()["handles"]["Button_Move_Y_plus"];
    ASSERT_TRUE(up.is_array());
    Run("tap " + std::to_string(up[0].get<float>()) + " " + std::to_string(up[1].get<float>()) + "\nframes 1\n");
    EXPECT_TRUE(unsaved());
    manager->ReleaseSelectBlock(true);
    Run("frames 1\n");
    EXPECT_TRUE(unsaved());

    RunInFrame([&] { manager->BlankBlock(); });
    Run("frames 2\n");
    EXPECT_FALSE(unsaved()) << "a new, empty design";
    ASSERT_TRUE(manager->OpenBlockFile("two"));
    Run("frames 2\n");
    EXPECT_FALSE(unsaved()) << "as opened";
    AddByTaps(1);
    manager->OnClickButtonHistory(-1);
    Run("seconds 1\n");
    EXPECT_FALSE(unsaved()) << "undo to the opened state";
}

// Snapshots hold each block's colour: undo and redo bring back coloured adds, and a block whose colour
// alone changed gets its colour back in place.
TEST_F(History, UndoAndRedoBringBackEachBlocksColour) {
    const BlockColor red(0xE53935), blue(0x3949AB);
    manager->SetAddBlock({"block_cube", Vector3(0.0f), red});
    AddByTaps(2);
    manager->SetAddBlock({"block_cube", Vector3(0.0f)});
    AddByTaps(1);
    std::vector<SceneObject*> blocks;
    m_scene->FindAllWithTag("Block", blocks);
    ASSERT_EQ(blocks.size(), 3u);
    const Ref<SceneObject> first(blocks[0]);
    RunInFrame([&] {
        first->GetComponent<Block>()->SetColor(blue);
        manager->AddHistory(HistoryStep::Now);
    });
    auto colours = [&] {
        std::vector<std::string> out;
        const json state = State();
        for (const json& b : state["blocks"]) out.push_back(b.value("color", ""));
        return out;
    };
    const std::vector<std::vector<std::string>> steps = {
        {"#3949AB", "#E53935", ""}, {"#E53935", "#E53935", ""}, {"#E53935", "#E53935"}, {"#E53935"}, {}};
    EXPECT_EQ(colours(), steps[0]);
    for (size_t i = 1; i < steps.size(); ++i) {
        manager->OnClickButtonHistory(-1);
        Run("seconds 1\n");
        EXPECT_EQ(colours(), steps[i]) << "undo " << i;
        if (i == 1) {
            EXPECT_TRUE(first) << "the block recoloured in place is the same block";
        }
    }
    for (size_t i = steps.size() - 1; i-- > 0;) {
        manager->OnClickButtonHistory(1);
        Run("seconds 1\n");
        EXPECT_EQ(colours(), steps[i]) << "redo to " << i;
    }
}
