#pragma once
// Shows the tooltip of the control the mouse rests on: after m_Delay seconds over the same control,
// its text appears in a small dark bubble beside it, inside the screen; it goes when the mouse leaves
// the control, and a press puts it away until the mouse comes onto a control again. Nothing shows
// while a finger is down or after touch input.
//
// On an object with a RectTransform whose child "Bubble" (a UiImage, made inactive) holds a Text;
// UiFactory::CreateTooltipPresenter builds it. Give it a canvas drawn over the others, so the bubble
// is never covered.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Tooltip;

class TooltipPresenter : public ComponentOf<TooltipPresenter> {
public:
    static constexpr const char* kTypeName = "TooltipPresenter";

    float m_Delay = 0.5f;  // seconds the mouse rests on a control before its tooltip shows
    float m_Gap = 6;       // canvas units between the control and the bubble
    float m_Padding = 10;  // canvas units around the text

    // The text being shown, empty when none is.
    const std::string& ShownText() const { return m_shown; }

    void Update() override;

private:
    Tooltip* HoveredTooltip() const;
    void Show(const Tooltip& tooltip);
    void Hide();

    Ref<Tooltip> m_hovered;
    double m_since = 0;
    bool m_dismissed = false;
    std::string m_shown;
};

}  // namespace platform
