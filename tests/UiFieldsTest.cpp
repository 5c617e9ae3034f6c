// Input fields and drop-downs: editing typed text, submitting, and choosing an option.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {
using UiFields = UiScene;
}  // namespace

TEST_F(UiFields, InputFieldEditsTextTypedThroughTheInput) {
    SceneObject* o = UiFactory::CreateInputField(canvasObject, "Name", "Design name");
    Place(o, 100, 300, 300, 50);
    auto* field = o->GetComponent<InputField>();
    // Every call is kept, so the comparison of ends further down also fails if one edit reports
    // its end twice.
    std::vector<std::string> changes, ends;
    field->m_OnValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->m_OnEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Frame();
    auto* placeholder = o->FindChild("Placeholder")->GetComponent<Text>();
    EXPECT_TRUE(placeholder->IsEnabled());

    Type("ignored");  // not focused yet
    EXPECT_EQ(field->GetText(), "");
    Tap({200, 325});
    EXPECT_TRUE(field->IsFocused());
    Type("house");
    EXPECT_EQ(field->GetText(), "house");
    EXPECT_FALSE(placeholder->IsEnabled());
    // "house" becomes "houses", and the two backspaces then take it back through "house" to
    // "hous".
    Type("s\b\b");  // typed, then two backspaces
    EXPECT_EQ(field->GetText(), "hous");
    Type("é");  // a two-byte character is one code point for the caret and backspace
    EXPECT_EQ(field->GetText(), "housé");
    // In UTF-8 the é is two bytes. A backspace that removed a single byte would leave half a
    // character behind, and the text would not equal "hous".
    Type("\b");
    EXPECT_EQ(field->GetText(), "hous");
    EXPECT_EQ(o->FindChild("Text")->GetComponent<Text>()->GetText(), "hous");
    EXPECT_EQ(changes.back(), "hous");
    // The window's Backspace key does what "\b" does.
    InputEvent key = Event(InputEvent::Type::KeyDown);
    key.key = Key::Backspace;
    input->QueueEvent(key);
    Frame();
    EXPECT_EQ(field->GetText(), "hou");
    // Puts back the letter the key removed, since the checks after the edit expect "hous".
    Type("s");

    Tap({700, 50});  // pressing elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"hous"});
    Type("x");
    EXPECT_EQ(field->GetText(), "hous");

    // Text set from code needs no focus, and the visible Text child must follow it at once,
    // without a frame in between.
    field->SetText("bloq_20240131235959");
    EXPECT_EQ(field->GetText(), "bloq_20240131235959");
    EXPECT_EQ(o->FindChild("Text")->GetComponent<Text>()->GetText(), "bloq_20240131235959");
}

TEST_F(UiFields, InputFieldSubmitsOnEnterAndKeepsItsLimit) {
    SceneObject* o = UiFactory::CreateInputField(canvasObject, "Name", "");
    Place(o, 100, 300, 300, 50);
    auto* field = o->GetComponent<InputField>();
    field->m_CharacterLimit = 4;
    std::vector<std::string> submitted;
    field->m_OnSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    Frame();
    Tap({200, 325});
    // Six characters are typed against a limit of 4: "abcd" stays and "ef" is dropped.
    Type("abcdef");
    EXPECT_EQ(field->GetText(), "abcd");
    // The carriage return acts as Enter: it submits and is not added to the text. Submitting also
    // ends the focus and clears the event system's selection.
    Type("\r");
    EXPECT_EQ(submitted, std::vector<std::string>{"abcd"});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);
}

TEST_F(UiFields, DropdownChangesItsSelectedIndex) {
    SceneObject* o = UiFactory::CreateDropdown(canvasObject, "CameraMode", {"Perspective", "Orthographic"});
    Place(o, 100, 400, 300, 50);
    auto* dropdown = o->GetComponent<Dropdown>();
    std::vector<int> values;
    dropdown->m_OnValueChanged.AddListener([&](int v) { values.push_back(v); });
    // The listener is already attached, so this change from code is reported too and becomes the
    // first entry, 1, in values.
    dropdown->SetValue(1);
    EXPECT_EQ(o->FindChild("Label")->GetComponent<Text>()->GetText(), "Orthographic");
    Frame();

    Tap({250, 425});
    ASSERT_TRUE(dropdown->IsExpanded());
    SceneObject* item0 = dropdown->ListObject()->FindChild("Item 0");
    ASSERT_NE(item0, nullptr);
    // The list was only just opened; this frame lays it out, so that the item's rectangle read
    // next is where the tap has to go.
    Frame();
    const Vector2 at = item0->GetComponent<RectTransform>()->WorldRect().Center();
    EXPECT_LT(at.y, 400);  // the list opens below the control
    Tap(at);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_FALSE(dropdown->IsExpanded());
    // The 1 came from SetValue and the 0 from the tap on "Item 0", whose number is the option's
    // index, counted from zero.
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
    EXPECT_EQ(o->FindChild("Label")->GetComponent<Text>()->GetText(), "Perspective");

    // A press beside the open list closes it and changes nothing.
    Tap({250, 425});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({700, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(values.size(), 2u);
    // Setting the index from code clamps it to the options.
    dropdown->SetValue(9);
    // There are two options, so the highest index is 1 and the 9 ends there.
    EXPECT_EQ(dropdown->Value(), 1);
}
