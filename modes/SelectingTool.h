#pragma once
// What the two selecting modes share: the selection stays while they are current, and while the
// selection is being moved or turned a tap is a step by the handle under it (or, off the handles, lets
// the selection go); otherwise a tap picks as the mode picks.
#include "modes/EditTool.h"

class SelectingTool : public EditTool {
public:
    void Tap(const platform::Vector2& screen) final;
    bool KeepsSelection() const override { return true; }

protected:
    // A tap while nothing is being moved or turned.
    virtual void pick(const platform::Vector2& screen) = 0;
};
