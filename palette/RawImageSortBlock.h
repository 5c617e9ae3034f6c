#pragma once
// The palette sorting dialog: the stored palette as rows of a reorderable list, top to bottom, which
// the person drags into a new order and deletes from. OK stores the rows' order as the palette and
// rebuilds the palette bar; Cancel drops every change.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

class RawImageSortBlock : public platform::ComponentOf<RawImageSortBlock> {
public:
    static constexpr const char* kTypeName = "RawImageSortBlock";
    // Tag of the rows among the content's children, and the first part of their names.
    static constexpr const char* STR_ELEMENT = "SortElement";

    platform::Ref<platform::SceneObject> m_EditBlockManager;   // carries the preview renderer
    platform::Ref<platform::SceneObject> m_PrefabElement;      // template of a row
    platform::Ref<platform::SceneObject> m_Content;            // the list's content: reference points, then rows
    platform::Ref<platform::SceneObject> m_RawImageSortBlock;  // the dialog's own panel
    platform::Ref<platform::SceneObject> m_ButtonSelectBlock;  // the palette bar

    void OnEnable() override;

    // Fills the list from the stored palette.
    void Restart();
    // The dialog's thumbnail pass: a frame later, once the rows are awake, asks for every row's
    // picture; they are drawn one a frame from the top.
    platform::Routine drawRawImage();
    void OnClickButtonOK();
    void OnClickButtonCancel();

    // The list's events need no answer: OK reads the order from the rows themselves.
    void OnChangeModeListener(bool) {}
    void OnSelectListener(int) {}
    void OnBeginOrderListener(int) {}
    void OnUpdateOrderListener(int) {}
    void OnEndOrderListener(int) {}

private:
    void hide();
};
