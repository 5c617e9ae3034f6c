#pragma once
// Undo history: snapshots of the whole design (every placed block's id, position and rotation), and
// undo and redo, which bring the design to a neighbouring snapshot.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SharedText.h"
#include "platform/core/Ref.h"
#include "scene/HistoryStep.h"

namespace platform {
class SceneObject;
class Stopwatch;
}  // namespace platform
class SceneServices;

class BlockHistory : public platform::ComponentOf<BlockHistory> {
public:
    static constexpr const char* kTypeName = "BlockHistory";

    struct BlockData {
        platform::SharedText id;
        platform::Vector3 pos{0.0f};
        platform::Vector3 rot{0.0f};
    };
    using Snapshot = std::vector<BlockData>;

    static constexpr int historyMax = 50;

    platform::Ref<platform::SceneObject> m_ButtonHistoryPrev;
    platform::Ref<platform::SceneObject> m_ButtonHistoryNext;
    std::vector<Snapshot> m_BlockHistory;
    int m_BlockHistoryIndex = -1;
    // Selected blocks moved since the last snapshot: the next commit point takes one.
    bool m_BlockHistoryReq = false;

    void Awake() override;
    void Update() override;

    void ClearHistory();
    void addHistory();
    platform::Routine addHistoryDelay();
    // Every request for an undo step comes here; the snapshots clear a due step, as they hold it.
    void AddHistory(HistoryStep step);
    const Snapshot& GetHistoryData(int value);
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
    // and only the rest are destroyed or made. The result is what destroying every block and making
    // the snapshot's blocks anew gives: the same ids, positions and rotations, in the snapshot's order
    // in the block query (so the next snapshot lists them so too), under the block group, and nothing
    // else. Ids that name no template are left out, with an error in the log.
    void restoreSnapshot(const Snapshot& target);

    SceneServices* m_services = nullptr;
    platform::Stopwatch* m_stopWatch = nullptr;
    platform::Ref<platform::SceneObject> m_processing;
    platform::Ref<platform::SceneObject> m_group;
    std::vector<platform::SceneObject*> m_found;  // the block query's answer, kept for its storage
};
