#pragma once
// One row of the sorting dialog: a palette entry with its thumbnail; its delete control takes the row
// out of the list at once.
#include "palette/EditBlockHolder.h"

class SortElement : public platform::ComponentOf<SortElement, EditBlockHolder> {
public:
    static constexpr const char* kTypeName = "SortElement";

    void OnClickButtonDelete();
    void OnClickButtonSort() { OnClickButtonDelete(); }
};
