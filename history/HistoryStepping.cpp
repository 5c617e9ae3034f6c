// Undo and redo of SceneManager: rebuild the design from a neighbouring snapshot.
#include "history/BlockHistory.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "scene/SceneManager.h"

using namespace platform;

void SceneManager::addBlockHistory() {
    if (!m_BlockHistoryReq) return;
    m_BlockHistory->addHistory();
    m_BlockHistoryReq = false;
}

void SceneManager::OnClickButtonHistory(int value) { StartRoutine(buttonHistory(value)); }

Routine SceneManager::buttonHistory(int value) {
    m_StopWatch.Restart();
    if (m_RawImageProcessing) m_RawImageProcessing->SetActive(true);
    co_await NextFrame();

    if (!m_SelectBlock.empty() && value < 0) value = 0;
    ReleaseSelectBlock(false);
    clearBlock();
    const BlockHistory::Snapshot& snapshot = m_BlockHistory->GetHistoryData(value);
    for (const BlockHistory::BlockData& data : snapshot) {
        // An id with no template is skipped so that the rest of the design still comes back.
        if (!createBlock(data.id, data.pos, data.rot))
            Log::Error("SceneManager::buttonHistory(): no template named \"" + data.id + "\"; block skipped");
    }
    co_await NextFrame();
    updateDraw();
}
