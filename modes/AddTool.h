#pragma once
// Add mode: a tap puts a block of the current entry on the tapped face or ground cell (and, while
// mirroring, its mirror images); a resting mouse shows, see-through, where a click would put them.
#include <optional>

#include "modes/EditTool.h"

class AddTool final : public EditTool {
public:
    void Tap(const platform::Vector2& screen) override;
    void Show(const std::optional<platform::Vector2>& hover) override;
    void Leave() override;
    bool UsesPalette() const override { return true; }

    // The see-through blocks of a tap at `hover` (none hides them): what add mode shows under a
    // resting mouse, and fill mode before its press.
    static void ShowWhereATapPlaces(const ToolLinks& links, const std::optional<platform::Vector2>& hover);
};
