#pragma once
// The one queue in front of the preview renderer. Every list that shows thumbnails (the file
// browsers, the palette bar, the entry editor, the sorting dialog) asks here instead of driving the
// renderer itself, so passes that overlap never read each other's pictures:
//
//   queue->RequestEntry(*this, entry, [button = Ref<SceneObject>(obj)](std::shared_ptr<Texture> t) {
//       if (button) ...show t on it...
//   });
//
// Requests are served one a frame, oldest first, whoever made them: the item is built in the preview,
// and at the end of that frame its picture goes to the request's delivery. The preview camera draws
// only while requests wait; when the last is served the preview is emptied and the camera stops.
//
// What a person is waiting for right now (an open dialog's own picture) is asked for with
// RequestEntryNow: it goes before every list's backlog, and when a list's item is being drawn in this
// frame, it takes that item's place, so its picture arrives at the end of the frame it is asked in.
// The displaced item is drawn next; every picture still shows the item it was asked for.
//
// A request belongs to the component that made it. It is dropped, never drawn or delivered, once that
// component is disabled, inactive or gone (a closed dialog gets nothing), or when it calls Cancel (a
// list that redraws itself asks anew). The first request of an idle queue is drawn even if its
// requester is not active yet, since it comes in the middle of a panel being shown; its delivery is
// still checked. A delivery should hold Refs, not pointers, to what it fills.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "scene/EditBlock.h"

namespace platform {
class Texture;
}
class EditBlockManager;

class ThumbnailQueue : public platform::ComponentOf<ThumbnailQueue> {
public:
    static constexpr const char* kTypeName = "ThumbnailQueue";
    using Delivery = std::function<void(std::shared_ptr<platform::Texture>)>;

    // The preview renderer it drives; the set-up puts the queue on the renderer's own object.
    platform::Ref<EditBlockManager> m_EditBlockManager;

    // The queue of the preview renderer on `editBlockManager` (the object every thumbnail user is
    // given), or none.
    static ThumbnailQueue* Of(const platform::SceneObject* editBlockManager);

    // A thumbnail of one palette entry.
    void RequestEntry(const platform::Component& requester, const EditBlock& entry, Delivery deliver);
    // A thumbnail of one palette entry, served before every request of RequestEntry and
    // RequestDesign, and at the end of this frame unless another such request was made this frame.
    void RequestEntryNow(const platform::Component& requester, const EditBlock& entry, Delivery deliver);
    // A thumbnail of the stored design of that name; a design that cannot be read gives an empty
    // picture. One over the preview's budget (EditBlockManager::kPreviewLimits) is not drawn: instead
    // of the delivery `tooLarge` is called, as soon as the request's turn comes, in the same frame.
    void RequestDesign(const platform::Component& requester, const std::string& fileName, Delivery deliver,
                       std::function<void()> tooLarge = {});
    // Drops every request of `requester` that is not drawn yet.
    void Cancel(const platform::Component& requester);
    // Requests waiting, the one being drawn included.
    size_t Pending() const { return m_requests.size() + (m_drawing ? 1u : 0u); }

private:
    struct Request {
        platform::Ref<platform::Component> requester;
        bool design = false;
        EditBlock entry;
        std::string fileName;
        Delivery deliver;
        bool now = false;
        std::function<void()> tooLarge;
    };
    void add(Request request);
    // Builds the item in the preview; false for a design too large to build, which needs no frame.
    bool draw(const Request& request);
    platform::Routine serve();

    std::deque<Request> m_requests;
    std::optional<Request> m_drawing;  // built in the preview, its picture read at the end of this frame
    platform::RoutineHandle m_serving;
};
