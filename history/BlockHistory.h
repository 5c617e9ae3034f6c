#pragma once
// Undo history: snapshots of the whole design (every placed block's id, position and rotation), and
// undo and redo, which bring the design to a neighbouring snapshot.
//
// The history hears of every change of the blocks (BlockIndex) and keeps the design as it last
// recorded it; a snapshot is that record with the changes since made to it, sharing every unchanged
// run of blocks with the snapshot before (BlockSnapshot), and undo and redo change only the blocks
// where the design on screen and the snapshot differ.
#include <cstdint>
#include <string>
#include <vector>

#include "history/BlockSnapshot.h"
#include "platform/core/Component.h"
#include "platform/core/KeyList.h"
#include "platform/core/KeyMap.h"
#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "platform/core/Ref.h"
#include "scene/BlockWatcher.h"
#include "scene/HistoryStep.h"

namespace platform {
class SceneObject;
class Stopwatch;
}  // namespace platform
class SceneServices;
class BlockIndex;

class BlockHistory : public platform::ComponentOf<BlockHistory>, public BlockWatcher {
public:
    static constexpr const char* kTypeName = "BlockHistory";

    using BlockData = BlockSnapshot::BlockData;
    using Snapshot = BlockSnapshot;

    BlockHistory() = default;
    // A copy hears of the blocks once it is awake, on its own.
    BlockHistory(const BlockHistory& other);
    ~BlockHistory() override;

    static constexpr int historyMax = 50;

    platform::Ref<platform::SceneObject> m_ButtonHistoryPrev;
    platform::Ref<platform::SceneObject> m_ButtonHistoryNext;
    std::vector<Snapshot> m_BlockHistory;
    int m_BlockHistoryIndex = -1;
    // Selected blocks moved since the last snapshot: the next commit point takes one.
    bool m_BlockHistoryReq = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnBlockChanged(uint64_t key) override;
    void OnCatchUp() override { recordChanges(); }

    void ClearHistory();
    void addHistory();
    platform::Routine addHistoryDelay();
    // Every request for an undo step comes here; the snapshots clear a due step, as they hold it.
    void AddHistory(HistoryStep step);
    const Snapshot& GetHistoryData(int value);

    // The design's revision: a new number with every change, and a snapshot's own again once undo or
    // redo bring the design back to it. So the design differs from what was saved exactly when the
    // revision differs from the one it had then, and undo back to the saved state is not unsaved.
    uint64_t Revision() const { return m_revision; }
    // The design as it stands now is what its file holds (saved, opened) or needs no file (new).
    void MarkSaved() { m_savedRevision = m_revision; }
    bool IsUnsaved() const { return m_revision != m_savedRevision; }
    // The snapshot that holds the design as it stands now, or null when the design has changed since
    // the last one was taken (a snapshot is due or one frame away) or undo has left it.
    const Snapshot* CurrentSnapshot() const;
    static BlockData createBlockData(const platform::SceneObject& blockObject);

    // What undo and redo work with, handed over by the scene controller at start-up: the controller
    // (selection, blocks, redraw), the stopwatch it shares with the rebuild, the processing indicator,
    // the block group.
    void Attach(SceneServices& services, platform::Stopwatch& stopWatch, platform::Ref<platform::SceneObject> processing,
                platform::Ref<platform::SceneObject> group);
    // Undo (-1) or redo (+1): shows the processing indicator, rebuilds the design from the snapshot
    // `value` steps away, redraws. A stepped routine; the scene controller runs it.
    platform::Routine buttonHistory(int value);

private:
    // Brings the design to a snapshot by changing only the blocks that differ from it: blocks that
    // already stand as the snapshot has them stay, blocks of the right id elsewhere are moved there,
    // and only the rest are destroyed or made, each made one taking the place in the block query that
    // its block had. The result is what destroying every block and making the snapshot's blocks anew
    // gives: the same ids, positions and rotations, in the snapshot's order in the block query (so
    // the next snapshot lists them so too), under the block group, and nothing else. Ids that name no
    // template are left out, with an error in the log.
    void restoreSnapshot(const Snapshot& target);
    // Brings m_recorded up to the design now: the blocks heard of since are read again.
    void recordChanges();
    // A placed block under the group, as a new one from its template would stand.
    bool reusable(const platform::SceneObject& object) const;
    void detach();

    SceneServices* m_services = nullptr;
    platform::Stopwatch* m_stopWatch = nullptr;
    platform::Ref<platform::SceneObject> m_processing;
    platform::Ref<platform::SceneObject> m_group;
    BlockIndex* m_index = nullptr;
    // The design as last recorded (by a snapshot, or by undo and redo), and the keys of the blocks
    // that changed since (each maybe more than once).
    Snapshot m_recorded;
    platform::KeyList m_changed;
    // Recorded blocks that no undo could keep as they are (not under the group, scaled, or of an id
    // with no template): every restore makes them anew.
    platform::KeyMap<bool> m_odd;
    std::vector<BlockSnapshot::Change> m_changes;  // scratch of recordChanges()
    // The revision each snapshot holds, beside m_BlockHistory.
    std::vector<uint64_t> m_revisions;
    uint64_t m_revision = 0;
    uint64_t m_nextRevision = 1;
    uint64_t m_savedRevision = 0;
};
