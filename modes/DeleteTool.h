#pragma once
// Delete mode: a tap removes the block under it.
#include "modes/EditTool.h"

class DeleteTool final : public EditTool {
public:
    void Tap(const platform::Vector2& screen) override;
};
