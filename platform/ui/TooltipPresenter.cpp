#include "platform/ui/TooltipPresenter.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"

namespace platform {

// The tooltip of the control under the mouse, while the mouse is the pointer in use.
Tooltip* TooltipPresenter::HoveredTooltip() const {
    Scene& scene = GetScene();
    const Input* input = scene.FindModule<Input>();
    const EventSystem* events = EventSystem::Current(scene);
    if (!input || !events || input->TouchCount() > 0 || input->PointerId() != -1) return nullptr;
    const PointerEventData* mouse = events->GetPointerEventData(-1);
    SceneObject* over = mouse ? mouse->pointerEnter.Get() : nullptr;
    Tooltip* tooltip = over ? over->GetComponentInParent<Tooltip>() : nullptr;
    return tooltip && tooltip->IsActiveAndEnabled() && !tooltip->m_Text.empty() ? tooltip : nullptr;
}

void TooltipPresenter::Update() {
    const double now = GetScene().GetTime().TimeSinceStart();
    Tooltip* hovered = HoveredTooltip();
    if (hovered != m_hovered.Get()) {
        m_hovered = hovered;
        m_since = now;
        m_dismissed = false;
    }
    const Input* input = GetScene().FindModule<Input>();
    if (hovered && input && (input->PointerHeld() || input->PointerReleasedThisFrame())) m_dismissed = true;
    if (hovered && !m_dismissed && now - m_since >= m_Delay) {
        Show(*hovered);
    } else {
        Hide();
        // A resting loop still shows the tooltip when its delay is over.
        if (hovered && !m_dismissed) GetScene().WakeAfter(m_Delay - (now - m_since));
    }
}

void TooltipPresenter::Show(const Tooltip& tooltip) {
    SceneObject* bubble = GetSceneObject().FindChild("Bubble");
    SceneObject* label = bubble ? bubble->FindChild("Text") : nullptr;
    Text* text = label ? label->GetComponent<Text>() : nullptr;
    const RectTransform* control = tooltip.GetSceneObject().GetComponent<RectTransform>();
    const Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
    if (!text || !control || !canvas) return;
    if (m_shown != tooltip.m_Text) {
        m_shown = tooltip.m_Text;
        text->SetText(m_shown);
    }
    const float scale = canvas->ScaleFactor();
    const Vector2 units(text->PreferredWidth() + 2 * m_Padding, text->m_FontSize + 2 * m_Padding);
    bubble->GetComponent<RectTransform>()->SetSizeDelta(units);
    // In screen pixels from here on: the bubble's size, the control, the gap and the screen.
    const Vector2 size = units * scale;
    const Rect c = control->WorldRect();
    const float gap = m_Gap * scale, w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector2 centred(c.Center().x - size.x / 2, c.Center().y - size.y / 2);
    const RectTransform* besideRect = tooltip.m_Beside ? tooltip.m_Beside->GetComponent<RectTransform>() : nullptr;
    const Rect o = besideRect ? besideRect->WorldRect() : c;
    const float below = o.y - gap - size.y, above = o.YMax() + gap;
    const float right = o.XMax() + gap, left = o.x - gap - size.x;
    Vector2 at = centred;
    switch (tooltip.m_Side) {
        case Tooltip::Side::Below: at = {centred.x, below >= 0 ? below : above}; break;
        case Tooltip::Side::Above: at = {centred.x, above + size.y <= h ? above : below}; break;
        case Tooltip::Side::Right: at = {right + size.x <= w ? right : left, centred.y}; break;
        case Tooltip::Side::Left: at = {left >= 0 ? left : right, centred.y}; break;
    }
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, w - size.x));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, h - size.y));
    // The bubble's pivot is its bottom-left corner.
    bubble->SetPosition({at.x, at.y, 0});
    if (!bubble->ActiveSelf()) {
        bubble->SetAsLastSibling();
        bubble->SetActive(true);
    }
}

void TooltipPresenter::Hide() {
    if (SceneObject* bubble = GetSceneObject().FindChild("Bubble"); bubble && bubble->ActiveSelf()) bubble->SetActive(false);
    m_shown.clear();
}

}  // namespace platform
