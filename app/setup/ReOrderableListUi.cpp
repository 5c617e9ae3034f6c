// The reorderable list's object tree: a vertical scroll view with marks at the corners of its visible
// area and of its elements' span, which the list compares dragged positions with.
#include "app/setup/PaletteUi.h"
#include "palette/ReOrderableList.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;

namespace {
// A point at `anchor` of its parent, `offset` from it; with `ignoreLayout` a layout group leaves it be.
SceneObject* MakeMark(SceneObject* parent, const char* name, const Vector2& anchor, const Vector2& offset,
                      bool ignoreLayout) {
    SceneObject* mark = UiFactory::CreateObject(parent, name);
    auto* rect = mark->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition(offset);
    if (ignoreLayout) mark->AddComponent<LayoutElement>()->m_IgnoreLayout = true;
    return mark;
}
}  // namespace

SceneObject* MakeReOrderableList(SceneObject* parent) {
    SceneObject* root = UiFactory::CreateObject(parent, "ReOrderableList");
    root->GetComponent<RectTransform>()->Stretch();
    SceneObject* view = UiFactory::CreateScrollView(root, "Scroll View", Axis::Vertical);
    view->GetComponent<RectTransform>()->Stretch();
    auto* scroll = view->GetComponent<ScrollRect>();
    // The list sets the velocity while a row rests beyond an end; a clamped end stops it there.
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    UiFactory::AddScrollIndicator(view);
    SceneObject* viewport = view->FindChild("Viewport");
    SceneObject* content = viewport->FindChild("Content");
    const RectOffset padding = content->GetComponent<VerticalLayoutGroup>()->m_Padding;

    SceneObject* viewportMin = MakeMark(viewport, "ViewportMin", {0, 0}, {0, 0}, false);
    SceneObject* viewportMax = MakeMark(viewport, "ViewportMax", {1, 1}, {0, 0}, false);
    // The content's reference points, first among its children: the elements' span, padding left out.
    SceneObject* contentMin = MakeMark(content, "ContentMin", {0, 0}, {padding.left, padding.bottom}, true);
    SceneObject* contentMax = MakeMark(content, "ContentMax", {1, 1}, {-padding.right, -padding.top}, true);

    auto* list = root->AddComponent<ReOrderableList>();
    list->viewportMinMark = viewportMin;
    list->viewportMaxMark = viewportMax;
    list->contentMinMark = contentMin;
    list->contentMaxMark = contentMax;
    return root;
}

SceneObject* ReOrderableListContent(SceneObject* list) { return list->FindChild("Scroll View/Viewport/Content"); }
