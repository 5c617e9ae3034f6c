/*
 * Builds ready-made controls by adding components to new scene objects and filling in their
 * fields. Objects below a parent go through CreateObject, which makes a template or a live object
 * to match that parent, so a control and its children are of one kind. Colours and sizes are
 * copied from the shared UiStyle at the time of the call. Controls made of several objects get
 * their root first and then children from back to front, since later siblings are drawn on top,
 * and the root's component is given pointers to the graphics and texts it works with.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollIndicator.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TooltipPresenter.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

// One style for the whole program, made on the first call and returned by reference so that
// callers can change it. Set it before building controls: those already built hold copies of the
// old values.
UiStyle& UiFactory::Style() {
    static UiStyle style;
    return style;
}

// Goes to the scene directly because a canvas made here is a root object, while CreateObject
// insists on a parent.
SceneObject* UiFactory::CreateCanvas(Scene& scene, std::string_view name) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>();
    return o;
}

SceneObject* UiFactory::CreateEventSystem(Scene& scene) {
    SceneObject* o = scene.CreateObject("EventSystem");
    o->AddComponent<EventSystem>();
    return o;
}

// The parent decides both the scene and the kind of object, so helpers that nest calls need no
// template flag of their own. The RectTransform added here is what the other methods fetch with
// GetComponent without a null check.
SceneObject* UiFactory::CreateObject(SceneObject* parent, std::string_view name) {
    PLATFORM_ASSERT(parent, "UiFactory::CreateObject(): a control needs a parent");
    Scene& scene = parent->GetScene();
    SceneObject* o = parent->IsTemplate() ? scene.CreateTemplate(name, parent) : scene.CreateObject(name, parent);
    o->AddComponent<RectTransform>();
    return o;
}

SceneObject* UiFactory::CreatePanel(SceneObject* parent, std::string_view name, const Color& color, float cornerRadius) {
    SceneObject* o = CreateObject(parent, name);
    auto* image = o->AddComponent<UiImage>();
    image->m_Color = color;
    image->m_CornerRadius = cornerRadius;
    return o;
}

SceneObject* UiFactory::CreateText(SceneObject* parent, std::string_view name, std::string_view text, float fontSize,
                                   const Color& color, TextAnchor alignment) {
    SceneObject* o = CreateObject(parent, name);
    // A starting size only; callers that stretch or re-anchor the text replace it.
    o->GetComponent<RectTransform>()->SetSizeDelta({160, 40});
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->m_FontSize = fontSize;
    t->m_Color = color;
    t->m_Alignment = alignment;
    // A label must not take pointer hits: UiModule::Raycast skips it, so a click on a button's
    // caption reaches the button's image behind it.
    t->m_RaycastTarget = false;
    return o;
}

SceneObject* UiFactory::CreateTrailingIcon(SceneObject* parent, std::string_view name, char32_t icon, float fontSize,
                                           const Color& color, float width, float inset) {
    SceneObject* o = CreateText(parent, name, Icons::Utf8(icon), fontSize, color, TextAnchor::MiddleCenter);
    auto* rt = o->GetComponent<RectTransform>();
    // Both anchors lie on the parent's right edge, from bottom to top, so a height delta of 0
    // means the parent's full height. With the pivot on the icon's own right edge, the negative x
    // moves it inwards. The drop-down's arrow (width 48, inset 2) in a 320-wide box covers x 270
    // to 318.
    rt->SetAnchors({1, 0}, {1, 1});
    rt->SetPivot({1, 0.5f});
    rt->SetSizeDelta({width, 0});
    rt->SetAnchoredPosition({-inset, 0});
    // The glyph exists only in the icon font, so the face has to be switched from the one
    // CreateText leaves.
    o->GetComponent<Text>()->m_FontFace = FontFace::Icons;
    return o;
}

SceneObject* UiFactory::CreateRawImage(SceneObject* parent, std::string_view name) {
    SceneObject* o = CreateObject(parent, name);
    o->AddComponent<RawImage>();
    return o;
}

namespace {

// Gives an assembled button the look of its kind. It overwrites the image's corner radius and the
// label's colour, so anything a caller wants different has to be set after this call.
void StyleButton(UiImage* image, Button* button, Text* label, UiFactory::ButtonKind kind) {
    const UiStyle& s = UiFactory::Style();
    button->m_TargetGraphic = image;
    image->m_CornerRadius = s.cornerRadius;
    switch (kind) {
        case UiFactory::ButtonKind::Filled:
            image->m_Color = s.primary;
            label->m_Color = s.onPrimary;
            break;
        case UiFactory::ButtonKind::Tonal:
            image->m_Color = s.tonal;
            label->m_Color = s.onTonal;
            break;
        case UiFactory::ButtonKind::Text:
            // No fill to tint: the label shows the states (a greyed label when not interactable).
            image->m_Color = {1, 1, 1, 0};
            label->m_Color = s.primary;
            // Replaces the target set above, so hover, press and disabled colours act on the label
            // instead of the invisible image. The image stays as the area that takes the pointer.
            button->m_TargetGraphic = label;
            button->m_Colors.highlightedColor = {0.85f, 0.85f, 0.85f, 1};
            break;
    }
    button->m_Colors.pressedColor = {0.82f, 0.82f, 0.82f, 1};
    // A text button is left out because its label is already the target graphic; making it the
    // content graphic too would have two colour blocks driving one label.
    if (kind != UiFactory::ButtonKind::Text) {
        // Nothing to do: a faint, see-through fill and a faded label. A greyed fill behind a
        // full-colour label still reads as a live button.
        button->m_Colors.disabledColor = s.disabledFill;
        button->m_ContentGraphic = label;
        ColorBlock& ink = button->m_ContentColors;
        // White in the four live states leaves the label in the colour chosen above; only the
        // disabled state fades it, to 0.4 alpha.
        ink.normalColor = ink.highlightedColor = ink.pressedColor = ink.selectedColor = Color{1, 1, 1, 1};
        ink.disabledColor = Color{0.78f, 0.78f, 0.78f, 0.4f};
    }
}

}  // namespace

SceneObject* UiFactory::CreateButton(SceneObject* parent, std::string_view name, std::string_view label,
                                     ButtonKind kind) {
    SceneObject* o = CreateObject(parent, name);
    o->GetComponent<RectTransform>()->SetSizeDelta({160, 52});
    auto* image = o->AddComponent<UiImage>();
    auto* button = o->AddComponent<Button>();
    // The colour passed here is provisional: StyleButton sets the one that belongs to the kind.
    SceneObject* text = CreateText(o, "Text", label, Style().fontSize, Style().onPrimary, TextAnchor::MiddleCenter);
    // Keeps the caption 8 units off the left and right edges, so a button of the default 160 width
    // has 144 for its text, which stays on one line.
    text->GetComponent<RectTransform>()->Stretch(8, 0, 8, 0);
    auto* t = text->GetComponent<Text>();
    t->m_FontFace = FontFace::Medium;
    t->m_Wrap = false;
    StyleButton(image, button, t, kind);
    return o;
}

SceneObject* UiFactory::CreateIconButton(SceneObject* parent, std::string_view name, char32_t icon, ButtonKind kind) {
    SceneObject* o = CreateObject(parent, name);
    o->GetComponent<RectTransform>()->SetSizeDelta({56, 56});
    auto* image = o->AddComponent<UiImage>();
    auto* button = o->AddComponent<Button>();
    SceneObject* text = CreateText(o, "Text", Icons::Utf8(icon), 28, Style().onPrimary, TextAnchor::MiddleCenter);
    text->GetComponent<RectTransform>()->Stretch();
    auto* t = text->GetComponent<Text>();
    t->m_FontFace = FontFace::Icons;
    t->m_Wrap = false;
    StyleButton(image, button, t, kind);
    // Half of the 56-unit side, which makes the button a circle. It must follow StyleButton, which
    // sets the style's radius, and it doesn't adapt when a caller resizes the button.
    image->m_CornerRadius = 28;
    return o;
}

namespace {
// The outlined box that input fields and drop-downs share.
UiImage* StyleFieldBox(SceneObject* o, const UiStyle& s) {
    o->GetComponent<RectTransform>()->SetSizeDelta({320, 52});
    auto* image = o->AddComponent<UiImage>();
    image->m_Color = s.surface;
    image->m_CornerRadius = s.cornerRadius;
    image->m_OutlineWidth = 1.5f;
    image->m_OutlineColor = s.outline;
    return image;
}
}  // namespace

SceneObject* UiFactory::CreateInputField(SceneObject* parent, std::string_view name, std::string_view placeholder) {
    const UiStyle& s = Style();
    SceneObject* o = CreateObject(parent, name);
    UiImage* image = StyleFieldBox(o, s);
    auto* field = o->AddComponent<InputField>();
    field->m_TargetGraphic = image;
    // These tints stay close to white, so the field's surface darkens only slightly under the
    // pointer and returns to its plain colour while selected.
    field->m_Colors.highlightedColor = {0.98f, 0.98f, 0.98f, 1};
    field->m_Colors.selectedColor = {1, 1, 1, 1};
    field->m_Colors.pressedColor = {0.95f, 0.95f, 0.95f, 1};
    field->m_CaretColor = s.primary;

    SceneObject* ph = CreateText(o, "Placeholder", placeholder, s.fontSize, s.onSurfaceMuted, TextAnchor::MiddleLeft);
    // The placeholder and the typed text get the same insets and alignment, so the first typed
    // character appears where the hint began. Both are kept to one line and clipped, so long input
    // can't run over the outline.
    ph->GetComponent<RectTransform>()->Stretch(14, 0, 14, 0);
    ph->GetComponent<Text>()->m_Wrap = false;
    ph->GetComponent<Text>()->m_ClipToRect = true;
    SceneObject* tx = CreateText(o, "Text", "", s.fontSize, s.onSurface, TextAnchor::MiddleLeft);
    tx->GetComponent<RectTransform>()->Stretch(14, 0, 14, 0);
    tx->GetComponent<Text>()->m_Wrap = false;
    tx->GetComponent<Text>()->m_ClipToRect = true;
    field->m_TextComponent = tx->GetComponent<Text>();
    field->m_Placeholder = ph->GetComponent<Text>();
    return o;
}

SceneObject* UiFactory::CreateDropdown(SceneObject* parent, std::string_view name,
                                       const std::vector<std::string>& options) {
    const UiStyle& s = Style();
    SceneObject* o = CreateObject(parent, name);
    UiImage* image = StyleFieldBox(o, s);
    auto* dropdown = o->AddComponent<Dropdown>();
    dropdown->m_TargetGraphic = image;
    dropdown->m_Colors.highlightedColor = {0.98f, 0.98f, 0.98f, 1};
    dropdown->m_CornerRadius = s.cornerRadius;
    dropdown->m_CheckColor = s.primary;

    SceneObject* label = CreateText(o, "Label", "", s.fontSize, s.onSurface, TextAnchor::MiddleLeft);
    // The right inset of 48 keeps a long caption clear of the arrow: in a 320-wide box the label
    // ends at x 272, while the 28-unit glyph is centred at x 294.
    label->GetComponent<RectTransform>()->Stretch(14, 0, 48, 0);
    label->GetComponent<Text>()->m_Wrap = false;
    CreateTrailingIcon(o, "Arrow", Icons::ExpandMore, 28, s.onSurfaceMuted, 48, 2);
    dropdown->m_CaptionText = label->GetComponent<Text>();
    dropdown->m_Options = options;
    // Comes last because the label was created empty and the caption pointer and the options both
    // have to be in place before the shown value is refreshed.
    dropdown->RefreshShownValue();
    return o;
}

namespace {
// A scroll view's root and viewport, and its content anchored at the viewport's top left.
ScrollRect* MakeScrollView(SceneObject* parent, std::string_view name) {
    SceneObject* o = UiFactory::CreateObject(parent, name);
    o->GetComponent<RectTransform>()->SetSizeDelta({320, 400});
    auto* image = o->AddComponent<UiImage>();
    image->m_Color = {1, 1, 1, 0};  // takes the drags that start between the items
    auto* scroll = o->AddComponent<ScrollRect>();

    SceneObject* viewport = UiFactory::CreateObject(o, "Viewport");
    auto* vrt = viewport->GetComponent<RectTransform>();
    vrt->SetPivot({0, 1});
    vrt->Stretch();
    // Clips everything below the viewport, both when drawn and when hit, so rows scrolled out of
    // sight can't be clicked.
    viewport->AddComponent<RectMask2D>();

    SceneObject* content = UiFactory::CreateObject(viewport, "Content");
    auto* crt = content->GetComponent<RectTransform>();
    crt->SetPivot({0, 1});
    scroll->m_Content = crt;
    scroll->m_Viewport = vrt;
    return scroll;
}
}  // namespace

SceneObject* UiFactory::CreateScrollView(SceneObject* parent, std::string_view name, Axis direction) {
    ScrollRect* scroll = MakeScrollView(parent, name);
    SceneObject* content = &scroll->m_Content->GetSceneObject();
    auto* crt = scroll->m_Content.Get();
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    if (direction == Axis::Vertical) {
        // Anchored along the viewport's top edge with a width delta of 0, the content is as wide
        // as the viewport, and the fitter gives it the height its children need. At the default
        // width of 320, the 8-unit padding leaves children 304.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetSizeDelta({0, 0});
        crt->SetAnchoredPosition({0, 0});
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->m_ChildControlWidth = true;
        group->m_ChildForceExpandWidth = true;
        group->m_Spacing = 8;
        group->m_Padding = {8, 8, 8, 8};
        fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->m_Horizontal = false;
    } else {
        // The same with the axes swapped: anchored along the left edge, as tall as the viewport,
        // with the width from the fitter. At the default height of 400, children get 384.
        crt->SetAnchors({0, 0}, {0, 1});
        crt->SetSizeDelta({0, 0});
        crt->SetAnchoredPosition({0, 0});
        auto* group = content->AddComponent<HorizontalLayoutGroup>();
        group->m_ChildControlHeight = true;
        group->m_ChildForceExpandHeight = true;
        group->m_Spacing = 8;
        group->m_Padding = {8, 8, 8, 8};
        fitter->m_HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->m_Vertical = false;
    }
    return &scroll->GetSceneObject();
}

SceneObject* UiFactory::CreateScrollGrid(SceneObject* parent, std::string_view name) {
    ScrollRect* scroll = MakeScrollView(parent, name);
    SceneObject* content = &scroll->m_Content->GetSceneObject();
    auto* crt = scroll->m_Content.Get();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetSizeDelta({0, 0});
    crt->SetAnchoredPosition({0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // The width is fixed by the anchors and the height follows from the rows, so only the vertical
    // fit is set on the fitter below.
    grid->m_Fit = GridLayoutGroup::Fit::Width;
    grid->m_Spacing = 8;
    grid->m_Padding = {8, 8, 8, 8};
    content->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->m_Horizontal = false;
    // Added after the viewport so that it is a later sibling and is drawn over the items.
    AddScrollIndicator(&scroll->GetSceneObject());
    return &scroll->GetSceneObject();
}

// Expects the scroll view's root, the object that carries the ScrollRect, and not its viewport. As
// a child of the root, the indicator is outside the mask and doesn't move with the content.
SceneObject* UiFactory::AddScrollIndicator(SceneObject* scrollView) {
    SceneObject* o = CreateObject(scrollView, "ScrollIndicator");
    auto* image = o->AddComponent<UiImage>();
    image->m_Color = Color{0.20f, 0.23f, 0.28f, 0.35f};
    image->m_CornerRadius = 2;
    // Presses and drags on the bar go through to the scroll view beneath it.
    image->m_RaycastTarget = false;
    image->SetEnabled(false);
    auto* indicator = o->AddComponent<ScrollIndicator>();
    indicator->m_ScrollRect = scrollView->GetComponent<ScrollRect>();
    // Half the thickness rounds the ends fully. It can be set only now, as the thickness is read
    // from the indicator component.
    image->m_CornerRadius = indicator->m_Thickness / 2;
    // Inside the view's top-right corner until there is more to show.
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetPivot({1, 1});
    const float inset = indicator->m_Inset;
    // Offsets are measured from the view's top-right corner, so they are negative. With an inset
    // of 4, a thickness of 6 and a minimum length of 30, the bar runs from (-10, -34) to (-4, -4).
    rt->SetOffsets({-inset - indicator->m_Thickness, -inset - indicator->m_MinLength}, {-inset, -inset});
    return o;
}

// The root fills its parent and stays active to run the presenter, while the bubble below it is
// what appears and disappears.
SceneObject* UiFactory::CreateTooltipPresenter(SceneObject* parent) {
    SceneObject* o = CreateObject(parent, "Tooltip");
    o->GetComponent<RectTransform>()->Stretch();
    auto* presenter = o->AddComponent<TooltipPresenter>();
    SceneObject* bubble = CreatePanel(o, "Bubble", Color{0.13f, 0.15f, 0.19f, 0.94f}, 8);
    auto* rt = bubble->GetComponent<RectTransform>();
    // With anchors and pivot at the bottom left, the bubble's anchored position is simply its
    // lower left corner measured from the root's.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    // Without this the bubble could take the pointer from the control it describes. Its text is
    // already no target, thanks to CreateText.
    bubble->GetComponent<UiImage>()->m_RaycastTarget = false;
    bubble->GetComponent<UiImage>()->m_ShadowSize = 6;
    SceneObject* text = CreateText(bubble, "Text", "", 16, Color{1, 1, 1, 1}, TextAnchor::MiddleCenter);
    const float pad = presenter->m_Padding;
    text->GetComponent<RectTransform>()->Stretch(pad, pad, pad, pad);
    text->GetComponent<Text>()->m_Wrap = false;
    // Switched off last, once the tree is complete; UiModule skips an inactive object together
    // with its children.
    bubble->SetActive(false);
    return o;
}

// Works on any object, not only on controls built here, as it just adds a component. The text
// appears only where a tooltip presenter is there to show it.
Tooltip* UiFactory::AddTooltip(SceneObject* control, std::string_view text, Tooltip::Side side) {
    PLATFORM_ASSERT(control, "UiFactory::AddTooltip(): no control");
    auto* tooltip = control->AddComponent<Tooltip>();
    tooltip->m_Text = text;
    tooltip->m_Side = side;
    return tooltip;
}

}  // namespace platform
