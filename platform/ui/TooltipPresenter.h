#pragma once
// Shows the tooltip of the control the mouse rests on: after m_Delay seconds over the same control,
// its text appears in a small dark bubble beside it, inside the screen; it goes when the mouse leaves
// the control, and a press puts it away until the mouse comes onto a control again. Nothing shows
// while a finger is down or after touch input.
//
// The bubble covers no other control a pointer can reach: it goes on the tooltip's side of the
// control where that is free, else at the free place nearest to there (beside the control, or along
// the edge of a neighbour). Where no place is free (a screen full of controls) it goes off the control
// and over as little of the others as it can.
//
// On an object with a RectTransform whose child "Bubble" (a UiImage, made inactive) holds a Text;
// UiFactory::CreateTooltipPresenter builds it. Give it a canvas drawn over the others, so the bubble
// is never covered.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"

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
    // Where the bubble's bottom-left corner goes, screen pixels: `preferred` if it is free, else the
    // free place nearest to it, else the least covering one.
    Vector2 FreePlace(const Tooltip& tooltip, const Rect& control, const Vector2& size, const Vector2& preferred,
                      float gap) const;

    Ref<Tooltip> m_hovered;
    double m_since = 0;
    bool m_dismissed = false;
    std::string m_shown;
    // The place found for the tooltip showing, kept while it shows.
    Ref<Tooltip> m_placedFor;
    Vector2 m_placedAt{0.0f};
};

}  // namespace platform
