#pragma once
// A drop-down list: a caption showing the selected option; a press opens the list of options over
// everything else on the canvas, a press on an option selects it and closes the list, a press
// beside the list closes it unchanged.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class RectTransform;
class Text;

class Dropdown : public ComponentOf<Dropdown, Selectable>, public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Dropdown";

    std::vector<std::string> m_Options;
    Ref<Text> m_CaptionText;  // shows the selected option
    // The look of the open list, canvas units.
    float m_ItemHeight = 48;
    float m_FontSize = 20;
    float m_CornerRadius = 8;
    Color m_ListColor{1, 1, 1, 1};
    Color m_ItemTextColor{0.13f, 0.13f, 0.13f, 1};
    Color m_SelectedItemColor{0.89f, 0.93f, 0.99f, 1};
    Color m_CheckColor{0.10f, 0.45f, 0.90f, 1};

    UiEvent<int> m_OnValueChanged;

    int Value() const { return m_value; }
    // Selects an option (clamped to the options), raising m_OnValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();
    // Shows the selected option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(m_list); }
    // The open list's object (children "Item 0", "Item 1", ...), or null.
    SceneObject* ListObject() const { return m_list.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    static constexpr float kListPadding = 6;  // above the first option and below the last
    void OnItemChosen(int index);
    SceneObject* RootCanvas() const;
    SceneObject* CreateBlocker(SceneObject& canvasObject);
    SceneObject* CreateList(SceneObject& canvasObject, const RectTransform& own);
    void AddItem(SceneObject& list, int i);

    int m_value = 0;
    Ref<SceneObject> m_list;
    Ref<SceneObject> m_blocker;
};

}  // namespace platform
