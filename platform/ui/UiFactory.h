#pragma once
// Builds standard controls as object trees with the toolkit's default look, for scene set-up code.
// Each returns the control's root object (centre-anchored, a sensible default size); callers move
// and resize it through its RectTransform. Under a template parent the objects are template objects.
//
//   CreateButton:     root [UiImage, Button] > "Text" [Text]
//   CreateIconButton: root [UiImage, Button] > "Text" [Text, icon font]
//   CreateInputField: root [UiImage, InputField] > "Placeholder" [Text], "Text" [Text]
//   CreateDropdown:   root [UiImage, Dropdown] > "Label" [Text], "Arrow" [Text, icon font]
//   CreateScrollView: root [UiImage, ScrollRect] > "Viewport" [RectMask2D] > "Content"
//                     [Vertical/HorizontalLayoutGroup, ContentSizeFitter]
//   CreateScrollGrid: the same, vertical, its "Content" [GridLayoutGroup fitted to the width,
//                     ContentSizeFitter]: as many rows as the width takes, scrolled through; and
//                     after the viewport "ScrollIndicator" [UiImage, ScrollIndicator]
//   CreateTooltipPresenter: root [TooltipPresenter], filling its parent > "Bubble" [UiImage] > "Text"
//
// AddTooltip gives any control the text a mouse resting on it shows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tooltip.h"

namespace platform {

class Scene;
class SceneObject;

struct UiStyle {
    Color primary{0.10f, 0.45f, 0.91f, 1};      // filled buttons, caret, accents
    Color onPrimary{1, 1, 1, 1};                 // text on primary
    Color surface{1, 1, 1, 1};                   // fields, lists, dialogs
    Color onSurface{0.13f, 0.13f, 0.14f, 1};     // text
    Color onSurfaceMuted{0.37f, 0.39f, 0.41f, 1};  // placeholders, secondary text
    Color outline{0.74f, 0.76f, 0.78f, 1};       // field borders
    Color tonal{0.91f, 0.94f, 0.99f, 1};         // light buttons
    Color onTonal{0.05f, 0.30f, 0.70f, 1};
    float cornerRadius = 10;
    float fontSize = 20;
    // The fill of a button with nothing to do: faint and see-through, so that it reads as off.
    Color disabledFill{0.96f, 0.97f, 0.98f, 0.5f};
};

class UiFactory {
public:
    enum class ButtonKind { Filled, Tonal, Text };

    static UiStyle& Style();

    // A root object with a RectTransform and a Canvas (default settings).
    static SceneObject* CreateCanvas(Scene& scene, std::string_view name = "Canvas");
    static SceneObject* CreateEventSystem(Scene& scene);
    // An empty object with a RectTransform.
    static SceneObject* CreateObject(SceneObject* parent, std::string_view name);
    static SceneObject* CreatePanel(SceneObject* parent, std::string_view name, const Color& color, float cornerRadius = 0);
    static SceneObject* CreateText(SceneObject* parent, std::string_view name, std::string_view text, float fontSize,
                                   const Color& color, TextAnchor alignment = TextAnchor::MiddleCenter);
    // An icon glyph as tall as the parent and `width` wide, `inset` in from the parent's right edge.
    static SceneObject* CreateTrailingIcon(SceneObject* parent, std::string_view name, char32_t icon, float fontSize,
                                           const Color& color, float width, float inset);
    static SceneObject* CreateRawImage(SceneObject* parent, std::string_view name);
    static SceneObject* CreateButton(SceneObject* parent, std::string_view name, std::string_view label,
                                     ButtonKind kind = ButtonKind::Filled);
    static SceneObject* CreateIconButton(SceneObject* parent, std::string_view name, char32_t icon,
                                         ButtonKind kind = ButtonKind::Tonal);
    static SceneObject* CreateInputField(SceneObject* parent, std::string_view name, std::string_view placeholder);
    static SceneObject* CreateDropdown(SceneObject* parent, std::string_view name,
                                       const std::vector<std::string>& options);
    static SceneObject* CreateScrollView(SceneObject* parent, std::string_view name, Axis direction);
    static SceneObject* CreateScrollGrid(SceneObject* parent, std::string_view name);
    // A ScrollIndicator over a scroll view's viewport (a scroll grid has one).
    static SceneObject* AddScrollIndicator(SceneObject* scrollView);
    // Put it on a canvas drawn over every other one.
    static SceneObject* CreateTooltipPresenter(SceneObject* parent);
    static Tooltip* AddTooltip(SceneObject* control, std::string_view text, Tooltip::Side side = Tooltip::Side::Below);
};

}  // namespace platform
