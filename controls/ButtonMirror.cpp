/*
 * Steps a mirror mode through four values on each click and keeps the button's look in line with
 * it. The mode itself lives in SceneManager: a click only writes it there, and LateUpdate compares
 * it with the mode last drawn, so a change made elsewhere shows up too. Awake has to run before
 * the first redraw, because it saves the colours that mode 0 brings back.
 */
#include "controls/ButtonMirror.h"

#include "editor/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"

using namespace platform;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
}  // namespace

// The modes combine as bits: 1 is x, 2 is z, and 3 is both.
const char* ButtonMirror::CaptionOf(int mode) {
    switch (mode) {
        case 1: return "X";
        case 2: return "Z";
        case 3: return "X Z";
        default: return "";
    }
}

const char* ButtonMirror::TooltipOf(int mode) {
    switch (mode) {
        case 1: return "Mirror across x";
        case 2: return "Mirror across z";
        case 3: return "Mirror across x and z";
        default: return "Mirror: off";
    }
}

void ButtonMirror::Awake() {
    m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    // Off, it looks as the set-up made it.
    if (auto* button = GetSceneObject().GetComponent<Button>()) {
        m_offFill = button->m_Colors;
        m_offInk = button->m_ContentColors;
    }
}

void ButtonMirror::OnClickButtonMirror() {
    // The remainder wraps the cycle: 0, 1, 2, 3, then (3 + 1) % 4 = 0.
    if (m_SceneManager) m_SceneManager->SetMirror((m_SceneManager->GetMirror() + 1) % 4);
}

void ButtonMirror::LateUpdate() {
    if (m_SceneManager && m_SceneManager->GetMirror() != m_shown) show(m_SceneManager->GetMirror());
}

void ButtonMirror::show(int mode) {
    // Recorded before the optional parts are looked up, so a missing one doesn't cause a redraw
    // every frame.
    m_shown = mode;
    const bool on = mode != 0;
    if (auto* button = GetSceneObject().GetComponent<Button>()) {
        ColorBlock& fill = button->m_Colors;
        ColorBlock& ink = button->m_ContentColors;
        if (on) {
            fill.normalColor = fill.selectedColor = m_OnColor;
            // Moves each channel 15% of the way to white: 0.4 becomes 0.49.
            fill.highlightedColor = Color::Lerp(m_OnColor, kWhite, 0.15f);
            fill.pressedColor = Color::Lerp(m_OnColor, Color{0, 0, 0, 1}, 0.2f);
            ink.normalColor = ink.highlightedColor = ink.pressedColor = ink.selectedColor = kWhite;
        } else {
            fill = m_offFill;
            ink = m_offInk;
        }
    }
    if (m_Caption)
        if (auto* caption = m_Caption->GetComponent<Text>()) caption->SetText(CaptionOf(mode));
    if (m_Icon)
        if (auto* rect = m_Icon->GetComponent<RectTransform>()) rect->Stretch(0, on ? 12.0f : 0.0f, 0, 0);
    if (auto* tooltip = GetSceneObject().GetComponent<Tooltip>()) tooltip->m_Text = TooltipOf(mode);
}
