#pragma once
// Delete mode: a tap removes the block under it (and, while mirroring, the blocks at its mirror images).
#include "modes/EditTool.h"

class DeleteTool final : public EditTool {
public:
    void Tap(const platform::Vector2& screen) override;
};
