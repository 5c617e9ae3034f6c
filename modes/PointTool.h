#pragma once
// Point mode: a tap on a block toggles it in or out of the selection; a tap on nothing lets the
// selection go. While a tap would pick (nothing is being moved or turned), a resting mouse outlines
// the block it would take.
#include "modes/SelectingTool.h"

class PointTool final : public SelectingTool {
public:
    void Show(const std::optional<platform::Vector2>& hover) override;
    void Leave() override;

protected:
    void pick(const platform::Vector2& screen) override;
};
