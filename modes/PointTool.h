#pragma once
// Point mode: a tap on a block toggles it in or out of the selection; a tap on nothing lets the
// selection go.
#include "modes/SelectingTool.h"

class PointTool final : public SelectingTool {
protected:
    void pick(const platform::Vector2& screen) override;
};
