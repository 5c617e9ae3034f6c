// Pointer events through the Input module's injector path: clicks, drags, hover, handler lookup up
// the hierarchy, pointer ids, and bound listeners of copied templates.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {

using UiEvents = UiScene;

// Records the events that reach it, with the pointer id of each.
class Recorder : public ComponentOf<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    static constexpr const char* kTypeName = "Recorder";
    // While this stays null, Note() still stores the pointer id and skips the text entry. The
    // pointer id test relies on that and sets no log.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Starts at a value that no test here uses as a pointer id (-1 for the mouse, 0 to 2 for
    // fingers), so a Recorder that was never reached cannot pass an id check by accident.
    int lastPointerId = 99;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
    // The three handlers end here. The entry joins tag and event name, so a Recorder tagged
    // "middle" adds "middle:down" on a press. The id is stored before the log is checked, so it is
    // kept in either case.
    void Note(const char* what, PointerEventData& e) {
        lastPointerId = e.pointerId;
        if (log) log->push_back(tag + ":" + what);
    }
};

// Receives bound button events.
class Receiver : public ComponentOf<Receiver> {
public:
    static constexpr const char* kTypeName = "Receiver";
    // Both handlers append instead of overwriting, so a listener called twice shows up as a second
    // element.
    std::vector<int> values;
    std::vector<SceneObject*> objects;
    void OnClickValue(int value) { values.push_back(value); }
    void OnClickObject(SceneObject* object) { objects.push_back(object); }
};

}  // namespace

// The counters are never reset, so each expectation is a running total: one mouse click, then a
// touch, a tap within one frame and a cancelled touch. A step inserted in the middle shifts the
// numbers of the steps after it.
TEST_F(UiEvents, PressAndReleaseOnAButtonIsOneClickForMouseAndTouch) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    auto* button = o->GetComponent<Button>();
    int clicks = 0, downs = 0, ups = 0;
    button->m_OnClick.AddListener([&] { ++clicks; });
    button->m_OnPointerDown.AddListener([&] { ++downs; });
    button->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();

    MouseDown({150, 120});
    // No Frame() stands between the press and this check: MouseDown has already had the event
    // dispatched when it returns. Touches sent with Queue wait for the next Frame().
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    // Frames that pass while the button is held must add no press. An extra one would show in the
    // downs total of 2 after the touch.
    Frame(3);  // held still
    MouseUp({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ups, 1);

    Queue(InputEvent::Type::TouchDown, {110, 110}, 0);
    Frame();
    Queue(InputEvent::Type::TouchUp, {110, 110}, 0);
    Frame();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    // A lifted finger leaves nothing highlighted.
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Normal);
    // Down and up within one frame is still a tap.
    Queue(InputEvent::Type::TouchDown, {110, 110}, 2);
    Queue(InputEvent::Type::TouchUp, {110, 110}, 2);
    Frame();
    EXPECT_EQ(clicks, 3);
    // A lifted finger still counts in the frame of its release, so this frame lets finger 2 go
    // before the next touch starts.
    Frame();
    // A touch the system cancels ends the press without a click.
    Queue(InputEvent::Type::TouchDown, {110, 110}, 0);
    Frame();
    Queue(InputEvent::Type::TouchCancel, {110, 110}, 0);
    Frame();
    EXPECT_EQ(clicks, 3);
    // Four presses have ended: the mouse, finger 0, finger 2 and the cancelled touch. Clicks stay
    // at 3, because a cancel sends the pointer up but no click.
    EXPECT_EQ(ups, 4);
}

TEST_F(UiEvents, HidingAPressedButtonEndsItsPress) {
    // A held repeat button that disappears must not keep repeating.
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Zoom", "+");
    Place(o, 100, 100, 120, 50);
    int downs = 0, ups = 0;
    o->GetComponent<Button>()->m_OnPointerDown.AddListener([&] { ++downs; });
    o->GetComponent<Button>()->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();
    MouseDown({150, 120});
    o->SetActive(false);
    // The up event comes out of SetActive(false) itself, since no frame has run since. A listener
    // can therefore be called in the middle of the code that hides the button.
    EXPECT_EQ(ups, 1);
    // The real release arrives after the press has already ended, so it must not send a second up:
    // ups stays at 1.
    MouseUp({150, 120});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(UiEvents, ReleaseOutsideTheButtonIsNoClick) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    int clicks = 0, ups = 0;
    o->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    o->GetComponent<Button>()->m_OnPointerUp.AddListener([&] { ++ups; });
    Frame();
    // The button covers x 100 to 220 and y 100 to 150, so the pointer starts on it and is released
    // well outside.
    MouseDrag({150, 120}, {400, 400}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);  // the press still ends
}

TEST_F(UiEvents, PressMovedPastTheDragThresholdIsADragAndNoClick) {
    SceneObject* view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
    Place(view, 100, 100, 300, 300);
    SceneObject* content = view->FindChild("Viewport/Content");
    int clicks = 0;
    // Ten rows of 60 make 600 units of content in a view 300 high, so the list has room to move.
    // With five rows or fewer it could all fit, and the position check at the end would lose its
    // meaning. All rows share one counter, so a click on the wrong row is noticed too.
    for (int i = 0; i < 10; ++i) {
        SceneObject* row = UiFactory::CreateButton(content, "Row", "Row");
        row->GetComponent<RectTransform>()->SetSizeDelta({0, 60});
        row->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    }
    Frame();
    auto* scroll = view->GetComponent<ScrollRect>();
    // Read after Frame(), when the rows have been laid out, and before any pointer input, so that
    // the drag can be compared with it.
    const float before = scroll->VerticalNormalizedPosition();

    // 6 pixels stays under the 10-pixel threshold: a tap.
    MouseDrag({250, 300}, {250, 306}, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->IsDragging());

    // 40 pixels is a drag: the list moves, the row under the finger is not clicked.
    MouseDown({250, 300});
    // Moves to y 310, 320, 330 and 340 with the button still held, so the drag state can be
    // examined before the release clears it.
    for (int i = 1; i <= 4; ++i) MouseMove({250, 300.0f + 10 * i});
    EXPECT_TRUE(scroll->IsDragging());
    const auto* data = Events().GetPointerEventData(-1);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->dragging);
    // The press landed on a row, yet the drag belongs to the view: the search for a drag handler
    // goes up from the row to the object with the ScrollRect.
    EXPECT_EQ(data->pointerDrag.Get(), view);
    MouseUp({250, 340});
    EXPECT_EQ(clicks, 1);
    // The pointer went up by 40, which pulls later rows into sight, and the normalized position
    // falls as the list moves towards its end.
    EXPECT_LT(scroll->VerticalNormalizedPosition(), before);
}

TEST_F(UiEvents, DragThresholdScalesWithTheCanvas) {
    canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->m_ScaleFactor = 2;
    SceneObject* view = UiFactory::CreateScrollView(canvasObject, "List", Axis::Vertical);
    // These are canvas units. At scale 2 the view covers pixels 100 to 500 both ways, so the press
    // at (200, 300) below falls inside it.
    Place(view, 50, 50, 200, 200);
    SceneObject* content = view->FindChild("Viewport/Content");
    for (int i = 0; i < 10; ++i) UiFactory::CreatePanel(content, "Row", {1, 1, 1, 1})->GetComponent<RectTransform>()->SetSizeDelta({0, 50});
    Frame();
    auto* scroll = view->GetComponent<ScrollRect>();
    // 10 units at scale 2 are 20 pixels: 15 pixels is not yet a drag, 25 pixels is.
    MouseDown({200, 300});
    // Moves are measured from the press at y 300: 15 pixels are 7.5 units, under the threshold of
    // 10, and the next move to 325 makes 12.5 units, which is over it.
    MouseMove({200, 315});
    EXPECT_FALSE(scroll->IsDragging());
    MouseMove({200, 325});
    EXPECT_TRUE(scroll->IsDragging());
    MouseUp({200, 325});
}

TEST_F(UiEvents, NonInteractableButtonTakesNoClick) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    auto* button = o->GetComponent<Button>();
    int clicks = 0, downs = 0;
    button->m_OnClick.AddListener([&] { ++clicks; });
    button->m_OnPointerDown.AddListener([&] { ++downs; });
    button->SetInteractable(false);
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    // It still covers what lies behind it.
    MouseDown({150, 120});
    EXPECT_TRUE(Events().IsPointerOverGameObject(-1));
    MouseUp({150, 120});
    button->SetInteractable(true);
    // The same point and the same listeners now give a click, which shows that the zeros above
    // came from the disabled state and not from a tap that missed.
    Tap({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvents, EventsGoToTheNearestHandlerUpTheHierarchy) {
    std::vector<std::string> log;
    SceneObject* outer = UiFactory::CreatePanel(canvasObject, "Outer", {1, 1, 1, 1});
    Place(outer, 0, 0, 400, 400);
    SceneObject* middle = UiFactory::CreateObject(outer, "Middle");
    // Positions add up through the parents: Leaf starts at 50 + 10 = 60 and ends at 110, so (70,
    // 70) lies on it. Middle ends at 250, so (350, 350) is on Outer alone.
    Place(middle, 50, 50, 200, 200);
    SceneObject* leaf = UiFactory::CreatePanel(middle, "Leaf", {1, 0, 0, 1});  // a graphic, no handler
    Place(leaf, 10, 10, 50, 50);
    // Both recorders write to one log, so the full comparison also proves that the event stops at
    // the first handler found: an "outer" entry after the "middle" ones would fail it.
    auto* outerRec = outer->AddComponent<Recorder>();
    outerRec->log = &log;
    outerRec->tag = "outer";
    auto* middleRec = middle->AddComponent<Recorder>();
    middleRec->log = &log;
    middleRec->tag = "middle";
    Frame();

    Tap({70, 70});  // on the leaf: its nearest handler is on Middle
    EXPECT_EQ(log, (std::vector<std::string>{"middle:down", "middle:up", "middle:click"}));
    log.clear();
    Tap({350, 350});  // on Outer's own graphic
    EXPECT_EQ(log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));
    log.clear();
    middleRec->SetEnabled(false);  // a disabled handler passes the event on
    Tap({70, 70});
    EXPECT_EQ(log, (std::vector<std::string>{"outer:down", "outer:up", "outer:click"}));
}

TEST(UiEventsDeathTest, ANinthHandlerOfOneEventOnOneObjectStopsTheProgram) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Crowded");
    std::vector<std::string> log;
    // Fills the object exactly to the limit, which must still work. The check for 8 entries and
    // the expected message below spell the number out, so a change of the constant has to be
    // carried over to both.
    for (int i = 0; i < ExecuteEvents::kMaxHandlersPerObject; ++i) o->AddComponent<Recorder>()->log = &log;
    PointerEventData e;
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(o, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }));
    EXPECT_EQ(log.size(), 8u);
    o->AddComponent<Recorder>();
    // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
    // so the test program itself carries on. The ninth Recorder needs no log, as the call ends in
    // the stop.
    EXPECT_DEATH(ExecuteEvents::Execute<IPointerClickHandler>(o, [&](IPointerClickHandler& h) { h.OnPointerClick(e); }),
                 "more than 8 handlers");
}

TEST_F(UiEvents, PointerIdsAreMinusOneForTheMouseAndTheFingerIdForTouches) {
    SceneObject* panel = UiFactory::CreatePanel(canvasObject, "Panel", {1, 1, 1, 1});
    Place(panel, 0, 0, 400, 400);
    auto* rec = panel->AddComponent<Recorder>();
    Frame();
    Tap({100, 100});
    EXPECT_EQ(rec->lastPointerId, -1);
    Queue(InputEvent::Type::TouchDown, {100, 100}, 0);
    Queue(InputEvent::Type::TouchDown, {200, 200}, 1);
    Frame();
    // Finger 1 went down last and is still held, so an id of 0 after this release can only come
    // from the finger that was lifted.
    Queue(InputEvent::Type::TouchUp, {100, 100}, 0);
    Frame();
    EXPECT_EQ(rec->lastPointerId, 0);
    Queue(InputEvent::Type::TouchUp, {200, 200}, 1);
    Frame();
    EXPECT_EQ(rec->lastPointerId, 1);
}

TEST_F(UiEvents, FingerOverAButtonIsOverTheInterfaceAndOverNothingIsNot) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    Frame();
    // Finger 0 is on the button, which covers 100 to 220 by 100 to 150, and finger 1 is over empty
    // screen. Each id has to be answered for its own finger.
    Queue(InputEvent::Type::TouchDown, {150, 120}, 0);
    Queue(InputEvent::Type::TouchDown, {600, 500}, 1);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_FALSE(Events().IsPointerOverGameObject(1));
    EXPECT_FALSE(Events().IsPointerOverGameObject(7));  // no such finger
    // The finger that lifts off the button still counts in its last frame, then is gone.
    Queue(InputEvent::Type::TouchUp, {150, 120}, 0);
    Frame();
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    Frame();
    EXPECT_FALSE(Events().IsPointerOverGameObject(0));
    // Graphics that take no hits do not count.
    o->GetComponent<UiImage>()->m_RaycastTarget = false;
    // Finger 1 has been held since the start, so a move is enough to bring it onto the button. Its
    // position alone would now count as over the interface.
    Queue(InputEvent::Type::TouchMove, {150, 120}, 1);
    Frame();
    EXPECT_FALSE(Events().IsPointerOverGameObject(1));
}

TEST_F(UiEvents, WithoutAnEventSystemNothingIsDispatched) {
    SceneObject* o = UiFactory::CreateButton(canvasObject, "Button", "OK");
    Place(o, 100, 100, 120, 50);
    int clicks = 0;
    o->GetComponent<Button>()->m_OnClick.AddListener([&] { ++clicks; });
    eventSystemObject->SetActive(false);
    Frame();
    // Confirms that an inactive event system is not found as the current one, so the missing click
    // below has this cause.
    EXPECT_EQ(EventSystem::Current(scene), nullptr);
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiEvents, LaterSiblingsAndHigherCanvasesTakeHitsFirst) {
    SceneObject* back = UiFactory::CreateButton(canvasObject, "Back", "Back");
    Place(back, 100, 100, 200, 100);
    SceneObject* front = UiFactory::CreateButton(canvasObject, "Front", "Front");
    // Back covers x 100 to 300 and y 100 to 200, Front x 150 to 350 and y 120 to 220, so the point
    // (200, 150) lies in both and only their order decides.
    Place(front, 150, 120, 200, 100);
    Frame();
    RaycastResult hit;
    UiModule& ui = scene.GetModule<UiModule>();
    ASSERT_TRUE(ui.Raycast({200, 150}, hit));
    EXPECT_EQ(hit.object.Get(), front);
    SceneObject* overlay = UiFactory::CreateCanvas(scene, "Overlay");
    overlay->GetComponent<Canvas>()->m_SortingOrder = 5;
    overlay->GetComponent<Canvas>()->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    SceneObject* top = UiFactory::CreatePanel(overlay, "Top", {0, 0, 0, 0.5f});
    Place(top, 0, 0, 800, 600);
    // The new canvas and its panel need a frame before the raycast can be asked about them. The
    // panel is half transparent and takes the hit all the same.
    Frame();
    ASSERT_TRUE(ui.Raycast({200, 150}, hit));
    EXPECT_EQ(hit.object.Get(), top);
}

TEST_F(UiEvents, BoundListenersFollowTheCopyOfATemplate) {
    // A file button bound with its own object as argument: the copy passes the copy.
    SceneObject* holder = scene.CreateObject("Holder");
    auto* receiver = holder->AddComponent<Receiver>();
    SceneObject* templateRoot = scene.CreateTemplate("ButtonTemplate");
    templateRoot->AddComponent<RectTransform>();
    SceneObject* buttonTemplate = UiFactory::CreateButton(templateRoot, "FileButton", "File");
    auto* tb = buttonTemplate->GetComponent<Button>();
    // The argument is an object inside what gets copied, so Instantiate has to replace it with the
    // copy. The receiver lies outside the template and stays the same, and the plain number 7
    // below is passed on unchanged.
    tb->m_OnClick.AddListener(receiver, &Receiver::OnClickObject, buttonTemplate);
    tb->m_OnClick.AddListener(receiver, &Receiver::OnClickValue, 7);

    SceneObject* copy = scene.Instantiate(*buttonTemplate, canvasObject);
    Place(copy, 300, 300, 100, 50);
    Frame();
    Tap({350, 320});
    // Stops the test before the index below could read an empty list. A size of exactly 1 also
    // shows that the copy's click did not call the template's listener as well.
    ASSERT_EQ(receiver->objects.size(), 1u);
    EXPECT_EQ(receiver->objects[0], copy);
    EXPECT_EQ(receiver->values, std::vector<int>{7});
    // The copy's tint target is the copy's own image.
    EXPECT_EQ(copy->GetComponent<Button>()->m_TargetGraphic.Get(), copy->GetComponent<UiImage>());
    // A listener whose target is gone is skipped.
    scene.Destroy(holder, Scene::When::Now);
    // The receiver went with its holder and must not be read from here on. The tap has no
    // expectation after it: it passes if the click gets by the dead listener without a crash.
    Tap({350, 320});
}

TEST_F(UiEvents, EnterAndTheBackKeyAnswerTheDialogShownLastAndAreUsedUp) {
    // The button listeners keep a reference to their Dialog, so these objects must stay where they
    // are for as long as the buttons can be clicked.
    struct Dialog {
        SceneObject* panel;
        int ok = 0, cancel = 0;
    };
    // Two dialogs with OK and Cancel, and one with neither (a menu that leaves the back key to the scene).
    auto make = [&](const char* name, bool buttons, Dialog& d) {
        d.panel = UiFactory::CreatePanel(canvasObject, name, Color{1, 1, 1, 1});
        auto* dialog = d.panel->AddComponent<DialogPanel>();
        if (buttons) {
            auto* ok = UiFactory::CreateButton(d.panel, "OK", "OK")->GetComponent<Button>();
            auto* cancel = UiFactory::CreateButton(d.panel, "Cancel", "Cancel")->GetComponent<Button>();
            ok->m_OnClick.AddListener([&d] { ++d.ok; });
            cancel->m_OnClick.AddListener([&d] { ++d.cancel; });
            dialog->m_SubmitButton = ok;
            dialog->m_CancelButton = cancel;
        }
        // All three start hidden, so the order in which they are shown is set by the SetActive
        // calls below and not by the order in which they were made.
        d.panel->SetActive(false);
    };
    Dialog first, second, menu;
    make("First", true, first);
    make("Second", true, second);
    make("Menu", false, menu);
    // What the scene's steps see of the keys after the dialogs had theirs.
    bool backSeen = false, enterSeen = false;
    // Queues one key and runs one frame, then reads what the input still reports. A key that a
    // dialog used reads as not pressed.
    auto press = [&](Key key) {
        InputEvent e = Event(InputEvent::Type::KeyDown);
        e.key = key;
        input->QueueEvent(e);
        Frame();
        backSeen = input->BackPressedThisFrame();
        enterSeen = input->KeyPressedThisFrame(Key::Enter);
    };

    // Second is shown before First, the reverse of the order they were made in, so an answer that
    // went by creation order would fail the checks below.
    second.panel->SetActive(true);
    first.panel->SetActive(true);
    EXPECT_EQ(first.panel->SiblingIndex(), static_cast<int>(canvasObject->ChildCount()) - 1)
        << "drawn over the rest and hit first, as a control made after it would otherwise be";
    press(Key::Enter);
    EXPECT_EQ(first.ok, 1) << "the one shown last is on top";
    EXPECT_EQ(second.ok, 0);
    EXPECT_FALSE(enterSeen);
    // With First hidden, Second is the last one still showing and gets the keys again.
    first.panel->SetActive(false);
    press(Key::Back);
    EXPECT_EQ(second.cancel, 1);
    EXPECT_FALSE(backSeen) << "the dialog used the key";

    // Not interactable: the key is used up, the button not clicked.
    second.panel->FindChild("OK")->GetComponent<Button>()->SetInteractable(false);
    press(Key::Enter);
    EXPECT_EQ(second.ok, 0);

    menu.panel->SetActive(true);
    // Menu was shown after Second and has no Cancel button. The key goes on to the scene and not
    // down to Second, whose count stays at 1.
    press(Key::Back);
    EXPECT_TRUE(backSeen) << "a dialog without a Cancel button leaves the back key alone";
    EXPECT_EQ(second.cancel, 1);

    menu.panel->SetActive(false);
    second.panel->SetActive(false);
    press(Key::Back);
    EXPECT_TRUE(backSeen) << "no dialog showing";
}
