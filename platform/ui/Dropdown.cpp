/*
 * Keeps a chosen index in step with a list of options and builds the open list out of ordinary UI
 * objects each time it is shown. A click toggles between Show and Hide. Show puts a blocker and
 * then the list on the outermost canvas and adds a button row for each option; a row's click runs
 * OnItemChosen, which sets the value and hides the list. Being open is judged by m_list alone, so
 * Show sets it last and Hide empties it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace platform {

// With three options, index 7 becomes 2 and -1 becomes 0. No options is a separate case because
// std::clamp needs an upper bound that is not below the lower one.
void Dropdown::SetValueWithoutNotify(int index) {
    const int count = static_cast<int>(m_Options.size());
    m_value = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    const int before = m_value;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three options and value 2, SetValue(9) raises nothing.
    // Listeners run once the caption is already up to date.
    if (m_value != before) m_OnValueChanged.Invoke(m_value);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

// The value goes back to 0 without raising m_OnValueChanged.
void Dropdown::ClearOptions() {
    m_Options.clear();
    m_value = 0;
    RefreshShownValue();
}

// The bounds test covers an empty list, where the value is still 0, and m_Options being shortened
// directly, since it is public; the caption is then blank.
void Dropdown::RefreshShownValue() {
    if (Text* caption = m_CaptionText.Get())
        caption->SetText(m_value < static_cast<int>(m_Options.size()) ? m_Options[m_value] : std::string());
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || m_Options.empty()) return;
    const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    SceneObject* canvasObject = RootCanvas();
    if (!canvasObject || !own || !canvasObject->GetComponent<RectTransform>()) return;
    // The blocker must be created before the list: later siblings lie in front, and in the other
    // order it would take the presses meant for the rows.
    m_blocker = CreateBlocker(*canvasObject);
    SceneObject* list = CreateList(*canvasObject, *own);
    for (int i = 0; i < static_cast<int>(m_Options.size()); ++i) AddItem(*list, i);
    m_list = list;
}

// The list goes on the root canvas, after everything else, so it covers the other controls.
SceneObject* Dropdown::RootCanvas() const {
    SceneObject* canvasObject = nullptr;
    // The walk goes on after a match, so with nested canvases the outermost one wins.
    for (SceneObject* o = &GetSceneObject(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) canvasObject = o;
    return canvasObject;
}

// A clear full-canvas blocker closes the list when something beside it is pressed.
SceneObject* Dropdown::CreateBlocker(SceneObject& canvasObject) {
    SceneObject* blocker = UiFactory::CreateObject(&canvasObject, "Blocker");
    blocker->GetComponent<RectTransform>()->Stretch();
    blocker->AddComponent<UiImage>()->m_Color = {0, 0, 0, 0};
    blocker->AddComponent<Button>()->m_OnClick.AddListener(this, &Dropdown::Hide);
    return blocker;
}

// The list's panel, as wide as the control, below it when it fits, else above it.
SceneObject* Dropdown::CreateList(SceneObject& canvasObject, const RectTransform& own) {
    Vector3 corners[4];
    own.GetWorldCorners(corners);
    // Corners are taken into the canvas's own space so that size and position are in canvas units,
    // whatever the control's scale.
    const Vector2 bottomLeft(canvasObject.InverseTransformPoint(corners[0]));
    const Vector2 topLeft(canvasObject.InverseTransformPoint(corners[1]));
    const float width = Vector2(canvasObject.InverseTransformPoint(corners[3])).x - bottomLeft.x;
    const float height = static_cast<float>(m_Options.size()) * m_ItemHeight + 2 * kListPadding;
    const Rect canvasArea = canvasObject.GetComponent<RectTransform>()->GetRect();

    SceneObject* list = UiFactory::CreateObject(&canvasObject, "Dropdown List");
    auto* rt = list->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({width, height});
    float top = bottomLeft.y - 4;
    // Example: the canvas spans y -300 to 300, the control -250 to -202, and three 48-unit rows
    // make the height 156. Below, the list would run from -254 to -410, so it moves up to span
    // -198 to -42. When neither side has room it stays below.
    if (top - height < canvasArea.y && topLeft.y + 4 + height <= canvasArea.YMax()) top = topLeft.y + 4 + height;
    // The anchor is the canvas's bottom left corner, so that corner's coordinates are subtracted.
    rt->SetAnchoredPosition({bottomLeft.x - canvasArea.x, top - canvasArea.y});
    auto* background = list->AddComponent<UiImage>();
    background->m_Color = m_ListColor;
    background->m_CornerRadius = m_CornerRadius;
    background->m_ShadowSize = 12;
    background->m_ShadowOffset = {0, -3};
    background->m_ShadowColor = {0, 0, 0, 0.28f};
    return list;
}

// One option: a button row with its text, and a check mark on the selected one.
void Dropdown::AddItem(SceneObject& list, int i) {
    SceneObject* item = UiFactory::CreateObject(&list, "Item " + std::to_string(i));
    auto* irt = item->GetComponent<RectTransform>();
    irt->SetAnchors({0, 1}, {1, 1});
    irt->SetPivot({0.5f, 1});
    irt->SetSizeDelta({0, m_ItemHeight});
    // Measured down from the list's top edge: with 48-unit rows, item 2 sits at -6 - 96 = -102.
    irt->SetAnchoredPosition({0, -kListPadding - i * m_ItemHeight});
    auto* image = item->AddComponent<UiImage>();
    image->m_Color = i == m_value ? m_SelectedItemColor : Color(1, 1, 1, 0);
    auto* button = item->AddComponent<Button>();
    button->m_TargetGraphic = image;
    button->m_Colors.highlightedColor = {0.93f, 0.93f, 0.93f, 1};
    button->m_Colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
    button->m_OnClick.AddListener(this, &Dropdown::OnItemChosen, i);

    SceneObject* label =
        UiFactory::CreateText(item, "Text", m_Options[i], m_FontSize, m_ItemTextColor, TextAnchor::MiddleLeft);
    label->GetComponent<RectTransform>()->Stretch(16, 0, 48, 0);
    if (i == m_value) UiFactory::CreateTrailingIcon(item, "Check", Icons::Check, 24, m_CheckColor, 44, 4);
}

void Dropdown::Hide() {
    Scene& scene = GetScene();
    for (Ref<SceneObject>* r : {&m_list, &m_blocker}) {
        scene.Destroy(r->Get());
        r->Reset();
    }
}

void Dropdown::OnItemChosen(int index) {
    // Listeners run while the list is still open. Choosing the option already selected raises
    // nothing but still closes it.
    SetValue(index);
    Hide();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list and blocker hang under the canvas, not under this object, so they would stay on
    // screen without this.
    Hide();
}

}  // namespace platform
