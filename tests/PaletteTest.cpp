// The palette: its stored form, the palette bar, the entry editor and the sorting dialog, in the whole
// editor driven through its controls.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/SceneTree.h"
#include "thumbnails/ThumbnailQueue.h"
#include "palette/ButtonAddBlock.h"
#include "palette/ButtonSelectBlock.h"
#include "palette/EditBlockList.h"
#include "palette/RawImageEditBlock.h"
#include "palette/RawImageSortBlock.h"
#include "palette/ReOrderableList.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/render/Display.h"
#include "scene/Block.h"
#include "tests/EditorFixture.h"
#include "tests/PictureSupport.h"

using namespace editor_test;
namespace fs = std::filesystem;

namespace {
// The text a first start must store, compared byte for byte: no spaces, each angle with a decimal
// part, "id" before "rotation", and no colour key. Cutting off its last two characters, "]}",
// leaves the five entries alone, which is how a later test checks that an appended entry left them
// unchanged.
const std::string kDefaultText =
    R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":0.0,"z":0.0}},)"
    R"({"id":"block_cylinder","rotation":{"x":0.0,"y":0.0,"z":0.0}},)"
    R"({"id":"block_prism","rotation":{"x":0.0,"y":0.0,"z":0.0}},)"
    R"({"id":"block_triangle","rotation":{"x":0.0,"y":0.0,"z":0.0}},)"
    R"({"id":"block_shere","rotation":{"x":0.0,"y":0.0,"z":0.0}}]})";

// Reads the preference anew at each call, so calls before and after an action can be compared to
// see whether that action stored anything.
std::string Stored() { return Preferences::Shared().GetString(EditBlockList::STR_KEY); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The stored form.

TEST(PaletteStoredForm, AnglesReadBackToTheSameFloatsFromTheirShortestDigits) {
    // Values that a careless writer or reader would alter: minus zero, a third, the smallest
    // positive float (1e-45f), one close to the largest (3.4e38f), and 359.999f, which must not be
    // rounded up to a full turn.
    const float angles[] = {0.1f, 1e-5f, 359.999f, -0.0f, 1.0f / 3.0f, 123456789.0f, 1e-45f, 3.4e38f, 90.0f};
    EditBlockList list;
    // Each value goes in with both signs, as x and as -y. The fixed z shows that a whole number is
    // written with ".0".
    for (float a : angles) list.editBlocks.push_back({"block_cube", {a, -a, 270.0f}});
    const std::string text = list.ToJson();
    // The shortest digits that give the same float back are wanted: 0.1f widened to a double and
    // printed in full would read 0.10000000149011612.
    EXPECT_NE(text.find(R"({"x":0.1,"y":-0.1,"z":270.0})"), std::string::npos) << text;
    EXPECT_EQ(text.find(' '), std::string::npos);
    EditBlockList back;
    std::string error;
    ASSERT_TRUE(EditBlockList::FromJson(text, back, error)) << error;
    ASSERT_EQ(back.editBlocks.size(), list.editBlocks.size());
    // The bits are compared, not the values, since -0.0f == 0.0f holds and a lost sign would pass
    // unseen.
    for (size_t i = 0; i < list.editBlocks.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::bit_cast<uint32_t>(back.editBlocks[i].rotation[axis]),
                      std::bit_cast<uint32_t>(list.editBlocks[i].rotation[axis]))
                << "entry " << i << " axis " << axis;
}

// Two outcomes are kept apart here. A text whose outer form is wrong makes FromJson return false
// with an error and leaves the list untouched. A text of the right form returns true even when
// single entries are bad, and each of those gives one reason in the skipped list.
TEST(PaletteStoredForm, TextOfAnotherFormIsRefusedAndEachEntryThatCannotBeReadIsLeftOut) {
    // Stands in for the catalogue of templates: only "block_cube" exists, so "block_cubic" below
    // is refused for its name although its form is right.
    const EditBlockList::KnownId known = [](const std::string& id) { return id == "block_cube"; };
    // In turn: no text at all, a text cut short, an array where the outer object belongs, and an
    // object where the array of entries belongs.
    for (const char* text : {"", "{\"editBlocks\":[", "[]", "{\"editBlocks\":{}}"}) {
        // The list starts with an entry of its own, so a reader that cleared or half filled it
        // before failing would be noticed.
        EditBlockList list{{{"kept", {1, 2, 3}}}};
        std::string error;
        EXPECT_FALSE(EditBlockList::FromJson(text, list, error, known)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(list.editBlocks.size(), 1u) << "a refused text leaves the list as it was";
    }
    // Between two good entries, one that cannot be read: it alone is left out, with its reason.
    const struct {
        // Raw JSON, set between two good entries. Its index is therefore 1, and that is the number
        // each reason must name.
        const char* entry;
        const char* reason;
    } bad[] = {
        {"7", "entry 1: no text \"id\""},
        {R"({"id":4})", "entry 1: no text \"id\""},
        {R"({"id":"block_cube"})", "entry 1: no object \"rotation\""},
        {R"({"id":"block_cube","rotation":{"x":0,"z":0}})", "entry 1: \"rotation\" has no number \"y\""},
        {R"({"id":"block_cube","rotation":{"x":0,"y":"90","z":0}})", "entry 1: \"rotation\" has no number \"y\""},
        {R"({"id":"block_cubic","rotation":{"x":0,"y":0,"z":0}})", "entry 1: no block is named \"block_cubic\""},
        {R"({"id":"block_cube","rotation":{"x":1e39,"y":0,"z":0}})", "entry 1: \"rotation\" \"x\" is out of range"},
        {R"({"id":"block_cube","rotation":{"x":0,"y":0,"z":-1e300}})", "entry 1: \"rotation\" \"z\" is out of range"},
    };
    // Written with whole numbers, unlike the stored form: the reader takes 45 as well as 45.0. The
    // angle is off the quarter turns and must come back as it is.
    const std::string good = R"({"id":"block_cube","rotation":{"x":0,"y":45,"z":0}})";
    for (const auto& c : bad) {
        const std::string text = "{\"editBlocks\":[" + good + "," + c.entry + "," + good + "]}";
        EditBlockList list;
        std::string error;
        std::vector<std::string> skipped;
        ASSERT_TRUE(EditBlockList::FromJson(text, list, error, known, &skipped)) << text << ": " << error;
        // The two neighbours of the bad entry close up: two equal entries remain, with no gap or
        // placeholder between them.
        EXPECT_EQ(list.editBlocks, (std::vector<EditBlock>(2, {"block_cube", {0, 45, 0}}))) << text;
        EXPECT_EQ(skipped, std::vector<std::string>{c.reason}) << text;
    }
    // At most a hundred entries; the rest are left out with one reason.
    std::string many = "{\"editBlocks\":[" + good;
    // The good entry already there and 149 more make 150. Entries 0 to 99 are read, so the reason
    // names 99 as the last one kept and 150 - 100 = 50 as left out.
    for (int i = 1; i < 150; ++i) many += "," + good;
    many += "]}";
    EditBlockList list;
    std::string error;
    std::vector<std::string> skipped;
    ASSERT_TRUE(EditBlockList::FromJson(many, list, error, known, &skipped)) << error;
    EXPECT_EQ(list.editBlocks.size(), 100u);
    EXPECT_EQ(skipped, std::vector<std::string>{"the 50 entries after entry 99 are beyond the palette's 100"});
    // The list still holds the hundred entries from above. It is emptied so that the entry checked
    // below can only come from the next text.
    list = {};
    EXPECT_TRUE(EditBlockList::FromJson(
        R"({"v":2,"editBlocks":[{"extra":[],"rotation":{"z":3,"w":9,"y":2,"x":1},"id":"block_cube"}]})", list, error,
        known))
        << "keys beyond the form, in any order: " << error;
    // The text gives z, y, x in that order, with a "w" among them. The result 1, 2, 3 shows that
    // angles are taken by key and not by position.
    EXPECT_EQ(list.editBlocks.at(0), (EditBlock{"block_cube", {1, 2, 3}}));
}

// A colour is one more key, last, only on an entry that has one of its own: a palette without colours
// is written as it always was, and reads back the same. One that is no "#RRGGBB" leaves its entry in
// its shape's colour, with the reason.
TEST(PaletteStoredForm, AColourIsStoredOnlyOnAnEntryOfItsOwnColourAndABadOneFallsBackToTheShapes) {
    // The first entry gives no third value, so its colour is unset. Such an entry must differ from
    // one that has a colour set, even if that colour equals its shape's own.
    EditBlockList list{{{"block_cube", {0, 90, 0}}, {"block_prism", {0, 0, 0}, BlockColor(0xE53935)}}};
    const std::string text = list.ToJson();
    EXPECT_EQ(text, R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":90.0,"z":0.0}},)"
                    R"({"id":"block_prism","rotation":{"x":0.0,"y":0.0,"z":0.0},"color":"#E53935"}]})");
    EditBlockList back;
    std::string error;
    ASSERT_TRUE(EditBlockList::FromJson(text, back, error)) << error;
    EXPECT_EQ(back, list);
    EditBlockList uncoloured{{list.editBlocks[0]}};
    EXPECT_EQ(uncoloured.ToJson(), R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":90.0,"z":0.0}}]})");

    const struct {
        // Raw JSON for the value, quotes included where there are any, so that the number 35195
        // and null can be tried as well as wrong texts. The reason quotes the value just as it
        // stands here.
        const char* color;
        BlockColor read;
        const char* reason;  // empty: read as it is
    } cases[] = {
        {R"("#00897b")", BlockColor(0x00897B), ""},
        {R"("#00897")", BlockColor(), R"(entry 0: "color" "#00897" is not a text "#RRGGBB")"},
        {R"("00897B")", BlockColor(), R"(entry 0: "color" "00897B" is not a text "#RRGGBB")"},
        {R"(35195)", BlockColor(), R"(entry 0: "color" 35195 is not a text "#RRGGBB")"},
        {R"(null)", BlockColor(), R"(entry 0: "color" null is not a text "#RRGGBB")"},
    };
    for (const auto& c : cases) {
        // The rotation and id are good in each case, so only the colour can draw a complaint.
        const std::string entry = std::string(R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0,"y":0,"z":0},"color":)") +
                                  c.color + "}]}";
        EditBlockList read;
        // Two lists for two outcomes: skipped names entries that were left out, mended names
        // entries that were kept with something replaced. A bad colour must land in the second and
        // leave the first empty.
        std::vector<std::string> skipped, mended;
        // An empty function is passed for the known ids, so no id is checked against a catalogue
        // here.
        ASSERT_TRUE(EditBlockList::FromJson(entry, read, error, {}, &skipped, &mended)) << entry;
        ASSERT_EQ(read.editBlocks.size(), 1u) << "the entry is kept: " << entry;
        EXPECT_EQ(read.editBlocks[0].color, c.read) << entry;
        EXPECT_TRUE(skipped.empty()) << entry;
        // The first character of the reason decides: for an empty reason it is the terminating
        // zero, and then no message at all is expected, not one empty message.
        EXPECT_EQ(mended, *c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{}) << entry;
    }
}

// ---------------------------------------------------------------------------------------------
// The palette in the editor.

class Palette : public Editor {
protected:
    // The base class must run first, as it builds the editor that the lookups go through. The bar
    // is found by its name on the canvas, and both dialogs are then reached through the bar's own
    // references.
    void SetUp() override {
        Editor::SetUp();
        bar = m_editor.canvas->FindChild("ButtonSelectBlock")->GetComponent<ButtonSelectBlock>();
        editor = bar->m_RawImageEditBlock->GetComponent<RawImageEditBlock>();
        sorter = bar->m_RawImageSortBlock->GetComponent<RawImageSortBlock>();
    }
    // Reads the names from the strip's children in their order on the bar, while Ids() reads the
    // entries behind them. Tests that use both see whether the buttons and the data agree.
    std::vector<std::string> ButtonNames() {
        std::vector<std::string> names;
        for (SceneObject* b : bar->m_Content->Children()) names.push_back(b->Name());
        return names;
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const EditBlock& e : bar->Entries()) ids.push_back(e.id);
        return ids;
    }
    // Stores a palette and rebuilds the bar from it, as a restart would, thumbnails and all.
    void StorePalette(const std::string& text) {
        // The text must be stored before the restart, because Restart() loads the palette from the
        // preference. Drawing the thumbnails afterwards lets a test start with an empty queue, so
        // that later waits cover only the pictures it asks for itself.
        Preferences::Shared().SetString(EditBlockList::STR_KEY, text);
        RunInFrame([this] { bar->Restart(); });
        DrawThumbnails();
    }
    // Runs frames until every thumbnail asked for is drawn.
    void DrawThumbnails() {
        // The queue is looked up at each call through the block manager and only read here; it is
        // the frames that do the drawing.
        const ThumbnailQueue* queue = ThumbnailQueue::Of(m_editor.editBlockManager);
        // The limit of 200 frames keeps a queue that never empties from hanging the test run; the
        // check after the loop then reports it. As the check is an ASSERT in a helper, it ends
        // this helper and not the test that called it.
        for (int i = 0; i < 200 && queue->Pending() > 0; ++i) m_scene->RunFrame();
        ASSERT_EQ(queue->Pending(), 0u);
    }
    // A reference to nothing counts as not shown. A panel that is itself active but lies under an
    // inactive parent also counts as not shown.
    bool Shown(const Ref<SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }
    // Window pixels (top-left origin) of the centre of a control.
    std::string Centre(SceneObject* control) {
        // World rectangles measure y upwards from the bottom, scripts measure it downwards from
        // the top, hence the subtraction. With a screen 720 high, a centre at y = 100 becomes 620.
        const Vector2 c = control->GetComponent<RectTransform>()->WorldRect().Center();
        return std::to_string(c.x) + " " + std::to_string(Screen::Height() - c.y);
    }
    // The path holds a fixed "0" before the number, so it gives the two-digit names for rows 0 to
    // 9: row 4 is SortElement04.
    std::string RowPath(int i) {
        return "Canvas/RawImageSortBlock/Card/List/ReOrderableList/Scroll View/Viewport/Content/SortElement0" +
               std::to_string(i);
    }

    // Plain pointers into the editor's scene, filled in by SetUp() and not owned here. They stay
    // in use across StorePalette(), which restarts the same bar and does not make a new one.
    ButtonSelectBlock* bar = nullptr;
    RawImageEditBlock* editor = nullptr;
    RawImageSortBlock* sorter = nullptr;
};

TEST_F(Palette, FirstStartStoresTheDefaultPaletteAndMakesTheCubeCurrent) {
    EXPECT_EQ(Stored(), kDefaultText);
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"AddBlock00", "AddBlock01", "AddBlock02", "AddBlock03", "AddBlock04"}));
    EXPECT_EQ(bar->SelectedIndex(), 0);
    // m_AddBlock is the entry that the next tap on the ground places. It has to follow the bar's
    // selection, so many of the tests below check the two together.
    EXPECT_EQ(manager->m_AddBlock, (EditBlock{"block_cube", Vector3(0.0f)}));
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock) || Shown(bar->m_RawImageSortBlock) || Shown(bar->m_RawImageButtonAddMax));
    EXPECT_EQ(State()["palette"]["entries"].size(), 5u);
    EXPECT_EQ(State()["palette"]["current"], 0);
}

TEST_F(Palette, ChoosingTheCylinderInTheBarAddsCylinders) {
    Run("click Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock01\n" + Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    const json state = State();
    ASSERT_EQ(state["blocks"].size(), 1u);
    EXPECT_EQ(state["blocks"][0]["id"], "block_cylinder");
    EXPECT_EQ(state["palette"]["current"], 1);
    // The current entry is marked by making its button not interactable, which also means that a
    // tap on it does nothing. Choosing another entry must release the one before.
    EXPECT_FALSE(bar->m_Content->Child(1)->GetComponent<Button>()->IsInteractable()) << "the current entry is marked";
    EXPECT_TRUE(bar->m_Content->Child(0)->GetComponent<Button>()->IsInteractable());
}

// Starts one entry below the limit, so that a single addition reaches it: the new entry gets index
// 99 and is the hundredth. The next press of the add button must then open the notice in place of
// the editor.
TEST_F(Palette, NinetyNineEntriesTakeOneMoreNamedAddBlock99AndThenShowTheNotice) {
    EditBlockList list;
    for (int i = 0; i < 99; ++i) list.editBlocks.push_back({"block_prism", Vector3(0.0f)});
    StorePalette(list.ToJson());
    ASSERT_EQ(bar->m_Content->ChildCount(), 99u);
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\nclick Canvas/RawImageEditBlock/Card/ButtonOK\n");
    DrawThumbnails();  // OK closes once the new entry's picture is drawn
    EXPECT_EQ(ButtonNames().back(), "AddBlock99");
    EXPECT_EQ(bar->SelectedIndex(), 99) << "a new entry becomes the current one";
    // Kept as it stands with a hundred entries, to be compared again after the refused addition.
    const std::string stored = Stored();
    EditBlockList back;
    std::string error;
    ASSERT_TRUE(EditBlockList::FromJson(stored, back, error));
    EXPECT_EQ(back.editBlocks.size(), 100u);

    // A moment later the strip shows its end.
    Run("seconds 0.2\n");
    // The content's parent is the viewport, the part of the strip that shows. The last button must
    // lie between its left and right edges, with half a pixel allowed on the right for rounding.
    const Rect view = bar->m_Content->Parent()->GetComponent<RectTransform>()->WorldRect();
    const Rect last = bar->m_Content->Child(99)->GetComponent<RectTransform>()->WorldRect();
    EXPECT_LE(last.XMax(), view.XMax() + 0.5f);
    EXPECT_GE(last.x, view.x);

    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\n");
    EXPECT_TRUE(Shown(bar->m_RawImageButtonAddMax));
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock));
    // The comparison is made inside EXPECT_TRUE, so a failure prints the short message and not two
    // texts of a hundred entries each.
    EXPECT_TRUE(Stored() == stored) << "nothing is stored";
    Run("click Canvas/RawImageButtonAddMax/Card/Buttons/ButtonOK\n");
    EXPECT_FALSE(Shown(bar->m_RawImageButtonAddMax));
}

TEST_F(Palette, ButtonsScrolledOutOfTheStripAreNotOnTheScreenForScripts) {
    EditBlockList list;
    // Thirty buttons are more than the strip can show at once: the first is in view, the last is
    // not.
    for (int i = 0; i < 30; ++i) list.editBlocks.push_back({"block_cube", Vector3(0.0f)});
    StorePalette(list.ToJson());
    const std::string strip = "Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/";
    const json tree = DescribeSceneTree(*m_scene);
    std::map<std::string, json> objects;
    // Keyed by path, which makes the checks below independent of the order in which the tree lists
    // its objects.
    for (const json& o : tree["objects"]) objects[o["path"]] = o;
    // The description has different forms for different cases: the "visible" key is missing when
    // the whole control shows, and it is there with the value null when nothing of it shows.
    EXPECT_FALSE(objects.at(strip + "AddBlock00").contains("visible")) << "wholly shown";
    EXPECT_TRUE(objects.at(strip + "AddBlock29")["visible"].is_null()) << "scrolled out of view";
    std::string why;
    // A script's click needs the control's rectangle on the screen. For a control out of view the
    // lookup gives none and puts the cause in the string, so a script gets a reason and does not
    // click some other thing at that spot.
    EXPECT_FALSE(FindControlRect(*m_scene, strip + "AddBlock29", why));
    EXPECT_NE(why.find("scrolled out of view"), std::string::npos) << why;
    ASSERT_TRUE(FindControlRect(*m_scene, strip + "AddBlock00", why)) << why;
}

TEST_F(Palette, UnreadableStoredPaletteIsKeptAsideAndTheBarStartsEmpty) {
    // Cut off in the middle of the first entry, so the text as a whole cannot be parsed and no
    // entry can be saved from it.
    const std::string broken = R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0,"y":90)";
    // The capture has to exist before the palette is stored, because the messages are logged
    // during the restart.
    LogCapture log;
    StorePalette(broken);
    EXPECT_TRUE(ButtonNames().empty());
    EXPECT_EQ(bar->SelectedIndex(), -1);
    EXPECT_EQ(Stored(), broken) << "the stored text stays until the next store";
    std::string kept;
    // The file is recognised by the start of its name alone, as the rest is not fixed here. The
    // full path is kept because the log must name that same file.
    for (const auto& entry : fs::directory_iterator(m_data.Path()))
        if (entry.path().filename().string().starts_with("AddBlockList.unreadable-")) kept = entry.path().string();
    ASSERT_FALSE(kept.empty()) << "the text is kept in a file of the data folder";
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(kept, text));
    EXPECT_EQ(text, broken);
    EXPECT_TRUE(log.Contains("Palette Load Error :the stored text is not JSON"));
    EXPECT_TRUE(log.Contains(kept)) << "the log names the file";
    EXPECT_TRUE(Shown(bar->m_RawImagePaletteUnreadable)) << "the person is told, not only the log";
    Run("click Canvas/RawImagePaletteUnreadable/Card/Buttons/ButtonOK\n");
    EXPECT_FALSE(Shown(bar->m_RawImagePaletteUnreadable));

    // Adding starts from the default palette's first entry.
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\n");
    ASSERT_TRUE(Shown(bar->m_RawImageEditBlock));
    EXPECT_EQ(editor->m_BlockId, "block_cube");
    EXPECT_EQ(editor->m_BlockRotation, Vector3(0.0f));
    // No button is attached when the editor opens for a new entry. When it opens for an existing
    // one, this reference holds that entry's button, which tells OK which entry to replace.
    EXPECT_EQ(editor->m_ButtonAddBlock.Get(), nullptr);
}

// One entry that cannot be read costs that entry alone: the others load, the notice shows, the text
// is kept aside, and the next store keeps the entries that were read.
TEST_F(Palette, OneBadEntryOfFiveLeavesFourAndAPaletteOfThousandsLoadsAHundred) {
    // The turn of 45 degrees lies off the quarter turns, which lets the test see that loading does
    // not round it.
    const auto Entry = [](const std::string& id) { return R"({"id":")" + id + R"(","rotation":{"x":0,"y":45,"z":0}})"; };
    const std::string fiveWithOneBad = "{\"editBlocks\":[" + Entry("block_cube") + "," + Entry("block_prism") + "," +
                                       Entry("block_nothing") + "," + Entry("block_shere") + "," + Entry("block_triangle") + "]}";
    {
        // The inner block ends this capture before the second palette is loaded, so the error
        // count further down starts from zero.
        LogCapture log;
        StorePalette(fiveWithOneBad);
        EXPECT_EQ(Ids(), (std::vector<std::string>{"block_cube", "block_prism", "block_shere", "block_triangle"}));
        EXPECT_EQ(bar->Entries()[1].rotation, Vector3(0, 45, 0)) << "a turn off the quarter turns stays";
        EXPECT_EQ(bar->SelectedIndex(), 0);
        EXPECT_TRUE(log.Contains("Palette Load Error :entry 2: no block is named \"block_nothing\"; left out"));
        EXPECT_TRUE(log.Contains("the palette starts with the 4 entries that could be read, and the stored text is kept in"));
        // One message for the entry left out and one that sums up the load and names the file with
        // the old text.
        EXPECT_EQ(log.CountErrors(), 2);
        EXPECT_TRUE(Shown(bar->m_RawImagePaletteUnreadable));
        EXPECT_EQ(Stored(), fiveWithOneBad) << "the stored text stays until the next store";
    }
    Run("click Canvas/RawImagePaletteUnreadable/Card/Buttons/ButtonOK\n"
        "click Canvas/ButtonSelectBlock/Actions/ButtonAdd\nclick Canvas/RawImageEditBlock/Card/ButtonOK\n");
    EditBlockList stored;
    std::string error;
    ASSERT_TRUE(EditBlockList::FromJson(Stored(), stored, error)) << error;
    // Until this addition the preference still held the old text with its unreadable entry.
    // Storing writes the bar's entries, so the bad one is gone now: 4 + 1 = 5, and every one of
    // them can be read.
    EXPECT_EQ(stored.editBlocks.size(), 5u) << "the four read and the new one";

    std::string thousands = "{\"editBlocks\":[" + Entry("block_cube");
    // Entry 0 is already there, so the total is 12000. A hundred are kept and 12000 - 100 = 11900
    // are named in a single message, without a line for each.
    for (int i = 1; i < 12000; ++i) thousands += "," + Entry(i % 2 ? "block_cylinder" : "block_cube");
    thousands += "]}";
    LogCapture log;
    StorePalette(thousands);
    EXPECT_EQ(bar->Entries().size(), 100u);
    EXPECT_EQ(log.CountErrors(), 2) << "the entries beyond the hundred are named once";
    EXPECT_TRUE(log.Contains("Palette Load Error :the 11900 entries after entry 99 are beyond the palette's 100; left out"));
    EXPECT_TRUE(Shown(bar->m_RawImagePaletteUnreadable));
}

TEST_F(Palette, EditingTheCurrentEntryChangesTheNextPlacedBlock) {
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonEdit\n");
    ASSERT_TRUE(Shown(bar->m_RawImageEditBlock));
    // The editor holds the button of entry 0, the current one. That is how it knows it is changing
    // an entry and not adding one.
    EXPECT_EQ(editor->m_ButtonAddBlock.Get(), bar->m_Content->Child(0));
    EXPECT_EQ(bar->m_RawImageEditBlock->FindChild("Card/Title")->GetComponent<Text>()->GetText(), "block_cube");
    Run("frames 2\nclick Canvas/RawImageEditBlock/Card/BlockIds/Viewport/Content/ButtonBlockId (block_triangle)\n"
        "click Canvas/RawImageEditBlock/Card/ButtonRotateX\nclick Canvas/RawImageEditBlock/Card/ButtonOK\n");
    DrawThumbnails();
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock));
    // The order of the two clicks matters. Choosing a shape takes over its template's rotation,
    // here zero, and the turn then adds 90 about X. With the clicks the other way round the turn
    // would be lost.
    EXPECT_EQ(manager->m_AddBlock, (EditBlock{"block_triangle", {90, 0, 0}}));
    EXPECT_EQ(Ids().front(), "block_triangle") << "the edited entry keeps its place";
    EXPECT_TRUE(Stored().starts_with(R"({"editBlocks":[{"id":"block_triangle","rotation":{"x":90.0,"y":0.0,"z":0.0}})"));
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    EXPECT_EQ(State()["blocks"][0]["id"], "block_triangle");

    // Editing an entry that is not current makes it current.
    RunInFrame([this] { bar->m_Content->Child(3)->GetComponent<ButtonAddBlock>()->OnClickButtonEditBlock(); });
    Run("frames 1\n");
    EXPECT_EQ(bar->SelectedIndex(), 3);
    // Entry 3 of the default palette is a triangle too, like the edited entry 0. The id therefore
    // cannot tell the two apart; the index and the button checked around it do.
    EXPECT_EQ(manager->m_AddBlock.id, "block_triangle");
    EXPECT_EQ(editor->m_ButtonAddBlock.Get(), bar->m_Content->Child(3));
}

// The swatches: the five shapes' own colours first, then a dozen more; a tap gives the entry that
// colour and marks its swatch, the shape's own colour being kept as none. The colour field takes
// "#RRGGBB" as it is typed; what is no colour shows the notice and is refused by OK, the text and
// the colour chosen before both kept.
TEST_F(Palette, SwatchesAndTheColourFieldColourTheEntryAndWhatIsNoColourIsRefused) {
    const std::string card = "Canvas/RawImageEditBlock/Card/";
    const std::string swatches = card + "Colors/Viewport/Content/";
    SceneObject* panel = bar->m_RawImageEditBlock.Get();
    auto fieldText = [&] { return panel->FindChild("Card/InputFieldColor")->GetComponent<InputField>()->GetText(); };
    // Gathers the names of all marked swatches, not just the first, so that an old mark left
    // standing beside the new one fails the comparison.
    auto checked = [&] {
        std::vector<std::string> names;
        for (const RawImageEditBlock::Swatch& s : editor->m_Swatches)
            if (s.button->FindChild("Check")->ActiveSelf()) names.push_back(s.button->Name());
        return names;
    };
    auto noticeShown = [&] { return panel->FindChild("Card/ColorNotice")->ActiveSelf(); };
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\n");
    ASSERT_TRUE(Shown(bar->m_RawImageEditBlock));
    // The 5 shapes' own colours and 12 more. The first five stand in the order of m_PrefabBlocks,
    // which the loop below relies on and which later lets a shape's own swatch be picked by its
    // index.
    ASSERT_EQ(editor->m_Swatches.size(), 17u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(editor->m_Swatches[i].color, manager->m_PrefabBlocks[i]->GetComponent<Block>()->DefaultColor()) << i;
    const BlockColor cube = editor->m_Swatches[0].color;
    EXPECT_EQ(fieldText(), cube.Hex()) << "the field shows the shape's own colour";
    // Hex() gives "#RRGGBB" while a swatch's name carries the six digits alone, hence the cut of
    // the first character.
    EXPECT_EQ(checked(), std::vector<std::string>{"ButtonColor " + cube.Hex().substr(1)});

    Run("click " + swatches + "ButtonColor E53935\n");
    EXPECT_EQ(editor->m_BlockColor, BlockColor(0xE53935));
    EXPECT_EQ(fieldText(), "#E53935");
    EXPECT_EQ(checked(), std::vector<std::string>{"ButtonColor E53935"});
    Run("click " + swatches + "ButtonColor " + cube.Hex().substr(1) + "\n");
    EXPECT_FALSE(editor->m_BlockColor.IsSet()) << "the shape's own colour is no colour of the entry's own";

    // Typed: each character goes in, and the colour is taken once the text is one.
    const std::string clear = "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
                              "key backspace\nkey backspace\n";
    // The click gives the field the focus. The seven backspaces then remove the "#" and six digits
    // it shows. Lower-case digits are typed, and the colour still finds its swatch, whose name has
    // them in capitals.
    Run("click " + card + "InputFieldColor\n" + clear + "type \"#00897b\"\n");
    EXPECT_EQ(editor->m_BlockColor, BlockColor(0x00897B));
    EXPECT_EQ(checked(), std::vector<std::string>{"ButtonColor 00897B"});
    EXPECT_FALSE(noticeShown());
    // No click on the field is needed, as it still has the focus from the step before. The text is
    // too short and holds a G, so it is no colour on two counts.
    Run(clear + "type \"#12G\"\nclick " + card + "ButtonOK\n");
    EXPECT_TRUE(Shown(bar->m_RawImageEditBlock)) << "OK is refused";
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(TreeText(card + "ColorNotice"), RawImageEditBlock::STR_COLOR_NOTICE);
    EXPECT_EQ(fieldText(), "#12G") << "what was typed stays, to be mended";
    EXPECT_EQ(editor->m_BlockColor, BlockColor(0x00897B)) << "and the colour chosen before it";
    // Still the five entries of the default palette: the refused OK has added nothing.
    EXPECT_EQ(bar->Entries().size(), 5u);
    Run("click " + card + "BlockIds/Viewport/Content/ButtonBlockId (block_cube)\n");
    EXPECT_EQ(fieldText(), "#12G") << "choosing a shape keeps it too";

    // Choosing the shape was a click elsewhere, so the field is clicked again, and four backspaces
    // remove "#12G". Typed text is taken more freely than stored text: blanks around it and a
    // missing "#" do no harm here, while FromJson refuses a colour without its "#".
    Run("click " + card + "InputFieldColor\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
        "type \" 3949ab \"\nframes 1\n");
    EXPECT_FALSE(noticeShown());
    Run("click " + card + "ButtonOK\n");
    DrawThumbnails();
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock));
    ASSERT_EQ(bar->Entries().size(), 6u);
    EXPECT_EQ(bar->Entries().back(), (EditBlock{"block_cube", Vector3(0.0f), BlockColor(0x3949AB)}));
    // The new entry has become the current one, and its colour travels with it to the block that
    // the next tap places.
    EXPECT_EQ(manager->m_AddBlock.color, BlockColor(0x3949AB));
    EXPECT_TRUE(Stored().ends_with(R"({"id":"block_cube","rotation":{"x":0.0,"y":0.0,"z":0.0},"color":"#3949AB"}]})"))
        << Stored();
    // The default text without its closing "]}" must still stand at the front, which proves that
    // the first five entries were written as before, with no colour key added to them.
    EXPECT_TRUE(Stored().starts_with(kDefaultText.substr(0, kDefaultText.size() - 2))) << "the others have no colour";
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\n");
    const json state = State();
    EXPECT_EQ(state["blocks"][0]["color"], "#3949AB");
    EXPECT_EQ(state["addBlock"]["color"], "#3949AB");
    EXPECT_EQ(state["palette"]["entries"][5]["color"], "#3949AB");
    EXPECT_FALSE(state["palette"]["entries"][0].contains("color"));
    // Beside it a block of the first entry: saved, the design's file names the one colour alone.
    Run("click Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock00\n" + Tap({3.5f, 0, 0.5f}) +
        "frames 2\n");
    ASSERT_TRUE(manager->SaveBlockFile("painted"));
    std::string file;
    ASSERT_TRUE(Files::ReadAllText(m_data.File("painted.bq"), file));
    // The first and the last occurrence are the same only if there is at most one. The next check
    // then proves that it is there and belongs to the first block placed.
    EXPECT_EQ(file.find("<color>"), file.rfind("<color>")) << file;
    EXPECT_NE(file.find("      <rotZ>0</rotZ>\n      <color>#3949AB</color>\n    </block>\n    <block>\n      <id>block_cube</id>"),
              std::string::npos)
        << file;

    // Choosing another shape keeps the colour; choosing the shape's own colour leaves the key out.
    Run("click Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock05\n"
        "click Canvas/ButtonSelectBlock/Actions/ButtonEdit\nframes 2\n"
        "click " + card + "BlockIds/Viewport/Content/ButtonBlockId (block_prism)\n");
    EXPECT_EQ(editor->m_BlockColor, BlockColor(0x3949AB));
    // Swatch 2 is the prism's own colour. Choosing it unsets the entry's colour, so the stored
    // entry checked below ends right after its rotation.
    Run("click " + swatches + "ButtonColor " + editor->m_Swatches[2].color.Hex().substr(1) + "\nclick " + card + "ButtonOK\n");
    DrawThumbnails();
    EXPECT_TRUE(Stored().ends_with(R"({"id":"block_prism","rotation":{"x":0.0,"y":0.0,"z":0.0}}]})")) << Stored();
}

// A stored entry whose colour cannot be read keeps its place in its shape's colour, with one log line.
TEST_F(Palette, AStoredEntryWithAColourThatIsNoneIsReadInItsShapesColourWithOneLogLine) {
    LogCapture log;
    StorePalette(R"({"editBlocks":[{"id":"block_cube","rotation":{"x":0,"y":0,"z":0},"color":"red"},)"
                 R"({"id":"block_prism","rotation":{"x":0,"y":0,"z":0},"color":"#FB8C00"}]})");
    ASSERT_EQ(bar->Entries().size(), 2u);
    EXPECT_FALSE(bar->Entries()[0].color.IsSet());
    EXPECT_EQ(bar->Entries()[1].color, BlockColor(0xFB8C00));
    // A single message, unlike the two for an entry left out: nothing has been lost from the
    // palette, so there is no summary and no notice to the person either.
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(R"(Palette Load Error :entry 0: "color" "red" is not a text "#RRGGBB"; the entry takes its shape's colour)"));
    EXPECT_FALSE(Shown(bar->m_RawImagePaletteUnreadable));
    // The sorting dialog's rows name a colour of the entry's own.
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    // An unset colour adds nothing to the row's label, though the text had asked for "red". The
    // next row shows the form with a colour: the id, three blanks and the code.
    EXPECT_EQ(TreeText(RowPath(0) + "/Label"), "block_cube\nX 0\u00B0   Y 0\u00B0   Z 0\u00B0");
    EXPECT_EQ(TreeText(RowPath(1) + "/Label"), "block_prism   #FB8C00\nX 0\u00B0   Y 0\u00B0   Z 0\u00B0");
}

TEST_F(Palette, QuarterTurnsRunToThreeSixtyAndStartOverAtNinety) {
    struct Case {
        float from;
        std::vector<float> next;
    };
    // A turn adds 90 and takes off 360 only when the sum goes beyond it. So 270 gives 360, which
    // stays, and 360 gives 450 - 360 = 90; zero does not come back. From 45 the sum after 315 is
    // 405, which gives 45 again.
    for (const Case& c : {Case{0, {90, 180, 270, 360, 90}}, Case{45, {135, 225, 315, 45}}}) {
        float a = c.from;
        // The result is assigned back to a inside the check, so each step starts from the one
        // before and the list is walked as a chain.
        for (float want : c.next) EXPECT_FLOAT_EQ(a = RawImageEditBlock::NextQuarterTurn(a), want) << "from " << c.from;
    }
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\n");
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        Run("click Canvas/RawImageEditBlock/Card/ButtonRotateY\n");
        seen.push_back(editor->m_BlockRotation.y);
    }
    EXPECT_EQ(seen, (std::vector<float>{90, 180, 270, 360, 90}));
    EXPECT_EQ(editor->m_BlockRotation.x, 0);
    // The label shows the angle after the fifth click, when the turn has passed 360 and begun
    // again at 90.
    EXPECT_EQ(bar->m_RawImageEditBlock->FindChild("Card/ButtonRotateY/Text")->GetComponent<Text>()->GetText(),
              "Y 90\u00B0");
}

TEST_F(Palette, ChoosingABlockIdTakesTheTemplatesOwnRotation) {
    AddTemplate("turned", {1, 1, 1});
    // The new template is the last in the list. Its own turn is set about Y, while the editor is
    // turned about X first, so a mix of the two rotations would show in either axis.
    manager->m_PrefabBlocks.back()->SetLocalEulerAngles({0, 90, 0});
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonAdd\nclick Canvas/RawImageEditBlock/Card/ButtonRotateX\n");
    EXPECT_EQ(editor->m_BlockRotation, Vector3(90, 0, 0));
    RunInFrame([this] { editor->OnClickButtonBlockId("turned"); });
    EXPECT_EQ(editor->m_BlockId, "turned");
    // X is back at 0: the template's rotation replaces the turn made before and is not added to
    // it.
    ExpectNear(editor->m_BlockRotation, {0, 90, 0});
    Run("frames 8\n");
    // The five built-in templates and the one added above.
    EXPECT_EQ(bar->m_RawImageEditBlock->FindChild("Card/BlockIds/Viewport/Content")->ChildCount(), 6u)
        << "the catalogue list shows every template";
}

// The prism at index 2 is chosen first so that the current entry is not simply the one a start
// selects. The turn and the new shape change only the editor's own fields; neither the bar nor
// m_AddBlock may see them before OK.
TEST_F(Palette, CancelLeavesThePaletteAndTheCurrentEntryAsTheyWere) {
    Run("click Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock02\n"
        "click Canvas/ButtonSelectBlock/Actions/ButtonEdit\nframes 2\n"
        "click Canvas/RawImageEditBlock/Card/ButtonRotateZ\n"
        "click Canvas/RawImageEditBlock/Card/BlockIds/Viewport/Content/ButtonBlockId (block_shere)\n"
        "click Canvas/RawImageEditBlock/Card/ButtonCancel\n");
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock));
    EXPECT_EQ(Stored(), kDefaultText);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"}));
    EXPECT_EQ(manager->m_AddBlock, (EditBlock{"block_prism", Vector3(0.0f)}));
    EXPECT_EQ(bar->SelectedIndex(), 2);
}

TEST_F(Palette, TheBackKeyCancelsAPaletteDialogAndUndoesNothingBehindIt) {
    // A block is placed first so that there is something to undo: if the key also reached the
    // editor behind the dialog, the count of blocks would drop from 1 to 0.
    Run(Tap({0.5f, 0, 0.5f}) + "frames 2\nclick Canvas/ButtonSelectBlock/Actions/ButtonEdit\n"
        "click Canvas/RawImageEditBlock/Card/ButtonRotateY\nkey back\nframes 1\n");
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock));
    EXPECT_EQ(State()["blocks"].size(), 1u);
    EXPECT_EQ(Stored(), kDefaultText);
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\nkey back\nframes 1\n");
    EXPECT_FALSE(Shown(bar->m_RawImageSortBlock));
    EXPECT_EQ(State()["blocks"].size(), 1u);
}

TEST_F(Palette, ModeBarHidesTheBarOutsideAddModeAndShowsItInPlace) {
    SceneObject& barObject = bar->GetSceneObject();
    const Vector2 home = barObject.GetComponent<RectTransform>()->AnchoredPosition();
    Run("click Canvas/ButtonMode/Mode2\n");
    EXPECT_FALSE(barObject.ActiveSelf());
    // Outside the add mode the bar is not only inactive but also moved two of its own widths to
    // the left, so its position must be put back on return as well as its active state.
    EXPECT_FLOAT_EQ(barObject.GetComponent<RectTransform>()->AnchoredPosition().x,
                    -2 * barObject.GetComponent<RectTransform>()->RectSize().x);
    Run("click Canvas/ButtonMode/Mode1\n");
    EXPECT_TRUE(barObject.ActiveSelf());
    EXPECT_EQ(barObject.GetComponent<RectTransform>()->AnchoredPosition(), home);
}

TEST_F(Palette, SortingTheLastRowFirstMakesItTheCurrentEntry) {
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    ASSERT_TRUE(Shown(bar->m_RawImageSortBlock));
    auto* list = bar->m_RawImageSortBlock->GetComponentInChildren<ReOrderableList>();
    ASSERT_EQ(list->elementsCount(), 5);
    EXPECT_TRUE(list->GetOrderable()) << "rows can be dragged as soon as they appear";
    SceneObject* handle = m_scene->Find(RowPath(4) + "/ButtonSort");
    ASSERT_NE(handle, nullptr);
    // The top edge of the list in the script's coordinates, one pixel further down so that the
    // point lies inside. With a screen 720 high and an upper edge at y = 600 this is 720 - 600 + 1
    // = 121.
    const float top = Screen::Height() - list->contentRect().YMax() + 1;
    const Vector2 from = handle->GetComponent<RectTransform>()->WorldRect().Center();
    Run("drag " + Centre(handle) + " " + std::to_string(from.x) + " " + std::to_string(top) + " 12\n");
    // Indexes() lists, for each place from the top, which entry of the opened palette stands
    // there: the old entry 4 first, the others after it in their old order.
    EXPECT_EQ(list->Indexes(), (std::vector<int>{4, 0, 1, 2, 3}));
    EXPECT_EQ(Stored(), kDefaultText) << "nothing is stored before OK";
    Run("click Canvas/RawImageSortBlock/Card/ButtonOK\nframes 1\n");
    EXPECT_FALSE(Shown(bar->m_RawImageSortBlock));
    EXPECT_EQ(Ids(), (std::vector<std::string>{"block_shere", "block_cube", "block_cylinder", "block_prism", "block_triangle"}));
    // Button names follow the place and not the entry, so the first is AddBlock00 again after the
    // reordering.
    EXPECT_EQ(ButtonNames().front(), "AddBlock00");
    // The cube that was current is now at index 1, but the selection does not follow it: after a
    // sort the first entry becomes current.
    EXPECT_EQ(bar->SelectedIndex(), 0);
    EXPECT_EQ(manager->m_AddBlock.id, "block_shere");
    EXPECT_TRUE(Stored().starts_with(R"({"editBlocks":[{"id":"block_shere")"));
}

TEST_F(Palette, OkTappedWhileAnotherFingerHoldsARowStoresThatRowToo) {
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    SceneObject* handle = m_scene->Find(RowPath(4) + "/ButtonSort");
    const Vector2 from = handle->GetComponent<RectTransform>()->WorldRect().Center();
    // Two fingers are moved by hand here, with a frame after each step, so that the editor sees
    // every touch as a separate event and finger 0 is still down while finger 1 taps OK.
    InputInjector inject(m_scene->GetModule<Input>());
    inject.TouchDown(0, from);
    m_scene->RunFrame();
    // The touch is given in world coordinates, where y grows upwards, so adding 90 lifts the last
    // row past one neighbour and no further.
    inject.TouchMove(0, from + Vector2(0, 90));
    m_scene->RunFrame();
    const Vector2 ok = m_scene->Find("Canvas/RawImageSortBlock/Card/ButtonOK")->GetComponent<RectTransform>()->WorldRect().Center();
    inject.TouchDown(1, ok);
    m_scene->RunFrame();
    inject.TouchUp(1, ok);
    m_scene->RunFrame();
    // The first finger lets go only after the dialog has closed. Its release must not change the
    // palette that OK has just stored.
    inject.TouchUp(0, from + Vector2(0, 90));
    m_scene->RunFrame();
    EXPECT_FALSE(Shown(bar->m_RawImageSortBlock));
    // A held row is taken out of the list's content while it is dragged, so an OK that gathered
    // only the rows still in there would store four.
    EXPECT_EQ(bar->Entries().size(), 5u);
    // The row is stored at the place it was held over: the sphere from index 4 has moved to 3, and
    // the triangle has gone one down.
    EXPECT_EQ(Ids(), (std::vector<std::string>{"block_cube", "block_cylinder", "block_prism", "block_shere", "block_triangle"}));
}

TEST_F(Palette, ARowDraggedOverTheDialogsButtonsStaysInFrontOfThem) {
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    SceneObject* row = m_scene->Find(RowPath(0));
    const Vector2 handle = m_scene->Find(RowPath(0) + "/ButtonSort")->GetComponent<RectTransform>()->WorldRect().Center();
    const Vector2 cancel =
        m_scene->Find("Canvas/RawImageSortBlock/Card/ButtonCancel")->GetComponent<RectTransform>()->WorldRect().Center();
    // Takes a point in world coordinates and turns y over for the script, as Centre() does for a
    // whole control.
    const auto at = [](float x, float y) { return std::to_string(x) + " " + std::to_string(Screen::Height() - y); };
    // The row is first moved by 80, where a smaller y means further down, and then to the height
    // of Cancel. The x of the handle is kept throughout, so the row moves straight down.
    Run("down " + at(handle.x, handle.y) + "\nframes 2\nmove " + at(handle.x, handle.y - 80) + "\nframes 2\nmove " +
        at(handle.x, cancel.y) + "\nframes 2\n");
    // Make sure the drag has really begun: a lifted row hangs under another parent than the
    // content, and without that the check of what lies in front would prove nothing.
    ASSERT_NE(row->Parent(), sorter->m_Content.Get()) << "the row is lifted";
    RaycastResult hit;
    ASSERT_TRUE(m_scene->GetModule<UiModule>().Raycast(cancel, hit));
    // The ray may hit the row itself or a control inside it; both mean that the row covers the
    // button at its centre.
    EXPECT_TRUE(hit.object.Get() == row || hit.object->IsChildOf(row)) << "what shows there is " << hit.object->Name();
    Run("up\nframes 1\n");
    EXPECT_TRUE(Shown(bar->m_RawImageSortBlock)) << "dropping the row over Cancel does not cancel";
}

TEST_F(Palette, CancelledSortKeepsTheStoredPaletteAndDeletingEveryRowStoresAnEmptyOne) {
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\nclick " + RowPath(1) +
        "/ButtonDelete\nclick Canvas/RawImageSortBlock/Card/ButtonCancel\n");
    EXPECT_EQ(Stored(), kDefaultText);
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    // The same list component serves each opening of the dialog, so it must be filled again from
    // the palette. The row deleted before the cancel has to be back.
    auto* list = bar->m_RawImageSortBlock->GetComponentInChildren<ReOrderableList>();
    EXPECT_EQ(list->elementsCount(), 5) << "reopening lists the stored palette again";
    // Rows keep their names when others are deleted. That is why counting i upwards reaches every
    // row, while the list gets shorter.
    for (int i = 0; i < 5; ++i) Run("click " + RowPath(i) + "/ButtonDelete\n");
    EXPECT_EQ(list->elementsCount(), 0);
    Run("click Canvas/RawImageSortBlock/Card/ButtonOK\nframes 1\n");
    EXPECT_EQ(Stored(), R"({"editBlocks":[]})");
    EXPECT_TRUE(ButtonNames().empty());
    // With no entries there is no index to select, so the current one is -1, and the block to
    // place next stays what it was before.
    EXPECT_EQ(State()["palette"]["current"], -1);
    EXPECT_EQ(manager->m_AddBlock.id, "block_cube") << "the current block stays as it was";
}

// ---------------------------------------------------------------------------------------------
// Thumbnails, drawn headless.

class PalettePictures : public Palette {
protected:
    void SetUp() override {
        // The display must be open before the editor starts, so that the thumbnails asked for
        // during the start can be drawn.
        m_display = Display::OpenHeadless(1280, 720);
        SKIP_OR_FAIL_UNLESS(m_display, "headless OpenGL ES display");
        Palette::SetUp();
    }
    void TearDown() override {
        // The reverse of the set-up: the editor goes first, while the display it drew with is
        // still open, and the display after it.
        Palette::TearDown();
        m_display.reset();
    }
    std::shared_ptr<Texture> Thumbnail(int i) { return bar->m_Content->Child(i)->GetComponent<ButtonAddBlock>()->GetTexture(); }
    std::unique_ptr<Display> m_display;
};

TEST_F(PalettePictures, EachButtonShowsItsOwnShapeInItsOwnColourAndItsTurn) {
    // In the order of the default palette, so that the shape at index i belongs to button i.
    const BlockShape shapes[] = {BlockShape::Cube, BlockShape::Cylinder, BlockShape::Prism, BlockShape::Triangle,
                                 BlockShape::Sphere};
    for (int i = 0; i < 5; ++i) {
        const std::shared_ptr<Texture> picture = Thumbnail(i);
        ASSERT_TRUE(picture && picture->Width() == 256) << "button " << i;
        for (int s = 0; s < 5; ++s) {
            // Counts the pixels close to a shape's colour among the 256 x 256 = 65536 of the
            // picture. The shape itself must fill more than 1500 of them; up to 99 are allowed for
            // any other colour, so single pixels at shaded edges do not fail the test.
            const int n = picture_support::PixelsLike(*picture, picture_support::ShapeColor(shapes[s]));
            if (s == i)
                EXPECT_GT(n, 1500) << "button " << i << " shows its own shape";
            else
                EXPECT_LT(n, 100) << "button " << i << " shows shape " << s;
        }
    }
    // Turned a quarter about Y, the triangle's thumbnail is drawn anew and shows the turn.
    const std::vector<uint8_t> before = Thumbnail(3)->Pixels();
    Run("click Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock03\n"
        "click Canvas/ButtonSelectBlock/Actions/ButtonEdit\nclick Canvas/RawImageEditBlock/Card/ButtonRotateY\n"
        "click Canvas/RawImageEditBlock/Card/ButtonOK\n");
    DrawThumbnails();
    // The picture is fetched again, since the one held before may have been replaced. The old
    // pixels were copied into a vector, so the comparison does not depend on the old texture.
    const std::shared_ptr<Texture> after = Thumbnail(3);
    EXPECT_TRUE(after->Pixels() != before);
    EXPECT_GT(picture_support::PixelsLike(*after, picture_support::ShapeColor(BlockShape::Triangle)), 1500);
}

TEST_F(PalettePictures, OkClosesTheEditorInItsFrameWhileTheBarStillDrawsItsBacklog) {
    const BlockShape shapes[] = {BlockShape::Cube, BlockShape::Cylinder, BlockShape::Prism, BlockShape::Triangle,
                                 BlockShape::Sphere};
    EditBlockList list;
    // The five shapes in turn, so that neighbouring buttons differ and a picture handed to the
    // wrong button would show.
    for (int i = 0; i < 99; ++i) list.editBlocks.push_back({BlockTemplateId(shapes[i % 5]), Vector3(0.0f)});
    // Stored by hand and not through StorePalette(), which would wait for all the pictures; this
    // test needs them still to be drawn.
    Preferences::Shared().SetString(EditBlockList::STR_KEY, list.ToJson());
    RunInFrame([this] { bar->Restart(); });  // its thumbnail pass begins, 99 pictures to draw
    Run("frames 2\nclick Canvas/ButtonSelectBlock/Actions/ButtonAdd\nframes 2\n"
        "click Canvas/RawImageEditBlock/Card/BlockIds/Viewport/Content/ButtonBlockId (block_triangle)\n");
    Run("click Canvas/RawImageEditBlock/Card/ButtonOK\n");
    const json state = State();
    EXPECT_FALSE(Shown(bar->m_RawImageEditBlock)) << "the editor closes at the end of the tap's frame";
    EXPECT_EQ(state["panels"], json::array());
    ASSERT_EQ(state["palette"]["entries"].size(), 100u);
    EXPECT_EQ(state["palette"]["current"], 99);
    // With 99 pictures for the bar and few frames run, more than half must still be waiting.
    // Without this the test would also pass if OK had waited for the whole queue.
    EXPECT_GT(ThumbnailQueue::Of(m_editor.editBlockManager)->Pending(), 50u) << "the bar's pass is still under way";

    DrawThumbnails();
    for (int i = 0; i < 100; ++i) {
        // The entry added last is the triangle chosen in the editor. The rule for the others would
        // give 99 % 5 = 4, the sphere, hence the exception.
        const BlockShape own = i < 99 ? shapes[i % 5] : BlockShape::Triangle;
        const std::shared_ptr<Texture> picture = Thumbnail(i);
        ASSERT_TRUE(picture && picture->Width() == 256) << "button " << i;
        for (BlockShape s : shapes) {
            const int n = picture_support::PixelsLike(*picture, picture_support::ShapeColor(s));
            if (s == own)
                EXPECT_GT(n, 1500) << "button " << i << " shows its own shape";
            else
                EXPECT_LT(n, 100) << "button " << i << " shows shape " << static_cast<int>(s);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The program itself, driven by scripts.

class PaletteRun : public Palette {
protected:
    // Runs tessarel headless in the temporary folder with the data folder "data" there; returns its exit
    // status. The dump it writes is read back with Dumped().
    int RunProgram(const std::string& script) {
        // The stream is a temporary that ends with this statement, so the script is written out
        // and closed before the program opens it.
        std::ofstream(m_run.File("run.script")) << script;
        // The change of folder makes the relative names work: the data folder, the script, the
        // error output and any dump the script asks for all land in the temporary folder. The
        // quotes let the paths contain blanks.
        const std::string command = "cd '" + m_run.Path().string() + "' && '" + TESSAREL_BINARY +
                                    "' --headless --data-dir data --script run.script >/dev/null 2>stderr.txt";
        const int status = std::system(command.c_str());
        // std::system() returns a wait status, not the exit code itself. Anything but a normal
        // exit becomes -1, so a crash cannot pass for the 0 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads the file again at each call, so it shows the state from the latest run that wrote a
    // dump.
    json Dumped() { return json::parse(std::ifstream(m_run.File("dump.json"))); }
    // Separate from the data folder of the editor in this process. The program finds no palette
    // there on its first run and starts with the default one, while later runs in the same test
    // find what it stored.
    test_support::TemporaryFolder m_run;
};

TEST_F(PaletteRun, ChoosingTheCylinderAndTappingTheGroundPlacesACylinder) {
    ASSERT_EQ(RunProgram("frames 10\nclick Canvas/ButtonSelectBlock/Strip/Scroll View/Viewport/Content/AddBlock01\n" +
                         Tap({0.5f, 0, 0.5f}) + "frames 2\ndump dump.json\n"),
              0);
    const json state = Dumped();
    ASSERT_EQ(state["blocks"].size(), 1u);
    EXPECT_EQ(state["blocks"][0]["id"], "block_cylinder");
    EXPECT_EQ(state["palette"]["current"], 1);
}

TEST_F(PaletteRun, AReorderedPaletteSurvivesARestartWithTheSameDataFolder) {
    // The sorting dialog's rows stand where they stand in this editor: the same layout at the same size.
    Run("click Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n");
    auto* list = bar->m_RawImageSortBlock->GetComponentInChildren<ReOrderableList>();
    SceneObject* handle = m_scene->Find(RowPath(4) + "/ButtonSort");
    ASSERT_NE(handle, nullptr);
    const Vector2 from = handle->GetComponent<RectTransform>()->WorldRect().Center();
    // Worked out from the editor in this process and handed to the program as plain pixels: from
    // the centre of the last row's handle to one pixel below the upper edge of the list.
    const std::string drag = "drag " + Centre(handle) + " " + std::to_string(from.x) + " " +
                             std::to_string(Screen::Height() - list->contentRect().YMax() + 1) + " 12\n";
    ASSERT_EQ(RunProgram("frames 10\nclick Canvas/ButtonSelectBlock/Actions/ButtonSort\nframes 2\n" + drag +
                         "click Canvas/RawImageSortBlock/Card/ButtonOK\nframes 2\n"),
              0);
    // The second run changes nothing and only dumps, so the order it shows can only have come from
    // the data folder that the first run left behind.
    ASSERT_EQ(RunProgram("frames 10\ndump dump.json\n"), 0);
    const json palette = Dumped()["palette"];
    ASSERT_EQ(palette["entries"].size(), 5u);
    const char* order[] = {"block_shere", "block_cube", "block_cylinder", "block_prism", "block_triangle"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(palette["entries"][i]["id"], order[i]);
    EXPECT_EQ(palette["current"], 0);
    EXPECT_EQ(Dumped()["addBlock"]["id"], "block_shere");
}
