#pragma once
// The index an element of a reorderable list was given when it was added. Reordering leaves it alone,
// so after a reorder the list's indexes read the elements' former positions in their new order.
#include "platform/core/Component.h"

class ElementIndex : public platform::ComponentOf<ElementIndex> {
public:
    static constexpr const char* kTypeName = "ElementIndex";

    int Index = 0;
};
