// The recovery file: its format and its checks, when the editor writes it, and what the next start
// makes of it (the restore question, a damaged file kept aside).
#include <bit>
#include <filesystem>

#include "app/setup/EditorSetup.h"
#include "dialogs/FileBrowser.h"
#include "files/DesignFile.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Files.h"
#include "recovery/DesignRecovery.h"
#include "recovery/RecoveryFile.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {
// Round-trips recovery files through the encoder and decoder, then drives a running editor to see
// when such a file is written, offered, restored or removed. The format tests work on byte strings
// alone and build some files by hand, checksum included, so that a chosen check inside the decoder
// is reached. The editor tests share a data folder through their fixture: a file put there before
// StartRecovery is what that start finds, and TearDown followed by SetUp stands for closing the
// editor and opening it again on the same folder. Scripted taps and clicks change the design, and
// the file is then decoded and compared with the editor's state.
const auto kAnyId = [](const std::string& id) { return id.rfind("block_", 0) == 0; };

// Two different block ids with different angles, so that swapped blocks, ids or rotations would
// show in a comparison.
std::vector<PlacedBlock> TwoBlocks() {
    return {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 90, 0}}, {"block_prism", {1.5f, 0.5f, 0.5f}, {90, 0, 270}}};
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(RecoveryFileFormat, ReadsBackWhatItWroteAndRefusesEveryDamage) {
    const std::string whole = Bytes(RecoveryFile::Encode("house", true, TwoBlocks()));
    RecoveryFile::Contents c;
    std::string why;
    ASSERT_TRUE(RecoveryFile::Decode(whole, kAnyId, c, why)) << why;
    EXPECT_EQ(c.name, "house");
    EXPECT_TRUE(c.unsaved);
    ASSERT_EQ(c.blocks.size(), 2u);
    EXPECT_EQ(c.blocks[1].id, "block_prism");
    ExpectNear(c.blocks[1].rot, {90, 0, 270});
    // The smallest file, with no name and no blocks, is valid too. Decoding into the same c also
    // shows that the earlier name, flag and blocks are replaced, not added to.
    ASSERT_TRUE(RecoveryFile::Decode(Bytes(RecoveryFile::Encode("", false, {})), kAnyId, c, why)) << why;
    EXPECT_FALSE(c.unsaved);
    EXPECT_TRUE(c.blocks.empty());

    std::string flipped = whole;
    // Byte 40 lies beyond the eight-byte mark, so the file is still recognised and the checksum
    // has to notice the change.
    flipped[40] ^= 1;
    // Encode gives this file a correct checksum, so only the check of the numbers themselves can
    // refuse it. The bad name and the unknown block below work the same way.
    const std::string nan = Bytes(RecoveryFile::Encode("house", true, {{"block_cube", {NAN, 0.5f, 0.5f}, {0, 0, 0}}}));
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each reason is a piece of the message for the check that should refuse the bytes, so a file
    // turned down by a different check fails the test. Cutting nine bytes takes the four-byte
    // checksum and five bytes of content with it.
    const Case cases[] = {
        {"empty", "", "not a recovery file"},
        {"a design file", "<root><blocks/></root>", "not a recovery file"},
        {"cut short", whole.substr(0, whole.size() - 9), "checksum"},
        {"one bit flipped", flipped, "checksum"},
        {"a number that is none", nan, "finite"},
        {"a name that leaves the folder", Bytes(RecoveryFile::Encode("../x", true, {})), "name"},
        {"an unknown block", Bytes(RecoveryFile::Encode("", true, {{"stone", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}})), "stone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_FALSE(RecoveryFile::Decode(k.bytes, kAnyId, c, why));
        EXPECT_NE(why.find(k.reason), std::string::npos) << why;
        // Some of these files hold a block that could have been read before the refusal; a failed
        // decode must not hand out such a half-read list.
        EXPECT_TRUE(c.blocks.empty());
    }
}

// CRC-32 (the polynomial of zlib's), for files made by hand.
uint32_t Crc32(const std::string& bytes) {
    // The register starts with all bits set and is inverted at the end, so empty input gives 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        // Works through one byte, lowest bit first: a 1 shifted out mixes the bit-reversed
        // polynomial in, a 0 only shifts.
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}
void PutU32(std::string& out, uint32_t v) {
    // Lowest byte first, whatever the machine's own order: 0x01000000 is appended as 0, 0, 0, 1.
    // The shift binds tighter than the mask.
    for (int k = 0; k < 4; ++k) out += static_cast<char>(v >> (8 * k) & 0xFF);
}
std::string WithChecksum(std::string body) {
    // The checksum is worked out before PutU32 appends to the body, so it covers everything ahead
    // of itself and not its own four bytes.
    PutU32(body, Crc32(body));
    return body;
}

// Each block's colour comes back; a file written before blocks had colours still reads, every block
// in its shape's colour; a colour that is no colour is refused like any other damage.
TEST(RecoveryFileFormat, ColoursComeBackAndAFileFromBeforeColoursStillReads) {
    std::vector<PlacedBlock> blocks = TwoBlocks();
    // Only the second block gets a colour. The first shows that an unset colour comes back unset,
    // and the second puts a known colour at the end of the content, which the damage below relies
    // on.
    blocks[1].color = BlockColor(0xFDD835);
    const std::string whole = Bytes(RecoveryFile::Encode("house", true, blocks));
    RecoveryFile::Contents c;
    std::string why;
    ASSERT_TRUE(RecoveryFile::Decode(whole, kAnyId, c, why)) << why;
    ASSERT_EQ(c.blocks.size(), 2u);
    EXPECT_FALSE(c.blocks[0].color.IsSet());
    EXPECT_EQ(c.blocks[1].color, BlockColor(0xFDD835));

    // The older layout: its own mark, and no colour after each block's angles.
    std::string old = "TSRLRCV1";
    // Numbers are four bytes each, and each text follows its own length: 5 for house, 10 for
    // block_cube.
    PutU32(old, 1);
    PutU32(old, 5);
    old += "house";
    PutU32(old, 1);
    PutU32(old, 10);
    old += "block_cube";
    PutU32(old, 1);
    PutU32(old, 0);
    // Position, then angles, each stored as the float's exact bits; converting the value to an
    // integer would lose the fractions.
    for (const float f : {0.5f, 1.5f, -2.5f, 0.0f, 90.0f, 0.0f}) PutU32(old, std::bit_cast<uint32_t>(f));
    ASSERT_TRUE(RecoveryFile::Decode(WithChecksum(old), kAnyId, c, why)) << why;
    EXPECT_EQ(c.name, "house");
    ASSERT_EQ(c.blocks.size(), 1u);
    ExpectNear(c.blocks[0].pos, {0.5f, 1.5f, -2.5f});
    EXPECT_FALSE(c.blocks[0].color.IsSet());

    // Drops the four checksum bytes and the last block's four colour bytes. The replacement,
    // 0x01000000, is one more than the largest 24-bit colour, 0xFFFFFF, and the checksum is made
    // anew so that the colour check is the one to refuse it.
    std::string noColour = whole.substr(0, whole.size() - 8);
    PutU32(noColour, 0x01000000);
    EXPECT_FALSE(RecoveryFile::Decode(WithChecksum(noColour), kAnyId, c, why));
    EXPECT_NE(why.find("colour"), std::string::npos) << why;
    // Changing the eighth character of the mark declares the older layout while the colours are
    // still there. Two blocks then leave 2 x 4 = 8 bytes more than that layout accounts for.
    EXPECT_FALSE(RecoveryFile::Decode(WithChecksum(whole.substr(0, whole.size() - 4).replace(7, 1, "1")), kAnyId, c, why));
    EXPECT_NE(why.find("length"), std::string::npos) << "the new layout under the old mark: " << why;
}

class Recovery : public Editor {
protected:
    DesignRecovery& recovery() { return *manager->GetSceneObject().GetComponent<DesignRecovery>(); }
    std::string Path() { return m_data.File(DesignRecovery::FILE_NAME); }
    // What the file holds once the writer is done.
    RecoveryFile::Contents OnDisk() {
        // Must come before the read: a write may still be under way, and the file would then show
        // an earlier state or be missing.
        recovery().WaitForWrites();
        std::string bytes, why;
        RecoveryFile::Contents c;
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value. After a failure the caller gets whatever c holds, and the test is already marked
        // as failed.
        EXPECT_TRUE(Files::ReadAllText(Path(), bytes)) << "no recovery file";
        EXPECT_TRUE(RecoveryFile::Decode(bytes, kAnyId, c, why)) << why;
        return c;
    }
    // Writes the file directly, past the editor's own writer, so it has to run before the
    // StartRecovery that should find it.
    void Put(const std::string& name, bool unsaved, const std::vector<PlacedBlock>& blocks) {
        ASSERT_TRUE(Files::WriteAllBytes(Path(), RecoveryFile::Encode(name, unsaved, blocks)));
    }
    json Panels() { return State()["panels"]; }
    bool Quitting() { return m_scene->GetModule<Input>().Quitting(); }
    std::string Tap(float x, float z) { return Editor::Tap({x, 0, z}); }
};

TEST_F(Recovery, TheFirstChangeIsWrittenAtOnceAndGoingOnAtMostEveryIntervalNeverLaggingASecond) {
    // The result says whether there is work to offer; an empty folder has none.
    ASSERT_FALSE(StartRecovery(m_editor));
    Run("frames 5\n");
    EXPECT_FALSE(Files::Exists(Path())) << "nothing changed, nothing written";
    Run(Tap(0.5f, 0.5f) + "frames 1\n");
    RecoveryFile::Contents c = OnDisk();
    EXPECT_EQ(c.blocks.size(), 1u);
    EXPECT_TRUE(c.unsaved);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(recovery().Writes(), 1u);

    // A change every two frames for four seconds: at most one write every interval, and the file
    // never further behind the screen than that.
    const int taps = 120;
    const double start = m_scene->GetTime().TimeSinceStart();
    for (int i = 0; i < taps; ++i) {
        // Fills rows of 16 cells from one corner: i = 17 taps (-6.5, -6.5). The last row reached
        // is z = -0.5, so no tap returns to the cell at (0.5, 0.5) used above.
        Run(Tap(-7.5f + (i % 16), -7.5f + (i / 16)) + "frames 1\n");
        if (i % 10 == 9) {
            // Counted before the wait, so the file is compared with what was on the screen when
            // the changes stopped.
            const size_t onScreen = State()["blocks"].size();
            Run("seconds " + std::to_string(DesignRecovery::WRITE_INTERVAL) + "\n");
            EXPECT_EQ(OnDisk().blocks.size(), onScreen) << "within an interval of the last change";
        }
    }
    const double elapsed = m_scene->GetTime().TimeSinceStart() - start;
    // The allowance of 2 covers the write made before the clock was read and one at the start of
    // the measured time; the rest are at least an interval apart.
    EXPECT_LE(recovery().Writes(), 2 + elapsed / DesignRecovery::WRITE_INTERVAL);
    // Twelve times in the loop the taps stop for an interval with fresh changes to keep, so at
    // least 120 / 10 = 12 writes must have happened.
    EXPECT_GE(recovery().Writes(), taps / 10);
    // Nothing more to write: the editor rests without writing.
    const unsigned long writes = recovery().Writes();
    Run("seconds 3\n");
    EXPECT_EQ(recovery().Writes(), writes);
    // The recovery file is no design.
    EXPECT_TRUE(DesignFile::List(m_data.Path().string()).empty());
}

TEST_F(Recovery, LosingTheFocusWritesAtOnceAndAQuitKeepsUnsavedWorkOrRemovesTheFile) {
    StartRecovery(m_editor);
    Run(Tap(0.5f, 0.5f) + "frames 1\n" + Tap(1.5f, 0.5f) + "frames 1\n");
    EXPECT_EQ(OnDisk().blocks.size(), 1u) << "the second change waits for the interval";
    InputInjector(m_scene->GetModule<Input>()).LoseFocus();
    Run("frames 1\n");
    EXPECT_EQ(OnDisk().blocks.size(), 2u) << "written as the window lost the focus";
    // A phone's pause runs no frame after it: the pause itself writes, and waits for the disk.
    Run(Tap(3.5f, 0.5f) + "frames 1\n");
    InputEvent pause;
    pause.type = InputEvent::Type::Pause;
    m_scene->GetModule<Input>().QueueEvent(pause);
    // One bare frame, and then the file is read without OnDisk, whose wait for the writer would
    // hide a pause that returned too early.
    m_scene->RunFrame();
    std::string bytes, why;
    RecoveryFile::Contents paused;
    ASSERT_TRUE(Files::ReadAllText(Path(), bytes));
    ASSERT_TRUE(RecoveryFile::Decode(bytes, kAnyId, paused, why)) << why;
    EXPECT_EQ(paused.blocks.size(), 3u) << "on the disk by the time the pause returned";
    InputEvent resume;
    resume.type = InputEvent::Type::Resume;
    m_scene->GetModule<Input>().QueueEvent(resume);
    Run("frames 1\n");

    // Exit, not saving: the work stays for the next start.
    Run(Tap(2.5f, 0.5f) + "frames 1\nclick Canvas/ButtonMenu\nclick Canvas/RawImageMenu/Card/Body/Entries/Viewport/"
        "Content/ButtonExit\nclick Canvas/RawImageFileUnsaved/Card/Body/Answers/ButtonDontSave\nframes 1\n");
    ASSERT_TRUE(Quitting());
    RecoveryFile::Contents c = OnDisk();
    EXPECT_EQ(c.blocks.size(), 4u);
    EXPECT_TRUE(c.unsaved);

    // The next start offers it; saved, then closed, nothing is left to recover and the file goes.
    TearDown();
    SetUp();
    ASSERT_TRUE(StartRecovery(m_editor));
    Run("frames 1\nclick Canvas/RawImageRecovery/Card/Buttons/ButtonRestore\nframes 1\n");
    EXPECT_EQ(State()["blocks"].size(), 4u);
    Run(Tap(0.5f, 0.5f) + "frames 1\n");
    ASSERT_TRUE(manager->SaveBlockFile("house"));
    Run("seconds 1\n");
    EXPECT_FALSE(OnDisk().unsaved) << "the save is written too";
    Run("close\n");
    ASSERT_TRUE(Quitting());
    EXPECT_FALSE(Files::Exists(Path()));
}

TEST_F(Recovery, UnsavedWorkAtStartIsOfferedOnceAndRestoredWithItsNameOrDiscarded) {
    Put("house", true, TwoBlocks());
    ASSERT_TRUE(StartRecovery(m_editor));
    Run("frames 1\n");
    EXPECT_EQ(Panels(), json::array({"RawImageRecovery"}));
    EXPECT_EQ(State()["recoveryOffer"], json({{"name", "house"}, {"blocks", 2}}));
    EXPECT_NE(TreeText("Canvas/RawImageRecovery/Card/Body/Message").get<std::string>().find("\u201Chouse\u201D (2 blocks)"),
              std::string::npos);
    // Unanswered, the offer holds the file as it is, even through a quit.
    std::string before;
    // Kept for a byte-by-byte comparison further down, after a quit that leaves the question
    // unanswered.
    ASSERT_TRUE(Files::ReadAllText(Path(), before));
    // Enter answers the question with Restore, without a click.
    Run("key enter\n");
    const json s = State();
    EXPECT_TRUE(s["panels"].empty());
    EXPECT_EQ(s["blocks"].size(), 2u);
    EXPECT_EQ(s["fileName"], "house");
    EXPECT_TRUE(s["unsaved"]) << "restored work is still unsaved";
    EXPECT_EQ(s["toast"]["text"], "Restored.");
    EXPECT_TRUE(s["recoveryOffer"].is_null());
    Run("frames 2\n");
    EXPECT_EQ(OnDisk().name, "house");

    // Discard drops the work and its file.
    TearDown();
    SetUp();
    Put("house", true, TwoBlocks());
    ASSERT_TRUE(StartRecovery(m_editor));
    // The window is closed while the question is still open. The new editor's design is empty at
    // this point, and writing that over the file would lose the work on offer.
    Run("close\nframes 1\n");
    std::string after;
    ASSERT_TRUE(Files::ReadAllText(Path(), after));
    EXPECT_EQ(after, before) << "a quit while the question stands keeps the file";
    TearDown();
    SetUp();
    // The same file is offered again, as nobody has answered yet.
    ASSERT_TRUE(StartRecovery(m_editor));
    Run("frames 1\nclick Canvas/RawImageRecovery/Card/Buttons/ButtonDiscard\nframes 1\n");
    EXPECT_TRUE(State()["blocks"].empty());
    EXPECT_FALSE(Files::Exists(Path()));

    // Saved work is no offer.
    Put("house", false, TwoBlocks());
    TearDown();
    SetUp();
    EXPECT_FALSE(StartRecovery(m_editor));
    EXPECT_TRUE(Panels().empty());
}

TEST_F(Recovery, ADamagedFileIsKeptAsideWithALogLineAndTheEditorStartsAsUsual) {
    // The text begins with a valid mark, so it is taken for a recovery file and has to be refused
    // for what follows the mark.
    ASSERT_TRUE(Files::WriteAllText(Path(), "TSRLRCV1 and then nonsense"));
    // Has to exist before the start, which is when the line is logged.
    LogCapture log;
    EXPECT_FALSE(StartRecovery(m_editor));
    EXPECT_TRUE(log.Contains("Recovery Error :"));
    EXPECT_TRUE(Panels().empty());
    EXPECT_FALSE(Files::Exists(Path()));
    // The kept copy's name begins with the recovery file's own name and goes on with a varying
    // end, so it is found by its beginning.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_data.Path()))
        if (entry.path().filename().string().rfind(std::string(DesignRecovery::FILE_NAME) + ".damaged-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    // Recovery goes on with a file of its own.
    Run(Tap(0.5f, 0.5f) + "frames 1\n");
    EXPECT_EQ(OnDisk().blocks.size(), 1u);
}
}  // namespace

// Coloured work is written in its colours and restored in them.
TEST_F(Recovery, ColouredWorkIsKeptAndRestoredInItsColours) {
    ASSERT_FALSE(StartRecovery(m_editor));
    manager->SetAddBlock({"block_cube", Vector3(0.0f), BlockColor(0x7CB342)});
    Run(Tap(0.5f, 0.5f) + "frames 1\n");
    manager->SetAddBlock({"block_cube", Vector3(0.0f)});
    // The first cube was written at once, so the second has to wait out the interval before the
    // file holds both.
    Run(Tap(2.5f, 0.5f) + "frames 1\nseconds " + std::to_string(DesignRecovery::WRITE_INTERVAL) + "\n");
    RecoveryFile::Contents c = OnDisk();
    ASSERT_EQ(c.blocks.size(), 2u);
    EXPECT_EQ(c.blocks[0].color, BlockColor(0x7CB342));
    EXPECT_FALSE(c.blocks[1].color.IsSet());
    TearDown();
    SetUp();
    ASSERT_TRUE(StartRecovery(m_editor));
    Run("frames 1\nkey enter\nframes 2\n");
    const json blocks = State()["blocks"];
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]["color"], "#7CB342");
    // A block in its shape's own colour has no colour entry at all, rather than an empty one.
    EXPECT_FALSE(blocks[1].contains("color"));
}
