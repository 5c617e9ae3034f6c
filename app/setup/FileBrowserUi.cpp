// A file browser panel, as the open and save dialogs place one: the data folder's path, the page of
// ten file buttons (thumbnail above, design name below) in a grid that scrolls where the screen
// cannot show all of it, and the paging controls (previous, "1 / 3", next). It fills the parent it
// is given.
//
// The page keeps every button finger-sized and every name legible: the grid scales its cells down
// to fit more columns only as far as kLeastScale, and the rows beyond the view scroll into it, so a
// phone shows the same ten designs a page as a desktop window, two columns wide.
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
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {
constexpr float kButtonWidth = 152, kThumbnail = 136, kLabelHeight = 28;
constexpr float kButtonHeight = 7 + kThumbnail + 2 + kLabelHeight + 3;
// Small enough for a generated name (bloq_ and fourteen digits) to fit the button whole; a longer
// one ends in an ellipsis, and a mouse resting on the button shows it whole.
constexpr float kNameSize = 14;
// The least scale of a cell: its name 12 dp tall, and what hangs off it 48 dp (kControlSize 56).
constexpr float kLeastScale = 12.0f / kNameSize;
static_assert(editor_controls::kControlSize * kLeastScale >= 48, "a control on a file button must stay finger-sized");
constexpr float kPathHeight = 32, kPagingHeight = 60;
constexpr float kPagingButton = 52, kPageLabelWidth = 124;
constexpr float kPagingWidth = kPagingButton + 8 + kPageLabelWidth + 8 + kPagingButton;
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
    // The grid places and scales it. Its own picture only takes the taps; the tile under its
    // thumbnail and name is a child, which may reach below the button (AddFileButtonBand).
    SceneObject* button = UiFactory::CreateObject(grid, "ButtonFile" + std::to_string(index));
    button->AddComponent<UiImage>()->m_Color = Color{1, 1, 1, 0};
    SceneObject* tileObject = UiFactory::CreateObject(button, "Tile");
    tileObject->GetComponent<RectTransform>()->Stretch();
    auto* tile = tileObject->AddComponent<UiImage>();
    tile->m_Color = Color{1, 1, 1, 1};
    tile->m_CornerRadius = 10;
    tile->m_ShadowSize = 5;
    tile->m_RaycastTarget = false;
    auto* b = button->AddComponent<Button>();
    b->m_TargetGraphic = tile;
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
    Text* note = MakeLabel(button, "TooLarge", kNameSize, kMuted, TextAnchor::MiddleCenter);
    note->m_Wrap = true;
    auto* noteRect = note->GetSceneObject().GetComponent<RectTransform>();
    noteRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    noteRect->SetPivot({0.5f, 1});
    noteRect->SetSizeDelta({kThumbnail, kThumbnail});
    noteRect->SetAnchoredPosition({0, -7});
    note->GetSceneObject().SetActive(false);

    Text* label = MakeLabel(button, "Text", kNameSize, kInk, TextAnchor::MiddleCenter);
    label->m_Ellipsis = true;
    UiFactory::AddTooltip(button, "");
    auto* labelRect = label->GetSceneObject().GetComponent<RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 0});
    labelRect->SetPivot({0.5f, 0});
    labelRect->SetSizeDelta({-6, kLabelHeight});
    labelRect->SetAnchoredPosition({0, 3});
    return button;
}

// The paging row places it.
Button* MakePagingButton(SceneObject* parent, const std::string& name, char32_t icon) {
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    auto* size = o->AddComponent<LayoutElement>();
    size->m_MinWidth = size->m_PreferredWidth = size->m_MinHeight = size->m_PreferredHeight = kPagingButton;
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

    // On a tall screen the path along the top and the paging row centred along the bottom; on a wide
    // one, which is low, both in the bottom row, so the page shows a whole row of designs.
    using Placement = OrientationPlacement::Placement;
    auto place = [](SceneObject* o, const Placement& wide, const Placement& tall) {
        auto* placement = o->AddComponent<OrientationPlacement>();
        placement->m_Landscape = wide;
        placement->m_Portrait = tall;
        placement->Apply();
    };
    Text* path = MakeLabel(root, "Path", 15, kMuted, TextAnchor::MiddleLeft);
    place(&path->GetSceneObject(), {{0, 0}, {1, 0}, {0, 0}, {12, 0}, {-kPagingWidth - 12, kPagingHeight}},
          {{0, 1}, {1, 1}, {0, 1}, {12, -kPathHeight}, {-12, 0}});
    browser->m_Path = &path->GetSceneObject();

    SceneObject* files = UiFactory::CreateScrollGrid(root, "Files");
    place(files, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kPagingHeight}, {0, 0}},
          {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kPagingHeight}, {0, -kPathHeight}});
    auto* scroll = files->GetComponent<ScrollRect>();
    SceneObject* grid = &scroll->m_Content->GetSceneObject();
    grid->SetName("ButtonFile");
    // Two rows of five where there is room; fewer columns, a little smaller, and more rows to scroll
    // through on a narrow screen.
    auto* cells = grid->GetComponent<GridLayoutGroup>();
    cells->m_CellSize = {kButtonWidth, kButtonHeight};
    cells->m_Spacing = 12;
    cells->m_Padding = {6, 6, 6, 10};
    cells->m_MinScale = kLeastScale;
    cells->m_Capacity = FileBrowser::pageSize;
    for (int i = 0; i < FileBrowser::pageSize; ++i) MakeFileButton(grid, browser, i);
    browser->m_ButtonFile = grid;
    browser->m_Scroll = scroll;

    SceneObject* paging = UiFactory::CreateObject(root, "Paging");
    place(paging, {{1, 0}, {1, 0}, {1, 0}, {-kPagingWidth - 4, 0}, {-4, kPagingHeight}},
          {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kPagingHeight}});
    // Previous, "1 / 3", next, centred; the label gives way first in a narrow list.
    auto* row = paging->AddComponent<HorizontalLayoutGroup>();
    row->m_ChildAlignment = TextAnchor::MiddleCenter;
    row->m_ChildControlWidth = row->m_ChildControlHeight = true;
    row->m_Spacing = 8;
    Button* prev = MakePagingButton(paging, "ButtonPagePrev", Icons::ChevronLeft);
    Text* page = MakeLabel(paging, "Page", 20, kInk, TextAnchor::MiddleCenter);
    auto* pageSize = page->GetSceneObject().AddComponent<LayoutElement>();
    pageSize->m_MinWidth = 56;
    pageSize->m_PreferredWidth = kPageLabelWidth;
    pageSize->m_PreferredHeight = kPagingButton;
    Button* next = MakePagingButton(paging, "ButtonPageNext", Icons::ChevronRight);
    prev->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonPage, -1);
    next->m_OnClick.AddListener(browser, &FileBrowser::OnClickButtonPage, 1);
    browser->m_ButtonPagePrev = &prev->GetSceneObject();
    browser->m_ButtonPageNext = &next->GetSceneObject();
    browser->m_Page = &page->GetSceneObject();
    root->SetActive(true);
    return browser;
}

void AddFileButtonBand(FileBrowser& browser, float height) {
    if (!browser.m_ButtonFile) return;
    if (auto* grid = browser.m_ButtonFile->GetComponent<GridLayoutGroup>()) grid->m_CellMargin.y = height;
    for (SceneObject* button : browser.m_ButtonFile->Children())
        if (SceneObject* tile = button->FindChild("Tile")) tile->GetComponent<RectTransform>()->Stretch(0, -height, 0, 0);
}
