// The open, save and delete dialogs end to end: scripts click and type as a person would, then the
// tests read the dump, the scene tree and the data folder.
#include <algorithm>
#include <filesystem>
#include <limits>

#include "dialogs/RawImageFileSave.h"
#include "files/DesignFile.h"
#include "platform/io/Files.h"
#include "platform/io/LocalTime.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/BinaryFixture.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Scene paths, each ending in a slash so that a control's name can be appended directly, as in
// kMenu + "ButtonFileSave".
const std::string kMenu = "Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/";
const std::string kSave = "Canvas/RawImageFileSave/Card/";
const std::string kOpen = "Canvas/RawImageFileOpen/Card/";
// Built from kOpen, as kSaveList is from kSave. Constants in one source file are initialised from
// top to bottom, so these two must stay below the paths they start with.
const std::string kOpenList = kOpen + "Body/Designs/FileBrowser/";
const std::string kSaveList = kSave + "Body/Designs/FileBrowser/";

// Fixture shared by the dialog tests, which know it as SaveDialog, OpenDialog and FileShortcuts.
// Its helpers act through Run scripts and read results back from the state, the scene tree and the
// files in m_data. The helpers build on one another: SaveAs calls ShowSaveDialog and then
// TypeName.
class FileDialogs : public Editor {
protected:
    // The fixed time is set through a static call and would outlive the test that chose it, so it
    // goes back to 0 after each one.
    void TearDown() override {
        Editor::TearDown();
        LocalTime::SetFixed(0);
    }
    // The names of the panels on screen, with a notice listed after the dialog it stands over. The
    // state is asked for again on each call, so the answer belongs to the moment of the call.
    json Panels() { return State()["panels"]; }
    // Finds the panel anywhere in the list, so a dialog behind a notice still counts as showing.
    // Where nothing else may be up, tests compare Panels() with the full array instead.
    bool Showing(const std::string& panel) {
        for (const json& p : Panels())
            if (p == panel) return true;
        return false;
    }
    // The fallback of -99 is none of the values the tests expect, so a key that was never written
    // fails a comparison instead of matching by chance.
    int Prefs(const char* key, int fallback = -99) { return Preferences::Shared().GetInt(key, fallback); }
    bool Stored(const std::string& name) { return Files::Exists(m_data.File(name + ".bq")); }
    // Puts a design in the folder without going through the dialog, so its typing limit does not
    // apply. Without a block list the design is a single cube. ASSERT_TRUE leaves only this helper
    // when it fails; the calling test goes on.
    void Store(const std::string& name, std::vector<DesignFile::Block> blocks = {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}) {
        std::string why;
        ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), name, blocks, why)) << why;
    }
    // From wherever the editor is, to the save dialog through the menu (a fresh showing).
    void ShowSaveDialog() {
        // A dialog that is already up is cancelled first, so that it proposes its name anew.
        // Cancel leads back to the menu if the dialog came from there and to the editing screen
        // after a shortcut, which is why the menu is looked for again before it is opened.
        if (Showing("RawImageFileSave")) Run("click " + kSave + "Body/Name/Buttons/ButtonCancel\n");
        if (!Showing("RawImageMenu")) Run("click Canvas/ButtonMenu\n");
        Run("click " + kMenu + "ButtonFileSave\n");
        ASSERT_EQ(Panels(), json::array({"RawImageFileSave"}));
    }
    // Starts from the editing screen or the menu. Unlike ShowSaveDialog it does not close a dialog
    // of its own kind first, so a caller that may already have it open checks with Showing.
    void ShowOpenDialog() {
        if (!Showing("RawImageMenu")) Run("click Canvas/ButtonMenu\n");
        Run("click " + kMenu + "ButtonFileOpen\nframes 1\n");
        // Unsaved changes are asked about first; these tests go on without saving.
        if (Showing("RawImageFileUnsaved")) Run("click Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 1\n");
        ASSERT_EQ(Panels(), json::array({"RawImageFileOpen"}));
    }
    // Types a new name in place of the proposed one.
    void TypeName(const std::string& name) {
        // The quotes keep leading and trailing spaces, as in "  house  ". For an empty name
        // nothing is typed after the clear, which leaves the field empty. The last frame runs
        // before the caller reads the notice.
        Run("click " + kSave + "Body/Name/ButtonClear\n" + (name.empty() ? "" : "type \"" + name + "\"\n") +
            "frames 1\n");
    }
    // Presses OK and checks nothing afterwards, so it also serves for saves that are meant to
    // fail, such as the one onto "blocked".
    void SaveAs(const std::string& name) {
        ShowSaveDialog();
        TypeName(name);
        Run("click " + kSave + "Body/Name/Buttons/ButtonOK\n");
    }
    // Null while no notice shows, a string while one does. The same line of the dialog carries
    // both the refused-name text and the length limit text.
    json InvalidNameNotice() { return TreeText(kSave + "Body/Name/InvalidName"); }
};

using SaveDialog = FileDialogs;
using OpenDialog = FileDialogs;
using FileShortcuts = FileDialogs;

}  // namespace

// Each name takes the whole way through the dialog: typed, read back, judged by the notice, then
// confirmed with OK. A refused name must leave the dialog and the folder as they were.
TEST_F(SaveDialog, TrimsTheNameRefusesNamesNoFileCanHaveAndSavesTheRestAsTyped) {
    Preferences::Shared().SetInt("QuestionLike", -1);  // no rating prompt after the fifth save
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    struct Case {
        const char* typed;
        const char* saved;  // null: refused
    };
    // Refused are names with nothing left after trimming, a leading dot, or a slash, which would
    // part a folder from a file. A backslash, colon, star or trailing dots are ordinary characters
    // in a Linux file name and go into it unchanged.
    const Case cases[] = {
        {"  house  ", "house"}, {"", nullptr},      {"   ", nullptr},      {".hidden", nullptr}, {"a/b", nullptr},
        {"a\\b", "a\\b"},       {"up..", "up.."},   {"a:b", "a:b"},        {"a*b", "a*b"},       {"my house", "my house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        // After a refused case the dialog is still up with that text in it; this cancels it and
        // shows it afresh.
        ShowSaveDialog();
        TypeName(c.typed);
        // Trimming happens on saving, not in the field: "  house  " still stands there with its
        // spaces while the file becomes house.bq.
        EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), c.typed);
        EXPECT_EQ(InvalidNameNotice().is_string(), c.saved == nullptr) << "the notice shows while the name is refused";
        // Listed after typing and before OK, so that the comparison below covers just what OK did.
        const auto before = Files::List(m_data.Path().string(), ".bq");
        Run("click " + kSave + "Body/Name/Buttons/ButtonOK\nframes 1\n");
        if (!c.saved) {
            EXPECT_EQ(Panels(), json::array({"RawImageFileSave"})) << "OK does nothing";
            EXPECT_EQ(Files::List(m_data.Path().string(), ".bq"), before);
            continue;
        }
        EXPECT_TRUE(Stored(c.saved));
        // One snapshot for the checks that follow, so panels, name and toast come from the same
        // moment.
        const json s = State();
        EXPECT_TRUE(s["panels"].empty()) << "back in the editing scene";
        EXPECT_EQ(s["fileName"], c.saved);
        EXPECT_EQ(s["toast"]["text"], "Successful.");
        EXPECT_TRUE(s["toast"]["visible"]);
    }
    // The list comes in character code order: '*' is 42, ':' is 58 and the backslash 92, so the
    // names starting with "a" stand in that order. The name "up.." plus the extension gives
    // "up...bq".
    EXPECT_EQ(Files::List(m_data.Path().string(), ".bq"),
              (std::vector<std::string>{"a*b.bq", "a:b.bq", "a\\b.bq", "house.bq", "my house.bq", "up...bq"}));
    // Ten names were tried and four refused, which leaves six saves to count.
    EXPECT_EQ(Prefs("SaveCount"), 6);
}

TEST_F(SaveDialog, ProposesATimestampedNameThenTheSavedOneAndTakesANameFromTheList) {
    // The proposed name runs to the second. With a moving clock, the name made when the dialog
    // opens and the one formatted for the comparison could differ.
    LocalTime::SetFixed(1706741999);
    ShowSaveDialog();
    // The expected name is formatted here rather than written out, so it holds in whatever time
    // zone the test runs.
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), "bloq_" + LocalTime::Format("yyyyMMddHHmmss"));
    EXPECT_TRUE(InvalidNameNotice().is_null());
    Run("click " + kSave + "Body/Name/Buttons/ButtonOK\n");
    EXPECT_TRUE(Stored("bloq_" + LocalTime::Format("yyyyMMddHHmmss")));

    // This makes "house" the current design, so the next showing has a name to propose in place of
    // a timestamp.
    SaveAs("house");
    ShowSaveDialog();
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), "house") << "the current design's name";
    // Focused, with all of it selected, so that typing replaces it; a key that deletes empties it.
    const auto* field = m_editor.canvas->FindChild("RawImageFileSave")->FindChild("Card")->FindChild("Body")
                            ->FindChild("Name")->FindChild("InputFieldName")->GetComponent<InputField>();
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->IsFocused());
    // The selection runs from 0 to 5, the five characters of "house".
    EXPECT_EQ(field->SelectionStart(), 0);
    EXPECT_EQ(field->SelectionEnd(), 5);
    Run("key delete\n");
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), "") << "Delete takes the selected name away";
    Run("type barn\nkey backspace\n");
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), "bar") << "and Backspace edits the field, not the design";
    // A tap on a stored design takes its name into the field and saves nothing yet.
    Run("frames 2\nclick " + kSaveList + "Files/Viewport/ButtonFile/ButtonFile0\n");
    // Files are listed by name and "bloq_" comes before "house", so button 0 is the timestamped
    // design saved first. The clock is still fixed, so formatting it again gives the same name.
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), "bloq_" + LocalTime::Format("yyyyMMddHHmmss"));
    EXPECT_EQ(Panels(), json::array({"RawImageFileSave"}));
    // Only the field has changed: the current design keeps its name until OK is pressed.
    EXPECT_EQ(State()["fileName"], "house");
    // Cancel goes back to the menu.
    Run("click " + kSave + "Body/Name/Buttons/ButtonCancel\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
}

TEST_F(SaveDialog, ANameLongerThanTypingAllowsIsProposedAndTakenWhole) {
    // Typing stops at 60 characters, but a stored design may have a longer name: saving it again
    // must replace that design, not write a new one under a cut name.
    const std::string longName(70, 'L');
    // Stored directly, since typing these 70 characters into the dialog would stop at 60.
    Store(longName);
    Store("other");
    // Opened through the manager, which makes the long name the current one that the dialog then
    // proposes.
    ASSERT_TRUE(manager->OpenBlockFile(longName));
    ShowSaveDialog();
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), longName) << "the current design's name";
    Run("click " + kSave + "Body/Name/Buttons/ButtonOK\n");
    // Exactly the two files from before. A name cut on the way would show up here as a third file
    // with 60 letters.
    EXPECT_EQ(Files::List(m_data.Path().string(), ".bq"), (std::vector<std::string>{longName + ".bq", "other.bq"}));
}

// Typing stops at the field's limit, and the line under the field says so instead of cutting the
// name silently; a backspace ends it.
TEST_F(SaveDialog, TypingPastTheLimitSaysSoUnderTheField) {
    // The three texts typed below take the notice line through its states: over the limit, refused
    // for another reason, and exactly at the limit.
    ShowSaveDialog();
    // 58 letters and "bcdef" make 63 characters. Two more fit after the 58, so "bc" stays and
    // "def" is dropped.
    TypeName(std::string(58, 'a') + "bcdef");
    EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), std::string(58, 'a') + "bc");
    EXPECT_EQ(InvalidNameNotice(), "A name holds at most 60 characters; what was typed beyond them was left out.");
    // The field goes from 60 characters to 59, and the notice must go with the lost character.
    Run("key backspace\nframes 1\n");
    EXPECT_TRUE(InvalidNameNotice().is_null());
    TypeName(".hidden");
    // A refused name shows its own text on the line that held the limit notice a moment ago.
    EXPECT_EQ(InvalidNameNotice(), RawImageFileSave::TEXT_INVALID_NAME);
    TypeName(std::string(60, 'x'));
    EXPECT_TRUE(InvalidNameNotice().is_null()) << "exactly the limit loses nothing";
    Run("click " + kSave + "Body/Name/Buttons/ButtonOK\n");
    EXPECT_TRUE(Stored(std::string(60, 'x')));
}

// Three multiples of five are reached: the 5th save is answered with "later", the 10th with "not
// needed", and the 15th shows that the second answer holds.
TEST_F(SaveDialog, EveryFifthSuccessfulSaveAsksForARatingUntilDeclinedAndFailedSavesDoNotCount) {
    // A design file's path that is a folder cannot be written over, not even by root (the tests run as
    // root, for whom a read-only folder is no obstacle).
    fs::create_directories(m_data.Path() / "blocked.bq");
    // Counts the successful saves alone, as the stored SaveCount should. The failed attempt comes
    // between the second and third; were it counted, the question would come at rounds 4 and 9
    // instead of 5 and 10.
    int saved = 0;
    for (int i = 1; i <= 15; ++i) {
        SCOPED_TRACE("save " + std::to_string(i));
        if (i == 3) {
            SaveAs("blocked");
            EXPECT_TRUE(Showing("RawImageFileFailedWrite"));
            EXPECT_TRUE(Showing("RawImageFileSave")) << "the dialog stays behind the notice";
            // Two saves have succeeded by now, so the current design must still be "design 2" and
            // not "blocked".
            EXPECT_EQ(State()["fileName"], saved > 0 ? "design " + std::to_string(saved) : "");
            Run("click Canvas/RawImageFileFailedWrite/Card/Buttons/ButtonOK\n");
            // Closing the notice leaves the save dialog up. The SaveAs below then starts by
            // cancelling it.
            EXPECT_EQ(Panels(), json::array({"RawImageFileSave"}));
            EXPECT_EQ(Prefs("SaveCount"), saved) << "a failed save is not counted";
        }
        SaveAs("design " + std::to_string(i));
        ++saved;
        EXPECT_EQ(Prefs("SaveCount"), saved);
        const bool asked = Showing("RawImageQuestionLike");
        EXPECT_EQ(asked, i == 5 || i == 10) << "the 5th and 10th; after the 10th's answer declines it, no more";
        // The question has to be answered before the next round, which expects the save dialog to
        // be the only panel. This answer lets the question come again; the one at the 10th save
        // stores -1 in QuestionLike.
        if (i == 5) Run("click Canvas/RawImageQuestionLike/Card/Body/Answers/ButtonLater\n");
        if (i == 10) Run("click Canvas/RawImageQuestionLike/Card/Body/Answers/ButtonNotNeeded\n");
    }
    EXPECT_EQ(Prefs("QuestionLike"), -1);

    // A hand-edited count at the int's end wraps instead of overflowing.
    Preferences::Shared().SetInt("QuestionLike", 0);
    // One more save takes 2147483647 to -2147483648. That is no multiple of five, so no question
    // is due, and QuestionLike was set back to 0 so that the earlier refusal is not what keeps it
    // away.
    Preferences::Shared().SetInt("SaveCount", std::numeric_limits<int>::max());
    SaveAs("design 16");
    EXPECT_EQ(Prefs("SaveCount"), std::numeric_limits<int>::min());
    EXPECT_FALSE(Showing("RawImageQuestionLike"));
}

// The damaged file is tried first, with an unsaved block on screen, to show that a failed open
// changes neither the blocks nor the name. The good file then replaces both.
TEST_F(OpenDialog, OpensATappedDesignWithTheToastAndADamagedOneLeavesTheDesignAndShowsTheNotice) {
    Store("tower", {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}, {"block_cube", {0.5f, 1.5f, 0.5f}, {0, 0, 0}}});
    // The root, blocks and block elements are never closed, so this is not well-formed XML.
    ASSERT_TRUE(Files::WriteAllText(m_data.File("broken.bq"), "<root><blocks><block><id>block_cube</id>"));
    // A block at a place that the stored tower does not use, so the position checks can tell the
    // two designs apart.
    Run(Tap({4.5f, 0, 4.5f}) + "frames 1\n");

    ShowOpenDialog();
    // "broken" sorts before "tower": button 0 is the damaged design and button 1 the good one.
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/Text"), "broken");
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0\nframes 1\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen", "RawImageFileNotSupported"}));
    ExpectPositions(BlockPositions(), {{4.5f, 0.5f, 4.5f}});
    // The block on screen was never saved, so the name is still empty, and it must not become
    // "broken".
    EXPECT_EQ(State()["fileName"], "");
    Run("click Canvas/RawImageFileNotSupported/Card/Buttons/ButtonOK\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"})) << "the dialog stays open";

    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile1\nframes 2\n");
    const json s = State();
    EXPECT_TRUE(s["panels"].empty());
    EXPECT_EQ(s["fileName"], "tower");
    EXPECT_EQ(s["toast"]["text"], "Successful.");
    ExpectPositions(BlockPositions(), {{0.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}});

    // Back returns to the menu.
    ShowOpenDialog();
    Run("click " + kOpen + "ButtonBack\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"}));
}

// The design is opened first and deleted second, so the file that goes is the one behind the
// blocks on screen.
TEST_F(OpenDialog, DeletingAsksFirstAndTheOpenDesignStaysOnScreenWithItsName) {
    Store("house");
    Store("shed");
    ShowOpenDialog();
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0\nframes 2\n");
    ASSERT_EQ(State()["fileName"], "house");
    // Kept from before the deletion, to be compared with what stands on screen afterwards.
    const auto blocks = BlockPositions();

    ShowOpenDialog();
    // The delete button lies inside the design's own button. A click on it must bring up the
    // question, not open the design.
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/ButtonDelete\n");
    EXPECT_EQ(TreeText("Canvas/RawImageFileDelete/Card/Body/Message"), "Do you want to delete 'house' ?");
    Run("click Canvas/RawImageFileDelete/Card/Buttons/ButtonCancel\n");
    EXPECT_TRUE(Stored("house")) << "Cancel deletes nothing";
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));

    // The same click as before, this time answered with OK.
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/ButtonDelete\nclick Canvas/RawImageFileDelete/Card/Buttons/ButtonOK\nframes 1\n");
    EXPECT_FALSE(Stored("house"));
    // "shed" moves up from button 1 to button 0.
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/Text"), "shed") << "the list is drawn again";
    const json s = State();
    EXPECT_EQ(s["panels"], json::array({"RawImageFileOpen"}));
    EXPECT_EQ(s["toast"]["text"], "Successful.");
    // The editor goes on under the name of a file that is no longer there.
    EXPECT_EQ(s["fileName"], "house");
    ExpectPositions(BlockPositions(), blocks);
}

// Designs another program put in the folder under names the save dialog would take or refuse: every
// one the list shows opens and deletes, and a hidden file is not shown at all.
TEST_F(OpenDialog, EveryDesignTheListShowsOpensAndDeletes) {
    // The design is written into memory once and the same bytes go into all three files, so the
    // names are all that differs.
    std::string bytes, why;
    ASSERT_TRUE(DesignFile::Write({{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, bytes, why));
    // Written straight to the folder, because the save dialog refuses ".hidden". Of the others
    // "a..b" is listed first, since a dot has a lower character code than a backslash.
    for (const char* name : {"a..b", "a\\b", ".hidden"}) ASSERT_TRUE(Files::WriteAllText(m_data.File(name + std::string(".bq")), bytes));
    ShowOpenDialog();
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/Text"), "a..b");
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile1/Text"), "a\\b");
    EXPECT_TRUE(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile2/Text").is_null()) << "no hidden file";
    // Each round deletes the design it opened, so the next one has moved up to button 0 by the
    // time its turn comes.
    for (const char* name : {"a..b", "a\\b"}) {
        SCOPED_TRACE(name);
        if (!Showing("RawImageFileOpen")) ShowOpenDialog();
        Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0\nframes 2\n");
        EXPECT_EQ(State()["fileName"], name);
        EXPECT_TRUE(State()["panels"].empty());
        // Opening the design closed the dialog, so it has to be shown again before the design can
        // be deleted.
        ShowOpenDialog();
        Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/ButtonDelete\nclick Canvas/RawImageFileDelete/Card/Buttons/ButtonOK\n");
        EXPECT_FALSE(Stored(name));
        EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));
    }
    // Left out of the list, the hidden file must also come through the deletions untouched.
    EXPECT_TRUE(Files::Exists(m_data.File(".hidden.bq")));
}

TEST_F(OpenDialog, DeletingTheOnlyDesignOnTheLastPageGoesBackAPageAndAFailedDeleteShowsItsNotice) {
    // Eleven designs, d00 to d10. The leading zero makes the order by name the numeric one, and
    // with ten to a page d10 is alone on the second.
    for (int i = 0; i <= 10; ++i) Store("d" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    ShowOpenDialog();
    EXPECT_EQ(TreeText(kOpenList + "Paging/Page"), "1 / 2");
    Run("click " + kOpenList + "Paging/ButtonPageNext\n");
    EXPECT_EQ(TreeText(kOpenList + "Paging/Page"), "2 / 2");
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/Text"), "d10");
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/ButtonDelete\nclick Canvas/RawImageFileDelete/Card/Buttons/ButtonOK\n");
    EXPECT_FALSE(Stored("d10"));
    // Ten designs are left, which fill one page. Page 2 no longer exists, so the list has to step
    // back by itself, and button 9 is d09.
    EXPECT_EQ(TreeText(kOpenList + "Paging/Page"), "1 / 1");
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile9/Text"), "d09");

    // Between the question and the answer the file turned into a folder with something in it.
    Run("click " + kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/ButtonDelete\n");
    // A folder that is not empty cannot be removed like a file, so the deletion fails. It takes
    // the old file's name after the question is already up.
    fs::remove(m_data.Path() / "d00.bq");
    fs::create_directories(m_data.Path() / "d00.bq" / "inside");
    // Capturing starts just before the answer, so the error found below comes from this deletion.
    LogCapture log;
    Run("click Canvas/RawImageFileDelete/Card/Buttons/ButtonOK\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen", "RawImageFileFailedDelete"}));
    EXPECT_TRUE(log.Contains("File Delete Error :"));
    EXPECT_EQ(TreeText(kOpenList + "Files/Viewport/ButtonFile/ButtonFile0/Text"), "d00") << "the list is not drawn again";
    Run("click Canvas/RawImageFileFailedDelete/Card/Buttons/ButtonOK\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));
}

// The name field's keys as a desktop's: Home and End, Left and Right by whole characters (an
// accented letter of two code points is one), an arrow ends a selection at its side, Ctrl+A selects
// all of it.
TEST_F(FileShortcuts, TheNameFieldsCaretKeysMoveByWholeCharactersAndCtrlASelectsAll) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\nkey ctrl+s\n");
    ASSERT_EQ(Panels(), json::array({"RawImageFileSave"}));
    const std::string field = kSave + "Body/Name/InputFieldName";
    // The dialog opens with its proposed name selected, so the first typed text replaces it. Home
    // then puts "my-" in front and End puts "!" behind.
    Run("type caf\u00E9 house\nkey home\ntype my-\nkey end\ntype !\n");
    EXPECT_EQ(TreeText(field), "my-caf\u00E9 house!");
    // "e" followed by U+0301 is two code points but one character on screen. Left from the end
    // goes before both, and X lands between "caf" and the accented letter.
    Run("key ctrl+a\ntype cafe\u0301\nkey left\ntype X\n");
    EXPECT_EQ(TreeText(field), "cafXe\u0301") << "one Left passes the accent with its letter";
    // The caret stands behind X. The first Right passes the accented letter and the other two have
    // nowhere to go, so Y comes last.
    Run("key right\nkey right\nkey right\ntype Y\n");
    EXPECT_EQ(TreeText(field), "cafXe\u0301Y") << "Right stops at the end";
    Run("key ctrl+a\nkey left\ntype Z\n");
    EXPECT_EQ(TreeText(field), "ZcafXe\u0301Y") << "Left ends the selection at its start";
    // After Ctrl+A, Right must put the caret behind the text without deleting it. Enter then
    // saves, and the file name keeps the accent as its own code point.
    Run("key ctrl+a\nkey right\ntype W\nkey enter\nframes 1\n");
    EXPECT_TRUE(Stored("ZcafXe\u0301YW")) << "Right ends it at its end";
}

TEST_F(FileShortcuts, CtrlSAndCtrlOShowTheDialogsWhereEnterSavesAndEscapeGoesBack) {
    Run(Tap({0.5f, 0, 0.5f}) + "frames 1\nkey ctrl+s\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileSave"}));
    // Ctrl+Z would take the tapped block away if it reached the editor. The second that passes
    // gives a late undo time to show.
    Run("key ctrl+z\nseconds 1\n");
    EXPECT_EQ(State()["blocks"].size(), 1u) << "no undo behind a dialog";
    // The proposed name is selected in the focused field: typing replaces it.
    Run("type garden\nkey enter\nframes 1\n");
    EXPECT_TRUE(Stored("garden")) << "Enter in the name field is OK";
    EXPECT_TRUE(Panels().empty());

    // The design was saved just above, so Ctrl+O goes straight to the list without the question
    // about unsaved changes.
    Run("key ctrl+o\n");
    EXPECT_EQ(Panels(), json::array({"RawImageFileOpen"}));
    Run("key back\n");
    EXPECT_TRUE(Panels().empty()) << "Escape is Back, to the editing screen the shortcut came from";
    // Here the shortcut is pressed with the menu open, so one Back returns to the menu and another
    // is needed to leave it.
    Run("click Canvas/ButtonMenu\nkey ctrl+s\nkey back\n");
    EXPECT_EQ(Panels(), json::array({"RawImageMenu"})) << "from the menu, back to the menu; Escape is Cancel";
    Run("key back\n");
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(State()["blocks"].size(), 1u) << "none of these Escapes undid anything";
}

using FileDialogsBinary = binary_test::BinaryRun;

// This runs the built program as a process of its own, so the results are read from the dumped
// state and the data folder. Its error output is printed if the exit code is not 0.
TEST_F(FileDialogsBinary, TheWindowTitleNamesTheSavedDesign) {
    const std::string save = "Canvas/RawImageFileSave/Card/";
    ASSERT_EQ(Run("frames 1\n"
                  "key ctrl+s\n"
                  "click " + save + "Body/Name/ButtonClear\n"
                  "type house\n"
                  "click " + save + "Body/Name/Buttons/ButtonOK\n"
                  "frames 1\n"
                  "dump state.json\n"),
              0)
        << stderrText;
    const json state = binary_test::ReadJson(File("state.json"));
    EXPECT_EQ(state["fileName"], "house");
    EXPECT_EQ(state["title"], "house \u2013 Tessarel");
    EXPECT_TRUE(std::filesystem::exists(File("data/house.bq")));
}

// Two editors on one data folder, each saving 200 times while one of them adds a palette entry: the
// store counts every save of both, and the entry outlives the other editor's writes.
TEST_F(FileDialogsBinary, TwoEditorsOnOneDataFolderCountEverySaveAndKeepEachOthersPalette) {
    constexpr int kSaves = 200;
    // The folder must exist before the preferences are written into it, ahead of either editor's
    // start.
    std::filesystem::create_directory(File("data"));
    const std::string palette = R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":0.0,"z":0.0}}]})";
    // Counting starts at 7, and -1 keeps the rating question away, which would otherwise get in
    // the way of the scripted keys after every fifth save. The stream is a temporary that closes
    // at the end of the statement, so the file is complete before an editor reads it.
    std::ofstream(File("data/preferences.json")) << json{{"SaveCount", 7}, {"QuestionLike", -1}, {"AddBlockList", palette}}.dump();
    std::string saves;
    // One round opens the dialog and takes the proposed name with Enter.
    for (int i = 0; i < kSaves; ++i) saves += "key ctrl+s\nkey enter\nframes 1\n";
    // Only this editor adds an entry, turned once about x, and it does so before its saves. The
    // other editor's writes must then not put the one-entry list back.
    std::ofstream(File("a.script")) << "frames 2\nclick Canvas/ButtonSelectBlock/Actions/ButtonAdd\n"
                                       "click Canvas/RawImageEditBlock/Card/ButtonRotateX\n"
                                       "click Canvas/RawImageEditBlock/Card/ButtonOK\nframes 2\n"
                                    << saves;
    std::ofstream(File("b.script")) << "frames 2\n" << saves;
    const std::string editor = "'" + std::string(TESSAREL_BINARY) + "' --headless --size 480x360 --data-dir data --script ";
    // Both editors run in the background at once. The script ends with 0 only if both do, because
    // the second wait's status counts only once the first has succeeded.
    std::ofstream(File("both.sh")) << editor << "a.script 2>a.txt & a=$!\n"
                                   << editor << "b.script 2>b.txt & b=$!\n"
                                   << "wait $a && wait $b\n";
    ASSERT_EQ(std::system(("cd '" + m_dir.string() + "' && sh both.sh").c_str()), 0);
    const json stored = binary_test::ReadJson(File("data/preferences.json"));
    // 7 + 2 * 200 = 407. Two editors reading the same count and each writing it plus one would
    // lose a save and end lower.
    EXPECT_EQ(stored["SaveCount"], 7 + 2 * kSaves);
    // The palette is JSON kept as a string inside the JSON preferences, so it is parsed a second
    // time.
    const json entries = json::parse(stored["AddBlockList"].get<std::string>())["editBlocks"];
    ASSERT_EQ(entries.size(), 2u);
    // Entry 0 is the one written above. One click on the x rotation makes a quarter turn.
    EXPECT_EQ(entries[1]["rotation"]["x"], 90);
}

// --open takes a name by the same rule as the list and the dialogs: a hidden file is refused as Save
// refuses it, a name Save would once have refused opens.
TEST_F(FileDialogsBinary, OpenAtStartTakesTheNamesTheDialogsTake) {
    std::filesystem::create_directory(File("data"));
    std::string bytes, why;
    ASSERT_TRUE(DesignFile::Write({{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, bytes, why));
    for (const char* name : {".hidden.bq", "a\\b.bq"}) ASSERT_TRUE(Files::WriteAllText(File("data/" + std::string(name)).string(), bytes));
    // A refused name does not stop the editor: it starts with no blocks, ends with 0 and names the
    // reason in its error output.
    ASSERT_EQ(Run("frames 1\ndump state.json\n", "--open .hidden"), 0) << stderrText;
    EXPECT_EQ(binary_test::ReadJson(File("state.json"))["blocks"].size(), 0u);
    EXPECT_NE(stderrText.find("XML Load Error :the design name \".hidden\" begins with a dot"), std::string::npos) << stderrText;
    // The single quotes keep the shell from taking the backslash as an escape.
    ASSERT_EQ(Run("frames 1\ndump state.json\n", "--open 'a\\b'"), 0) << stderrText;
    const json state = binary_test::ReadJson(File("state.json"));
    EXPECT_EQ(state["fileName"], "a\\b");
    EXPECT_EQ(state["blocks"].size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Design names in Chinese, Arabic and Hindi.

namespace {

// Chinese needs a fallback font, Arabic runs from right to left, and Hindi adds vowel signs to its
// letters. The strings are used as UTF-8, for file names too.
const std::vector<std::string> kScriptNames = {"家", "بيت", "हिंदी"};

// Every glyph of the label is a real one (no missing-glyph box), none is cut off, and an Arabic name
// reads right to left: its first letter stands rightmost.
void ExpectDrawnRight(Text* label, const std::string& name) {
    // On a null label this ends the helper before the label is used; the calling test still goes
    // on.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), name);
    const TextLayout& layout = label->Layout();
    ASSERT_FALSE(layout.Glyphs().empty());
    EXPECT_FALSE(layout.Shortened());
    for (const TextLayout::PlacedGlyph& g : layout.Glyphs()) {
        // Glyph 0 is the font's missing-glyph box.
        EXPECT_NE(g.glyphIndex, 0u);
        EXPECT_TRUE(FontLibrary::Get().IsFallback(g.font)) << "Roboto has no glyph of these scripts";
    }
    if (name == "بيت") {
        const auto& glyphs = layout.Glyphs();
        ASSERT_EQ(glyphs.size(), 3u);
        // The glyphs lie in order from left to right, so the leftmost is the third letter, index
        // 2, and the rightmost the first, index 0. The index counts characters: in bytes the third
        // letter would start at 4.
        EXPECT_EQ(glyphs.front().charIndex, 2);
        EXPECT_EQ(glyphs.back().charIndex, 0);
        EXPECT_LT(glyphs.front().x, glyphs.back().x);
    }
}

}  // namespace

TEST_F(OpenDialog, NamesInChineseArabicAndHindiShowInTheBrowser) {
    for (const std::string& name : kScriptNames) Store(name);
    ShowOpenDialog();
    // Names are collected and compared after sorting both sides, so the test does not depend on
    // the order in which the list puts the scripts.
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        const std::string label = kOpenList + "Files/Viewport/ButtonFile/ButtonFile" + std::to_string(i) + "/Text";
        SceneObject* o = m_scene->Find(label);
        ASSERT_NE(o, nullptr) << label;
        Text* text = o->GetComponent<Text>();
        shown.push_back(text->GetText());
        ExpectDrawnRight(text, text->GetText());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> stored = kScriptNames;
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(shown, stored);
}

TEST_F(SaveDialog, ANameInChineseArabicOrHindiShowsInTheFieldAndIsSavedUnderIt) {
    for (const std::string& name : kScriptNames) {
        SCOPED_TRACE(name);
        ShowSaveDialog();
        TypeName(name);
        EXPECT_EQ(TreeText(kSave + "Body/Name/InputFieldName"), name);
        // The field's value was read just above; this looks at the label inside the field, where
        // the glyphs are laid out.
        ExpectDrawnRight(m_scene->Find(kSave + "Body/Name/InputFieldName/Text")->GetComponent<Text>(), name);
        EXPECT_TRUE(InvalidNameNotice().is_null());
        Run("click " + kSave + "Body/Name/Buttons/ButtonOK\n");
        EXPECT_TRUE(Stored(name));
        EXPECT_EQ(State()["fileName"], name);
    }
}

TEST_F(FileDialogsBinary, TheWindowTitleCarriesANameInAnyScriptAsUtf8) {
    const std::string save = "Canvas/RawImageFileSave/Card/";
    std::string script = "frames 1\n";
    // One run saves under all three names in turn. The dumps are numbered, so that only the design
    // files carry the names under test.
    for (size_t i = 0; i < kScriptNames.size(); ++i)
        script += "key ctrl+s\nclick " + save + "Body/Name/ButtonClear\ntype " + kScriptNames[i] +
                  "\nclick " + save + "Body/Name/Buttons/ButtonOK\nframes 1\ndump state" + std::to_string(i) + ".json\n";
    ASSERT_EQ(Run(script), 0) << stderrText;
    for (size_t i = 0; i < kScriptNames.size(); ++i) {
        const json state = binary_test::ReadJson(File("state" + std::to_string(i) + ".json"));
        EXPECT_EQ(state["title"], kScriptNames[i] + " \u2013 Tessarel");
        EXPECT_TRUE(std::filesystem::exists(File("data/" + kScriptNames[i] + ".bq")));
    }
}
