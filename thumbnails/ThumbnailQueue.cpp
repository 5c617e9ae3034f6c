#include "thumbnails/ThumbnailQueue.h"

#include <algorithm>

#include "thumbnails/EditBlockManager.h"
#include "platform/core/Assert.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"

using namespace platform;

namespace {
bool Wanted(const Ref<Component>& requester) { return requester && requester->IsActiveAndEnabled(); }
}  // namespace

ThumbnailQueue* ThumbnailQueue::Of(const SceneObject* editBlockManager) {
    return editBlockManager ? editBlockManager->GetComponent<ThumbnailQueue>() : nullptr;
}

void ThumbnailQueue::RequestEntry(const Component& requester, const EditBlock& entry, Delivery deliver) {
    add(Request{Ref<Component>(&requester), false, entry, {}, std::move(deliver), false, {}});
}

void ThumbnailQueue::RequestEntryNow(const Component& requester, const EditBlock& entry, Delivery deliver) {
    add(Request{Ref<Component>(&requester), false, entry, {}, std::move(deliver), true, {}});
}

void ThumbnailQueue::RequestDesign(const Component& requester, const std::string& fileName, Delivery deliver,
                                   std::function<void()> tooLarge) {
    add(Request{Ref<Component>(&requester), true, {}, fileName, std::move(deliver), false, std::move(tooLarge)});
}

void ThumbnailQueue::Cancel(const Component& requester) {
    std::erase_if(m_requests, [&](const Request& r) { return r.requester.Get() == &requester; });
}

void ThumbnailQueue::add(Request request) {
    if (!request.now) {
        m_requests.push_back(std::move(request));
    } else if (m_drawing && !m_drawing->now) {
        // Nothing of this frame is drawn yet: the list's item steps back to the head of the queue.
        m_requests.push_front(std::move(*m_drawing));
        m_drawing = std::move(request);
        draw(*m_drawing);
        return;
    } else {
        const auto firstQueued = std::find_if(m_requests.begin(), m_requests.end(), [](const Request& r) { return !r.now; });
        m_requests.insert(firstQueued, std::move(request));
    }
    if (!m_serving.IsRunning()) m_serving = StartRoutine(serve());
}

bool ThumbnailQueue::draw(const Request& request) {
    if (!request.design) {
        m_EditBlockManager->SetEditBlock(request.entry);
        return true;
    }
    bool tooLarge = false;
    m_EditBlockManager->OpenBlockFile(request.fileName, &tooLarge);
    return !tooLarge;
}

Routine ThumbnailQueue::serve() {
    EditBlockManager* renderer = m_EditBlockManager.Get();
    PLATFORM_ASSERT(renderer, "ThumbnailQueue::serve(): no preview renderer (m_EditBlockManager)");
    renderer->SetCameraEnabled(true);
    // Until the first wait this runs inside the request call, where a panel that is being shown may
    // not be active yet: its request is drawn all the same, and its delivery checked as every other.
    bool insideRequestCall = true;
    while (!m_requests.empty()) {
        Request next = std::move(m_requests.front());
        m_requests.pop_front();
        const bool wanted = Wanted(next.requester) || (insideRequestCall && next.requester);
        if (!wanted) continue;  // costs no frame
        m_drawing = std::move(next);
        if (!draw(*m_drawing)) {
            // A design over the preview's budget is not built: it is told at once and costs no frame.
            Request request = std::move(*m_drawing);
            m_drawing.reset();
            if (request.tooLarge) request.tooLarge();
            continue;
        }
        insideRequestCall = false;
        co_await EndOfFrame();
        // The request drawn may not be the one built above: a request for now can take its place.
        Request request = std::move(*m_drawing);
        m_drawing.reset();
        // Asked again at delivery: the requester may have closed while its item was drawn.
        if (Wanted(request.requester) && request.deliver) request.deliver(renderer->GetTexture());
    }
    renderer->clearBlock();
    renderer->SetCameraEnabled(false);
}
