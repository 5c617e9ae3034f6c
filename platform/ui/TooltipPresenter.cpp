/*
 * Drives one bubble from the mouse's hover state. Each Update finds the tooltip under the mouse,
 * restarts the clock when it differs from the last one, and then either shows or hides the bubble.
 * Show runs again on every update while the tooltip is up, refreshing size and position, but the
 * search for a place that covers no other control runs only when the showing begins or its text
 * changes. Hide resets what Show remembers, so the next showing starts afresh.
 */
#include "platform/ui/TooltipPresenter.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiModule.h"

namespace platform {

// The tooltip of the control under the mouse, while the mouse is the pointer in use.
Tooltip* TooltipPresenter::HoveredTooltip() const {
    Scene& scene = GetScene();
    const Input* input = scene.FindModule<Input>();
    const EventSystem* events = EventSystem::Current(scene);
    // Pointer id -1 is the mouse.
    if (!input || !events || input->TouchCount() > 0 || input->PointerId() != -1) return nullptr;
    const PointerEventData* mouse = events->GetPointerEventData(-1);
    SceneObject* over = mouse ? mouse->pointerEnter.Get() : nullptr;
    // The pointer is often over a child, such as a button's label, so the tooltip is looked for up
    // the parents.
    Tooltip* tooltip = over ? over->GetComponentInParent<Tooltip>() : nullptr;
    return tooltip && tooltip->IsActiveAndEnabled() && !tooltip->m_Text.empty() ? tooltip : nullptr;
}

void TooltipPresenter::Update() {
    const double now = GetScene().GetTime().TimeSinceStart();
    Tooltip* hovered = HoveredTooltip();
    // Going straight from one control to another waits the full delay again. Leaving counts as a
    // change to null, so coming back also lifts an earlier dismissal.
    if (hovered != m_hovered.Get()) {
        m_hovered = hovered;
        m_since = now;
        m_dismissed = false;
    }
    const Input* input = GetScene().FindModule<Input>();
    // The dismissal outlasts the press: it holds until the hovered tooltip changes.
    if (hovered && input && (input->PointerHeld() || input->PointerReleasedThisFrame())) m_dismissed = true;
    // With a delay of 0.5 and the hover begun at 10.0, an update at 10.2 hides the bubble and asks
    // to be woken in 0.3 seconds; one at 10.5 shows it.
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
    // Remembered before m_shown is overwritten, because a new text changes the bubble's size and
    // so needs a new place too.
    const bool newText = m_shown != tooltip.m_Text;
    if (newText) {
        m_shown = tooltip.m_Text;
        text->SetText(m_shown);
    }
    const float scale = canvas->ScaleFactor();
    // Measured after SetText, so the width is that of the new text. The height allows for one
    // line: a font size of 16 with padding 10 gives 36 units.
    const Vector2 units(text->PreferredWidth() + 2 * m_Padding, text->m_FontSize + 2 * m_Padding);
    bubble->GetComponent<RectTransform>()->SetSizeDelta(units);
    // In screen pixels from here on: the bubble's size, the control, the gap and the screen.
    const Vector2 size = units * scale;
    const Rect c = control->WorldRect();
    const float gap = m_Gap * scale, w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const Vector2 centred(c.Center().x - size.x / 2, c.Center().y - size.y / 2);
    const RectTransform* besideRect = tooltip.m_Beside ? tooltip.m_Beside->GetComponent<RectTransform>() : nullptr;
    // Only the distance along the chosen side is taken from this rectangle; the centring on the
    // other axis stays with the control.
    const Rect o = besideRect ? besideRect->WorldRect() : c;
    // y runs upwards, so below subtracts. With o.y 100, a gap of 6 and a height of 36 it is 58;
    // with o.y 30 it is -12, off the screen, and the switch takes above instead.
    const float below = o.y - gap - size.y, above = o.YMax() + gap;
    const float right = o.XMax() + gap, left = o.x - gap - size.x;
    Vector2 at = centred;
    switch (tooltip.m_Side) {
        case Tooltip::Side::Below: at = {centred.x, below >= 0 ? below : above}; break;
        case Tooltip::Side::Above: at = {centred.x, above + size.y <= h ? above : below}; break;
        case Tooltip::Side::Right: at = {right + size.x <= w ? right : left, centred.y}; break;
        case Tooltip::Side::Left: at = {left >= 0 ? left : right, centred.y}; break;
    }
    // The other side is taken without a check that it fits, so the result is pulled inside here.
    // The inner max keeps the clamp's upper bound from falling below 0 when the bubble is larger
    // than the screen; it then starts at 0.
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, w - size.x));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, h - size.y));
    // Found once for each showing: the controls stay where they are while the mouse rests.
    if (m_placedFor.Get() != &tooltip || !bubble->ActiveSelf() || newText) {
        // Hide clears m_placedFor and deactivates the bubble, so a return to the same tooltip
        // searches again.
        m_placedFor = &tooltip;
        m_placedAt = FreePlace(tooltip, c, size, at, gap);
    }
    at = m_placedAt;
    // The bubble's pivot is its bottom-left corner.
    bubble->SetPosition({at.x, at.y, 0});
    // The position is already set, so the bubble never appears at its former place. It moves in
    // front of its siblings only as it becomes active.
    if (!bubble->ActiveSelf()) {
        bubble->SetAsLastSibling();
        bubble->SetActive(true);
    }
}

namespace {
// The part of a control that shows: scroll views' viewports cut it.
Rect ShownPart(const SceneObject& object, Rect r) {
    // Nested masks each cut the rectangle in turn, and the result may be empty.
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (o->GetComponent<RectMask2D>())
            if (const RectTransform* mask = o->GetComponent<RectTransform>()) r = r.Intersect(mask->WorldRect());
    return r;
}

void CollectControls(const SceneObject& object, std::vector<const SceneObject*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here. A disabled control is
    // only left out itself; its children are still visited.
    if (!object.ActiveSelf()) return;
    if (const Selectable* control = object.GetComponent<Selectable>(); control && control->IsEnabled())
        out.push_back(&object);
    for (const SceneObject* child : object.Children()) CollectControls(*child, out);
}
}  // namespace

Vector2 TooltipPresenter::FreePlace(const Tooltip& tooltip, const Rect& control, const Vector2& size,
                                   const Vector2& preferred, float gap) const {
    const UiModule* ui = GetScene().FindModule<UiModule>();
    if (!ui) return preferred;
    // Every other control a pointer reaches: one a dialog hides is no matter, and the control itself
    // is never covered either.
    std::vector<const SceneObject*> controls;
    for (const Canvas* canvas : ui->Canvases())
        if (canvas->IsActiveAndEnabled()) CollectControls(canvas->GetSceneObject(), controls);
    // The control stays at index 0: the covering sum at the end weighs that entry differently.
    std::vector<Rect> taken{control};
    for (const SceneObject* o : controls) {
        if (o == &tooltip.GetSceneObject()) continue;
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect r = ShownPart(*o, rt->WorldRect());
        if (r.IsEmpty()) continue;
        RaycastResult hit;
        if (!ui->Raycast(r.Center(), hit) || !hit.object) continue;
        // The ray may hit a child such as a label, so its nearest Selectable upwards is compared.
        // A control under a dialog resolves to something else and does not count as taken.
        const Selectable* reached = hit.object->GetComponentInParent<Selectable>();
        if (reached && &reached->GetSceneObject() == o) taken.push_back(r);
    }
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const auto free = [&](const Vector2& at) {
        if (at.x < 0 || at.y < 0 || at.x + size.x > w || at.y + size.y > h) return false;
        const Rect bubble{at.x, at.y, size.x, size.y};
        return std::none_of(taken.begin(), taken.end(), [&](const Rect& r) { return r.Overlaps(bubble); });
    };
    if (free(preferred)) return preferred;
    // A free place, if there is one, can be slid until it meets the screen's edge or a control's
    // (with the gap): those are the places to try, nearest to the preferred one first.
    std::vector<float> xs{preferred.x, 0, w - size.x}, ys{preferred.y, 0, h - size.y};
    for (const Rect& r : taken) {
        // Each rectangle gives four values per axis: beside it on either side with the gap, or
        // flush with either edge. With one rectangle that makes 7 x values and 7 y values, 49
        // places.
        xs.insert(xs.end(), {r.XMax() + gap, r.x - gap - size.x, r.x, r.XMax() - size.x});
        ys.insert(ys.end(), {r.YMax() + gap, r.y - gap - size.y, r.y, r.YMax() - size.y});
    }
    Vector2 best = preferred;
    // Negative means that no free place has been found yet.
    float bestDistance = -1;
    for (float x : xs)
        for (float y : ys) {
            const Vector2 at(x, y);
            const float d = glm::distance(at, preferred);
            // The distance is compared first, so places farther than the best one skip the test
            // against all rectangles.
            if ((bestDistance < 0 || d < bestDistance) && free(at)) {
                best = at;
                bestDistance = d;
            }
        }
    if (bestDistance >= 0) return best;
    // Nowhere free: inside the screen, off the control itself, over as little of the others as can be.
    float leastCovered = -1;
    for (float x : xs)
        for (float y : ys) {
            // Candidates off the screen are moved inside instead of being dropped, so there is
            // always a result.
            const Vector2 at(std::clamp(x, 0.0f, std::max(0.0f, w - size.x)), std::clamp(y, 0.0f, std::max(0.0f, h - size.y)));
            const Rect bubble{at.x, at.y, size.x, size.y};
            float covered = 0;
            for (size_t i = 0; i < taken.size(); ++i) {
                const Rect part = taken[i].Intersect(bubble);
                // A square pixel of the control itself weighs as much as 1000 of others: covering
                // 10 by 10 of it costs 100000, covering 200 by 36 of a neighbour 7200.
                covered += (i == 0 ? 1000.0f : 1.0f) * part.width * part.height;
            }
            // Distance no longer counts here; on a tie the earlier candidate stays, and the
            // preferred place is the first.
            if (leastCovered < 0 || covered < leastCovered) {
                best = at;
                leastCovered = covered;
            }
        }
    return best;
}

// Runs on every update with nothing to show, hence the check before deactivating.
void TooltipPresenter::Hide() {
    if (SceneObject* bubble = GetSceneObject().FindChild("Bubble"); bubble && bubble->ActiveSelf()) bubble->SetActive(false);
    m_shown.clear();
    m_placedFor = nullptr;
}

}  // namespace platform
