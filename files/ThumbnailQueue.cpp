#include "files/ThumbnailQueue.h"

#include <algorithm>

#include "files/EditBlockManager.h"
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
    add(Request{Ref<Component>(&requester), false, entry, {}, std::move(deliver)});
}

void ThumbnailQueue::RequestDesign(const Component& requester, const std::string& fileName, Delivery deliver) {
    add(Request{Ref<Component>(&requester), true, {}, fileName, std::move(deliver)});
}

void ThumbnailQueue::Cancel(const Component& requester) {
    std::erase_if(m_requests, [&](const Request& r) { return r.requester.Get() == &requester; });
}

void ThumbnailQueue::add(Request request) {
    m_requests.push_back(std::move(request));
    if (!m_serving.IsRunning()) m_serving = StartRoutine(serve());
}

Routine ThumbnailQueue::serve() {
    EditBlockManager* renderer = m_EditBlockManager.Get();
    PLATFORM_ASSERT(renderer, "ThumbnailQueue::serve(): no preview renderer (m_EditBlockManager)");
    renderer->SetCameraEnabled(true);
    // Until the first wait this runs inside the request call, where a panel that is being shown may
    // not be active yet: its request is drawn all the same, and its delivery checked as every other.
    bool insideRequestCall = true;
    while (!m_requests.empty()) {
        Request request = std::move(m_requests.front());
        m_requests.pop_front();
        const bool wanted = Wanted(request.requester) || (insideRequestCall && request.requester);
        if (!wanted) continue;  // costs no frame
        insideRequestCall = false;
        if (request.design)
            renderer->OpenBlockFile(request.fileName);
        else
            renderer->SetEditBlock(request.entry);
        m_drawing = true;
        co_await EndOfFrame();
        m_drawing = false;
        // Asked again at delivery: the requester may have closed while its item was drawn.
        if (Wanted(request.requester) && request.deliver) request.deliver(renderer->GetTexture());
    }
    renderer->clearBlock();
    renderer->SetCameraEnabled(false);
}
