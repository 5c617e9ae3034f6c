#pragma once
// The mirror toggle beside the mode bar: each click takes the next setting, off, across x, across z,
// both, and off again. While a mirror is on the button is filled with the accent colour and its
// caption names the planes ("X", "Z", "X Z"); its tooltip says the setting.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace platform {
class SceneObject;
}
class SceneManager;

class ButtonMirror : public platform::ComponentOf<ButtonMirror> {
public:
    static constexpr const char* kTypeName = "ButtonMirror";

    platform::Ref<platform::SceneObject> m_Manager;  // carries the scene controller
    platform::Ref<platform::SceneObject> m_Icon;     // the icon's label, raised to make room for the caption
    platform::Ref<platform::SceneObject> m_Caption;  // a label with the planes' names, at the bottom
    // The fill and the icon's colour while a mirror is on.
    platform::Color m_OnColor{0.16f, 0.45f, 0.86f, 1};

    void Awake() override;
    void LateUpdate() override;

    void OnClickButtonMirror();

    // The caption and the tooltip of a setting (0 to 3).
    static const char* CaptionOf(int mode);
    static const char* TooltipOf(int mode);

private:
    void show(int mode);

    SceneManager* m_SceneManager = nullptr;
    int m_shown = -1;
    platform::ColorBlock m_offFill, m_offInk;
};
