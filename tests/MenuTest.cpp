// The main menu and its dialogs end to end: opening it releases the selection, the new-design
// question, the settings, the rating prompt with the store page, the screenshot handed to the share
// sheet, the keyboard's shortcuts and dialog keys, and quitting from the menu.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <thread>

#include "dialogs/RawImageMenu.h"
#include "dialogs/RawImageQuestionLike.h"
#include "controls/WindowTitle.h"
#include "files/DesignFile.h"
#include "dialogs/FileBrowser.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DeviceServices.h"
#include "platform/input/Input.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/io/LocalTime.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Tags.h"
#include "tests/BinaryFixture.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {

// The trailing slash lets a test append an entry's name directly. The back control is not below
// this path: it sits on the card, so the tests write its path out.
const std::string kMenu = "Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/";

// What the device services were asked to do.
struct DeviceCalls {
    // Kept in call order and compared as a whole, so a page opened twice fails a test just as a
    // wrong page does.
    std::vector<std::string> urls;
    std::vector<ShareRequest> shares;
};
// Holds a reference instead of a list of its own: the handler itself is given away to the device
// services as a unique_ptr, and the test reads the result from the fixture.
class RecordingUrls : public UrlHandler {
public:
    explicit RecordingUrls(DeviceCalls& calls) : m_calls(calls) {}
    // Returns true and leaves the second argument untouched, so the caller goes on as if the page
    // had opened.
    bool OpenUrl(const std::string& url, std::string&) override {
        m_calls.urls.push_back(url);
        return true;
    }

private:
    DeviceCalls& m_calls;
};
class RecordingShare : public ShareSheet {
public:
    explicit RecordingShare(DeviceCalls& calls) : m_calls(calls) {}
    // Stores a copy, so the path, subject and text can still be compared after the script that
    // shared them has finished.
    bool Share(const ShareRequest& request, std::string&) override {
        m_calls.shares.push_back(request);
        return true;
    }

private:
    DeviceCalls& m_calls;
};

class MainMenu : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        DeviceServices& device = m_scene->GetModule<DeviceServices>();
        device.Install(std::make_unique<RecordingUrls>(calls));
        device.Install(std::make_unique<RecordingShare>(calls));
    }
    json Panels() { return State()["panels"]; }
    bool Showing(const std::string& panel) {
        for (const json& p : Panels())
            if (p == panel) return true;
        return false;
    }
    // The host would end after the last frame.
    bool Quitting() { return m_scene->GetModule<Input>().Quitting(); }
    int Prefs(const char* key, int fallback = -99) { return Preferences::Shared().GetInt(key, fallback); }
    int Snapshots() { return State()["history"]["count"]; }

    DeviceCalls calls;
};

using Settings = MainMenu;
using RatingPrompt = MainMenu;
using Shortcuts = MainMenu;

}  // namespace

// Opens the menu twice, first with a selection that was not moved and then with one that was. Both
// openings must release the selection, but the second alone may add a snapshot.
TEST_F(MainMenu, OpeningReleasesTheSelectionAndRecordsAnUndoStepOnlyAfterAMove) {
    // Two added blocks and the starting state make the 3 snapshots asserted next. After the click
    // on Mode3, a tap on a block selects it, as the next assertion shows.
    Run(Tap({0.5f, 0, 0.5f}) + Tap({2.5f, 0, 0.5f}) + "frames 1\nclick Canvas/ButtonMode/Mode3\n");
    ASSERT_EQ(Snapshots(), 3);
    Run(Tap({0.5f, 0.5f, 0.5f}) + "frames 1\n");
    ASSERT_EQ(State()["selection"].size(), 1u);

    Run("click Canvas/ButtonMenu\nframes 1\n");
    EXPECT_TRUE(State()["selection"].empty());
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    EXPECT_EQ(Snapshots(), 3) << "nothing moved: no undo step";

    Run("click Canvas/RawImageMenu/Card/ButtonBack\n");
    // Opening the menu released the selection, so the block has to be picked again. The button's
    // path is built from the enum value, so it follows a renumbering of the select modes.
    Run(Tap({0.5f, 0.5f, 0.5f}) + "frames 1\nclick Canvas/ButtonSelectMode/SelectMode" +
        std::to_string(SceneManager::SELECT_MOVE) + "\nframes 1\n");
    ASSERT_EQ(State()["selection"].size(), 1u);
    // One step up by a tap on the upward arrow: the move's undo step is due, not yet taken.
    const json up = State()["handles"]["Button_Move_Y_plus"];
    // The handle's screen position is indexed as x and y below, so the test has to stop here if
    // the arrow is not showing.
    ASSERT_TRUE(up.is_array());
    Run("tap " + std::to_string(up[0].get<float>()) + " " + std::to_string(up[1].get<float>()) + "\nframes 1\n");
    ASSERT_EQ(Snapshots(), 3);
    Run("click Canvas/ButtonMenu\nframes 1\n");
    EXPECT_TRUE(State()["selection"].empty());
    EXPECT_EQ(Snapshots(), 4) << "the move is recorded before the menu opens";
    // The block stood at height 0.5, and one tap on the arrow raises it by one cell to 1.5.
    // Releasing it must not put it back.
    EXPECT_EQ(State()["blocks"][0]["pos"][1], 1.5) << "and the block stays where it was moved";
}

TEST_F(MainMenu, ANewDesignIsAskedForFirstAndCancelGoesBackToTheMenu) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    ASSERT_TRUE(manager->SaveBlockFile("house"));
    Run("click Canvas/ButtonMenu\nclick " + kMenu + "ButtonFileNew\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileNew"})) << "with nothing unsaved, the confirmation";
    Run("click Canvas/RawImageFileNew/Card/Buttons/ButtonCancel\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    EXPECT_EQ(State()["blocks"].size(), 1u);

    Run("click " + kMenu + "ButtonFileNew\nclick Canvas/RawImageFileNew/Card/Buttons/ButtonOK\nframes 2\n");
    const json s = State();
    EXPECT_TRUE(s["panels"].empty()) << "back in the editing scene";
    EXPECT_TRUE(s["blocks"].empty());
    EXPECT_EQ(s["fileName"], "");
    EXPECT_EQ(s["history"]["count"], 1);
    EXPECT_FALSE(s["unsaved"]) << "an empty new design has nothing to lose";
}

// Open, New and Exit with unsaved changes ask one question; Cancel changes nothing, Don't save goes
// on, Save goes on once the save dialog saved.
TEST_F(MainMenu, UnsavedChangesAskOneQuestionBeforeOpenNewAndExit) {
    const std::string question = "Canvas/RawImageFileUnsaved/Card/Body/Answers/";
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    ASSERT_TRUE(State()["unsaved"]);
    struct Case {
        const char* entry;
        const char* answer;
        std::vector<std::string> panels;  // after the answer
        size_t blocks;
    };
    const Case cases[] = {
        {"ButtonFileOpen", "ButtonCancel", {"RawImageMenu"}, 1},
        {"ButtonFileNew", "ButtonCancel", {"RawImageMenu"}, 1},
        {"ButtonExit", "ButtonCancel", {"RawImageMenu"}, 1},
        {"ButtonFileOpen", "ButtonDontSave", {"RawImageFileOpen"}, 1},
        {"ButtonFileNew", "ButtonDontSave", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.answer);
        if (State()["blocks"].empty()) Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
        if (Panels().empty()) Run("click Canvas/ButtonMenu\n");
        if (!Showing("RawImageMenu")) Run("click Canvas/RawImageFileOpen/Card/ButtonBack\n");
        Run("click " + kMenu + c.entry + "\nframes 1\n");
        EXPECT_EQ(Panels(), json::array({"RawImageMenu", "RawImageFileUnsaved"})) << "one question, over the menu";
        Run("click " + question + c.answer + "\nframes 2\n");
        EXPECT_EQ(Panels(), json(c.panels));
        EXPECT_EQ(State()["blocks"].size(), c.blocks);
        EXPECT_FALSE(Quitting());
    }

    // Save: the save dialog, and once it saved, the new design.
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\nclick Canvas/ButtonMenu\nclick " + kMenu + "ButtonFileNew\n");
    Run("click " + question + "ButtonSave\nframes 1\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileSave"}));
    Run("click Canvas/RawImageFileSave/Card/Body/Name/ButtonClear\ntype cabin\n"
        "click Canvas/RawImageFileSave/Card/Body/Name/Buttons/ButtonOK\nframes 2\n");
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(State()["blocks"].empty()) << "the new design came after the save";
    EXPECT_TRUE(Files::Exists(m_data.File("cabin.bq")));

    // A save dialog cancelled drops the step; Exit with Don't save quits.
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\nclick Canvas/ButtonMenu\nclick " + kMenu + "ButtonExit\n");
    Run("click " + question + "ButtonSave\nclick Canvas/RawImageFileSave/Card/Body/Name/Buttons/ButtonCancel\nframes 2\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    EXPECT_FALSE(Quitting());
    Run("click " + kMenu + "ButtonExit\nclick " + question + "ButtonDontSave\nframes 1\n");
    EXPECT_TRUE(Quitting());
}

// With nothing unsaved Open and Exit ask nothing; closing the window with unsaved changes asks and
// keeps the window open until the answer.
TEST_F(MainMenu, NothingUnsavedAsksNothingAndTheWindowsCloseButtonAsksWhenThereIs) {
    Run("click Canvas/ButtonMenu\nclick " + kMenu + "ButtonFileOpen\nframes 1\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));
    Run("click Canvas/RawImageFileOpen/Card/ButtonBack\nclick " + kMenu + "ButtonExit\nframes 1\n");
    EXPECT_TRUE(Quitting());

    TearDown();
    SetUp();
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\nclose\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileUnsaved"}));
    EXPECT_FALSE(Quitting()) << "the window stays open";
    Run("close\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileUnsaved"})) << "a second close keeps the one question";
    Run("click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonCancel\nframes 1\n");
    EXPECT_TRUE(Panels().empty());
    EXPECT_FALSE(Quitting());
    Run("close\nclick Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 1\n");
    EXPECT_TRUE(Quitting());

    TearDown();
    SetUp();
    Run("close\n");
    EXPECT_TRUE(Quitting()) << "nothing unsaved: the window closes at once";
}

// Runs the entries through a table. Every round has to begin with the menu as the one open panel,
// which the clean-up at the end of the loop body provides.
TEST_F(MainMenu, EachEntryShowsItsDialogAndTheBackControlClosesTheMenu) {
    struct Case {
        const char* entry;
        json panels;
    };
    // The inner braces build a JSON array of one name and not a plain string, which is the form
    // Panels() returns.
    const Case cases[] = {
        {"ButtonSetting", {"RawImageSetting"}},
        {"ButtonLike", {"RawImageQuestionLike"}},
        {"ButtonScreenshot", {"RawImageMenu"}},  // the menu stays open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Shows the menu directly, because the round before hid it. The way through ButtonMenu and
        // the back control is checked once, after the loop.
        RunInFrame([&] { manager->m_RawImageMenu->SetActive(true); });
        Run(std::string("click ") + kMenu + c.entry + "\n");
        EXPECT_EQ(Panels(), c.panels);
        // Hides all three panels whichever one the entry left open; otherwise a dialog from this
        // round would turn up in the next round's list.
        RunInFrame([&] {
            for (const char* panel : {"RawImageSetting", "RawImageQuestionLike", "RawImageMenu"})
                m_editor.canvas->FindChild(panel)->SetActive(false);
        });
    }
    Run("click Canvas/ButtonMenu\nclick Canvas/RawImageMenu/Card/ButtonBack\n");
    EXPECT_TRUE(Panels().empty());
}

// Goes through the dialog twice with the same choice, so the closing button is the one difference
// between storing 0 and storing nothing.
TEST_F(Settings, OkStoresTheChosenProjectionAndCancelStoresNothing) {
    const std::string open = "click Canvas/ButtonMenu\nclick " + kMenu + "ButtonSetting\n";
    const std::string dropdown = "Canvas/RawImageSetting/Card/Body/DropdownCameraMode";
    Run(open);
    // On first use the orthographic option shows, although nothing is stored.
    EXPECT_EQ(TreeText(dropdown + "/Label"), "Orthographic");
    // Picks the entry that is not showing before cancelling. With the shown one left in place, a
    // Cancel that stored it by mistake would not change the camera.
    Run("click " + dropdown + "\nclick Canvas/Dropdown List/Item 0\nclick Canvas/RawImageSetting/Card/Buttons/ButtonCancel\n");
    EXPECT_EQ(Prefs("CameraMode"), -99) << "Cancel stores nothing";
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    EXPECT_TRUE(State()["camera"]["orthographic"]);

    // Starts from the menu that Cancel returned to. Item 0 is the perspective entry: once it is
    // confirmed, the stored value is 0 and the camera stops being orthographic.
    Run("click " + kMenu + "ButtonSetting\nclick " + dropdown +
        "\nclick Canvas/Dropdown List/Item 0\nclick Canvas/RawImageSetting/Card/Buttons/ButtonOK\nframes 1\n");
    EXPECT_EQ(Prefs("CameraMode"), 0);
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    Run("click Canvas/RawImageMenu/Card/ButtonBack\nframes 1\n");
    EXPECT_FALSE(State()["camera"]["orthographic"]) << "the stored projection applies from the next frame";
}

// Holds the label, the camera and the stored number to one rule: 0 means perspective and any other
// number means orthographic, including numbers the dialog would not write itself.
TEST_F(Settings, TheProjectionShownIsTheOneTheCameraHasForAnyStoredValue) {
    const std::string dropdown = "Canvas/RawImageSetting/Card/Body/DropdownCameraMode";
    struct Case {
        int stored;
        const char* shown;
    };
    // -3 and 7 stand for a preferences file with an unexpected number in it. Both have to be
    // shown, and drawn, as orthographic.
    for (const Case c : {Case{0, "Perspective"}, Case{1, "Orthographic"}, Case{-3, "Orthographic"}, Case{7, "Orthographic"}}) {
        SCOPED_TRACE(c.stored);
        // Written past the dialog, straight into the preferences. The frame run before the menu
        // opens lets the camera take up the value, so label and camera can be compared.
        Preferences::Shared().SetInt("CameraMode", c.stored);
        Run("frames 1\nclick Canvas/ButtonMenu\nclick " + kMenu + "ButtonSetting\n");
        EXPECT_EQ(TreeText(dropdown + "/Label"), c.shown);
        // OK without a change keeps the camera as it is.
        const bool orthographic = State()["camera"]["orthographic"];
        // What OK writes is left unchecked on purpose of the rule: for 7 the number may change,
        // but the projection the user sees may not.
        Run("click Canvas/RawImageSetting/Card/Buttons/ButtonOK\nclick Canvas/RawImageMenu/Card/ButtonBack\nframes 1\n");
        EXPECT_EQ(State()["camera"]["orthographic"], orthographic);
        EXPECT_EQ(orthographic, c.stored != 0);
    }
}

// The stored answers are -1 for not needed, 0 for later and 1 for yes. Every answer closes the
// prompt and the menu, so each script can start from ButtonMenu again.
TEST_F(RatingPrompt, EachAnswerIsStoredAndOnlyTheRateAnswerOpensTheStorePage) {
    auto* prompt = m_editor.canvas->FindChild("RawImageQuestionLike")->GetComponent<RawImageQuestionLike>();
    prompt->m_MarketUrl = "https://play.google.com/store/apps/details?id=com.example.tessarel";
    // These two are script fragments: the first ends with its newline, while the second stops at a
    // slash and needs a button's name and a newline added.
    const std::string ask = "click Canvas/ButtonMenu\nclick " + kMenu + "ButtonLike\n";
    const std::string answer = "click Canvas/RawImageQuestionLike/Card/Body/Answers/";
    Run(ask + answer + "ButtonNotNeeded\n");
    EXPECT_EQ(Prefs("QuestionLike"), -1);
    EXPECT_TRUE(Panels().empty()) << "no answer goes back to the menu";
    Run(ask + answer + "ButtonLater\n");
    EXPECT_EQ(Prefs("QuestionLike"), 0);
    EXPECT_TRUE(calls.urls.empty());
    Run(ask + answer + "ButtonYes\n");
    EXPECT_EQ(Prefs("QuestionLike"), 1);
    EXPECT_EQ(calls.urls, std::vector<std::string>{prompt->m_MarketUrl});
    EXPECT_TRUE(Panels().empty());

    // Closing is no answer, by the back key or the close control: whatever was stored stays, so a
    // "Not needed" keeps the saves from asking again.
    for (const std::string& close : {std::string("key back\n"), answer.substr(0, answer.find("Body")) + "ButtonClose\n"})
        for (const int stored : {1, -1, 0}) {
            // The second way of closing cuts the answer path off before "Body", which leaves
            // "click Canvas/RawImageQuestionLike/Card/", and adds the close button's name. Two
            // ways and three stored values make six rounds.
            SCOPED_TRACE(close + std::to_string(stored));
            // Set before each round, so a close that stored any fixed value would fail in at least
            // two of the three rounds.
            Preferences::Shared().SetInt("QuestionLike", stored);
            Run(ask + close);
            EXPECT_EQ(Prefs("QuestionLike"), stored);
            EXPECT_TRUE(Panels().empty());
        }
    // The one entry is from the earlier yes answer; none of the six closings added another.
    EXPECT_EQ(calls.urls.size(), 1u);

    // With no store page set the rate answer opens nothing and says so.
    prompt->m_MarketUrl.clear();
    LogCapture log;
    Run(ask + answer + "ButtonYes\n");
    // The answer is stored even though no page could be opened, so the stored value does not
    // depend on whether a store page is set.
    EXPECT_EQ(Prefs("QuestionLike"), 1);
    EXPECT_EQ(calls.urls.size(), 1u);
    EXPECT_TRUE(log.Contains("MARKET_URL is empty"));
}

// Follows the history index, which is 2 after two added blocks: one undo gives 1, two more stop at
// 0, and two redos lead back to 2.
TEST_F(Shortcuts, UndoAndRedoPressTheirButtonsAndWaitWhileADialogShows) {
    Run(Tap({0.5f, 0, 0.5f}) + Tap({2.5f, 0, 0.5f}) + "frames 1\n");
    // A lambda, so that every check reads the index anew; a value taken once would not follow the
    // keys pressed later.
    const auto index = [&] { return State()["history"]["index"].get<int>(); };
    Run("key ctrl+z\nseconds 1\n");
    EXPECT_EQ(index(), 1);
    Run("key ctrl+z\nseconds 1\nkey ctrl+z\nseconds 1\n");
    EXPECT_EQ(index(), 0) << "the undo button stops at the first state";
    // Two different chords for redo, one step each: Ctrl+Y goes from 0 to 1 and Ctrl+Shift+Z from
    // 1 to 2.
    Run("key ctrl+y\nseconds 1\nkey ctrl+shift+z\nseconds 1\n");
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(State()["blocks"].size(), 2u);
    Run("key z\nkey ctrl+shift+y\nseconds 1\n");
    EXPECT_EQ(index(), 2) << "only the exact chords";

    // There are steps left to undo here, so a chord that got past the menu would show as index 1.
    Run("click Canvas/ButtonMenu\nkey ctrl+z\nseconds 1\n");
    EXPECT_EQ(index(), 2) << "not behind the menu";
}

TEST_F(Shortcuts, CtrlASelectsEveryBlockAndDeleteBackspaceAndCtrlDActOnTheSelectionLikeItsButtons) {
    Run(Tap({0.5f, 0, 0.5f}) + Tap({2.5f, 0, 0.5f}) + Tap({4.5f, 0, 0.5f}) + "frames 1\n");
    Run("key delete\nkey backspace\nkey ctrl+d\nframes 1\n");
    EXPECT_EQ(State()["blocks"].size(), 3u) << "nothing selected: nothing to act on";
    Run("key ctrl+a\nframes 1\n");
    json s = State();
    EXPECT_EQ(s["mode"], SceneManager::MODE_POINT);
    EXPECT_EQ(s["selection"], json::array({0, 1, 2}));
    Run("key ctrl+a\nframes 1\n");
    EXPECT_EQ(State()["selection"].size(), 3u) << "again: still all of them, none toggled out";

    // Duplicate: copies on the same spots, selected for moving, as the bar's button does.
    Run("key ctrl+d\nframes 1\n");
    s = State();
    EXPECT_EQ(s["selectMode"], SceneManager::SELECT_MOVE);
    ASSERT_EQ(s["selection"].size(), 3u);
    for (const json& i : s["selection"]) EXPECT_FALSE(s["blocks"][i.get<int>()]["temp"]);
    // Delete takes the copies away; Ctrl+A and Backspace then the rest; undo brings them back.
    Run("key delete\nframes 2\n");
    EXPECT_EQ(BlockPositions().size(), 3u);
    EXPECT_TRUE(State()["selection"].empty());
    Run("key ctrl+a\nkey backspace\nframes 2\n");
    EXPECT_TRUE(BlockPositions().empty());
    Run("key ctrl+z\nseconds 1\n");
    EXPECT_EQ(BlockPositions().size(), 3u);

    // Not behind a dialog, where Backspace edits a name.
    Run("key ctrl+a\nclick Canvas/ButtonMenu\nframes 1\n");
    Run("key ctrl+a\nkey delete\nframes 2\n");
    EXPECT_TRUE(State()["selection"].empty()) << "the menu let the selection go, and Ctrl+A waits behind it";
    EXPECT_EQ(BlockPositions().size(), 3u);
}

TEST_F(Shortcuts, CtrlNAsksForANewDesignAndEnterAndEscapeAnswerTheDialogOnTop) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    ASSERT_TRUE(manager->SaveBlockFile("house"));
    Run("key ctrl+n\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileNew"}));
    Run("key back\n");
    EXPECT_TRUE(Panels().empty()) << "Escape is Cancel, which returns to where the shortcut was pressed";
    EXPECT_EQ(State()["history"]["index"], 1) << "and the back key did not also undo";

    Run("key ctrl+n\nkey enter\nframes 2\n");
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(State()["blocks"].empty()) << "Enter is OK";

    // From the open menu too; Enter in the settings is its OK.
    Run("click Canvas/ButtonMenu\nclick " + kMenu + "ButtonSetting\nkey enter\n");
    EXPECT_EQ(Prefs("CameraMode"), 1);
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    Run("key ctrl+n\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileNew"}));
}

TEST_F(Shortcuts, ADialogAShortcutOpenedClosesBackToWhereTheShortcutWasPressed) {
    const struct {
        const char* key;
        json dialog;
        const char* cancel;  // the dialog's own Back or Cancel control
    } cases[] = {
        {"ctrl+o", {"RawImageFileOpen"}, "Canvas/RawImageFileOpen/Card/ButtonBack"},
        {"ctrl+s", {"RawImageFileSave"}, "Canvas/RawImageFileSave/Card/Body/Name/Buttons/ButtonCancel"},
        {"ctrl+n", {"RawImageFileNew"}, "Canvas/RawImageFileNew/Card/Buttons/ButtonCancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // From the editing screen, closed with Escape or with the control: the editing screen again.
        Run(std::string("key ") + c.key + "\n");
        EXPECT_EQ(Panels(), c.dialog);
        Run("key back\n");
        EXPECT_TRUE(Panels().empty());
        Run(std::string("key ") + c.key + "\nclick " + c.cancel + "\n");
        EXPECT_TRUE(Panels().empty());
        // From the open menu: the menu again, as after a click on its entry.
        Run(std::string("click Canvas/ButtonMenu\nkey ") + c.key + "\n");
        EXPECT_EQ(Panels(), c.dialog);
        Run("key back\n");
        EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
        // And a click on the entry after a shortcut returns to the menu too.
        Run("key back\nkey " + std::string(c.key) + "\nkey back\nclick Canvas/ButtonMenu\n");
        RunInFrame([&] {
            auto* menu = manager->m_RawImageMenu->GetComponent<RawImageMenu>();
            if (c.dialog[0] == "RawImageFileOpen") menu->OnClickButtonFileOpen();
            if (c.dialog[0] == "RawImageFileSave") menu->OnClickButtonFileSave();
            if (c.dialog[0] == "RawImageFileNew") menu->OnClickButtonFileNew();
        });
        Run("key back\n");
        EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
        Run("key back\n");
        EXPECT_TRUE(Panels().empty());
    }
}

// With unsaved changes a shortcut asks first; whatever the answer, closing what follows goes back to
// where the shortcut was pressed, as without the question.
TEST_F(Shortcuts, TheUnsavedChangesQuestionOfAShortcutClosesBackToWhereItWasPressed) {
    const std::string answers = "Canvas/RawImageFileUnsaved/Card/Body/Answers/";
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    ASSERT_TRUE(State()["unsaved"]);
    for (const char* key : {"ctrl+o", "ctrl+n"}) {
        SCOPED_TRACE(key);
        Run(std::string("key ") + key + "\n");
        EXPECT_EQ(Panels(), json::array({"RawImageFileUnsaved"})) << "the question alone, over the editor";
        Run("click " + answers + "ButtonCancel\n");
        EXPECT_TRUE(Panels().empty());
        Run("click Canvas/ButtonMenu\nkey " + std::string(key) + "\n");
        EXPECT_EQ(Panels(), json::array({"RawImageMenu", "RawImageFileUnsaved"}));
        Run("click " + answers + "ButtonCancel\n");
        EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
        Run("key back\n");
    }
    Run("key ctrl+o\nclick " + answers + "ButtonDontSave\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));
    Run("key back\n");
    EXPECT_TRUE(Panels().empty());
    ASSERT_TRUE(State()["unsaved"]) << "nothing was opened";
    Run("key ctrl+s\nclick Canvas/RawImageFileSave/Card/Body/Name/Buttons/ButtonCancel\n");
    EXPECT_TRUE(Panels().empty());
}

// Covers the failing path: no share request, the menu still open for another try, and a line in
// the log.
TEST_F(MainMenu, AScreenshotThatCannotBeTakenSharesNothingAndKeepsTheMenuOpen) {
    // The logic fixture has no display to render with.
    LogCapture log;
    Run("click Canvas/ButtonMenu\nclick " + kMenu + "ButtonScreenshot\n");
    EXPECT_TRUE(calls.shares.empty());
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
    EXPECT_TRUE(log.Contains("Screenshot Error :"));
}

TEST(WindowTitleText, NamesTheDesignOrSaysItIsNew) {
    EXPECT_EQ(WindowTitle::ForDesign(""), "New design \u2013 Tessarel");
    EXPECT_EQ(WindowTitle::ForDesign("house 2"), "house 2 \u2013 Tessarel");
    EXPECT_EQ(WindowTitle::ForDesign("house 2", true), "* house 2 \u2013 Tessarel");
    EXPECT_EQ(WindowTitle::ForDesign("", true), "* New design \u2013 Tessarel");
}

// ---------------------------------------------------------------------------------------------------
// With a display: the screenshot's picture

namespace {
// Adds a headless display to the menu fixture, so that frames are really rendered and their pixels
// can be read back.
class Screenshot : public MainMenu {
protected:
    void SetUp() override {
        // Opened before the base set-up, so the display is already there when the editor is built.
        m_display = Display::OpenHeadless(800, 600);
        // Leaves the pointer null and the editor unbuilt. The test has to check the pointer before
        // anything else, because no scene can be used in that case.
        if (!m_display) return;
        MainMenu::SetUp();
        // Matches the size of the display, and is the size the decoded screenshot must have.
        Screen::SetSize(800, 600);
        Run("frames 2\n");
    }
    void TearDown() override {
        // The editor goes first and the display last, the reverse of the set-up, so whatever the
        // scene still holds for rendering is released while the display exists.
        MainMenu::TearDown();
        // The fixed time is static and would otherwise carry over into the tests that run later in
        // this process.
        LocalTime::SetFixed(0);
        m_display.reset();
    }
    std::unique_ptr<Display> m_display;
};

// Averages over red, green and blue and leaves alpha out, since a JPEG does not store it. Both
// images must have the same size, because the loop runs over the first one's pixels and indexes
// both.
double MeanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    // The divisor is the number of colour values: two pixels are 8 bytes, so 8 / 4 * 3 = 6. If one
    // of these values differs by 6, the mean is 1.
    return sum / (a.rgba.size() / 4 * 3.0);
}
}  // namespace

// The guides help while editing and are no part of the design: where they stand, the shared picture
// shows what is under them.
TEST_F(Screenshot, LeavesTheGuidesOut) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    Run("frames 2\nclick Canvas/ButtonMenu\nframes 1\nclick " + kMenu + "ButtonScreenshot\nframes 1\n");
    const std::vector<std::string> shots = Files::List(m_data.File("Screenshot"), ".jpg");
    ASSERT_EQ(shots.size(), 1u);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Files::ReadAllBytes(m_data.File("Screenshot") + "/" + shots[0], bytes));
    Image shot;
    ASSERT_TRUE(DecodeJpeg(bytes, shot));

    Camera& view = *m_editor.camera->GetComponent<Camera>();
    auto render = [&] {
        auto target = std::make_shared<RenderTexture>(800, 600);
        m_scene->GetModule<Renderer>().RenderInto(view, target);
        return Renderer::ReadPixels(*target);
    };
    const Image shown = render();
    view.m_CullingMask &= ~Layers::Mask({Tags::STR_GUIDE});
    const Image bare = render();
    // Over the pixels the guides cover, the picture is the bare view's.
    double toShown = 0, toBare = 0;
    int covered = 0;
    for (size_t i = 0; i < shown.rgba.size(); i += 4) {
        if (std::memcmp(&shown.rgba[i], &bare.rgba[i], 3) == 0) continue;
        ++covered;
        for (int c = 0; c < 3; ++c) {
            toShown += std::abs(int(shot.rgba[i + c]) - int(shown.rgba[i + c]));
            toBare += std::abs(int(shot.rgba[i + c]) - int(bare.rgba[i + c]));
        }
    }
    ASSERT_GT(covered, 100) << "the guides are in the view";
    EXPECT_LT(toBare * 3, toShown);
}

TEST_F(Screenshot, IsTheMainCameraAloneAtTheWindowsSizeInTheScreenshotFolderAsJpeg) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    Run(Tap({0.5f, 0, 0.5f}) + Tap({1.5f, 0, 0.5f}) + "frames 2\n");
    LocalTime::SetFixed(1706741999);  // 2024-01-31 23:59:59 UTC
    const std::string stamp = LocalTime::Format("yyyyMMddHHmmss");
    Run("click Canvas/ButtonMenu\nframes 1\nclick " + kMenu + "ButtonScreenshot\nframes 1\n");

    const std::string folder = m_data.File("Screenshot");
    const std::string path = folder + "/Tessarel_" + stamp + ".jpg";
    ASSERT_EQ(Files::List(folder, ".jpg"), std::vector<std::string>{"Tessarel_" + stamp + ".jpg"});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Files::ReadAllBytes(path, bytes));
    Image shot;
    ASSERT_TRUE(DecodeJpeg(bytes, shot));
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);

    // The picture is what the main camera alone renders: the menu in the middle of the window is not in it.
    auto target = std::make_shared<RenderTexture>(800, 600);
    m_scene->GetModule<Renderer>().RenderInto(*m_editor.camera->GetComponent<Camera>(), target);
    const Image cameraShot = Renderer::ReadPixels(*target);
    const Image window = Renderer::ReadScreen();
    EXPECT_LT(MeanDifference(shot, cameraShot), 3.0) << "JPEG at quality 75 stays close to the camera's picture";
    EXPECT_GT(MeanDifference(shot, window), 3 * MeanDifference(shot, cameraShot)) << "the window has the menu on it";

    ASSERT_EQ(calls.shares.size(), 1u);
    EXPECT_EQ(calls.shares[0].path, path);
    EXPECT_EQ(calls.shares[0].mimeType, "image/jpeg");
    EXPECT_EQ(calls.shares[0].subject, "Tessarel_" + stamp);
    EXPECT_EQ(calls.shares[0].text, "Tessarel\n<" + SceneManager::MARKET_URL + ">\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));

    // A second one in the same second replaces the first.
    Run("click " + kMenu + "ButtonScreenshot\n");
    EXPECT_EQ(Files::List(folder, ".jpg").size(), 1u);
    EXPECT_EQ(calls.shares.size(), 2u);

    // The screenshot folder is no design: the open dialog lists none.
    Run("click " + kMenu + "ButtonFileOpen\nframes 1\n");
    if (Showing("RawImageFileUnsaved")) Run("click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 1\n");
    const std::string list = "Canvas/RawImageFileOpen/Card/Body/Designs/FileBrowser/";
    EXPECT_EQ(TreeText(list + "Paging/Page"), "1 / 1");
    EXPECT_TRUE(TreeEntry(list + "Files/Viewport/ButtonFile/ButtonFile0").is_null());
}

// ---------------------------------------------------------------------------------------------------
// Sharing on the desktop: a toast says where the picture went, and the viewer opens without the
// editor waiting for it

namespace {
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// A program that waits until a file "go" appears in its folder, then writes its argument to "done".
std::filesystem::path WriteWaitingProgram(const std::filesystem::path& folder) {
    const std::filesystem::path program = folder / "waiting-viewer";
    std::ofstream(program) << "#!/bin/sh\nwhile [ ! -e '" << folder.string() << "/go' ]; do sleep 0.01; done\n"
                           << "printf '%s' \"$1\" > '" << folder.string() << "/done'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}
// Waits (a bounded while) for a condition the other program brings about.
bool Eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}
}  // namespace

TEST(ProcessLauncher, StartsAProgramWithoutWaitingForItAndCollectsItOnceItHasEnded) {
    test_support::TemporaryFolder folder;
    const std::filesystem::path program = WriteWaitingProgram(folder.Path());
    ProcessLauncher launcher;
    std::string error;
    // The program runs until "go" exists: Start coming back at all shows it did not wait.
    ASSERT_EQ(launcher.Start({program.string(), "picture.jpg"}, error), ProcessLauncher::Outcome::Started) << error;
    EXPECT_EQ(launcher.Running(), 1u);
    launcher.Reap();
    EXPECT_EQ(launcher.Running(), 1u) << "still running: nothing to collect";
    std::ofstream(folder.Path() / "go") << "";
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(folder.Path() / "done"); }));
    EXPECT_EQ(ReadText(folder.Path() / "done"), "picture.jpg");
    EXPECT_TRUE(Eventually([&] {
        launcher.Reap();
        return launcher.Running() == 0;
    })) << "collected once it ended";
}

TEST(ProcessLauncher, AMissingProgramIsToldApartFromOneThatCannotStartAndAFailedEndIsLogged) {
    test_support::TemporaryFolder folder;
    ProcessLauncher launcher;
    std::string error;
    EXPECT_EQ(launcher.Start({"tessarel-test-no-such-program", "x"}, error), ProcessLauncher::Outcome::NotFound);
    const std::filesystem::path plain = folder.Path() / "not-executable";
    std::ofstream(plain) << "#!/bin/sh\n";
    EXPECT_EQ(launcher.Start({plain.string()}, error), ProcessLauncher::Outcome::Failed);
    EXPECT_NE(error.find(plain.string()), std::string::npos) << error;
    EXPECT_EQ(launcher.Running(), 0u);

    LogCapture log;
    ASSERT_EQ(launcher.Start({"sh", "-c", "exit 3"}, error), ProcessLauncher::Outcome::Started) << error;
    EXPECT_TRUE(Eventually([&] {
        launcher.Reap();
        return launcher.Running() == 0;
    }));
    EXPECT_TRUE(log.Contains("sh ended with status 3"));
}

TEST_F(Screenshot, OnTheDesktopAScreenshotShowsAToastWithWhereItIsStored) {
    SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
    // Headless, the desktop's sheet opens nothing; the toast still says where the picture is.
    m_scene->GetModule<DeviceServices>().Install(std::make_unique<DesktopShareSheet>());
    LogCapture log;
    Run("click Canvas/ButtonMenu\nclick " + kMenu + "ButtonScreenshot\nframes 1\n");
    const std::string path = m_editor.canvas->FindChild("RawImageMenu")->GetComponent<RawImageMenu>()->LastScreenshotPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(State()["toast"]["text"], "Screenshot saved to " + path);
    EXPECT_TRUE(State()["toast"]["visible"]);
    EXPECT_TRUE(log.Contains("Share: the file is at " + path));
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"})) << "the menu stays for another";
    Run("seconds 2.1\n");
    EXPECT_FALSE(State()["toast"]["visible"]);
}

// ---------------------------------------------------------------------------------------------------
// The binary: quitting from the menu, the window title, sharing in a window

using MenuBinary = binary_test::BinaryRun;

// Runs the program with a script and judges it from outside, by its exit status and the files it
// leaves behind.
TEST_F(MenuBinary, ExitEndsTheRunWithStatusZeroAndTheSettingStored) {
    const std::string entries = "Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/";
    // The two lines after ButtonExit are there to not take effect: if the run went on past the
    // exit, the last one would write after.json.
    ASSERT_EQ(Run("frames 1\n"
                  "dump before.json\n"
                  "click Canvas/ButtonMenu\n"
                  "click " + entries + "ButtonSetting\n"
                  "click Canvas/RawImageSetting/Card/Body/DropdownCameraMode\n"
                  "click Canvas/Dropdown List/Item 0\n"
                  "click Canvas/RawImageSetting/Card/Buttons/ButtonOK\n"
                  "click " + entries + "ButtonExit\n"
                  "frames 10\n"
                  "dump after.json\n"),
              0)
        << stderrText;
    EXPECT_EQ(binary_test::ReadJson(File("before.json"))["title"], "New design \u2013 Tessarel");
    EXPECT_FALSE(std::filesystem::exists(File("after.json"))) << "the run ended at the exit";
    const json prefs = binary_test::ReadJson(File("data/preferences.json"));
    ASSERT_TRUE(prefs.is_object()) << "the preferences are on disk";
    // The fallback is -1 and not 0, so a file without the key fails instead of passing for a
    // stored 0.
    EXPECT_EQ(prefs.value("CameraMode", -1), 0) << prefs.dump();
}

// From outside: the title's star comes with a change and goes with the save; Open with unsaved
// changes shows the question in the tree; an exit after "Don't save" keeps the work for the next start,
// which asks about it first.
TEST_F(MenuBinary, TheTitleMarksUnsavedChangesAndTheNextStartOffersWhatAnExitLeft) {
    ASSERT_EQ(Run("frames 2\ntap 640 400\nframes 1\ndump changed.json\nkey ctrl+o\ntree asked.json\n"
                  "click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonSave\n"
                  "click Canvas/RawImageFileSave/Card/Body/Name/ButtonClear\ntype house\nkey enter\nframes 2\n"
                  "dump saved.json\nkey back\ntap 640 300\nframes 1\nclose\n"
                  "click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 5\n"),
              0)
        << stderrText;
    EXPECT_EQ(binary_test::ReadJson(File("changed.json"))["title"], "* New design \u2013 Tessarel");
    bool asked = false;
    const json tree = binary_test::ReadJson(File("asked.json"));
    for (const json& o : tree["objects"])
        if (o["path"] == "Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonSave") asked = true;
    EXPECT_TRUE(asked) << "Open with unsaved changes asks first";
    const json saved = binary_test::ReadJson(File("saved.json"));
    EXPECT_EQ(saved["title"], "house \u2013 Tessarel");
    EXPECT_FALSE(saved["unsaved"]);
    EXPECT_EQ(saved["panels"], json::array({"RawImageFileOpen"})) << "the open dialog came after the save";
    EXPECT_TRUE(std::filesystem::exists(File("data/unsaved-design.recovery"))) << "the closed window left its work";

    ASSERT_EQ(Run("frames 2\ndump start.json\nclick Canvas/RawImageRecovery/Card/Buttons/ButtonRestore\nframes 1\n"
                  "dump restored.json\n"),
              0)
        << stderrText;
    EXPECT_EQ(binary_test::ReadJson(File("start.json"))["panels"], json::array({"RawImageRecovery"}));
    const json restored = binary_test::ReadJson(File("restored.json"));
    EXPECT_EQ(restored["fileName"], "house");
    EXPECT_EQ(restored["blocks"].size(), 2u);
    EXPECT_EQ(restored["title"], "* house \u2013 Tessarel");
}

// The end of a script is a quit like the menu's Exit: with the design saved the recovery file goes,
// with unsaved work it stays (with the last change) and the next start offers it.
TEST_F(MenuBinary, AScriptsEndQuitsAsExitDoesForTheRecoveryFile) {
    const std::filesystem::path recovery = File("data/unsaved-design.recovery");
    ASSERT_EQ(Run("frames 2\ntap 640 400\nframes 1\nkey ctrl+s\ntype house\nkey enter\nframes 2\n"), 0) << stderrText;
    EXPECT_TRUE(std::filesystem::exists(File("data/house.bq")));
    EXPECT_FALSE(std::filesystem::exists(recovery)) << "nothing was unsaved at the end";
    ASSERT_EQ(Run("frames 2\ntap 640 300\n"), 0) << stderrText;
    EXPECT_TRUE(std::filesystem::exists(recovery)) << "a change in the last frame is kept";
    ASSERT_EQ(Run("frames 2\ndump start.json\n"), 0) << stderrText;
    const json start = binary_test::ReadJson(File("start.json"));
    EXPECT_EQ(start["panels"], json::array({"RawImageRecovery"}));
    EXPECT_EQ(start["recoveryOffer"]["blocks"], 1u) << "a new design with the one block added";
}

TEST_F(MenuBinary, InAWindowTheViewerAndTheBrowserOpenWhileTheEditorRunsOnAndNoOpenerIsNoFault) {
    const bool haveXvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    SKIP_OR_FAIL_UNLESS(haveXvfb, "xvfb-run for a window");
    // A stand-in for xdg-open that notes what it was given, then waits until the test lets it go,
    // which the test does once the editor's run has ended: an editor that waited for its opener
    // would wait in vain, until the stand-in gives up (after some 20 s) and says so instead.
    const std::filesystem::path bin = m_dir / "bin";
    std::filesystem::create_directories(bin);
    const std::string dir = m_dir.string();
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << dir << "/opened.txt'\n"
                                    << "for i in $(seq 400); do [ -e '" << dir << "/go' ] && exit 0; sleep 0.05; done\n"
                                    << "echo 'the editor waited for its opener' >> '" << dir << "/opened.txt'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string menu = "click Canvas/ButtonMenu\nclick Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/";
    const std::string script = "frames 2\n" + menu + "ButtonScreenshot\nframes 2\ndump shared.json\n" + menu +
                               "ButtonLike\nclick Canvas/RawImageQuestionLike/Card/Body/Answers/ButtonYes\nframes 2\n";
    const std::string xvfb = "xvfb-run -a -s '-screen 0 1280x720x24'";
    const int status = Run(script, "", "env PATH='" + bin.string() + "':\"$PATH\" " + xvfb, "");
    std::ofstream(m_dir / "go") << "";
    ASSERT_EQ(status, 0) << stderrText;
    const std::string toast = binary_test::ReadJson(File("shared.json"))["toast"]["text"];
    ASSERT_EQ(toast.rfind("Screenshot saved to ", 0), 0u) << toast;
    const std::string path = toast.substr(std::string("Screenshot saved to ").size());
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    // The stand-ins may still be starting when the editor is done.
    const std::string both = path + "\n" + SceneManager::MARKET_URL + "\n";
    EXPECT_TRUE(Eventually([&] { return ReadText(m_dir / "opened.txt").size() >= both.size(); }));
    std::string opened = ReadText(m_dir / "opened.txt");
    EXPECT_TRUE(opened == both || opened == SceneManager::MARKET_URL + "\n" + path + "\n") << opened;

    // With no xdg-open at all the log says so, the toast still shows and the run goes on.
    ASSERT_EQ(Run(script, "", xvfb + " env PATH=/tessarel-test-no-programs", ""), 0) << stderrText;
    EXPECT_NE(stderrText.find("there is no xdg-open to open the file with"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("Open URL Error :there is no xdg-open"), std::string::npos) << stderrText;
    EXPECT_EQ(binary_test::ReadJson(File("shared.json"))["toast"]["text"].get<std::string>().rfind("Screenshot saved to ", 0), 0u);
}

// ---------------------------------------------------------------------------------------------------
// Every dialog fits every window, landscape and portrait, at a desktop's and at a phone's density

namespace {
using DialogLayout = MainMenu;

// Allows half a pixel on each side for rounding in the layout: with the outer edge at 0, an inner
// edge at -0.4 passes and one at -0.6 does not.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Checks the dialog's controls against the window and its card; scrolled content is masked by its
// viewport and checked there; dialogs that list designs are checked with a full page of them.
void ExpectFits(SceneObject& object, const Rect& window, const Rect& card) {
    // Leaves out the whole subtree, since nothing below a hidden object shows either.
    if (!object.ActiveInHierarchy()) return;
    const std::string at = object.Path();
    // An object without a RectTransform is not measured itself, but the walk still goes on to its
    // children.
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        const Rect r = rt->WorldRect();
        EXPECT_TRUE(Inside(r, window)) << at;
        EXPECT_TRUE(Inside(r, card)) << at;
        // Readable: a one-line label is not cut off, a wrapped one fits its box. Labels that show
        // data (a design's name, the folder's path) clip on purpose and are left out.
        Text* text = object.GetComponent<Text>();
        // Labels that both clip and do not wrap are passed over. One that clips and wraps is still
        // checked, because its height has to fit.
        if (text && !text->GetText().empty() && !(text->m_ClipToRect && !text->m_Wrap)) {
            // In the label's own units: a grid may scale its cells below the canvas's scale.
            const float s = text->PixelScale();
            // With a scale of 2, a box 100 pixels wide wraps the text at 50 units, and a height of
            // 30 units counts as 60 pixels. One pixel of rounding is allowed.
            if (text->m_Wrap)
                EXPECT_LE(text->PreferredHeight(r.width / s) * s, r.height + 1) << at;
            else
                EXPECT_LE(text->PreferredWidth() * s, r.width + 1) << at << " \"" << text->GetText() << "\"";
        }
    }
    if (object.Name() == "Viewport") return;
    // Window and card stay the same all the way down, so a deeply nested control is measured
    // against the dialog's card and not against its parent.
    for (SceneObject* child : object.Children()) ExpectFits(*child, window, card);
}
}  // namespace

// Measures every dialog at every size without running frames: set the size and scale, show one
// dialog, force the layout, check the rectangles, hide it again.
TEST_F(DialogLayout, EveryDialogStaysInsideTheWindowWithItsTextsWhole) {
    struct Case {
        int width, height;
        float scale;  // canvas units to pixels
    };
    // Width and height are in pixels, so what a dialog has to work with is their quotient with the
    // scale: 1080 pixels at 2.625 leave about 411 units.
    const Case cases[] = {
        {640, 360, 1.0f},      {1280, 720, 1.0f},     {2340, 1080, 1.6f},  {2340, 1080, 2.625f},
        {1080, 2340, 2.625f},  {720, 1280, 2.0f},     {360, 640, 1.0f},
        // The smallest canvas the editor's sizing allows: 312 units on the shorter side.
        {555, 312, 1.0f},      {312, 555, 1.0f},
    };
    // A full page of designs, one with a long name.
    for (int i = 0; i < 10; ++i) {
        std::string why;
        // Ten designs match the ten buttons expected below. The fourth gets a name of 60 letters,
        // to try the list with a label far too long for it.
        ASSERT_TRUE(DesignFile::Save(SceneManager::FILE_PATH, i == 3 ? std::string(60, 'w') : "design " + std::to_string(i),
                                     {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, why))
            << why;
    }
    Canvas* canvas = m_editor.canvas->GetComponent<Canvas>();
    // Makes the canvas use m_ScaleFactor as it is set, so that each case decides its own scale.
    canvas->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    std::vector<SceneObject*> dialogs;
    // Finds the dialogs by what they are built of and not by name, so one added to the canvas
    // later is checked without a change here.
    for (SceneObject* child : m_editor.canvas->Children())
        if (child->GetComponent<DialogPanel>() && child->FindChild("Card")) dialogs.push_back(child);
    // Without this, a search that found nothing would let the loops below pass without checking
    // anything.
    ASSERT_GE(dialogs.size(), 4u);
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->m_ScaleFactor = c.scale;
        for (SceneObject* dialog : dialogs) {
            SCOPED_TRACE(dialog->Name() + " at " + std::to_string(c.width) + "x" + std::to_string(c.height) + " scale " +
                         std::to_string(c.scale));
            dialog->SetActive(true);
            // No frame runs between the cases, so without a forced layout the rectangles would
            // still be those of the size before.
            Canvas::ForceUpdateCanvases(*m_scene);
            const Rect window{0, 0, float(c.width), float(c.height)};
            const Rect card = dialog->FindChild("Card")->GetComponent<RectTransform>()->WorldRect();
            EXPECT_TRUE(Inside(card, window));
            for (SceneObject* child : dialog->FindChild("Card")->Children()) ExpectFits(*child, window, card);
            // The design list shows its whole page, no button over another.
            if (auto* browser = dialog->GetComponentInChildren<FileBrowser>()) {
                // Gathers the active buttons, since an unused one is hidden and has no place on
                // the page. Every pair is then compared once.
                std::vector<Rect> buttons;
                for (SceneObject* b : browser->m_ButtonFile->Children())
                    if (b->ActiveSelf()) buttons.push_back(b->GetComponent<RectTransform>()->WorldRect());
                EXPECT_EQ(buttons.size(), 10u);
                for (size_t i = 0; i < buttons.size(); ++i)
                    for (size_t j = i + 1; j < buttons.size(); ++j) EXPECT_FALSE(buttons[i].Overlaps(buttons[j])) << i << " " << j;
            }
            // Hidden before the next one is shown, so each dialog is laid out and measured alone.
            dialog->SetActive(false);
        }
    }
    // The screen size is static, so the last case's 312 by 555 would otherwise stay in force for
    // the tests that follow.
    test_support::SetTestScreen();
}
