#include "app/setup/EditorControls.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace editor_controls {

void ConfigureEditorCanvas(Canvas& canvas) {
    canvas.m_ScaleMode = Canvas::ScaleMode::ConstantPhysicalSize;
    canvas.m_ReferenceDpi = 160;
    // A desktop's 96 dpi would make a unit 0.6 px: controls too small for a pointer to hit with ease.
    canvas.m_MinPixelsPerUnit = 1;
    canvas.m_MinShortSide = kMinShortSide;
}

SceneObject* MakeRect(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& pivot,
                      const Vector2& position, const Vector2& size) {
    SceneObject* o = UiFactory::CreateObject(parent, name);
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

Button* MakeIconButton(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& position,
                       char32_t icon, Unavailable unavailable) {
    constexpr float size = kControlSize;
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition(position);
    auto* image = o->GetComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 0.94f};
    image->m_CornerRadius = size * 0.25f;
    image->m_ShadowSize = 6;
    auto* button = o->GetComponent<Button>();
    button->m_Colors.normalColor = Color{1, 1, 1, 1};
    button->m_Colors.highlightedColor = Color{0.96f, 0.97f, 1.0f, 1};
    button->m_Colors.pressedColor = Color{0.80f, 0.84f, 0.90f, 1.0f};
    button->m_Colors.disabledColor = unavailable == Unavailable::Current ? Color{0.78f, 0.87f, 1.0f, 1.0f}
                                                                         : Color{0.85f, 0.86f, 0.88f, 0.55f};
    Text* label = o->FindChild("Text")->GetComponent<Text>();
    label->m_FontSize = size * 0.5f;
    label->m_Color = kInk;
    return button;
}

}  // namespace editor_controls
