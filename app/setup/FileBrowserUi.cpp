// A file browser panel, as the open and save dialogs place one: the data folder's path along the
// top, ten file buttons in a grid (two rows of five where there is room; thumbnail above, design name
// below), and the paging row (previous, "1 / 3", next) along the bottom. It fills the parent it is
// given.
#include <string>

#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "dialogs/FileBrowser.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {
constexpr float kButtonWidth = 150, kThumbnail = 136, kLabelHeight = 30;
constexpr float kPathHeight = 32, kPagingHeight = 60;
const Color kMuted{0.37f, 0.39f, 0.41f, 1};
const Color kInk{0.13f, 0.13f, 0.14f, 1};

Text* MakeLabel(SceneObject* parent, const std::string& name, float size, const Color& color, TextAnchor anchor) {
    Text* text = UiFactory::CreateText(parent, name, "", size, color, anchor)->GetComponent<Text>();
    text->m_Wrap = false;
    text->m_ClipToRect = true;
    text->m_RaycastTarget = false;
    return text;
}

SceneObject* MakeFileButton(SceneObject* grid, FileBrowser* browser, int index) {
    // The grid places and scales it.
    SceneObject* button = UiFactory::CreateObject(grid, "ButtonFile" + std::to_string(index));
    auto* image = button->AddComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = 10;
    image->m_ShadowSize = 5;
    auto* b = button->AddComponent<Button>();
    b->m_TargetGraphic = image;
    b->m_Colors.highlightedColor = Color{0.95f, 0.97f, 1.0f, 1};
    b->m_Colors.pressedColor = Color{0.84f, 0.89f, 0.97f, 1};
    b->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonFile, button);

    SceneObject* picture = UiFactory::CreateRawImage(button, "RawImage");
    auto* pictureRect = picture->GetComponent<RectTransform>();
    pictureRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    pictureRect->SetPivot({0.5f, 1});
    pictureRect->SetSizeDelta({kThumbnail, kThumbnail});
    pictureRect->SetAnchoredPosition({0, -7});
    picture->GetComponent<RawImage>()->m_RaycastTarget = false;
    // Shown in the picture's place for a design too large to preview.
    Text* note = MakeLabel(button, "TooLarge", 13, kMuted, TextAnchor::MiddleCenter);
    note->m_Wrap = true;
    auto* noteRect = note->GetSceneObject().GetComponent<RectTransform>();
    noteRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    noteRect->SetPivot({0.5f, 1});
    noteRect->SetSizeDelta({kThumbnail, kThumbnail});
    noteRect->SetAnchoredPosition({0, -7});
    note->GetSceneObject().SetActive(false);

    // Small enough for a generated name (bloq_ and fourteen digits) to fit the button whole; a longer
    // one ends in an ellipsis, and a mouse resting on the button shows it whole.
    Text* label = MakeLabel(button, "Text", 13, kInk, TextAnchor::MiddleCenter);
    label->m_Ellipsis = true;
    UiFactory::AddTooltip(button, "");
    auto* labelRect = label->GetSceneObject().GetComponent<RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 0});
    labelRect->SetPivot({0.5f, 0});
    labelRect->SetSizeDelta({-8, kLabelHeight});
    labelRect->SetAnchoredPosition({0, 4});
    return button;
}

// The paging row places it.
Button* MakePagingButton(SceneObject* parent, const std::string& name, char32_t icon) {
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    auto* size = o->AddComponent<LayoutElement>();
    size->m_MinWidth = size->m_PreferredWidth = size->m_MinHeight = size->m_PreferredHeight = 52;
    return o->GetComponent<Button>();
}
}  // namespace

FileBrowser* BuildFileBrowser(SceneObject* parent, const EditorScene& editor) {
    SceneObject* root = UiFactory::CreateObject(parent, "FileBrowser");
    root->GetComponent<RectTransform>()->Stretch();
    // Wired while inactive: it lists the folder when it is shown, not before it is complete.
    root->SetActive(false);
    FileBrowser* browser = root->AddComponent<FileBrowser>();
    browser->m_EditBlockManager = editor.editBlockManager;
    browser->m_DataFolder = DataFolder::Path();
    browser->m_DefaultTexture = editor_controls::PendingThumbnailPicture();

    Text* path = MakeLabel(root, "Path", 15, kMuted, TextAnchor::MiddleLeft);
    auto* pathRect = path->GetSceneObject().GetComponent<RectTransform>();
    pathRect->SetAnchors({0, 1}, {1, 1});
    pathRect->SetPivot({0.5f, 1});
    pathRect->SetSizeDelta({-24, kPathHeight});
    browser->m_Path = &path->GetSceneObject();

    SceneObject* grid = UiFactory::CreateObject(root, "ButtonFile");
    grid->GetComponent<RectTransform>()->Stretch(0, kPagingHeight, 0, kPathHeight);
    // Two rows of five where there is room; fewer columns and smaller buttons on a narrow or low one.
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    cells->m_CellSize = {kButtonWidth, kThumbnail + kLabelHeight + 14};
    cells->m_Spacing = 12;
    cells->m_Capacity = FileBrowser::pageSize;
    for (int i = 0; i < FileBrowser::pageSize; ++i) MakeFileButton(grid, browser, i);
    browser->m_ButtonFile = grid;

    SceneObject* paging = UiFactory::CreateObject(root, "Paging");
    auto* pagingRect = paging->GetComponent<RectTransform>();
    pagingRect->SetAnchors({0, 0}, {1, 0});
    pagingRect->SetPivot({0.5f, 0});
    pagingRect->SetSizeDelta({0, kPagingHeight});
    // Previous, "1 / 3", next, centred; the label gives way first in a narrow list.
    auto* row = paging->AddComponent<HorizontalLayoutGroup>();
    row->m_ChildAlignment = TextAnchor::MiddleCenter;
    row->m_ChildControlWidth = row->m_ChildControlHeight = true;
    row->m_Spacing = 8;
    Button* prev = MakePagingButton(paging, "ButtonPagePrev", Icons::ChevronLeft);
    Text* page = MakeLabel(paging, "Page", 20, kInk, TextAnchor::MiddleCenter);
    auto* pageSize = page->GetSceneObject().AddComponent<LayoutElement>();
    pageSize->m_MinWidth = 56;
    pageSize->m_PreferredWidth = 124;
    pageSize->m_PreferredHeight = 52;
    Button* next = MakePagingButton(paging, "ButtonPageNext", Icons::ChevronRight);
    prev->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonPage, -1);
    next->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonPage, 1);
    browser->m_ButtonPagePrev = &prev->GetSceneObject();
    browser->m_ButtonPageNext = &next->GetSceneObject();
    browser->m_Page = &page->GetSceneObject();
    root->SetActive(true);
    return browser;
}
