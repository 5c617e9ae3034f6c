#pragma once
// Undo history: snapshots of the whole design (every placed block's id, position and rotation).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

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
};
