#pragma once
// Hands the drags that start on its object to the nearest scroll view above it. Put it on a part of
// a control whose own object takes drags for something else (a list row that moves when dragged by
// its handle), so a drag on that part scrolls the list instead.
#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

namespace platform {

class ScrollRect;

class ScrollDragRelay : public ComponentOf<ScrollDragRelay>,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "ScrollDragRelay";

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    ScrollRect* Target() const;
};

}  // namespace platform
