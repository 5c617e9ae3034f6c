#include "history/BlockHistory.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "scene/Block.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"

using namespace platform;

void BlockHistory::Awake() {
    ClearHistory();
    addHistory();
}

void BlockHistory::Update() {
    const int count = static_cast<int>(m_BlockHistory.size());
    if (m_ButtonHistoryPrev)
        if (auto* b = m_ButtonHistoryPrev->GetComponent<Button>()) b->SetInteractable(m_BlockHistoryIndex > 0);
    if (m_ButtonHistoryNext)
        if (auto* b = m_ButtonHistoryNext->GetComponent<Button>()) b->SetInteractable(m_BlockHistoryIndex < count - 1);
}

void BlockHistory::ClearHistory() {
    m_BlockHistory = {};
    m_BlockHistoryIndex = -1;
}

BlockHistory::BlockData BlockHistory::createBlockData(const SceneObject& blockObject) {
    const Block* block = blockObject.GetComponent<Block>();
    return BlockData{block ? block->m_Id : std::string(), blockObject.LocalPosition(), blockObject.LocalEulerAngles()};
}

void BlockHistory::addHistory() {
    std::vector<SceneObject*> blocks;
    GetScene().FindAllWithTag(Tags::STR_BLOCK, blocks);
    Snapshot snapshot;
    snapshot.reserve(blocks.size());
    for (SceneObject* o : blocks) {
        const Block* block = o->GetComponent<Block>();
        if (block && block->m_Temp) continue;
        snapshot.push_back(createBlockData(*o));
    }
    // Drop the redo tail, append, and keep at most historyMax undo steps.
    m_BlockHistory.erase(m_BlockHistory.begin() + (m_BlockHistoryIndex + 1), m_BlockHistory.end());
    m_BlockHistory.push_back(std::move(snapshot));
    const int excess = static_cast<int>(m_BlockHistory.size()) - 1 - historyMax;
    if (excess > 0) m_BlockHistory.erase(m_BlockHistory.begin(), m_BlockHistory.begin() + excess);
    m_BlockHistoryIndex = static_cast<int>(m_BlockHistory.size()) - 1;
}

Routine BlockHistory::addHistoryDelay() {
    co_await NextFrame();
    addHistory();
}

void BlockHistory::AddHistory(bool delay) {
    if (delay)
        StartRoutine(addHistoryDelay());
    else
        addHistory();
}

const BlockHistory::Snapshot& BlockHistory::GetHistoryData(int value) {
    static const Snapshot empty;
    if (m_BlockHistory.empty()) return empty;
    const int count = static_cast<int>(m_BlockHistory.size());
    m_BlockHistoryIndex = std::max(std::min(m_BlockHistoryIndex + value, count - 1), 0);
    return m_BlockHistory[m_BlockHistoryIndex];
}

void BlockHistory::Attach(SceneServices& services, Stopwatch& stopWatch, Ref<SceneObject> processing) {
    m_services = &services;
    m_stopWatch = &stopWatch;
    m_processing = std::move(processing);
}

Routine BlockHistory::buttonHistory(int value) {
    PLATFORM_ASSERT(m_services && m_stopWatch, "BlockHistory::buttonHistory(): used before Attach");
    m_stopWatch->Restart();
    if (m_processing) m_processing->SetActive(true);
    co_await NextFrame();

    // With a selection the first undo re-applies the current snapshot: it drops the moves made since.
    if (m_services->HasSelection() && value < 0) value = 0;
    m_services->ReleaseSelectBlock(false);
    m_services->clearBlock();
    for (const BlockData& data : GetHistoryData(value)) {
        // An id with no template is skipped so that the rest of the design still comes back.
        if (!m_services->createBlock(data.id, data.pos, data.rot))
            Log::Error("BlockHistory::buttonHistory(): no template named \"" + data.id + "\"; block skipped");
    }
    co_await NextFrame();
    m_services->updateDraw();
}
