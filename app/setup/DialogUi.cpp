/*
 * Builds the dialogs as scene objects: a translucent shade stretched over the canvas, a centred
 * card on it, and on the card a title, a body and a row of buttons. MakeDialog creates that frame
 * and leaves it switched off; the other helpers take the Dialog it returns and fill in its body,
 * its buttons and the keys that answer it. MakeNotice and MakeQuestion run those steps in order
 * for the two common cases. What a button does is left to the caller, since nothing here adds a
 * click listener.
 */
#include "app/setup/DialogUi.h"

#include <algorithm>

#include "app/setup/EditorControls.h"
#include "dialogs/ShortcutKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;

namespace dialog_ui {

namespace {
constexpr float kMargin = 16;      // between the card and the window's edges
constexpr float kCardMin = 240;    // the card never gets narrower or lower than this
constexpr float kButtonHeight = 48;
}  // namespace

const Color& Ink() { return editor_controls::kInk; }
const Color& Muted() {
    // Static because the function returns a reference, which must outlive the call.
    static const Color muted{0.37f, 0.40f, 0.45f, 1};
    return muted;
}
const Color& Accent() { return editor_controls::kAccent; }

// Where the two anchors differ on an axis, the size is added to the stretch between them, so a
// negative size is an inset: a width of -40 leaves the parent's width less 40. Where they coincide
// it is the plain size.
void Place(SceneObject* o, const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot, const Vector2& size,
           const Vector2& position) {
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetPivot(pivot);
    rect->SetPlacement(anchorMin, anchorMax, size, position);
}

Dialog MakeDialog(SceneObject* canvas, const std::string& name, const std::string& title, const Vector2& preferred) {
    Dialog d;
    d.panel = UiFactory::CreatePanel(canvas, name, Color{0.06f, 0.08f, 0.12f, 0.45f});
    d.panel->GetComponent<RectTransform>()->Stretch();
    // The shade lays out the card: its preferred size where that fits, else the room there is.
    auto* layout = d.panel->AddComponent<VerticalLayoutGroup>();
    // In a window 400 wide a card that prefers 460 gets 400 - 2 * 16 = 368; below 272 the card's
    // minimum of 240 wins over the margin.
    layout->m_Padding = {kMargin, kMargin, kMargin, kMargin};
    layout->m_ChildAlignment = TextAnchor::MiddleCenter;
    layout->m_ChildControlWidth = true;
    layout->m_ChildControlHeight = true;
    d.keys = d.panel->AddComponent<DialogPanel>();

    d.card = UiFactory::CreatePanel(d.panel, "Card", Color{1, 1, 1, 1}, 20);
    auto* cardImage = d.card->GetComponent<UiImage>();
    cardImage->m_ShadowSize = 24;
    cardImage->m_ShadowOffset = {0, -6};
    cardImage->m_ShadowColor = Color{0, 0, 0, 0.28f};
    auto* size = d.card->AddComponent<LayoutElement>();
    size->m_MinWidth = kCardMin;
    // 240 * 0.75 = 180, the least height.
    size->m_MinHeight = kCardMin * 0.75f;
    size->m_PreferredWidth = preferred.x;
    size->m_PreferredHeight = preferred.y;

    SceneObject* titleObj = UiFactory::CreateText(d.card, "Title", title, 24, Ink(), TextAnchor::MiddleLeft);
    Place(titleObj, {0, 1}, {1, 1}, {0.5f, 1}, {-2 * kSide, kTitleHeight}, {0, 0});
    d.title = titleObj->GetComponent<Text>();
    d.title->m_FontFace = FontFace::Medium;
    // A long title takes a second line on a narrow phone rather than losing its end.
    d.title->m_Wrap = true;
    d.title->m_ClipToRect = true;
    d.title->m_LineSpacing = 0.95f;

    d.body = UiFactory::CreateObject(d.card, "Body");
    // The insets equal the title's and the button row's heights, so the body fills what lies
    // between them and follows the card when it shrinks.
    d.body->GetComponent<RectTransform>()->Stretch(kSide, kButtonRowHeight, kSide, kTitleHeight);

    d.buttons = MakeButtonRow(d.card);
    Place(d.buttons, {0, 0}, {1, 0}, {0.5f, 0}, {0, kButtonRowHeight}, {0, 0});
    // With 12 above and below, a button of kButtonHeight needs a row 72 high.
    d.buttons->GetComponent<HorizontalLayoutGroup>()->m_Padding = {16, 16, 12, 12};

    // Hidden until the caller activates the panel, which shows shade and card together.
    d.panel->SetActive(false);
    return d;
}

Button* AddButton(Dialog& dialog, const std::string& name, const std::string& label, UiFactory::ButtonKind kind) {
    SceneObject* o = UiFactory::CreateButton(dialog.buttons, name, label, kind);
    // Finger-sized, and narrower only when the card is, never narrower than its words.
    auto* size = o->AddComponent<LayoutElement>();
    size->m_MinWidth = o->FindChild("Text")->GetComponent<Text>()->PreferredWidth() + 24;
    // A label 60 wide gives a minimum of 84 and a preferred width of 124; one 110 wide gives 134
    // for both, so the button can't shrink.
    size->m_PreferredWidth = std::max(124.0f, size->m_MinWidth);
    size->m_MinHeight = size->m_PreferredHeight = kButtonHeight;
    auto* button = o->GetComponent<Button>();
    if (kind == UiFactory::ButtonKind::Text) {
        // A light fill under the label, so a text button reads as a button and not as a caption.
        auto* image = o->GetComponent<UiImage>();
        image->m_Color = UiFactory::Style().tonal;
        button->m_TargetGraphic = image;
        o->FindChild("Text")->GetComponent<Text>()->m_Color = UiFactory::Style().onTonal;
    }
    return button;
}

// Both pointers may name the same button, as in MakeNotice, where either key then gives the one
// answer.
void SetKeys(Dialog& dialog, Button* submit, Button* cancel) {
    dialog.keys->m_SubmitButton = submit;
    dialog.keys->m_CancelButton = cancel;
}

// The text stretches over the whole body, so a second message or other content there would overlap
// it. Lines that don't fit are cut off at the body's edge.
Text* AddMessage(Dialog& dialog, const std::string& text) {
    SceneObject* o = UiFactory::CreateText(dialog.body, "Message", text, 20, Muted(), TextAnchor::UpperLeft);
    o->GetComponent<RectTransform>()->Stretch();
    Text* t = o->GetComponent<Text>();
    t->m_Wrap = true;
    t->m_ClipToRect = true;
    t->m_LineSpacing = 1.15f;
    return t;
}

Dialog MakeNotice(SceneObject* canvas, const std::string& name, const std::string& title, const std::string& message,
                  Button*& ok) {
    Dialog d = MakeDialog(canvas, name, title, {460, 240});
    AddMessage(d, message);
    ok = AddButton(d, "ButtonOK", "OK", UiFactory::ButtonKind::Filled);
    SetKeys(d, ok, ok);
    return d;
}

Dialog MakeQuestion(SceneObject* canvas, const std::string& name, const std::string& title, const std::string& message,
                    const std::string& okLabel, Button*& ok, Button*& cancel) {
    Dialog d = MakeDialog(canvas, name, title, {480, 232});
    AddMessage(d, message);
    // Added before OK, so it stands to its left in the row.
    cancel = AddButton(d, "ButtonCancel", "Cancel", UiFactory::ButtonKind::Text);
    ok = AddButton(d, "ButtonOK", okLabel, UiFactory::ButtonKind::Filled);
    SetKeys(d, ok, cancel);
    return d;
}

// The row controls its children's sizes, which is why AddButton gives each button a LayoutElement.
// It comes without padding or a position; the caller sets both, as MakeDialog does.
SceneObject* MakeButtonRow(SceneObject* parent) {
    SceneObject* row = UiFactory::CreateObject(parent, "Buttons");
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->m_Spacing = 8;
    layout->m_ChildAlignment = TextAnchor::MiddleRight;
    layout->m_ChildControlWidth = true;
    layout->m_ChildControlHeight = true;
    return row;
}

// The button hangs on the card, not in the button row, so it is placed by hand. The title is then
// placed anew from kSide to 8 short of the button: a label 80 wide makes the button 112, and the
// title ends 16 + 112 + 8 = 136 from the card's right edge. AddCloseButton moves the title too, so
// the later call of the two decides its width.
Button* AddTitleButton(Dialog& dialog, const std::string& name, const std::string& label) {
    SceneObject* o = UiFactory::CreateButton(dialog.card, name, label, UiFactory::ButtonKind::Text);
    Text* text = o->FindChild("Text")->GetComponent<Text>();
    const float width = std::max(96.0f, text->PreferredWidth() + 32);
    Place(o, {1, 1}, {1, 1}, {1, 1}, {width, kButtonHeight}, {-16, -8});
    auto* image = o->GetComponent<UiImage>();
    image->m_Color = UiFactory::Style().tonal;
    o->GetComponent<Button>()->m_TargetGraphic = image;
    text->m_Color = UiFactory::Style().onTonal;
    // The title ends before it.
    Place(&dialog.title->GetSceneObject(), {0, 1}, {1, 1}, {0, 1}, {-kSide - 16 - width - 8, kTitleHeight}, {kSide, 0});
    return o->GetComponent<Button>();
}

// The title gets 48 narrower and its centre moves 24 to the left, which keeps its left edge at
// kSide and takes the whole 48 from the right, where the button sits.
Button* AddCloseButton(Dialog& dialog, const std::string& name) {
    SceneObject* o = UiFactory::CreateIconButton(dialog.card, name, Icons::Close, UiFactory::ButtonKind::Text);
    UiFactory::AddTooltip(o, "Close (" + std::string(ShortcutKeys::KEYS_BACK) + ")");
    Place(o, {1, 1}, {1, 1}, {1, 1}, {48, 48}, {-10, -8});
    // The title ends before it.
    Place(&dialog.title->GetSceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-2 * kSide - 48, kTitleHeight}, {-24, 0});
    // The icon is drawn by the button's "Text" child, so its size and colour are set there.
    auto* label = o->FindChild("Text")->GetComponent<Text>();
    label->m_FontSize = 26;
    label->m_Color = Muted();
    return o->GetComponent<Button>();
}

}  // namespace dialog_ui
