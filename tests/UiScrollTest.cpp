// Scroll views: normalised position, dragging with inertia, clamped and elastic ends, and clipping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollDragRelay.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {
using UiHorizontalScroll = UiScene;
}  // namespace

class UiScroll : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
        Place(view, 100, 100, 300, 300);
        content = view->FindChild("Viewport/Content");
        auto* group = content->GetComponent<VerticalLayoutGroup>();
        // Spacing and padding are cleared so that the rows alone make up the content's height. The
        // tests count on exactly 1000 units, which leaves a scroll range of 1000 - 300 = 700.
        group->m_Spacing = 0;
        group->m_Padding = {};
        // 20 rows of 50: 1000 units of content in a 300-unit viewport.
        for (int i = 0; i < 20; ++i)
            UiFactory::CreatePanel(content, "Row" + std::to_string(i), {1, 1, 1, 1})
                ->GetComponent<RectTransform>()
                ->SetSizeDelta({0, 50});
        scroll = view->GetComponent<ScrollRect>();
        // The content gets its height from a layout pass, so a frame has to run before a test
        // reads or sets a scroll position.
        Frame();
    }
    // The world height of a row's top edge. Row 0 is at 400 when the list is at its top, and the
    // value grows as the list scrolls toward its end.
    float RowTop(int i) { return content->Child(i)->GetComponent<RectTransform>()->WorldRect().YMax(); }

    SceneObject* view = nullptr;
    SceneObject* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(UiScroll, NormalisedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(content->Child(19)->GetComponent<RectTransform>()->WorldRect().y, 100);
    // Half of the 700 unit range, so row 0 moves up by 350. The position is read back before a
    // frame runs, which shows that the setter moves the content at once.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(RowTop(0), 400 + 350);
    Frame();  // a position inside the range stays where it was put
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-5f);
}

// The bar along the view's right edge: as long as the share of the content in view, where that share
// is, and gone once everything fits.
TEST_F(UiScroll, AScrollIndicatorShowsHowMuchIsInViewAndWhere) {
    SceneObject* bar = UiFactory::AddScrollIndicator(view);
    auto* image = bar->GetComponent<UiImage>();
    Frame();
    ASSERT_TRUE(image->IsEnabled());
    auto* rect = bar->GetComponent<RectTransform>();
    const float track = 300 - 2 * 2, length = track * 300 / 1000;
    ExpectRectNear(rect->WorldRect(), {400 - 2 - 4, 400 - 2 - length, 4, length});
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    ExpectRectNear(rect->WorldRect(), {400 - 2 - 4, 100 + 2, 4, length});
    for (int i = 19; i >= 6; --i) scene.Destroy(content->Child(i));
    Frame();
    Frame();
    EXPECT_FALSE(image->IsEnabled()) << "300 units of content in a 300-unit view";
}

TEST_F(UiScroll, DragMovesTheContentAndInertiaKeepsItMoving) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    MouseDown({250, 200});
    for (int i = 1; i <= 10; ++i) MouseMove({250, 200.0f + 10 * i});
    // The content follows the pointer exactly from where the drag began (10 units, the threshold).
    EXPECT_FLOAT_EQ(RowTop(0), 490);
    EXPECT_GT(scroll->Velocity().y, 0);
    MouseUp({250, 300});
    // The frame that handles the release has already run here, so the steps measured below come
    // from inertia alone. The clock is fixed, so the distance covered in one frame can be compared
    // directly as speed.
    const float released = RowTop(0);
    Frame();
    const float step1 = RowTop(0) - released;
    Frame(10);
    const float later = RowTop(0);
    Frame();
    const float step2 = RowTop(0) - later;
    EXPECT_GT(step1, 0);  // still moving after the release
    EXPECT_GT(step2, 0);
    EXPECT_LT(step2, step1);  // and slowing down
}

// The pointer travels 270 units at most, and the range is 700, so inertia has to cover the last
// 430 or more. That brings the content to its end at speed.
TEST_F(UiScroll, ClampedEndsStopTheContent) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    // A fast fling toward the end.
    MouseDown({250, 120});
    for (int i = 1; i <= 3; ++i) MouseMove({250, 120.0f + 90 * i});
    MouseUp({250, 390});
    // The lowest position over all the frames is kept, because an overshoot that springs back
    // would not show in the final value. Below zero would mean past the bottom end.
    float lowest = 1;
    for (int i = 0; i < 240; ++i) {
        Frame();
        lowest = std::min(lowest, scroll->VerticalNormalizedPosition());
    }
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0.0f));
    // Dragging past the top end does not move the content past it either.
    scroll->SetVerticalNormalizedPosition(1);
    MouseDown({250, 300});
    for (int i = 1; i <= 5; ++i) MouseMove({250, 300.0f - 30 * i});
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    MouseUp({250, 150});
}

TEST_F(UiScroll, ElasticEndsStretchAndSpringBack) {
    scroll->m_MovementType = ScrollRect::MovementType::Elastic;
    MouseDown({250, 300});
    for (int i = 1; i <= 5; ++i) MouseMove({250, 300.0f - 30 * i});
    // Pulled 150 past the top it gives way, but less than the pointer moved.
    const float stretched = 400 - RowTop(0);
    EXPECT_GT(stretched, 10);
    // The pointer moves 150 and the drag threshold is 10, so content that followed without
    // resistance would have moved 140.
    EXPECT_LT(stretched, 150 - 10);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 1.0f);
    MouseUp({250, 150});
    Frame(90);
    EXPECT_NEAR(RowTop(0), 400, 0.5f);
}

TEST_F(UiScroll, VelocitySetFromCodeMovesTheContent) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({0, 200});
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 200));
    Frame();
    EXPECT_GT(RowTop(0), 400 + 2);
    // One frame at 200 units a second is at most 200 / 60 = 3.33 units. Inertia can slow the
    // content but not speed it up, so this is the upper limit.
    EXPECT_LT(RowTop(0), 400 + 200.0f / 60 + 0.01f);
    Frame(30);
    // Below 0.95 means that more than 35 of the 700 units have gone by.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), 0.95f);
    // Toward the top end (already there) it goes nowhere and stops.
    scroll->SetVerticalNormalizedPosition(1);
    scroll->SetVelocity({0, -500});
    Frame(2);
    EXPECT_FLOAT_EQ(RowTop(0), 400);
    EXPECT_EQ(scroll->Velocity().y, 0);
}

namespace {
// A row that takes drags itself.
class DragTaker : public ComponentOf<DragTaker>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "DragTaker";
    // Counted by all three handlers, so zero means that not even the start of a drag reached the
    // row.
    int drags = 0;
    void OnBeginDrag(PointerEventData&) override { ++drags; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { ++drags; }
};
}  // namespace

TEST_F(UiScroll, DragOnARelayScrollsTheViewInsteadOfTheRowThatTakesDrags) {
    scroll->m_MovementType = ScrollRect::MovementType::Clamped;
    SceneObject* row = content->Child(1);
    auto* taker = row->AddComponent<DragTaker>();
    // Covers the whole row, so the pointer lands on this child first. It is fully transparent yet
    // still takes the hit, and the relay on it hands the drag to the scroll view in place of the
    // row.
    SceneObject* body = UiFactory::CreatePanel(row, "Body", {1, 1, 1, 0});
    body->GetComponent<RectTransform>()->Stretch();
    body->AddComponent<ScrollDragRelay>();
    Frame();
    // Row 1 spans 300 to 350, so this is its middle. The six moves add up to 60, and after the
    // threshold of 10 the content has moved 50, which takes row 0 from 400 to 450.
    MouseDown({250, 325});
    for (int i = 1; i <= 6; ++i) MouseMove({250, 325.0f + 10 * i});
    EXPECT_EQ(taker->drags, 0);
    EXPECT_FLOAT_EQ(RowTop(0), 450) << "the content followed the pointer from the drag threshold on";
    MouseUp({250, 385});
}

TEST_F(UiHorizontalScroll, HorizontalContentMovedPastItsEndComesBackToShowTheEnd) {
    // A bar scrolled to its end from code by moving its content a whole width to the left.
    SceneObject* bar = UiFactory::CreateScrollView(canvasObject, "Bar", Axis::Horizontal);
    Place(bar, 0, 0, 400, 100);
    SceneObject* content = bar->FindChild("Viewport/Content");
    for (int i = 0; i < 10; ++i)
        UiFactory::CreatePanel(content, "Button", {1, 1, 1, 1})->GetComponent<RectTransform>()->SetSizeDelta({80, 0});
    Frame();
    auto* crt = content->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(content->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(crt->WorldRect().x, 0);
    const float width = crt->SizeDelta().x;
    // Ten buttons of 80, nine gaps of 8 and 16 of padding in all make 888.
    EXPECT_FLOAT_EQ(width, 10 * 80 + 9 * 8 + 16);
    bar->GetComponent<ScrollRect>()->m_MovementType = ScrollRect::MovementType::Clamped;
    const Vector3 p = content->LocalPosition();
    // This puts the content's right edge at 0, wholly out of view. Clamping brings it back by 400,
    // until its right edge meets the viewport's and the position reads 1.
    content->SetLocalPosition({-width, p.y, p.z});
    Frame();
    EXPECT_FLOAT_EQ(crt->WorldRect().XMax(), 400);
    EXPECT_FLOAT_EQ(bar->GetComponent<ScrollRect>()->HorizontalNormalizedPosition(), 1.0f);
}

TEST_F(UiScroll, ContentOutsideTheViewportTakesNoHitsAndIsClipped) {
    RaycastResult hit;
    UiModule& ui = scene.GetModule<UiModule>();
    // Row 7 lies below the viewport (rows 0 to 5 are visible); nothing else is there.
    EXPECT_FALSE(ui.Raycast({250, 25}, hit));
    ASSERT_TRUE(ui.Raycast({250, 125}, hit));
    EXPECT_EQ(hit.object.Get(), content->Child(5));
    std::vector<UiModule::DrawItem> items;
    ui.CollectDrawItems(items);
    // Row 7 is still among the draw items, and the clip rectangle is what keeps it off the screen.
    // The flag makes the test fail if the row is missing, where the loop alone would pass without
    // checking anything.
    bool found = false;
    for (const auto& item : items)
        if (item.graphic->GetSceneObjectPtr() == content->Child(7)) {
            ExpectRectNear(item.clip, {100, 100, 300, 300});
            found = true;
        }
    EXPECT_TRUE(found);
}
