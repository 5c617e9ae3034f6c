#pragma once
// Range mode: a drag spans a screen rectangle, and its release selects every block inside it (hidden
// ones too) in place of the selection. While a rectangle can be drawn the view is orthographic.
#include "modes/SelectingTool.h"

class RangeTool final : public SelectingTool {
public:
    PressUse Press(const platform::Vector2& screen) override;
    void Drag(const platform::Vector2& start, const platform::Vector2& screen) override;
    void Release(const platform::Vector2& start, const platform::Vector2& screen) override;
    void Cancel() override;
    bool WantsOrthographic() const override;

protected:
    // A tap that drew no rectangle selects nothing.
    void pick(const platform::Vector2& screen) override;

private:
    // The rectangle overlay's size in canvas units; (0, 0) hides it.
    void setAreaSize(const platform::Vector2& size);
};
