// The reorderable list: modes, long press against tap, lifting and dropping with the dummy, slots,
// auto-scroll, and the mouse and touches alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup/PaletteUi.h"
#include "palette/ButtonSort.h"
#include "palette/ElementIndex.h"
#include "palette/ListElement.h"
#include "palette/ReOrderableList.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {
enum class Pointer { Mouse, Touch };
// GoogleTest appends this name to each parameterised test, so the two values must give different
// strings made of letters, digits or underscores.
std::string PointerName(const ::testing::TestParamInfo<Pointer>& info) {
    return info.param == Pointer::Mouse ? "Mouse" : "Touch";
}

// One vector per event kind: the order within a kind is kept, the order between kinds is not.
struct Raised {
    std::vector<bool> modes;
    std::vector<int> selected, begun, updated, ended;
};
}  // namespace

// A 300x300 list at (100, 100) with `rows` rows of 50 units, each with a drag handle at its left end.
class ReorderableList : public UiScene {
protected:
    // Builds the list under a sleeping holder, fills it, then wakes it and runs one frame so that
    // positions can be read. Pass `listen` as false when the events are not wanted; `raised` then
    // stays empty.
    void Build(int rows, bool listen = true) {
        holder = UiFactory::CreateObject(canvasObject, "Holder");
        Place(holder, 100, 100, 300, 300);
        holder->SetActive(false);  // the list wakes when shown, after its listeners are in place
        listObject = MakeReOrderableList(holder);
        content = ReOrderableListContent(listObject);
        for (int i = 0; i < rows; ++i) {
            SceneObject* row = UiFactory::CreatePanel(content, "Row" + std::to_string(i), {1, 1, 1, 1});
            row->GetComponent<RectTransform>()->SetSizeDelta({0, 50});
            row->AddComponent<ElementIndex>()->Index = i;
            row->AddComponent<ListElement>();
            SceneObject* handle = UiFactory::CreateIconButton(row, "Handle", 0xE25D);
            Place(handle, 0, 0, 50, 50);
            auto* sort = handle->AddComponent<ButtonSort>();
            // The drag starts on the handle, but the row named here is what gets lifted.
            sort->m_SortElement = row;
        }
        list = listObject->GetComponent<ReOrderableList>();
        if (listen) {
            list->AddOnChangeModeListener([this](bool v) { raised.modes.push_back(v); });
            list->AddOnSelectListener([this](int i) { raised.selected.push_back(i); });
            list->AddOnBeginOrderListener([this](int i) { raised.begun.push_back(i); });
            list->AddOnUpdateOrderListener([this](int i) { raised.updated.push_back(i); });
            list->AddOnEndOrderListener([this](int i) { raised.ended.push_back(i); });
        }
        holder->SetActive(true);
        Frame();
    }
    // Searches the content alone, so it gives null for a row that is lifted and hangs elsewhere.
    SceneObject* Row(int i) { return content->FindChild("Row" + std::to_string(i)); }
    Vector2 Centre(SceneObject* o) { return o->GetComponent<RectTransform>()->WorldRect().Center(); }
    // Read this before the press and keep the result: once its own row is lifted, Row() is null
    // and this would dereference it.
    Vector2 HandleOf(int i) { return Centre(Row(i)->FindChild("Handle")); }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (SceneObject* o : list->ElementObjects()) names.push_back(o->Name());
        return names;
    }

    void Down(Vector2 p) { Send(InputEvent::Type::MouseDown, InputEvent::Type::TouchDown, p); }
    void Move(Vector2 p) { Send(InputEvent::Type::MouseMove, InputEvent::Type::TouchMove, p); }
    void Up(Vector2 p) { Send(InputEvent::Type::MouseUp, InputEvent::Type::TouchUp, p); }
    // Picks the mouse or the touch form of an event for the current pointer, always as finger 0.
    // Each event gets a frame to itself, so a press, a move and a release are never seen together,
    // and Down() has already spent one frame of any hold time.
    void Send(InputEvent::Type mouse, InputEvent::Type touch, Vector2 p) {
        Queue(pointer == Pointer::Mouse ? mouse : touch, p, 0);
        Frame();
    }
    // Down on `from`, `steps` moves to `to`, then up.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        Down(from);
        // Moves by equal shares and finishes on `to`. With ten steps, step 3 is at three tenths of
        // the way and step 10 is at the full distance, so the release brings no further jump.
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        Up(to);
    }

    // Tests outside the parameterised suite keep this default, unless they queue touch events
    // themselves.
    Pointer pointer = Pointer::Mouse;
    SceneObject* holder = nullptr;
    SceneObject* listObject = nullptr;
    SceneObject* content = nullptr;
    ReOrderableList* list = nullptr;
    Raised raised;
};

// The gestures, once with the mouse and once with the first finger.
class ReorderableListGestures : public ReorderableList, public ::testing::WithParamInterface<Pointer> {
protected:
    void SetUp() override {
        ReorderableList::SetUp();
        pointer = GetParam();
    }
};

TEST_P(ReorderableListGestures, StartedElementsMakeTheListOrderableAfterItsOwnInitialisation) {
    Build(3);
    // The first entry, false, comes from the list's own initialisation; the three that follow come
    // from the three rows as they start. The listeners see all four only because they were added
    // while the holder was inactive.
    EXPECT_EQ(raised.modes, (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(list->GetOrderable());
    // Two children of the content are reference points and not rows. Item() counts from the first
    // row past them, so 0 is Row0, and an index outside 0 to 2 gives null instead of a reference
    // point.
    EXPECT_EQ(list->referencePointsCount, 2);
    EXPECT_EQ(list->elementsCount(), 3);
    EXPECT_EQ(list->Item(0), Row(0));
    EXPECT_EQ(list->Item(3), nullptr);
    EXPECT_EQ(list->Item(-1), nullptr);
}

TEST_P(ReorderableListGestures, PressHeldHalfASecondOrdersAndATapOfAThirdOfASecondSelects) {
    Build(3);
    // Started rows have left the list orderable, so it is switched off first; otherwise the long
    // press would have no mode to change.
    list->SetOrderable(false);
    Down(Centre(Row(1)));
    // Down() ran one frame, and 29 more make 30, which is half a second at 60 frames a second.
    Frame(29);  // 0.5 s held still
    EXPECT_TRUE(list->GetOrderable()) << "the long press switches modes while the press is held";
    Up(Centre(Row(1)));
    // The release that ends a long press must not count as a tap as well.
    EXPECT_TRUE(raised.selected.empty());

    list->SetOrderable(false);
    Down(Centre(Row(2)));
    // With the frame from Down() this makes 18 frames, well short of the 30 that the long press
    // above needed.
    Frame(17);  // 0.3 s
    Up(Centre(Row(2)));
    EXPECT_FALSE(list->GetOrderable());
    EXPECT_EQ(raised.selected, std::vector<int>{2});
    EXPECT_FALSE(list->GetInteractable()) << "a selection leaves the list to its owner";
    EXPECT_FALSE(Row(0)->FindChild("Handle")->GetComponent<Button>()->IsInteractable());
}

TEST_P(ReorderableListGestures, TapInOrderingModeSelectsNothing) {
    Build(3);
    Down(Centre(Row(1)));
    Up(Centre(Row(1)));
    EXPECT_TRUE(raised.selected.empty());
    EXPECT_TRUE(list->GetInteractable());
}

TEST_P(ReorderableListGestures, DraggingTheSecondOfFiveToTheTopDropsItInSlotZero) {
    Build(5);
    // Only the height of this corner is used: the drag keeps the handle's own x and so runs
    // straight up.
    const Vector2 top = list->contentRect().Max();
    Drag(HandleOf(1), {HandleOf(1).x, top.y}, 10);
    EXPECT_EQ(raised.begun, std::vector<int>{1});
    EXPECT_EQ(raised.updated, std::vector<int>{0}) << "the dummy moves once, to the top slot";
    // Begin and update report the slot among the rows, while the end event counts the reference
    // points too: slot 0 arrives as 0 + 2 = 2. A listener has to subtract `referencePointsCount`
    // to get back to the slot.
    EXPECT_EQ(raised.ended, std::vector<int>{0 + list->referencePointsCount});
    EXPECT_EQ(Order(), (std::vector<std::string>{"Row1", "Row0", "Row2", "Row3", "Row4"}));
    EXPECT_EQ(list->GetDummy(), nullptr);
    // Five rows and two reference points make seven; a leftover dummy would make eight, a row left
    // outside would make six.
    EXPECT_EQ(content->ChildCount(), 7u) << "the dummy is gone and the row is back in the content";
    EXPECT_EQ(ListElement::ActiveElement(), nullptr);
}

TEST_P(ReorderableListGestures, IndexesAfterMovingTheLastOfThreeToTheTopReadTwoZeroOne) {
    Build(3);
    Drag(HandleOf(2), {HandleOf(2).x, list->contentRect().YMax() - 1}, 8);
    // The values are the rows' original indexes read from the top down: Row2, Row0, Row1. They are
    // not each row's new position, which would read 1, 2, 0.
    EXPECT_EQ(list->Indexes(), (std::vector<int>{2, 0, 1}));
}

TEST_P(ReorderableListGestures, LiftedRowFollowsThePointerAndOnlyItsDummyIsLaidOut) {
    Build(3);
    const Vector2 from = HandleOf(0);
    Down(from);
    // Four moves of 15 units end 60 below the start, more than one row height of 50. There is no
    // release yet, so what follows looks at the list in the middle of a drag.
    for (int i = 1; i <= 4; ++i) Move(from - Vector2(0, 15.0f * i));
    ASSERT_NE(list->GetDummy(), nullptr);
    EXPECT_EQ(Row(0), nullptr) << "the lifted row hangs under the list's own object";
    SceneObject* lifted = listObject->FindChild("Row0");
    ASSERT_NE(lifted, nullptr);
    EXPECT_FLOAT_EQ(lifted->Position().y, from.y - 60);
    EXPECT_EQ(list->GetDummy()->Name(), "DummyElement");
    // Row0 is out of the content at this point, so the 0 in the middle is the dummy standing in
    // for it with the same index.
    EXPECT_EQ(list->Indexes(), (std::vector<int>{1, 0, 2})) << "60 units down is the second slot";
    Up(from - Vector2(0, 60));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Row1", "Row0", "Row2"}));
}

// Runs every TEST_P above twice, with names that end in /Mouse and /Touch.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ReorderableListGestures, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         PointerName);

TEST_F(ReorderableList, SecondFingerCannotTakeAnElementWhileTheFirstDragsOne) {
    Build(3);
    const Vector2 from = HandleOf(0);
    Queue(InputEvent::Type::TouchDown, from, 0);
    Frame();
    Queue(InputEvent::Type::TouchMove, from - Vector2(0, 20), 0);
    // Queued for the same frame as the first finger's move, and after it, so the second press
    // arrives while Row0 is held.
    Queue(InputEvent::Type::TouchDown, HandleOf(2), 1);
    Frame();
    ASSERT_NE(list->GetDummy(), nullptr);
    EXPECT_EQ(ListElement::ActiveElement(), listObject->FindChild("Row0")->GetComponent<ListElement>());
    Queue(InputEvent::Type::TouchUp, HandleOf(2), 1);
    Queue(InputEvent::Type::TouchUp, from - Vector2(0, 20), 0);
    Frame();
    EXPECT_EQ(list->GetDummy(), nullptr);
    // The 20 units moved are less than half a row, so Row0 drops back into its own slot and the
    // order is unchanged.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Row0", "Row1", "Row2"}));
}

TEST_F(ReorderableList, HidingTheListMidDragPutsTheLiftedRowBack) {
    Build(3);
    const Vector2 from = HandleOf(2);
    Down(from);
    Move(from + Vector2(0, 40));
    Move(from + Vector2(0, 80));
    ASSERT_NE(list->GetDummy(), nullptr);
    holder->SetActive(false);
    // Checked without a frame in between: the drag has to be undone within the SetActive call
    // itself.
    EXPECT_EQ(list->GetDummy(), nullptr);
    EXPECT_EQ(ListElement::ActiveElement(), nullptr);
    // The release comes while the list is hidden, so it cannot be what ends the drag or drops the
    // row.
    Up(from + Vector2(0, 80));
    holder->SetActive(true);
    Frame();
    EXPECT_EQ(content->FindChild("DummyElement"), nullptr);
    EXPECT_EQ(list->elementsCount(), 3);
    // Only the number of rows is pinned down. Where Row2 ends up after 80 units of upward drag is
    // left open.
    EXPECT_EQ(Order().size(), 3u);
    EXPECT_EQ(listObject->FindChild("Row2"), nullptr) << "no row is left hanging over the list";
}

TEST_F(ReorderableList, AddedElementsGetTheNextIndexAndClearingKeepsTheReferencePoints) {
    Build(2);
    SceneObject* extra = UiFactory::CreatePanel(canvasObject, "Extra", {1, 1, 1, 1});
    extra->GetComponent<RectTransform>()->SetSizeDelta({0, 50});
    // The null entry has to be tolerated. `extra` carries neither component beforehand, so the
    // ones checked below were added by this call, with index 2 following the 0 and 1 already in
    // use.
    list->AddElement(std::vector<SceneObject*>{extra, nullptr});
    EXPECT_EQ(extra->Parent(), content);
    EXPECT_EQ(list->Item(2), extra);
    ASSERT_NE(extra->GetComponent<ElementIndex>(), nullptr);
    EXPECT_EQ(extra->GetComponent<ElementIndex>()->Index, 2);
    ASSERT_NE(extra->GetComponent<ListElement>(), nullptr);
    EXPECT_EQ(extra->GetComponent<ListElement>()->orderableList.Get(), list);
    list->ClearElement();
    EXPECT_EQ(list->elementsCount(), 0);
    // Both counts are read with no frame after the clearing, so the rows must leave the content at
    // once and not at the end of a frame.
    EXPECT_EQ(content->ChildCount(), 2u) << "the two corner marks stay";
}

// Auto-scroll: 20 rows in a 300-unit view.
TEST_F(ReorderableList, TenUnitsBelowTheVisibleAreaScrollsAtTwoHundred) {
    // Twenty rows of 50 units make at least 1000 units of content for a view of 300, so there is
    // room to scroll.
    Build(20, false);
    ScrollRect* scroll = list->scrollRect.Get();
    const Rect view = list->viewportRect();
    list->UpdateDraggingPosition({view.Center().x, view.y - 10});
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 200.0f) << "below the view the content moves up";
    // Clears the speed set above; without this the zero expected on the edge could not be told
    // from a leftover 200.
    scroll->StopMovement();
    list->UpdateDraggingPosition({view.Center().x, view.y});
    EXPECT_EQ(scroll->Velocity(), Vector2(0.0f)) << "on the edge is inside";
    list->UpdateDraggingPosition({view.Center().x, view.YMax() + 5});
    // The speed grows with the distance outside the view, 20 for each unit: 10 below gave 200, and
    // 5 above gives -100.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, -100.0f);
}

TEST_F(ReorderableList, RowHeldBelowTheViewKeepsScrollingUntilTheEnd) {
    Build(20, false);
    ScrollRect* scroll = list->scrollRect.Get();
    const Vector2 from = HandleOf(3);
    Queue(InputEvent::Type::MouseDown, from);
    Frame();
    // One move both lifts the row and leaves the view. No further move is sent, so the scrolling
    // has to be renewed each frame from a pointer at rest.
    Queue(InputEvent::Type::MouseMove, {from.x, list->viewportRect().y - 40});
    Frame();
    ASSERT_NE(list->GetDummy(), nullptr);
    Frame(180);  // three seconds resting there
    // A vertical position of 1 is the top end and 0 the bottom.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f) << "the list scrolled to its bottom end";
    Queue(InputEvent::Type::MouseUp, {from.x, list->viewportRect().y - 40});
    Frame();
    // Row3 lands at the end only if its slot was worked out again as the content moved beneath the
    // still pointer.
    EXPECT_EQ(Order().back(), "Row3") << "dropped into the last slot";
}
