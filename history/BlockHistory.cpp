#include "history/BlockHistory.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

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
    m_BlockHistoryReq = false;
}

BlockHistory::BlockData BlockHistory::createBlockData(const SceneObject& blockObject) {
    const Block* block = blockObject.GetComponent<Block>();
    return BlockData{block ? block->m_Id : SharedText(), blockObject.LocalPosition(), blockObject.LocalEulerAngles()};
}

void BlockHistory::addHistory() {
    // Drop the redo tail, and the oldest snapshots beyond historyMax undo steps; the new snapshot
    // takes the storage of one of them (a large design's list is megabytes, new pages cost).
    Snapshot snapshot;
    if (m_BlockHistoryIndex + 1 < static_cast<int>(m_BlockHistory.size())) snapshot = std::move(m_BlockHistory.back());
    m_BlockHistory.erase(m_BlockHistory.begin() + (m_BlockHistoryIndex + 1), m_BlockHistory.end());
    const int excess = static_cast<int>(m_BlockHistory.size()) - historyMax;
    if (excess > 0) {
        if (snapshot.capacity() == 0) snapshot = std::move(m_BlockHistory.front());
        m_BlockHistory.erase(m_BlockHistory.begin(), m_BlockHistory.begin() + excess);
    }
    snapshot.clear();
    GetScene().FindAllWithTag(Tags::STR_BLOCK, m_found);
    snapshot.reserve(m_found.size());
    for (SceneObject* o : m_found) {
        const Block* block = o->GetComponent<Block>();
        if (block && block->m_Temp) continue;
        snapshot.push_back(BlockData{block ? block->m_Id : SharedText(), o->LocalPosition(), o->LocalEulerAngles()});
    }
    m_BlockHistory.push_back(std::move(snapshot));
    m_BlockHistoryIndex = static_cast<int>(m_BlockHistory.size()) - 1;
}

Routine BlockHistory::addHistoryDelay() {
    co_await NextFrame();
    addHistory();
}

void BlockHistory::AddHistory(HistoryStep step) {
    switch (step) {
        case HistoryStep::Now:
            m_BlockHistoryReq = false;
            addHistory();
            break;
        case HistoryStep::NextFrame:
            m_BlockHistoryReq = false;
            StartRoutine(addHistoryDelay());
            break;
        case HistoryStep::Due:
            m_BlockHistoryReq = true;
            break;
        case HistoryStep::TakeDue:
            if (m_BlockHistoryReq) AddHistory(HistoryStep::Now);
            break;
        case HistoryStep::DropDue:
            m_BlockHistoryReq = false;
            break;
    }
}

const BlockHistory::Snapshot& BlockHistory::GetHistoryData(int value) {
    static const Snapshot empty;
    if (m_BlockHistory.empty()) return empty;
    const int count = static_cast<int>(m_BlockHistory.size());
    m_BlockHistoryIndex = std::max(std::min(m_BlockHistoryIndex + value, count - 1), 0);
    return m_BlockHistory[m_BlockHistoryIndex];
}

void BlockHistory::Attach(SceneServices& services, Stopwatch& stopWatch, Ref<SceneObject> processing,
                          Ref<SceneObject> group) {
    m_group = std::move(group);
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
    // The design as the snapshot has it, changing only the blocks that differ: what clearing every
    // block and making the snapshot's anew would leave, at the cost of what changed.
    restoreSnapshot(GetHistoryData(value));
    co_await NextFrame();
    m_services->updateDraw();
}

namespace {
using BlockData = BlockHistory::BlockData;

bool Same(const BlockData& a, const BlockData& b) {
    return a.id == b.id && std::memcmp(&a.pos, &b.pos, sizeof a.pos) == 0 && std::memcmp(&a.rot, &b.rot, sizeof a.rot) == 0;
}

struct DataHash {
    size_t operator()(const BlockData& d) const {
        size_t h = std::hash<std::string>()(d.id);
        float values[6] = {d.pos.x, d.pos.y, d.pos.z, d.rot.x, d.rot.y, d.rot.z};
        for (float v : values) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            h = h * 1000003u ^ bits;
        }
        return h;
    }
};
struct DataEqual {
    bool operator()(const BlockData& a, const BlockData& b) const { return Same(a, b); }
};

// A block now in the scene.
struct Present {
    SceneObject* block;
    BlockData data;
    bool reusable;  // a placed block under the group, as a new one from its template would stand
    bool used = false;
};
}  // namespace

void BlockHistory::restoreSnapshot(const Snapshot& target) {
    std::vector<SceneObject*> found;
    GetScene().FindAllWithTag(Tags::STR_BLOCK, found);
    std::unordered_map<std::string, bool> known;  // block id: a template has it
    std::vector<Present> now;
    now.reserve(found.size());
    for (SceneObject* o : found) {
        const Block* b = o->GetComponent<Block>();
        bool reusable = b && !b->m_Temp && o->Parent() == m_group && o->LocalScale() == Vector3(1.0f);
        if (reusable) {
            auto [it, added] = known.try_emplace(b->m_Id, false);
            if (added) it->second = m_services->GetPrefab(b->m_Id) != nullptr;
            reusable = it->second;
        }
        now.push_back({o, reusable ? createBlockData(*o) : BlockData{}, reusable});
    }

    // What stands as the snapshot has it at its start and at its end stays where it is.
    const size_t n = now.size(), m = target.size();
    size_t head = 0, tail = 0;
    while (head < n && head < m && now[head].reusable && Same(now[head].data, target[head])) ++head;
    while (tail < n - head && tail < m - head && now[n - 1 - tail].reusable && Same(now[n - 1 - tail].data, target[m - 1 - tail]))
        ++tail;

    // In between: first blocks that stand exactly as an entry, then blocks of the entry's id, moved.
    std::vector<SceneObject*> result(m, nullptr);
    std::vector<bool> moveThere(m, false);
    for (size_t i = 0; i < head; ++i) result[i] = now[i].block;
    for (size_t i = 0; i < tail; ++i) result[m - 1 - i] = now[n - 1 - i].block;
    std::unordered_map<BlockHistory::BlockData, std::deque<size_t>, DataHash, DataEqual> standing;
    std::unordered_map<std::string, std::deque<size_t>> ofId;
    for (size_t k = head; k < n - tail; ++k) {
        if (!now[k].reusable) continue;
        standing[now[k].data].push_back(k);
        ofId[now[k].data.id].push_back(k);
    }
    for (size_t i = head; i < m - tail; ++i) {
        auto it = standing.find(target[i]);
        if (it == standing.end() || it->second.empty()) continue;
        Present& p = now[it->second.front()];
        it->second.pop_front();
        p.used = true;
        result[i] = p.block;
    }
    for (size_t i = head; i < m - tail; ++i) {
        if (result[i]) continue;
        auto it = ofId.find(target[i].id);
        if (it == ofId.end()) continue;
        std::deque<size_t>& candidates = it->second;
        while (!candidates.empty() && now[candidates.front()].used) candidates.pop_front();
        if (candidates.empty()) continue;
        Present& p = now[candidates.front()];
        candidates.pop_front();
        p.used = true;
        result[i] = p.block;
        moveThere[i] = true;
    }
    for (size_t k = head; k < n - tail; ++k)
        if (!now[k].used) GetScene().Destroy(now[k].block);
    for (size_t i = 0; i < m; ++i) {
        if (!moveThere[i]) continue;
        // As a new block from the template would be placed.
        result[i]->SetLocalPosition(target[i].pos);
        result[i]->SetLocalEulerAngles(target[i].rot);
    }

    // The query must list them in the snapshot's order: from the first block out of order (or to be
    // made) on, every block goes to the end of the order, and new ones are made there, in turn.
    size_t from = 0;
    for (uint64_t last = 0; from < m; ++from) {
        if (!result[from] || result[from]->TagOrder() <= last) break;
        last = result[from]->TagOrder();
    }
    for (size_t i = from; i < m; ++i) {
        if (result[i]) {
            GetScene().MoveToEndOfTagOrder(result[i]);
        } else if (!m_services->createBlock(target[i].id, target[i].pos, target[i].rot)) {
            // An id with no template is skipped so that the rest of the design still comes back.
            Log::Error("BlockHistory::buttonHistory(): no template named \"" + target[i].id.Str() + "\"; block skipped");
        }
    }
}
