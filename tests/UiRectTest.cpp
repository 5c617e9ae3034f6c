// Rect transforms and layout: anchors, pivots, scaling with the screen, re-parenting, layout groups
// and content size fitters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/SplitLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {
using UiRect = UiScene;
using UiLayoutGroups = UiScene;
}  // namespace

TEST_F(UiRect, OrientationPlacementFollowsTheScreenAndPutsARectangleBackWhenShown) {
    SceneObject* bar = UiFactory::CreatePanel(canvasObject, "Bar", {1, 1, 1, 1});
    auto* placement = bar->AddComponent<OrientationPlacement>();
    // The last two pairs are offsets of the bottom-left and top-right corners from the anchors,
    // and the anchors span the parent's bottom edge. On the 800 wide screen x runs from 0 + 100 to
    // 800 - 200 and y from 10 to 90, which gives {100, 10, 500, 80}. In portrait the right edge is
    // 600 - 10 = 590, so the width is 490.
    placement->m_Landscape = {{0, 0}, {1, 0}, {0, 0}, {100, 10}, {-200, 90}};
    placement->m_Portrait = {{0, 0}, {1, 0}, {0, 0}, {100, 300}, {-10, 380}};
    placement->Apply();
    Frame();
    auto* rect = bar->GetComponent<RectTransform>();
    ExpectRectNear(rect->WorldRect(), {100, 10, 500, 80});
    // Apply is not called again from here on. The component has to notice by itself, within one
    // frame, that the screen is now taller than wide.
    Screen::SetSize(600, 800);
    Frame();
    ExpectRectNear(rect->WorldRect(), {100, 300, 490, 80});
    // Moved while hidden, it is back in place once shown.
    bar->SetActive(false);
    // The write succeeds on the inactive object, so the old place is really lost. The check below
    // passes only if showing the object, or the frame after it, applies the portrait placement
    // again.
    rect->SetAnchoredPosition({-1000, 300});
    bar->SetActive(true);
    Frame();
    ExpectRectNear(rect->WorldRect(), {100, 300, 490, 80});
}

TEST_F(UiRect, OrientationPlacementMakesRoomWhileAnotherObjectShows) {
    SceneObject* strip = UiFactory::CreatePanel(canvasObject, "Strip", {1, 1, 1, 1});
    // The strip starts hidden, so the first check sees the plain portrait placement and not the
    // one for while it is shown.
    strip->SetActive(false);
    SceneObject* pad = UiFactory::CreatePanel(canvasObject, "Pad", {1, 1, 1, 1});
    auto* placement = pad->AddComponent<OrientationPlacement>();
    // Both placements hang from the parent's bottom-right corner and make a 100 by 100 square
    // whose right edge is 10 from the side. On a 600 wide screen x is 600 - 110 = 490, on an 800
    // wide one 690. They differ only in height above the bottom, 10 against 90.
    const OrientationPlacement::Placement low{{1, 0}, {1, 0}, {1, 0}, {-110, 10}, {-10, 110}};
    const OrientationPlacement::Placement high{{1, 0}, {1, 0}, {1, 0}, {-110, 90}, {-10, 190}};
    // Three of the four placements are the low one, so the pad rises to 90 only when the screen is
    // portrait and the strip shows. A wrong choice on either condition changes y in one of the
    // checks below.
    placement->m_Landscape = placement->m_Portrait = placement->m_LandscapeWhileShown = low;
    placement->m_PortraitWhileShown = high;
    placement->m_WhileShown = strip;
    placement->Apply();
    auto* rect = pad->GetComponent<RectTransform>();
    Screen::SetSize(600, 800);
    Frame();
    ExpectRectNear(rect->WorldRect(), {490, 10, 100, 100});
    // Shown, hidden, and shown again with the screen turned: each time the placement for both follows.
    strip->SetActive(true);
    Frame();
    ExpectRectNear(rect->WorldRect(), {490, 90, 100, 100});
    strip->SetActive(false);
    Frame();
    ExpectRectNear(rect->WorldRect(), {490, 10, 100, 100});
    strip->SetActive(true);
    // The strip stays shown while the screen turns, so y has to drop from 90 to 10 because of the
    // orientation alone.
    Screen::SetSize(800, 600);
    Frame();
    ExpectRectNear(rect->WorldRect(), {690, 10, 100, 100});
}

TEST_F(UiRect, AnchorsAndPivotsPlaceRectanglesAndFollowAResize) {
    // The expected rectangles are world rectangles: x and y of the bottom-left corner, then width
    // and height. With the canvas at scale 1 they are also screen pixels.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect at800x600, at1000x400;
    };
    // The size is the anchor span times the parent's size plus sizeDelta, and the pivot lands at
    // the anchor point plus the anchored position. For the top-right corner the pivot is at (800 -
    // 10, 600 - 20) = (790, 580), and taking off 120 by 40 gives (670, 540). For the left column
    // the anchors span 150 to 450 of 600, so it is 300 high, and on the 400 high screen 100 to
    // 300, so 200.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
         {350, 275, 100, 50}, {450, 175, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {120, 40},
         {670, 540, 120, 40}, {870, 340, 120, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60},
         {20, 30, 760, 540}, {20, 30, 960, 340}},
        {"bottom strip, pivot bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 64},
         {8, 8, 784, 64}, {8, 8, 984, 64}},
        {"left column, anchored at a quarter height", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {30, 0}, {200, 0},
         {30, 150, 200, 300}, {30, 100, 200, 200}},
    };
    // Filled in the order of the cases, because the checks below pair rects[i] with cases[i].
    std::vector<RectTransform*> rects;
    for (const Case& c : cases) {
        SceneObject* o = UiFactory::CreateObject(canvasObject, c.name);
        auto* rt = o->GetComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        rects.push_back(rt);
    }
    Frame();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectRectNear(rects[i]->WorldRect(), cases[i].at800x600);
    }
    // Nothing is set on the rectangles again, so the second set of positions comes only from the
    // stored anchors, pivot, size delta and anchored position.
    Screen::SetSize(1000, 400);
    Frame();
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ExpectRectNear(rects[i]->WorldRect(), cases[i].at1000x400);
        // The anchored position is what the rectangle keeps across the resize.
        EXPECT_EQ(rects[i]->AnchoredPosition(), cases[i].anchored);
    }
}

// The new screen size has to pass through two levels in one frame. At 800x600 the panel is 600 by
// 400 at (100, 100), and the inner margins of 10 leave 580 by 380 at (110, 110). At 1200x800 the
// panel is 1000 by 600, so the inner one is 980 by 580.
TEST_F(UiRect, NestedStretchedRectanglesFollowTheirParent) {
    SceneObject* panel = UiFactory::CreateObject(canvasObject, "Panel");
    panel->GetComponent<RectTransform>()->Stretch(100, 100, 100, 100);
    SceneObject* inner = UiFactory::CreateObject(panel, "Inner");
    inner->GetComponent<RectTransform>()->Stretch(10, 10, 10, 10);
    Frame();
    ExpectRectNear(inner->GetComponent<RectTransform>()->WorldRect(), {110, 110, 580, 380});
    Screen::SetSize(1200, 800);
    Frame();
    ExpectRectNear(inner->GetComponent<RectTransform>()->WorldRect(), {110, 110, 980, 580});
}

TEST_F(UiRect, ScaleWithScreenSizeKeepsControlsTheSameShareOfTheScreen) {
    canvas->m_ScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->m_ReferenceResolution = {800, 600};
    // Halfway between matching the width and matching the height, which combines the two ratios as
    // a geometric mean. 1600x600 against 800x600 has ratios 2 and 1, so the scale is the square
    // root of 2 and not 1.5.
    canvas->m_MatchWidthOrHeight = 0.5f;
    SceneObject* button = UiFactory::CreateObject(canvasObject, "Button");
    Place(button, 10, 10, 100, 50);
    struct Case {
        int w, h;
        float scale;
    };
    const Case cases[] = {{800, 600, 1.0f}, {1600, 1200, 2.0f}, {400, 300, 0.5f}, {1600, 600, std::sqrt(2.0f)}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        Frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
        ExpectRectNear(button->GetComponent<RectTransform>()->WorldRect(),
                       {10 * c.scale, 10 * c.scale, 100 * c.scale, 50 * c.scale}, 1e-3f);
    }
    canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPhysicalSize;
    Screen::SetDpi(480);
    Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), 3.0f, 1e-5f);  // a 160-dpi unit on a 480-dpi phone
    // At least a pixel a unit, and never fewer than 300 units on the shorter side.
    canvas->m_MinPixelsPerUnit = 1;
    // The limit on the shorter side wins over the pixel a unit. 240x200 at 96 dpi starts at 96 /
    // 160 = 0.6 and is raised to 1, but that leaves only 200 units on the short side, so the scale
    // falls to 200 / 300.
    canvas->m_MinShortSide = 300;
    struct Limited {
        int w, h;
        float dpi, scale;
    };
    // 1280x720 at 96 dpi would be 0.6 and is raised to 1. At 420 dpi the plain scale is 420 / 160
    // = 2.625. A short side of 1080 then still has 411 units and keeps it, while 720 would have
    // only 274, so the scale is cut to 720 / 300 = 2.4, whichever way the screen is turned.
    const Limited limited[] = {{1280, 720, 96, 1.0f}, {1080, 2340, 420, 2.625f}, {1280, 720, 420, 2.4f},
                               {720, 1280, 420, 2.4f}, {240, 200, 96, 200 / 300.0f}};
    for (const Limited& c : limited) {
        Screen::SetSize(c.w, c.h);
        Screen::SetDpi(c.dpi);
        Frame();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.w << "x" << c.h << " at " << c.dpi << " dpi";
    }
    // The density is set on Screen itself, not on this test's scene, and the fixture's set-up sets
    // only the size. Left at the last case's value by accident, it could reach later tests, so it
    // is put to 96 explicitly.
    Screen::SetDpi(96);
}

TEST_F(UiRect, WritingAWorldPositionMovesTheAnchoredPositionWithIt) {
    // Code that places overlays in screen pixels and code that sets anchored positions must agree.
    SceneObject* overlay = UiFactory::CreateObject(canvasObject, "Overlay");
    auto* rt = overlay->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({0, 0});
    // The anchored position is checked before any frame runs, so the write has to convert at once.
    // The anchor point is the middle of the 800x600 canvas, (400, 300), hence (-280, 150).
    overlay->SetPosition({120, 450, 0});
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(120 - 400, 450 - 300));
    // The pivot is the top-left corner, so the rectangle grows right and down from (120, 450). Its
    // bottom edge comes to 450 - 30 = 420 and the object's position does not change.
    rt->SetSizeDelta({80, 30});
    Frame();
    ExpectRectNear(rt->WorldRect(), {120, 420, 80, 30});
    EXPECT_EQ(Vector2(overlay->Position()), Vector2(120, 450));
}

TEST_F(UiRect, ReparentingKeepingTheWorldPoseKeepsTheRectangleOnScreen) {
    SceneObject* a = UiFactory::CreateObject(canvasObject, "A");
    Place(a, 100, 100, 300, 300);
    SceneObject* b = UiFactory::CreateObject(canvasObject, "B");
    Place(b, 500, 50, 200, 500);
    SceneObject* item = UiFactory::CreateObject(a, "Item");
    Place(item, 20, 30, 50, 40);
    Frame();
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {120, 130, 50, 40});
    // Keeping the pose has to rewrite the anchored position for the new parent: B starts at (500,
    // 50), so (120, 130) on screen becomes (-380, 80). The two frames after it would show a layout
    // that put the old (20, 30) back.
    item->SetParent(b, KeepWorldPose::Yes);
    Frame(2);
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {120, 130, 50, 40});
    // Re-parented without keeping the pose, it takes its anchored place in the new parent.
    item->SetParent(a, KeepWorldPose::No);
    Frame();
    // The anchored position (-380, 80) it had in B is now measured from A's corner at (100, 100),
    // which gives (-280, 180). The original (20, 30) is gone.
    ExpectRectNear(item->GetComponent<RectTransform>()->WorldRect(), {-280, 180, 50, 40});
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(UiLayoutGroups, LayoutGroupPlacesChildrenInSiblingOrder) {
    SceneObject* column = UiFactory::CreateObject(canvasObject, "Column");
    Place(column, 100, 100, 200, 400);
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->m_Spacing = 10;
    // The first value insets the rows from the left, 100 + 5 = 105, and the third from the top,
    // 500 - 20 = 480.
    group->m_Padding = {5, 5, 20, 0};
    std::vector<SceneObject*> rows;
    for (const char* name : {"A", "B", "C"}) {
        SceneObject* row = UiFactory::CreatePanel(column, name, {1, 1, 1, 1});
        row->GetComponent<RectTransform>()->SetSizeDelta({150, 40});
        rows.push_back(row);
    }
    // World y grows upward, so the top edge is YMax and a later row has a smaller value.
    auto top = [](SceneObject* o) { return o->GetComponent<RectTransform>()->WorldRect().YMax(); };
    Frame();
    // Top edge at 500, minus the top padding; then 40 high rows 10 apart.
    EXPECT_FLOAT_EQ(top(rows[0]), 480);
    EXPECT_FLOAT_EQ(top(rows[1]), 430);
    EXPECT_FLOAT_EQ(top(rows[2]), 380);
    EXPECT_FLOAT_EQ(rows[0]->GetComponent<RectTransform>()->WorldRect().x, 105);

    // The order is now C, A, B although the rows were created as A, B, C, so placement must follow
    // the sibling index. It also means that hiding A below takes out the middle row, and B closes
    // up from 380 to 430.
    rows[2]->SetSiblingIndex(0);  // C first
    Frame();
    EXPECT_FLOAT_EQ(top(rows[2]), 480);
    EXPECT_FLOAT_EQ(top(rows[0]), 430);
    EXPECT_FLOAT_EQ(top(rows[1]), 380);

    rows[0]->SetActive(false);  // hidden children leave no gap
    Frame();
    EXPECT_FLOAT_EQ(top(rows[2]), 480);
    EXPECT_FLOAT_EQ(top(rows[1]), 430);
}

TEST_F(UiLayoutGroups, LayoutGroupControlsSizesAndAFitterSizesTheContent) {
    SceneObject* content = UiFactory::CreateObject(canvasObject, "Content");
    auto* crt = content->GetComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {0, 1});
    crt->SetPivot({0, 1});
    // The height of 10 is only a starting value, which the fitter replaces with the rows' total of
    // 108. The width of 300 stays, since only the vertical fit is set, and the rows are stretched
    // to it.
    crt->SetSizeDelta({300, 10});
    crt->SetAnchoredPosition({50, -50});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    group->m_ChildControlWidth = true;
    group->m_ChildForceExpandWidth = true;
    group->m_ChildControlHeight = true;
    group->m_Spacing = 4;
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {30.0f, 50.0f, 20.0f}) {
        SceneObject* row = UiFactory::CreateObject(content, "Row");
        row->AddComponent<LayoutElement>()->m_PreferredHeight = h;
    }
    Frame();
    EXPECT_FLOAT_EQ(crt->GetRect().height, 30 + 50 + 20 + 2 * 4);
    for (SceneObject* row : content->Children()) EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->GetRect().width, 300);
    // The content's top is at 600 - 50 = 550 and stays there as the fitter changes the height,
    // because the pivot is at the top. The second row starts below the first one's 30 and a gap of
    // 4, at 516.
    EXPECT_FLOAT_EQ(content->Child(1)->GetComponent<RectTransform>()->WorldRect().YMax(), 550 - 30 - 4);
}

TEST_F(UiLayoutGroups, AGridKeepsItsCellsWholeAndScalesThemDownToFitNarrowAndLowRectangles) {
    SceneObject* gridObject = UiFactory::CreateObject(canvasObject, "Grid");
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->m_CellSize = {100, 120};
    grid->m_Spacing = 10;
    grid->m_Capacity = 10;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(UiFactory::CreateObject(gridObject, "Cell" + std::to_string(i)));
        UiFactory::CreateText(cells.back(), "Text", "x", 20, Color{0, 0, 0, 1});
    }
    struct Case {
        float width, height;
        int columns;
        float scale;
    };
    // The grid takes the column count that gives the largest scale, at most 1, and the gaps shrink
    // with the cells. For 230x400, three columns need 320 by 510 and allow 0.72 by width. Two
    // columns need 210 by 640 and allow 0.625 by height, and four need a width of 430 and allow
    // 0.53, so three win.
    const Case cases[] = {
        {600, 300, 5, 1.0f},                                // two rows of five at full size
        {1200, 200, 10, 1.0f},                               // one row fits
        {300, 700, 2, 1.0f},                                 // two columns of five rows: 640 high
        {230, 400, 3, 230.0f / 320.0f},                      // narrow and low: three columns shrink least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The same grid and cells serve all the cases, so each one also checks that the layout
        // recovers from the previous scale and column count.
        Place(gridObject, 0, 0, c.width, c.height);
        Frame();
        EXPECT_EQ(grid->Columns(), c.columns);
        EXPECT_NEAR(grid->CellScale(), c.scale, 1e-4);
        const Rect area = gridObject->GetComponent<RectTransform>()->WorldRect();
        for (int i = 0; i < 10; ++i) {
            const Rect r = cells[i]->GetComponent<RectTransform>()->WorldRect();
            EXPECT_NEAR(r.width, 100 * c.scale, 0.01) << i;
            EXPECT_NEAR(r.height, 120 * c.scale, 0.01) << i;
            // Both corners are moved inward by 0.01, so a cell that lies exactly on the group's
            // edge does not fail through rounding.
            EXPECT_TRUE(area.Contains({r.x + 0.01f, r.y + 0.01f}) && area.Contains({r.x + r.width - 0.01f, r.y + r.height - 0.01f}))
                << i;
            if (i > 0) {
                const Rect before = cells[i - 1]->GetComponent<RectTransform>()->WorldRect();
                EXPECT_FALSE(before.Overlaps(r)) << i;
            }
        }
        // Row by row, from the top left: the second cell is right of the first.
        EXPECT_GT(cells[1]->GetComponent<RectTransform>()->WorldRect().x, cells[0]->GetComponent<RectTransform>()->WorldRect().x);
        // The label inside scales with its cell.
        EXPECT_NEAR(cells[0]->FindChild("Text")->LossyScale().y, c.scale, 1e-4);
    }
    // A hidden cell keeps its place: the cells after it do not move up.
    Place(gridObject, 0, 0, 600, 300);
    Frame();
    const Rect last = cells[9]->GetComponent<RectTransform>()->WorldRect();
    cells[3]->SetActive(false);
    Frame();
    ExpectRectNear(cells[9]->GetComponent<RectTransform>()->WorldRect(), last);
}

// Fitted to its width only, as the content of a vertical scroll view: the fewest even rows whose cells
// keep the least scale, and as tall as they are, with the room each cell keeps below its child.
TEST_F(UiLayoutGroups, AGridFittedToItsWidthTakesTheFewestRowsAndGrowsDownward) {
    SceneObject* gridObject = UiFactory::CreateObject(canvasObject, "Grid");
    auto* rect = gridObject->GetComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->m_CellSize = {100, 120};
    // Room of 30 kept below each cell's child, outside the child's own rectangle. A row therefore
    // takes 120 + 30 = 150 at full size, and the heights below are built from that.
    grid->m_CellMargin = {0, 30};
    grid->m_Spacing = 10;
    grid->m_Capacity = 10;
    grid->m_Fit = GridLayoutGroup::Fit::Width;
    // A column count is allowed only if its cells keep this scale. At width 200 three columns need
    // 320 and would shrink to 0.625, so the grid stays at two, 200 / 210 = 0.95. A single column
    // may always be used, as there are no fewer to fall back on.
    grid->m_MinScale = 0.8f;
    gridObject->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 10; ++i) cells.push_back(UiFactory::CreateObject(gridObject, "Cell" + std::to_string(i)));
    struct Case {
        float width;
        int columns;
        float scale, height;
    };
    const Case cases[] = {
        {1200, 10, 1.0f, 150},                                // one row
        {600, 5, 1.0f, 2 * 150 + 10},                         // six would fit at 0.8, but two rows need only five
        {200, 2, 200.0f / 210, (5 * 150 + 4 * 10) * 200.0f / 210},  // two columns a little smaller
        {90, 1, 0.9f, (10 * 150 + 9 * 10) * 0.9f},            // narrower than a cell: one column, smaller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width));
        // The height of 5 is overwritten by the fitter. Setting it again for each case makes sure
        // that the height checked was worked out anew.
        rect->SetSizeDelta({c.width, 5});
        rect->SetAnchoredPosition({0, 0});
        Frame();
        EXPECT_EQ(grid->Columns(), c.columns);
        EXPECT_NEAR(grid->CellScale(), c.scale, 1e-4);
        const Rect area = rect->WorldRect();
        EXPECT_NEAR(area.height, c.height, 0.01);
        // The first row at the top, the last cell's own room inside the group.
        EXPECT_NEAR(cells[0]->GetComponent<RectTransform>()->WorldRect().YMax(), area.YMax(), 0.01);
        const Rect last = cells[9]->GetComponent<RectTransform>()->WorldRect();
        // The last cell is in the bottom row in every case, so its rectangle ends exactly its
        // scaled margin above the group's lower edge.
        EXPECT_NEAR(last.y - 30 * c.scale, area.y, 0.01);
        for (SceneObject* cell : cells) {
            const Rect r = cell->GetComponent<RectTransform>()->WorldRect();
            EXPECT_GE(r.x, area.x - 0.01f);
            EXPECT_LE(r.x + r.width, area.x + area.width + 0.01f);
        }
    }
    // Hidden children at the end take no rows: nothing further down to scroll to.
    rect->SetSizeDelta({600, 5});
    // Three cells are left, enough for one row of 150. The columns stay at five, so the count
    // follows the capacity and not the number of cells that show.
    for (int i = 3; i < 10; ++i) cells[i]->SetActive(false);
    Frame();
    EXPECT_EQ(grid->Columns(), 5);
    EXPECT_NEAR(rect->WorldRect().height, 150, 0.01);
    // All ten cells are shown again before the checks on the view's height, which so start from
    // the full two rows.
    for (int i = 3; i < 10; ++i) cells[i]->SetActive(true);
    // In a low view a row is made to fit it, as far as the least scale allows.
    SceneObject* view = UiFactory::CreateObject(canvasObject, "View");
    Place(view, 0, 0, 600, 135);
    gridObject->SetParent(view, KeepWorldPose::No);
    rect->SetSizeDelta({600, 5});
    // One row needs 150, so a view 135 high gives 135 / 150 = 0.9. A height of 60 would give 0.4
    // and stops at the least scale of 0.8, and 400 has room to spare but the scale does not pass
    // 1. The column count stays at five throughout, since it is chosen from the width.
    for (auto [height, scale] : {std::pair{135.0f, 0.9f}, std::pair{60.0f, 0.8f}, std::pair{400.0f, 1.0f}}) {
        SCOPED_TRACE(height);
        view->GetComponent<RectTransform>()->SetSizeDelta({600, height});
        Frame();
        EXPECT_NEAR(grid->CellScale(), scale, 1e-4);
        EXPECT_EQ(grid->Columns(), 5);
    }
}

TEST_F(UiLayoutGroups, ASplitPutsItsPaneBesideTheRestWhenWideAndAboveItOtherwise) {
    SceneObject* body = UiFactory::CreateObject(canvasObject, "Body");
    auto* split = body->AddComponent<SplitLayoutGroup>();
    // Only one of the two values counts at a time: the width of 200 when the pane is beside the
    // rest, the height of 100 when it is above. The other dimension fills the body.
    split->m_PaneSize = {200, 100};
    split->m_Spacing = 10;
    SceneObject* pane = UiFactory::CreateObject(body, "Pane");
    SceneObject* rest = UiFactory::CreateObject(body, "Rest");
    struct Case {
        float width, height;
        bool wide;
        Rect pane, rest;  // screen pixels, origin bottom left
    };
    // Beside, the rest starts at 200 + 10 and keeps 700 - 210 = 490. Above, the pane takes the top
    // 100 of 500, so its y is 400, and the rest keeps 500 - 100 - 10 = 390 from the bottom. The
    // two sizes are clearly wide and clearly tall, so they do not pin down where the split changes
    // over.
    const Case cases[] = {
        {700, 300, true, {0, 0, 200, 300}, {210, 0, 490, 300}},
        {400, 500, false, {0, 400, 400, 100}, {0, 0, 400, 390}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Place(body, 0, 0, c.width, c.height);
        Frame();
        EXPECT_EQ(split->IsWide(), c.wide);
        ExpectRectNear(pane->GetComponent<RectTransform>()->WorldRect(), c.pane);
        ExpectRectNear(rest->GetComponent<RectTransform>()->WorldRect(), c.rest);
    }
}
