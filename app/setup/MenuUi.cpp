// The main menu and what hangs off it: the menu button, the menu panel with its entries, the
// new-design question, the settings dialog and the rating prompt; the processing indicator's control;
// the keyboard shortcuts and the window title.
#include <string>

#include "dialogs/ButtonMenu.h"
#include "dialogs/RawImageExport.h"
#include "dialogs/RawImageFileUnsaved.h"
#include "dialogs/RawImageMenu.h"
#include "dialogs/RawImageRecovery.h"
#include "dialogs/RawImageProcessing.h"
#include "dialogs/RawImageQuestionLike.h"
#include "dialogs/RawImageSetting.h"
#include "dialogs/ShortcutKeys.h"
#include "controls/ButtonSelectMode.h"
#include "controls/WindowTitle.h"
#include "app/setup/DialogUi.h"
#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "history/BlockHistory.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "editor/SceneManager.h"

using namespace platform;
using namespace dialog_ui;

namespace {
// Code points for the icon font, given as numbers; AddEntry passes them through Icons::Utf8 and
// sets the icon font face on the text that shows them.
constexpr char32_t kIconNoteAdd = 0xE89C;
constexpr char32_t kIconSpeed = 0xE9E4;
constexpr char32_t kIconDownload = 0xE2C4;
// Height of one menu row. BuildMenuPanel sizes its card from this value plus 8 a row, so a change
// here resizes the card as well.
constexpr float kEntryHeight = 52;

// The menu button in the top-right corner, floating over the 3D view like the other tool buttons.
// A question with a message of `messageHeight` over three answers, which stand in a row where the
// card is wide and one above the other where it is narrow, so their words fit a phone either way up.
// The answers go into d.buttons ("Answers") with AddButton.
Dialog MakeThreeAnswerDialog(SceneObject* canvas, const std::string& name, const std::string& title, float width,
                             float messageHeight, const std::string& text, Text*& message) {
    constexpr float answerWidth = 132, answerHeight = 48, gap = 8;
    // Tall enough for the narrow case, with the three answers stacked. With a messageHeight of 140
    // that is 140 + 8 + 3 * 48 + 2 * 8 = 308, plus kTitleHeight above and kSide below.
    Dialog d = MakeDialog(canvas, name, title, {width, kTitleHeight + messageHeight + gap + 3 * answerHeight + 2 * gap + kSide});
    // The button row that comes with MakeDialog is hidden and a grid inside the body takes its
    // place, so the body is stretched down over the room the row would have used.
    d.buttons->SetActive(false);
    d.body->GetComponent<RectTransform>()->Stretch(kSide, kSide, kSide, kTitleHeight);
    message = AddMessage(d, text);
    // Pinned to the body's top edge at full width with a fixed height, so the answers can start at
    // messageHeight + gap without measuring the text.
    Place(&message->GetSceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, messageHeight}, {0, 0});
    SceneObject* answers = UiFactory::CreateObject(d.body, "Answers");
    answers->GetComponent<RectTransform>()->Stretch(0, 0, 0, messageHeight + gap);
    auto* grid = answers->AddComponent<GridLayoutGroup>();
    // Cells keep their size, and the number in a row follows from the width: all three side by
    // side need 3 * 132 + 2 * 8 = 412 units, and a narrower body wraps them.
    grid->m_CellSize = {answerWidth, answerHeight};
    grid->m_Spacing = gap;
    // From here AddButton on the returned dialog fills the grid, not the hidden row. The swap has
    // to come before the first answer is added.
    d.buttons = answers;
    return d;
}

// Puts the button's centre half a control plus kMargin in from both edges, which leaves a gap of
// kMargin around it. The object is returned, not the Button, because BuildMenuUi adds a component
// to it and hands it to the manager and the shortcuts.
SceneObject* MakeMenuButton(SceneObject* canvas) {
    using namespace editor_controls;
    Button* button = MakeIconButton("ButtonMenu", canvas, {1, 1}, {-kMargin - kControlSize / 2, -kMargin - kControlSize / 2},
                                    Icons::Menu, "Menu");
    return &button->GetSceneObject();
}

// One entry of the menu's list: an icon and a label on a row that lights up under the pointer, and
// the entry's keyboard shortcut at the row's end where it has one.
Button* AddEntry(SceneObject* list, const std::string& name, char32_t icon, const std::string& label,
                 const char* keys = nullptr) {
    SceneObject* o = UiFactory::CreateButton(list, name, label, UiFactory::ButtonKind::Text);
    o->GetComponent<RectTransform>()->SetSizeDelta({0, kEntryHeight});
    auto* image = o->GetComponent<UiImage>();
    // White, because the button's state colours tint the image: the highlighted and pressed
    // colours below then show as they are written.
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = 12;
    auto* button = o->GetComponent<Button>();
    button->m_TargetGraphic = image;
    button->m_Colors.highlightedColor = Color{0.93f, 0.95f, 0.99f, 1};
    button->m_Colors.pressedColor = Color{0.85f, 0.89f, 0.97f, 1};
    Text* text = o->FindChild("Text")->GetComponent<Text>();
    text->m_Alignment = TextAnchor::MiddleLeft;
    text->m_Color = Ink();
    // The icon's column runs from 8 to 8 + 48 = 56, so a label that starts at 60 clears it by 4.
    text->GetRectTransform()->Stretch(60, 0, 12, 0);
    SceneObject* iconObj = UiFactory::CreateText(o, "Icon", Icons::Utf8(icon), 26, Accent(), TextAnchor::MiddleCenter);
    Place(iconObj, {0, 0}, {0, 1}, {0, 0.5f}, {48, 0}, {8, 0});
    // Without the icon face the code point would be looked up in the ordinary text font.
    iconObj->GetComponent<Text>()->m_FontFace = FontFace::Icons;
    // An entry without keys keeps the label's full width and gets no "Keys" child.
    if (keys) {
        constexpr float kKeysWidth = 72;
        // Replaces the Stretch above: the right inset grows from 12 to 12 + 72 = 84, so the label
        // gives up width to the keys.
        text->GetRectTransform()->Stretch(60, 0, 12 + kKeysWidth, 0);
        SceneObject* keysObj = UiFactory::CreateText(o, "Keys", keys, 16, Muted(), TextAnchor::MiddleRight);
        Place(keysObj, {1, 0}, {1, 1}, {1, 0.5f}, {kKeysWidth, 0}, {-16, 0});
        keysObj->GetComponent<Text>()->m_Wrap = false;
    }
    return button;
}

// The dialogs' panels, collected while they are built. Each builder fills in its own field, and
// BuildMenuUi reads them all at the end to wire ButtonMenu. `menu` has to be filled first, since
// the settings, export and unsaved-changes builders copy it into their components at once.
struct MenuPanels {
    SceneObject* menu = nullptr;
    SceneObject* fileNew = nullptr;
    SceneObject* setting = nullptr;
    SceneObject* questionLike = nullptr;
    SceneObject* fileUnsaved = nullptr;
    SceneObject* recovery = nullptr;
    SceneObject* exportModel = nullptr;
};

// Builds the menu's card and rows and returns the component that handles their clicks. Its
// pointers to the other dialogs are still unset on return; each later builder that takes `menu`
// fills in its own.
RawImageMenu* BuildMenuPanel(SceneObject* canvas, EditorScene& editor, MenuPanels& panels) {
    // Has to match the rows added below: seven from the table, then ButtonDebug and ButtonExit. It
    // only sizes the card, 9 * (52 + 8) + 8 + 16 = 564 plus kTitleHeight; with too small a number
    // the list would scroll, not lose rows.
    const int entries = 9;
    Dialog d = MakeDialog(canvas, "RawImageMenu", SceneManager::APP_NAME,
                          {420, kTitleHeight + entries * (kEntryHeight + 8) + 8 + 16});
    // No button row: the list reaches down to the card's bottom and scrolls when the window is low.
    d.buttons->SetActive(false);
    d.body->GetComponent<RectTransform>()->Stretch(12, 12, 12, kTitleHeight);
    SceneObject* scroll = UiFactory::CreateScrollView(d.body, "Entries", Axis::Vertical);
    scroll->GetComponent<RectTransform>()->Stretch();
    UiFactory::AddScrollIndicator(scroll);
    // Rows go into the scroll view's content, not the scroll view itself, so that they move with
    // it and are clipped by the viewport.
    SceneObject* list = scroll->FindChild("Viewport")->FindChild("Content");

    auto* menu = d.panel->AddComponent<RawImageMenu>();
    menu->m_Manager = &editor.manager->GetSceneObject();
    menu->m_Camera = editor.camera;
    menu->m_RawImageMenu = d.panel;
    // What one row needs. The click is a pointer to a RawImageMenu method, so a single loop can
    // wire every row; the label is a std::string because one of them is put together from the
    // application's name.
    struct Entry {
        const char* name;
        char32_t icon;
        std::string label;
        void (RawImageMenu::*click)();
        const char* keys;
    };
    // The rows are added in this order. The keys are only text for AddEntry to display; the
    // shortcuts themselves are handled by the ShortcutKeys component that BuildMenuUi sets up, and
    // a null means the row shows none.
    const Entry table[] = {
        {"ButtonFileNew", kIconNoteAdd, "New design", &RawImageMenu::OnClickButtonFileNew, ShortcutKeys::KEYS_NEW},
        {"ButtonFileOpen", Icons::FolderOpen, "Open\u2026", &RawImageMenu::OnClickButtonFileOpen, ShortcutKeys::KEYS_OPEN},
        {"ButtonFileSave", Icons::Save, "Save\u2026", &RawImageMenu::OnClickButtonFileSave, ShortcutKeys::KEYS_SAVE},
        {"ButtonScreenshot", Icons::Share, "Share a screenshot", &RawImageMenu::OnClickButtonScreenshot, nullptr},
        {"ButtonExport", kIconDownload, "Export model", &RawImageMenu::OnClickButtonExport, nullptr},
        {"ButtonSetting", Icons::Settings, "Settings", &RawImageMenu::OnClickButtonSetting, nullptr},
        {"ButtonLike", Icons::Star, "Rate " + SceneManager::APP_NAME, &RawImageMenu::OnClickButtonLike, nullptr},
    };
    for (const Entry& e : table) AddEntry(list, e.name, e.icon, e.label, e.keys)->m_OnClick.AddListener(menu, e.click);
    // The debug mode's switch: the frame rate shows at the top right once the menu has closed.
    Button* debug = AddEntry(list, "ButtonDebug", kIconSpeed, "Frame rate");
    // This row stands outside the table because its first listener is a SceneManager method, which
    // the table's RawImageMenu pointer cannot hold. The second listener is the close button's own
    // handler, so the same click also puts the menu away.
    debug->m_OnClick.AddListener(editor.manager, &SceneManager::OnClickButtonDebug);
    debug->m_OnClick.AddListener(menu, &RawImageMenu::OnClickButtonBack);
    // Added after the loop and the frame rate row so that it comes last.
    AddEntry(list, "ButtonExit", Icons::ExitToApp, "Exit")->m_OnClick.AddListener(menu, &RawImageMenu::OnClickButtonExit);
    AddCloseButton(d, "ButtonBack")->m_OnClick.AddListener(menu, &RawImageMenu::OnClickButtonBack);
    // The back key closes the menu through the scene controller's own rule, so the dialog leaves it.
    panels.menu = d.panel;
    return menu;
}

// Unlike the other dialogs, this question has no component of its own: both answers go to methods
// of RawImageMenu, which finds the panel through m_RawImageFileNew.
void BuildFileNew(SceneObject* canvas, RawImageMenu* menu, MenuPanels& panels) {
    // MakeQuestion sets both through its reference parameters; they are used right after the call
    // without a check.
    Button *ok = nullptr, *cancel = nullptr;
    Dialog d = MakeQuestion(canvas, "RawImageFileNew", "New design",
                            "Start over with an empty design? Whatever is not saved is lost.", "OK", ok, cancel);
    ok->m_OnClick.AddListener(menu, &RawImageMenu::OnClickButtonFileNewOK);
    cancel->m_OnClick.AddListener(menu, &RawImageMenu::OnClickButtonFileNewCancel);
    menu->m_RawImageFileNew = d.panel;
    panels.fileNew = d.panel;
}

// The unsaved-changes question: its component stands on `services` (it watches the window's close
// button while hidden), its panel lies over the menu.
RawImageFileUnsaved* BuildFileUnsaved(SceneObject* canvas, SceneObject* services, EditorScene& editor, RawImageMenu* menu,
                                      MenuPanels& panels) {
    // The message takes six lines: on a narrow phone a design name as long as the save field allows
    // wraps the question that far.
    Text* message = nullptr;
    // The message starts empty because it depends on the design; the component gets the Text
    // through m_Message and can fill it in.
    Dialog d = MakeThreeAnswerDialog(canvas, "RawImageFileUnsaved", "Unsaved changes", 480, 140, "", message);

    auto* question = services->AddComponent<RawImageFileUnsaved>();
    question->m_Manager = &editor.manager->GetSceneObject();
    question->m_RawImageMenu = panels.menu;
    question->m_RawImageFileUnsaved = d.panel;
    question->m_Message = message;
    // The order of these calls is the order in the grid: Save comes first, at the left of a row or
    // the top of a column.
    Button* save = AddButton(d, "ButtonSave", "Save", UiFactory::ButtonKind::Filled);
    Button* dontSave = AddButton(d, "ButtonDontSave", "Don\u2019t save", UiFactory::ButtonKind::Text);
    Button* cancel = AddButton(d, "ButtonCancel", "Cancel", UiFactory::ButtonKind::Text);
    cancel->m_OnClick.AddListener(question, &RawImageFileUnsaved::OnClickButtonCancel);
    dontSave->m_OnClick.AddListener(question, &RawImageFileUnsaved::OnClickButtonDontSave);
    save->m_OnClick.AddListener(question, &RawImageFileUnsaved::OnClickButtonSave);
    // Enter presses Save and the back key presses Cancel, so neither key can drop the changes.
    SetKeys(d, save, cancel);
    // The menu gets `services`, not the panel, because that is the object the RawImageFileUnsaved
    // component sits on; looking for the component on the panel would find nothing. ButtonMenu
    // gets the panel instead, through panels.fileUnsaved.
    menu->m_RawImageFileUnsaved = services;
    panels.fileUnsaved = d.panel;
    return question;
}

// Needs no RawImageMenu, as the question is not opened from the menu: its panel leaves through
// editor.recoveryQuestion for the rest of the setup, and through `panels` for ButtonMenu.
void BuildRecovery(SceneObject* canvas, EditorScene& editor, MenuPanels& panels) {
    // Room for the message with a long design name on a narrow phone, where the title takes two lines.
    Dialog d = MakeDialog(canvas, "RawImageRecovery", "Restore unsaved changes?", {520, 330});
    Text* message = AddMessage(d, "");
    auto* question = d.panel->AddComponent<RawImageRecovery>();
    question->m_Manager = &editor.manager->GetSceneObject();
    question->m_RawImageRecovery = d.panel;
    question->m_Message = message;
    Button* discard = AddButton(d, "ButtonDiscard", "Discard", UiFactory::ButtonKind::Text);
    Button* restore = AddButton(d, "ButtonRestore", "Restore", UiFactory::ButtonKind::Filled);
    discard->m_OnClick.AddListener(question, &RawImageRecovery::OnClickButtonDiscard);
    restore->m_OnClick.AddListener(question, &RawImageRecovery::OnClickButtonRestore);
    // Restore stands for both keys, so dismissing the question with the back key keeps the work;
    // discarding it takes a press on its own button.
    SetKeys(d, restore, restore);
    editor.recoveryQuestion = d.panel;
    panels.recovery = d.panel;
}

void BuildExport(SceneObject* canvas, EditorScene& editor, RawImageMenu* menu, MenuPanels& panels) {
    // Everything under the message is placed down from the body's top: the cell row starts at 76 +
    // 8 = 84 and ends at 84 + 52 = 136.
    constexpr float fieldWidth = 110, fieldHeight = 52, messageHeight = 76, rowAt = messageHeight + 8;
    Dialog d = MakeDialog(canvas, "RawImageExport", "Export model", {520, 370});
    Text* message = AddMessage(d, "glTF for viewers and 3D programs, STL for 3D printing.");
    Place(&message->GetSceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, messageHeight}, {0, 0});
    SceneObject* label = UiFactory::CreateText(d.body, "LabelCell", "STL: mm a cell", 20, Ink(), TextAnchor::MiddleLeft);
    // The anchors span the body, so the negative width makes the label 110 + 12 = 122 narrower
    // than it: room for the field and a gap of 12.
    Place(label, {0, 1}, {1, 1}, {0, 1}, {-fieldWidth - 12, fieldHeight}, {0, -rowAt});
    SceneObject* field = UiFactory::CreateInputField(d.body, "InputFieldCell", "10");
    Place(field, {1, 1}, {1, 1}, {1, 1}, {fieldWidth, fieldHeight}, {0, -rowAt});
    field->GetComponent<InputField>()->m_CharacterLimit = 8;
    // Nothing here checks the range. RawImageExport receives the field as m_CellField and this
    // text as m_InvalidCell, so the limits in these words have to agree with the ones it applies.
    SceneObject* invalid = UiFactory::CreateText(d.body, "InvalidCell", "Above 0, at most 1000.", 16,
                                                 Color{0.75f, 0.18f, 0.16f, 1}, TextAnchor::UpperLeft);
    // Starts 4 below the field, 84 + 52 + 4 = 140 down from the body's top.
    Place(invalid, {0, 1}, {1, 1}, {0.5f, 1}, {0, 24}, {0, -rowAt - fieldHeight - 4});

    auto* dialog = d.panel->AddComponent<RawImageExport>();
    dialog->m_Manager = &editor.manager->GetSceneObject();
    dialog->m_RawImageMenu = panels.menu;
    dialog->m_RawImageExport = d.panel;
    dialog->m_CellField = field->GetComponent<InputField>();
    dialog->m_InvalidCell = invalid;
    Button* cancel = AddButton(d, "ButtonCancel", "Cancel", UiFactory::ButtonKind::Text);
    Button* stl = AddButton(d, "ButtonStl", "STL", UiFactory::ButtonKind::Tonal);
    Button* gltf = AddButton(d, "ButtonGltf", "glTF", UiFactory::ButtonKind::Filled);
    // Of the two formats only STL hands its button object to the dialog, since the cell size in
    // the field applies to STL alone.
    dialog->m_ButtonStl = &stl->GetSceneObject();
    cancel->m_OnClick.AddListener(dialog, &RawImageExport::OnClickButtonCancel);
    stl->m_OnClick.AddListener(dialog, &RawImageExport::OnClickButtonStl);
    gltf->m_OnClick.AddListener(dialog, &RawImageExport::OnClickButtonGltf);
    // Enter presses glTF, the filled button, which does not depend on the cell field.
    SetKeys(d, gltf, cancel);
    menu->m_RawImageExport = d.panel;
    panels.exportModel = d.panel;
}

void BuildSetting(SceneObject* canvas, EditorScene& editor, RawImageMenu* menu, MenuPanels& panels) {
    Dialog d = MakeDialog(canvas, "RawImageSetting", "Settings", {480, 260});
    SceneObject* label = UiFactory::CreateText(d.body, "Label", "Camera projection", 20, Ink(), TextAnchor::MiddleLeft);
    // The label covers 4 to 36 down from the body's top and the dropdown 44 to 96, which leaves 8
    // between them.
    Place(label, {0, 1}, {1, 1}, {0.5f, 1}, {0, 32}, {0, -4});
    // The order sets the indices: Perspective is 0 and Orthographic is 1. RawImageSetting gets the
    // dropdown itself, so reordering the words would change what an index means.
    SceneObject* dropdown = UiFactory::CreateDropdown(d.body, "DropdownCameraMode", {"Perspective", "Orthographic"});
    Place(dropdown, {0, 1}, {1, 1}, {0.5f, 1}, {0, 52}, {0, -44});

    auto* setting = d.panel->AddComponent<RawImageSetting>();
    setting->m_Manager = &editor.manager->GetSceneObject();
    setting->m_RawImageMenu = panels.menu;
    setting->m_RawImageSetting = d.panel;
    // The same camera that BuildMenuPanel gives to the menu, so both components work on one
    // object.
    setting->m_Camera = editor.camera;
    setting->m_DropdowCameraMde = dropdown->GetComponent<Dropdown>();
    Button* cancel = AddButton(d, "ButtonCancel", "Cancel", UiFactory::ButtonKind::Text);
    Button* ok = AddButton(d, "ButtonOK", "OK", UiFactory::ButtonKind::Filled);
    cancel->m_OnClick.AddListener(setting, &RawImageSetting::OnClickButtonCancel);
    ok->m_OnClick.AddListener(setting, &RawImageSetting::OnClickButtonOK);
    SetKeys(d, ok, cancel);
    menu->m_RawImageSetting = d.panel;
    panels.setting = d.panel;
}

void BuildQuestionLike(SceneObject* canvas, RawImageMenu* menu, MenuPanels& panels) {
    // MakeThreeAnswerDialog hands the Text back through this, but the wording is fixed when the
    // dialog is built, so it is not kept.
    Text* message = nullptr;
    Dialog d = MakeThreeAnswerDialog(canvas, "RawImageQuestionLike", "Enjoying " + SceneManager::APP_NAME + "?", 460, 56,
                                     "A rating in the store helps others find " + SceneManager::APP_NAME + ".", message);

    auto* prompt = d.panel->AddComponent<RawImageQuestionLike>();
    prompt->m_MarketUrl = SceneManager::MARKET_URL;
    prompt->m_RawImageQuestionLike = d.panel;
    Button* yes = AddButton(d, "ButtonYes", "Rate now", UiFactory::ButtonKind::Filled);
    Button* later = AddButton(d, "ButtonLater", "Later", UiFactory::ButtonKind::Text);
    Button* notNeeded = AddButton(d, "ButtonNotNeeded", "Not needed", UiFactory::ButtonKind::Text);
    yes->m_OnClick.AddListener(prompt, &RawImageQuestionLike::OnClickButtoQuestionLikeYes);
    later->m_OnClick.AddListener(prompt, &RawImageQuestionLike::OnClickButtoQuestionLikeLater);
    notNeeded->m_OnClick.AddListener(prompt, &RawImageQuestionLike::OnClickButtoQuestionLikeNotNeeded);
    // Closing it is no answer: a "Not needed" given earlier must not turn back into "Later" because the
    // prompt was opened from the menu and put away with the back key.
    Button* close = AddCloseButton(d, "ButtonClose");
    close->m_OnClick.AddListener(prompt, &RawImageQuestionLike::OnClickButtonClose);
    // The back key goes to the close button, which has a handler apart from the three answers.
    SetKeys(d, yes, close);
    menu->m_RawImageQuestionLike = d.panel;
    panels.questionLike = d.panel;
}

// The processing indicator takes every touch while it shows; a tap on it puts it away.
void WireProcessingIndicator(SceneManager& manager) {
    // The indicator's panel already exists and is reached through the manager; this function only
    // adds behaviour to it. Without a panel nothing is wired.
    SceneObject* processing = manager.m_RawImageProcessing.Get();
    if (!processing) return;
    auto* indicator = processing->AddComponent<RawImageProcessing>();
    indicator->m_Manager = &manager.GetSceneObject();
    indicator->m_RawImageProcessing = processing;
    // The shade itself becomes the button, so a tap anywhere on it counts.
    auto* button = processing->AddComponent<Button>();
    button->m_TargetGraphic = processing->GetComponent<UiImage>();
    // The shade keeps its look whatever the pointer does.
    button->m_Colors.highlightedColor = button->m_Colors.pressedColor = Color{1, 1, 1, 1};
    button->m_OnClick.AddListener(indicator, &RawImageProcessing::OnClickButtonOK);
    // A dialog of its own, without keys: while it shows, the shortcuts wait.
    processing->AddComponent<DialogPanel>();
}
}  // namespace

// Builds everything in one pass, and the order matters twice. The menu panel comes first because
// the other builders need its component and panels.menu; and objects created later on the canvas
// are drawn over earlier ones, so the dialogs cover the menu button. ButtonMenu and the shortcuts
// are wired last, once every panel exists.
void BuildMenuUi(Scene& scene, EditorScene& editor) {
    // Without a canvas there is nowhere to build, so no menu, shortcuts or window title are set
    // up. With one, editor.manager must be set as well, since it is dereferenced next.
    if (!editor.canvas) return;
    SceneObject* canvas = editor.canvas;
    SceneManager& manager = *editor.manager;

    SceneObject* menuButton = MakeMenuButton(canvas);
    MenuPanels panels;
    RawImageMenu* menu = BuildMenuPanel(canvas, editor, panels);
    BuildFileNew(canvas, menu, panels);
    BuildSetting(canvas, editor, menu, panels);
    BuildQuestionLike(canvas, menu, panels);
    BuildExport(canvas, editor, menu, panels);
    WireProcessingIndicator(manager);
    // An object apart from the canvas's dialogs, for components that must keep running while those
    // are hidden: the unsaved-changes question, the shortcuts and the window title.
    SceneObject* services = scene.CreateObject("MenuServices");
    BuildFileUnsaved(canvas, services, editor, menu, panels);
    // Over every other dialog: it comes before anything else can be done.
    BuildRecovery(canvas, editor, panels);

    // The panel pointers are copied as they stand now, so a builder called after this point would
    // leave its field here null.
    auto* buttonMenu = menuButton->AddComponent<ButtonMenu>();
    buttonMenu->m_Manager = &manager.GetSceneObject();
    buttonMenu->m_RawImageMenu = panels.menu;
    buttonMenu->m_RawImageFileNew = panels.fileNew;
    buttonMenu->m_RawImageQuestionLike = panels.questionLike;
    buttonMenu->m_RawImageSetting = panels.setting;
    buttonMenu->m_RawImageFileUnsaved = panels.fileUnsaved;
    buttonMenu->m_RawImageRecovery = panels.recovery;
    buttonMenu->m_RawImageExport = panels.exportModel;
    menuButton->GetComponent<Button>()->m_OnClick.AddListener(buttonMenu, &ButtonMenu::OnClickButtonMenu);
    manager.m_ButtonMenu = menuButton;
    manager.m_RawImageMenu = panels.menu;

    auto* shortcuts = services->AddComponent<ShortcutKeys>();
    shortcuts->m_Manager = &manager.GetSceneObject();
    shortcuts->m_ButtonMenu = menuButton;
    // The mode bar is optional: if it or its component is missing, the delete and duplicate
    // shortcuts get no button. If it is there, it must already hold a button for both modes,
    // because at() has no fallback for a missing one.
    if (const auto* bar = manager.m_ButtonSelectMode ? manager.m_ButtonSelectMode->GetComponent<ButtonSelectMode>() : nullptr) {
        shortcuts->m_ButtonSelectDelete = bar->m_Buttons.at(SceneManager::SELECT_DELETE);
        shortcuts->m_ButtonSelectDuplicate = bar->m_Buttons.at(SceneManager::SELECT_DUPLICATE);
    }
    shortcuts->m_RawImageMenu = panels.menu;
    // History is optional too. Its buttons are read once, here, so they have to be assigned before
    // BuildMenuUi runs; setting them later would not reach the shortcuts.
    if (auto* history = manager.GetSceneObject().GetComponent<BlockHistory>()) {
        shortcuts->m_ButtonHistoryPrev = history->m_ButtonHistoryPrev;
        shortcuts->m_ButtonHistoryNext = history->m_ButtonHistoryNext;
    }
    services->AddComponent<WindowTitle>()->m_Manager = &manager.GetSceneObject();
}
