#pragma once
// Undo history: snapshots of the whole design (every placed block's id, position and rotation), and
// undo and redo, which rebuild the design from a neighbouring snapshot.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class Stopwatch;
}  // namespace platform
class SceneServices;

class BlockHistory : public platform::ComponentOf<BlockHistory> {
public:
    static constexpr const char* kTypeName = "BlockHistory";

    struct BlockData {
        std::string id;
        platform::Vector3 pos{0.0f};
        platform::Vector3 rot{0.0f};
    };
    using Snapshot = std::vector<BlockData>;

    static constexpr int historyMax = 50;

    platform::Ref<platform::SceneObject> m_ButtonHistoryPrev;
    platform::Ref<platform::SceneObject> m_ButtonHistoryNext;
    std::vector<Snapshot> m_BlockHistory;
    int m_BlockHistoryIndex = -1;

    void Awake() override;
    void Update() override;

    void ClearHistory();
    void addHistory();
    platform::Routine addHistoryDelay();
    void AddHistory(bool delay);
    const Snapshot& GetHistoryData(int value);
    static BlockData createBlockData(const platform::SceneObject& blockObject);

    // What undo and redo work with, handed over by the scene controller at start-up: the controller
    // (selection, blocks, redraw), the stopwatch it shares with the rebuild, the processing indicator.
    void Attach(SceneServices& services, platform::Stopwatch& stopWatch, platform::Ref<platform::SceneObject> processing);
    // Undo (-1) or redo (+1): shows the processing indicator, rebuilds the design from the snapshot
    // `value` steps away, redraws. A stepped routine; the scene controller runs it.
    platform::Routine buttonHistory(int value);

private:
    SceneServices* m_services = nullptr;
    platform::Stopwatch* m_stopWatch = nullptr;
    platform::Ref<platform::SceneObject> m_processing;
};
