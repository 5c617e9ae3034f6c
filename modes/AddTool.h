#pragma once
// Add mode: a tap puts a block of the current entry on the tapped face or ground cell; a resting
// mouse shows, see-through, where a click would put it.
#include "modes/EditTool.h"

class AddTool final : public EditTool {
public:
    void Tap(const platform::Vector2& screen) override;
    void Show(const std::optional<platform::Vector2>& hover) override;
    void Leave() override;
};
