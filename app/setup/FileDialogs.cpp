// The open and save dialogs with their file browsers, and the notices around them: the delete
// question, the not-supported notice, the delete-failure and the write-failure notices.
#include <string>

#include "dialogs/ButtonMenu.h"
#include "dialogs/RawImageMenu.h"
#include "app/setup/DialogUi.h"
#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "dialogs/FileBrowser.h"
#include "dialogs/RawImageFileOpen.h"
#include "dialogs/RawImageFileSave.h"
#include "dialogs/RawImageFileUnsaved.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SplitLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "editor/SceneManager.h"

using namespace platform;
using namespace dialog_ui;

namespace {
constexpr float kFieldHeight = 52, kNoticeHeight = 44, kButtonsHeight = 48, kClearSide = 48;
// The body's inset from the card's edges: less than a message's, so a phone's list holds two columns.
constexpr float kListSide = 16;
// The name pane's width where it stands left of the list.
constexpr float kPaneWidth = 260;
// Names longer than this would come near what a file system allows in one file name.
constexpr int kNameLimit = 60;

// A bin under every file button of the open dialog's browser, at the right end of a band of the
// button's tile: beside the design's own area, not on it, so a tap meant to open it never deletes.
void AddDeleteControls(FileBrowser& browser, RawImageFileOpen* open) {
    constexpr float bin = editor_controls::kControlSize, inset = 4;
    AddFileButtonBand(browser, bin + inset);
    for (SceneObject* button : browser.m_ButtonFile->Children()) {
        SceneObject* o = UiFactory::CreateIconButton(button, "ButtonDelete", Icons::Delete, UiFactory::ButtonKind::Tonal);
        UiFactory::AddTooltip(o, "Delete");
        Place(o, {1, 0}, {1, 0}, {1, 1}, {bin, bin}, {-inset, 0});
        auto* image = o->GetComponent<UiImage>();
        image->m_CornerRadius = 12;
        Text* icon = o->FindChild("Text")->GetComponent<Text>();
        icon->m_FontSize = 24;
        icon->m_Color = Color{0.75f, 0.18f, 0.16f, 1};
        o->GetComponent<Button>()->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonDelete, button);
    }
}

// The tinted area the design list lies in, so its white buttons stand out from the white card.
SceneObject* MakeWell(SceneObject* body) {
    SceneObject* well = UiFactory::CreatePanel(body, "Designs", Color{0.94f, 0.95f, 0.97f, 1}, 14);
    well->GetComponent<RectTransform>()->Stretch();
    return well;
}

struct Notices {
    SceneObject* fileDelete = nullptr;
    SceneObject* notSupported = nullptr;
    SceneObject* failedDelete = nullptr;
    SceneObject* failedWrite = nullptr;
};

RawImageFileOpen* BuildOpen(SceneObject* canvas, const EditorScene& editor, SceneObject* menu) {
    // As tall as a portrait phone allows, so its list can take fewer, larger columns there.
    Dialog d = MakeDialog(canvas, "RawImageFileOpen", "Open a design", {880, 1000});
    auto* open = d.panel->AddComponent<RawImageFileOpen>();
    open->m_Manager = &editor.manager->GetSceneObject();
    open->m_RawImageMenu = menu;
    open->m_RawImageFileOpen = d.panel;
    // The list takes all the card below the title; Back stands beside the title.
    d.buttons->SetActive(false);
    d.body->GetComponent<RectTransform>()->Stretch(kListSide, kListSide, kListSide, kTitleHeight);
    FileBrowser* browser = BuildFileBrowser(MakeWell(d.body), editor);
    open->m_FileBrowser = &browser->GetSceneObject();
    AddDeleteControls(*browser, open);
    Button* back = AddTitleButton(d, "ButtonBack", "Back");
    back->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonBack);
    // A tap on a design opens it; the keyboard has Back only.
    SetKeys(d, nullptr, back);
    return open;
}

RawImageFileSave* BuildSave(SceneObject* canvas, const EditorScene& editor, SceneObject* menu) {
    Dialog d = MakeDialog(canvas, "RawImageFileSave", "Save the design", {880, 1060});
    auto* save = d.panel->AddComponent<RawImageFileSave>();
    save->m_Manager = &editor.manager->GetSceneObject();
    save->m_RawImageMenu = menu;
    save->m_RawImageFileSave = d.panel;

    // The name with Cancel and Save beside the list: above it on a tall card, left of it on a low one.
    // Either way the name and the buttons are at the top, which a phone's keyboard leaves in view.
    d.buttons->SetActive(false);
    d.body->GetComponent<RectTransform>()->Stretch(kListSide, kListSide, kListSide, kTitleHeight);
    auto* split = d.body->AddComponent<SplitLayoutGroup>();
    split->m_PaneSize = {kPaneWidth, kFieldHeight + kNoticeHeight + kButtonsHeight + 8};
    split->m_Spacing = 16;
    SceneObject* pane = UiFactory::CreateObject(d.body, "Name");

    SceneObject* field = UiFactory::CreateInputField(pane, "InputFieldName", "Design name");
    Place(field, {0, 1}, {1, 1}, {0, 1}, {-kClearSide - 4, kFieldHeight}, {0, 0});
    auto* input = field->GetComponent<InputField>();
    input->m_CharacterLimit = kNameLimit;
    save->m_InputField = input;
    // A clear control beside the field's end, for typing a new name in place of the proposed one;
    // beside it, not on it, so a tap at the end of the name never clears it by accident.
    SceneObject* clear = UiFactory::CreateIconButton(pane, "ButtonClear", Icons::Close, UiFactory::ButtonKind::Text);
    UiFactory::AddTooltip(clear, "Clear the name");
    Place(clear, {1, 1}, {1, 1}, {1, 1}, {kClearSide, kClearSide}, {0, -(kFieldHeight - kClearSide) / 2});
    clear->FindChild("Text")->GetComponent<Text>()->m_Color = Muted();
    clear->GetComponent<Button>()->m_OnClick.AddListener([name = Ref<InputField>(input)] {
        if (!name) return;
        name->SetText("");
        if (EventSystem* events = EventSystem::Current(name->GetScene())) events->SetSelectedGameObject(&name->GetSceneObject());
    });

    SceneObject* invalid = UiFactory::CreateText(pane, "InvalidName",
                                                 RawImageFileSave::TEXT_INVALID_NAME,
                                                 16, Color{0.75f, 0.18f, 0.16f, 1}, TextAnchor::UpperLeft);
    Place(invalid, {0, 1}, {1, 1}, {0.5f, 1}, {0, kNoticeHeight}, {0, -kFieldHeight - 4});
    invalid->GetComponent<Text>()->m_Wrap = true;
    invalid->GetComponent<Text>()->m_ClipToRect = true;
    save->m_InvalidName = invalid;

    d.buttons = MakeButtonRow(pane);
    Place(d.buttons, {0, 1}, {1, 1}, {0.5f, 1}, {0, kButtonsHeight}, {0, -kFieldHeight - kNoticeHeight - 8});
    Button* cancel = AddButton(d, "ButtonCancel", "Cancel", UiFactory::ButtonKind::Text);
    Button* ok = AddButton(d, "ButtonOK", "Save", UiFactory::ButtonKind::Filled);
    cancel->m_OnClick.AddListener(save, &RawImageFileSave::OnClickButtonCancel);
    ok->m_OnClick.AddListener(save, &RawImageFileSave::OnClickButtonOK);
    SetKeys(d, ok, cancel);

    FileBrowser* browser = BuildFileBrowser(MakeWell(d.body), editor);
    save->m_FileBrowser = &browser->GetSceneObject();
    return save;
}

Notices BuildNotices(SceneObject* canvas, RawImageFileOpen* open, RawImageFileSave* save) {
    Notices n;
    Button *ok = nullptr, *cancel = nullptr;
    Dialog del = MakeQuestion(canvas, "RawImageFileDelete", "Delete the design", "", "Delete", ok, cancel);
    ok->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonDeleteOK);
    cancel->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonDeleteCancel);
    open->m_DeleteInformation = del.body->FindChild("Message");
    n.fileDelete = del.panel;

    n.notSupported = MakeNotice(canvas, "RawImageFileNotSupported", "This design cannot be opened",
                                "The file is damaged or is not a design. The design you are working on is unchanged.", ok)
                         .panel;
    ok->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonNotSupportedOK);
    n.failedDelete = MakeNotice(canvas, "RawImageFileFailedDelete", "The design could not be deleted",
                                "Its file is still in the data folder; the log says why.", ok)
                         .panel;
    ok->m_OnClick.AddListener(open, &RawImageFileOpen::OnClickButtonFailedDeleteOK);
    n.failedWrite = MakeNotice(canvas, "RawImageFileFailedWrite", "The design could not be saved",
                               "It could not be written to the data folder; the log says why. Nothing was changed.", ok)
                        .panel;
    ok->m_OnClick.AddListener(save, &RawImageFileSave::OnClickButtonFailedWriteOK);

    open->m_RawImageFileDelete = n.fileDelete;
    open->m_RawImageFileNotSupported = n.notSupported;
    open->m_RawImageFileFaileDelete = n.failedDelete;
    save->m_RawImageFileFailedWrite = n.failedWrite;
    return n;
}
}  // namespace

void BuildFileDialogs(Scene&, EditorScene& editor) {
    if (!editor.canvas || !editor.manager->m_ButtonMenu) return;
    auto* buttonMenu = editor.manager->m_ButtonMenu->GetComponent<ButtonMenu>();
    SceneObject* menuPanel = editor.manager->m_RawImageMenu.Get();
    auto* menu = menuPanel->GetComponent<RawImageMenu>();

    RawImageFileOpen* open = BuildOpen(editor.canvas, editor, menuPanel);
    RawImageFileSave* save = BuildSave(editor.canvas, editor, menuPanel);
    // Over the dialogs they belong to.
    const Notices n = BuildNotices(editor.canvas, open, save);
    save->m_RawImageQuestionLike = buttonMenu->m_RawImageQuestionLike;

    if (menu->m_RawImageFileUnsaved)
        if (auto* question = menu->m_RawImageFileUnsaved->GetComponent<RawImageFileUnsaved>())
            question->m_SaveThen = [dialog = Ref<RawImageFileSave>(save)](std::function<void()> then) {
                if (!dialog) return;
                dialog->m_AfterSave = std::move(then);
                dialog->GetSceneObject().SetActive(true);
            };
    menu->m_RawImageFileOpen = &open->GetSceneObject();
    menu->m_RawImageFileSave = &save->GetSceneObject();
    buttonMenu->m_RawImageFileOpen = &open->GetSceneObject();
    buttonMenu->m_RawImageFileSave = &save->GetSceneObject();
    buttonMenu->m_RawImageFileDelete = n.fileDelete;
    buttonMenu->m_RawImageFileNotSupported = n.notSupported;
    buttonMenu->m_RawImageFileFailedDelete = n.failedDelete;
    buttonMenu->m_RawImageFileFailedWrite = n.failedWrite;
}
