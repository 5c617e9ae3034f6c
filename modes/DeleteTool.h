#pragma once
// Delete mode: a tap removes the block under it (and, while mirroring, the blocks at its mirror
// images); a resting mouse outlines, in red, the block a click would remove.
#include "modes/EditTool.h"

class DeleteTool final : public EditTool {
public:
    void Tap(const platform::Vector2& screen) override;
    void Show(const std::optional<platform::Vector2>& hover) override;
    void Leave() override;
};
