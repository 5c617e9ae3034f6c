#include "history/BlockHistory.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "scene/Block.h"
#include "scene/BlockIndex.h"
#include "scene/SceneServices.h"

using namespace platform;

BlockHistory::BlockHistory(const BlockHistory& other)
    : ComponentOf(other),
      m_ButtonHistoryPrev(other.m_ButtonHistoryPrev),
      m_ButtonHistoryNext(other.m_ButtonHistoryNext),
      m_BlockHistory(other.m_BlockHistory),
      m_BlockHistoryIndex(other.m_BlockHistoryIndex),
      m_BlockHistoryReq(other.m_BlockHistoryReq),
      m_revisions(other.m_revisions),
      m_revision(other.m_revision),
      m_nextRevision(other.m_nextRevision),
      m_savedRevision(other.m_savedRevision) {}

BlockHistory::~BlockHistory() { detach(); }

void BlockHistory::detach() {
    if (m_index) m_index->RemoveWatcher(this);
    m_index = nullptr;
}

void BlockHistory::Awake() {
    // Everything listed now is new to this history.
    m_index = &BlockIndex::Of(GetScene());
    m_index->AddWatcher(this);
    m_recorded.Clear();
    m_changed.Clear();
    m_index->ForEach([this](uint64_t key, const Block&) { m_changed.Add(key); });
    ClearHistory();
    addHistory();
}

void BlockHistory::OnDestroy() { detach(); }

void BlockHistory::OnBlockChanged(uint64_t key) { m_changed.Add(key); }

void BlockHistory::Update() {
    const int count = static_cast<int>(m_BlockHistory.size());
    if (m_ButtonHistoryPrev)
        if (auto* b = m_ButtonHistoryPrev->GetComponent<Button>()) b->SetInteractable(m_BlockHistoryIndex > 0);
    if (m_ButtonHistoryNext)
        if (auto* b = m_ButtonHistoryNext->GetComponent<Button>()) b->SetInteractable(m_BlockHistoryIndex < count - 1);
}

void BlockHistory::ClearHistory() {
    m_BlockHistory = {};
    m_revisions.clear();
    m_BlockHistoryIndex = -1;
    m_BlockHistoryReq = false;
}

BlockHistory::BlockData BlockHistory::createBlockData(const SceneObject& blockObject) {
    const Block* block = blockObject.GetComponent<Block>();
    return BlockData{block ? block->m_Id : SharedText(), blockObject.LocalPosition(), blockObject.LocalEulerAngles(),
                     block ? block->m_Color : BlockColor()};
}

bool BlockHistory::reusable(const SceneObject& object) const {
    const Block* b = object.GetComponent<Block>();
    return b && !b->m_Temp && m_group && object.Parent() == m_group.Get() && object.LocalScale() == Vector3(1.0f) &&
           (!m_services || m_services->GetPrefab(b->m_Id) != nullptr);
}

void BlockHistory::recordChanges() {
    if (m_changed.Empty()) return;
    const std::vector<uint64_t>& keys = m_changed.Sorted();
    m_changes.clear();
    m_changes.reserve(keys.size());
    for (const uint64_t key : keys) {
        BlockSnapshot::Change change;
        change.key = key;
        const Block* block = m_index ? m_index->Find(key) : nullptr;
        if (!block || block->m_Temp) {
            // Gone, or a working copy: never in a snapshot.
            change.erase = true;
            m_odd.Erase(key);
        } else {
            const SceneObject& o = block->GetSceneObject();
            // Read now; its next change must be heard of again.
            o.WatchNextChange();
            change.data = BlockData{block->m_Id, o.LocalPosition(), o.LocalEulerAngles(), block->m_Color};
            if (reusable(o))
                m_odd.Erase(key);
            else
                m_odd[key] = true;
        }
        m_changes.push_back(std::move(change));
    }
    m_changed.Clear();
    m_recorded.Apply(m_changes);
    // A whole design's worth of changes (an open) is not kept as scratch.
    if (m_changes.size() > 4096) m_changes = {};
}

void BlockHistory::addHistory() {
    // Drop the redo tail, and the oldest snapshots beyond historyMax undo steps.
    // Tests may fill the list themselves: the revisions follow it.
    m_revisions.resize(m_BlockHistory.size(), m_revision);
    m_BlockHistory.erase(m_BlockHistory.begin() + (m_BlockHistoryIndex + 1), m_BlockHistory.end());
    m_revisions.erase(m_revisions.begin() + (m_BlockHistoryIndex + 1), m_revisions.end());
    const int excess = static_cast<int>(m_BlockHistory.size()) - historyMax;
    if (excess > 0) {
        m_BlockHistory.erase(m_BlockHistory.begin(), m_BlockHistory.begin() + excess);
        m_revisions.erase(m_revisions.begin(), m_revisions.begin() + excess);
    }
    recordChanges();
    // The new snapshot shares everything with the record; they part where the design changes next.
    m_BlockHistory.push_back(m_recorded);
    m_revisions.push_back(m_revision);
    m_BlockHistoryIndex = static_cast<int>(m_BlockHistory.size()) - 1;
}

Routine BlockHistory::addHistoryDelay() {
    co_await NextFrame();
    addHistory();
}

void BlockHistory::AddHistory(HistoryStep step) {
    switch (step) {
        case HistoryStep::Now:
            m_revision = m_nextRevision++;
            m_BlockHistoryReq = false;
            addHistory();
            break;
        case HistoryStep::NextFrame:
            m_revision = m_nextRevision++;
            m_BlockHistoryReq = false;
            StartRoutine(addHistoryDelay());
            break;
        case HistoryStep::Due:
            m_revision = m_nextRevision++;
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
    // The design becomes that snapshot, and takes its revision back.
    if (static_cast<size_t>(m_BlockHistoryIndex) < m_revisions.size()) m_revision = m_revisions[m_BlockHistoryIndex];
    return m_BlockHistory[m_BlockHistoryIndex];
}

const BlockHistory::Snapshot* BlockHistory::CurrentSnapshot() const {
    if (m_BlockHistoryIndex < 0 || static_cast<size_t>(m_BlockHistoryIndex) >= m_BlockHistory.size() ||
        m_revisions.size() != m_BlockHistory.size() || m_revisions[m_BlockHistoryIndex] != m_revision)
        return nullptr;
    return &m_BlockHistory[m_BlockHistoryIndex];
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

void BlockHistory::restoreSnapshot(const Snapshot& target) {
    PLATFORM_ASSERT(m_index, "BlockHistory::restoreSnapshot(): used before Awake");
    // The design now, then the blocks where it and the snapshot differ: what changed since it was
    // last recorded and what the record and the snapshot hold otherwise, and the odd ones.
    recordChanges();
    std::vector<uint64_t> keys;
    BlockSnapshot::ForEachDifference(m_recorded, target, [&keys](uint64_t key) { keys.push_back(key); });
    m_odd.ForEach([&keys](uint64_t key, bool) { keys.push_back(key); });
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());

    Scene& scene = GetScene();
    for (const uint64_t key : keys) {
        const BlockData* want = target.Find(key);
        Block* block = m_index->Find(key);
        SceneObject* object = block ? &block->GetSceneObject() : nullptr;
        if (object && want && block->m_Id == want->id && reusable(*object)) {
            // As a new block from the template would be placed.
            if (!BlockSnapshot::Same(createBlockData(*object), *want)) {
                object->SetLocalPosition(want->pos);
                object->SetLocalEulerAngles(want->rot);
                block->SetColor(want->color);
            }
            continue;
        }
        if (object) scene.Destroy(object);
        if (!want) continue;
        SceneObject* made = m_services->createBlock(want->id, want->pos, want->rot, want->color);
        if (!made) {
            // An id with no template is skipped so that the rest of the design still comes back.
            Log::Error("BlockHistory::buttonHistory(): no template named \"" + want->id.Str() + "\"; block skipped");
            m_changed.Add(key);
            continue;
        }
        // In the block query where the block it stands for was.
        scene.SetTagOrder(made, key);
    }
    // The design is the snapshot now, but for the blocks just changed, which are read again with the
    // next snapshot (as the scene reports them), and those that could not be made.
    m_recorded = target;
}
