// Design files: the format byte for byte, the number forms, lenient reading, the store's save and
// open in the editing scene, failed opens that change nothing, and names that stay in the data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/DesignFile.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "tests/EditorFixture.h"

using namespace platform;
using editor_test::Editor;
using editor_test::json;

namespace {

// A helper that returns a value cannot use ASSERT, which returns from a void function. A failed
// read is therefore recorded with its path, and the test goes on with whatever text holds.
std::string ReadFile(const std::string& path) {
    std::string text;
    EXPECT_TRUE(Files::ReadAllText(path, text)) << path;
    return text;
}

// Binary mode keeps line ends as given. The stream closes when the function returns, so the text
// is in the file before the caller opens it, and an earlier file of that name is replaced.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Comparing bit patterns tells -0 from 0, which == calls equal. The copy through memcpy reads the
// float's bytes without breaking the aliasing rules.
uint32_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A design file's text with the given blocks, as a person might write one by hand.
std::string Document(const std::string& blocks) {
    // The text ahead of the blocks is 55 characters long: 39 for the declaration, 7 for the root
    // line and 9 for the blocks line, newlines included. The "cut short" case below relies on this
    // when it keeps 60.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n<blocks>\n" + blocks + "</blocks>\n</root>\n";
}
// Coordinates are passed as text so that a test can put in forms no float would give, such as
// "1,5" or nothing. The id goes in unescaped, and rest stands in for all three rotation elements
// at once.
std::string BlockXml(const std::string& id, const std::string& x = "0.5", const std::string& y = "0.5",
                     const std::string& z = "0.5", const std::string& rest = "<rotX>0</rotX><rotY>0</rotY><rotZ>0</rotZ>") {
    return "<block><id>" + id + "</id><posX>" + x + "</posX><posY>" + y + "</posY><posZ>" + z + "</posZ>" + rest +
           "</block>\n";
}

// A design of `count` cubes in a compact hand-written form.
std::string ManyBlocks(size_t count) {
    std::string blocks;
    const std::string one = "<block><id>block_cube</id><posX>0.5</posX><posY>0.5</posY><posZ>0.5</posZ><rotX>0</rotX>"
                            "<rotY>0</rotY><rotZ>0</rotZ></block>";
    blocks.reserve(one.size() * count);
    for (size_t i = 0; i < count; ++i) blocks += one;
    return Document(blocks);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The format.

TEST(DesignFile, WritesTheGoldenFileByteForByte) {
    // The second block gathers the awkward values: a number small enough for an exponent, one
    // large enough for it, and a negative zero.
    const std::vector<DesignFile::Block> blocks = {
        {"block_cube", {0.5f, 0.5f, -1.5f}, {0, 90, 0}},
        {"block_prism", {-2.0f, 1.25f, 1e-5f}, {-0.0f, 1.5e8f, 359.999f}},
    };
    std::string bytes, error;
    ASSERT_TRUE(DesignFile::Write(blocks, bytes, error)) << error;
    EXPECT_EQ(bytes, ReadFile(TESSAREL_TEST_DATA "/design/golden.bq"));

    // bytes still holds the first document here, so this also shows that Write replaces the text
    // it is given and does not append to it.
    ASSERT_TRUE(DesignFile::Write({}, bytes, error)) << error;
    EXPECT_EQ(bytes, ReadFile(TESSAREL_TEST_DATA "/design/empty.bq"));

    // Characters of markup in an id are escaped and read back as they were.
    ASSERT_TRUE(DesignFile::Write({{"a&b <c>", {0, 0, 0}, {0, 0, 0}}}, bytes, error)) << error;
    EXPECT_NE(bytes.find("<id>a&amp;b &lt;c&gt;</id>"), std::string::npos) << bytes;
    // With nullptr in place of the id check, Parse accepts an id that names no block, so the
    // escaping can be tested alone.
    std::vector<DesignFile::Block> back;
    ASSERT_TRUE(DesignFile::Parse(bytes, nullptr, back, error)) << error;
    EXPECT_EQ(back.at(0).id, "a&b <c>");
}

TEST(DesignFile, WritesTheShortestInvariantDigitsThatReadBackExactly) {
    struct Case {
        float value;
        const char* text;
    };
    // The table brackets the change of form at both ends: 0.0001 is written plainly but 1E-05 is
    // not, and 1234567 is plain while 1E+07 is not. An exponent has a sign and at least two
    // digits.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {90.0f, "90"},
        {-2.0f, "-2"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {0.125f, "0.125"},
        {359.999f, "359.999"},
        {-99.5f, "-99.5"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-2.5e-7f, "-2.5E-07"},
        {1e-45f, "1E-45"},
        {1000000.0f, "1000000"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {1.5e8f, "1.5E+08"},
        // 12345680 needs seven digits; 12345678 is a different float and needs all eight.
        {12345680.0f, "1.234568E+07"},
        {12345678.0f, "1.2345678E+07"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (const Case& c : cases) {
        const std::string text = DesignFile::FormatNumber(c.value);
        EXPECT_EQ(text, c.text);
        // ParseNumber yields a double, so the value is narrowed before the comparison. For "1E-45"
        // the double lies between floats and narrows to the smallest subnormal, about 1.4E-45,
        // which is the float the case began with.
        double back = 0;
        ASSERT_TRUE(DesignFile::ParseNumber(text, back)) << text;
        EXPECT_EQ(Bits(static_cast<float>(back)), Bits(c.value)) << text;
    }
    // NaN and infinity have no written form, so the result is an empty string. Write turns such a
    // block down and names the element at fault, here posX.
    EXPECT_EQ(DesignFile::FormatNumber(std::nanf("")), "");
    EXPECT_EQ(DesignFile::FormatNumber(INFINITY), "");
    std::string bytes, error;
    EXPECT_FALSE(DesignFile::Write({{"block_cube", {NAN, 0, 0}, {0, 0, 0}}}, bytes, error));
    EXPECT_NE(error.find("posX"), std::string::npos) << error;
}

// Below ten million and above a ten-thousandth the written form is the shortest fixed-point digits
// that read back (std::to_chars in fixed form): every quarter step of the grid's range, the floats
// beside them, and a spread of others, so that a shortcut for the common values cannot drift from it.
TEST(DesignFile, WrittenNumbersOfTheGridsRangeAreTheShortestFixedDigits) {
    std::vector<float> values;
    for (int q = -8000; q <= 8000; ++q) values.push_back(static_cast<float>(q) / 4.0f);
    for (float big : {999999.75f, 999999.5f, -999999.25f, 1000000.0f, 524288.75f, 4194303.5f})
        values.push_back(big);
    const size_t quarters = values.size();
    for (size_t i = 0; i < quarters; i += 7) {
        values.push_back(std::nextafter(values[i], 1e9f));
        values.push_back(std::nextafter(values[i], -1e9f));
    }
    for (int i = 1; i < 2000; ++i) values.push_back(static_cast<float>(i) * 0.37f - 300.0f);
    for (const float v : values) {
        if (std::fabs(v) < 1e-4f && v != 0.0f) continue;
        char fixed[64];
        const auto r = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed);
        ASSERT_EQ(DesignFile::FormatNumber(v), std::string(fixed, r.ptr)) << v;
    }
}

TEST(DesignFile, ReadsNumbersInTheInvariantFormOnly) {
    // White space around the number, a leading plus and a point with digits on one side are
    // accepted. A number too small for a double is read as 0, while one too large is refused in
    // the list below.
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5}, {" 1.5 ", 1.5}, {"\t\n1.5\r\n", 1.5}, {"+1.5", 1.5}, {"-0", -0.0}, {".5", 0.5},
        {"5.", 5.0},  {"1e3", 1000}, {"1E-05", 1e-5},      {"2.5E+08", 2.5e8}, {"1e-400", 0.0}, {"007", 7},
    };
    for (const auto& [text, want] : good) {
        // Starting from 42 shows that ParseNumber really stores its result: for "1e-400" a
        // variable that began at 0 would pass even if it were left untouched.
        double got = 42;
        ASSERT_TRUE(DesignFile::ParseNumber(text, got)) << text;
        EXPECT_EQ(got, want) << text;
    }
    // Hexadecimal, "inf" and "nan" are here because the C library's strtod would take them.
    // "3.5e38" fits a double but lies beyond the largest float, 3.4028235E+38, so the limit is
    // that of float.
    const char* bad[] = {"", " ", "1,5", "1.5.2", "abc", "0x10", "inf", "nan", "Infinity", "1e", "e5", "1e+",
                         "--1", "+-1", "1 5", "1.5f", ".", "-", "1e400", "3.5e38"};
    for (const char* text : bad) {
        double got = 0;
        EXPECT_FALSE(DesignFile::ParseNumber(text, got)) << '"' << text << '"';
    }
}

TEST(DesignFile, ConditionsEveryValueToTwoDecimalsHalvesAwayFromZero) {
    // Written as the file gives them, read as the grid keeps them.
    const std::pair<const char*, float> cases[] = {
        {"0.125", 0.13f}, {"-0.125", -0.13f}, {"1E-05", 0.0f}, {"359.999", 360.0f},
        {"0.005", 0.0f},  {"-0", -0.0f},      {"1.5E+05", 1.5e5f}, {" 1.5 ", 1.5f},
    };
    for (const auto& [text, want] : cases) {
        std::string bytes = Document(BlockXml("block_cube", text, text, text, std::string("<rotX>") + text +
                                                                                  "</rotX><rotY>" + text +
                                                                                  "</rotY><rotZ>" + text + "</rotZ>"));
        std::vector<DesignFile::Block> blocks;
        std::string error;
        ASSERT_TRUE(DesignFile::Parse(bytes, nullptr, blocks, error)) << text << ": " << error;
        ASSERT_EQ(blocks.size(), 1u);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(Bits(blocks[0].pos[a]), Bits(want)) << text;
            EXPECT_EQ(Bits(blocks[0].rot[a]), Bits(want)) << text;
        }
    }
}

TEST(DesignFile, ReadsFilesWrittenDifferentlyByHand) {
    const std::string body =
        "<root>\n\t<blocks>\n\t\t<block><id>block_cube</id><posX>1.5</posX><posY>0.5</posY><posZ>2.5</posZ>"
        "<rotX>0</rotX><rotY>90</rotY><rotZ>0</rotZ></block>\n\t</blocks>\n</root>";
    // Turning each newline into CR LF gives the second variant the same document with Windows line
    // ends. That variant also starts with the three bytes of the UTF-8 byte order mark.
    std::string crlf;
    for (char c : body) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string variants[] = {
        body,                                                                // no declaration, no mark, tabs
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + crlf,  // CRLF
        "<?xml version='1.0'?><root><blocks><block>  <rotZ>0</rotZ><rotY>90</rotY><rotX>0</rotX>"
        "<posZ>2.5</posZ><posY>0.5</posY><posX>1.5</posX><id>block_cube</id></block></blocks></root>",  // any order
        // Attributes, comments, processing instructions, unknown elements, repeated children (the first
        // counts), a block nested too deep (not read), CDATA and an entity.
        "<!-- a design --><root version=\"2\"><?app hint?><meta><block><id>nope</id></block></meta>"
        "<blocks count=\"1\"><note>hi</note><block kind=\"x\"><id a=\"1\">block&#95;cube</id><!-- c -->"
        "<posX unit=\"m\"><![CDATA[1.5]]></posX><posX>9</posX><posY>0.5</posY><posZ> 2.5 </posZ>"
        "<rotX>0</rotX><rotY>90</rotY><rotZ>0</rotZ><extra><block/></extra></block></blocks>"
        "<blocks><block><id>nope</id></block></blocks></root>",
        // Text split by a comment or led by one: the first run of text counts, as with CDATA.
        "<root><blocks><block><id><!-- c -->block_cube</id><posX>1.5<!-- c -->7</posX><posY><![CDATA[0.5]]>7</posY>"
        "<posZ>2.5</posZ><rotX>0</rotX><rotY>90<x/>7</rotY><rotZ>0</rotZ></block></blocks></root>",
    };
    for (const std::string& variant : variants) {
        std::string bytes = variant;
        std::vector<DesignFile::Block> blocks;
        std::string error;
        // The check knows one id and rejects "nope", so a decoy block read from meta, or from the
        // second blocks element, could not slip through as a valid one.
        const auto known = [](const std::string& id) { return id == "block_cube"; };
        ASSERT_TRUE(DesignFile::Parse(bytes, known, blocks, error)) << variant << "\n" << error;
        ASSERT_EQ(blocks.size(), 1u) << variant;
        EXPECT_EQ(blocks[0].id, "block_cube");
        // A tolerance of 0 asks for the exact values. In the last variant "90<x/>7" must give 90,
        // not 907 or 7, and "1.5<!-- c -->7" must give 1.5.
        ExpectNear(blocks[0].pos, {1.5f, 0.5f, 2.5f}, 0);
        ExpectNear(blocks[0].rot, {0, 90, 0}, 0);
    }
}

// A file in the layout the writer gives is read straight from its bytes; any byte off that layout
// sends it through the full parse. Both must read the same blocks, numbers to the bit, and refuse the
// same files.
TEST(DesignFile, AFileAsWrittenAndTheSameOffItsLayoutReadAlike) {
    std::vector<DesignFile::Block> design;
    // Positions stay inside the bound a design may reach (a million cells).
    const float values[] = {0.5f, -0.0f, 1e-05f, 123456.78f, -2.25f, 9.75e+05f, 90.0f, 359.999f, 0.125f, -1e-40f};
    const char* ids[] = {"block_cube", "block_shere", "block_prism"};
    // Every fourth block in a colour of its own.
    const uint32_t colours[] = {0xE53935, 0x00897B, 0xFAFAFA};
    for (int i = 0; i < 60; ++i)
        design.push_back({ids[i % 3], {values[i % 10], values[(i * 3) % 10], values[(i * 7) % 10]},
                          {values[(i + 1) % 10], values[(i + 5) % 10], values[(i + 9) % 10]},
                          i % 4 == 1 ? BlockColor(colours[i % 3]) : BlockColor()});
    std::string written, error;
    ASSERT_TRUE(DesignFile::Write(design, written, error));
    const auto known = [](const std::string& id) { return id.rfind("block_", 0) == 0; };
    auto read = [&](std::string bytes, std::vector<DesignFile::Block>& out) {
        std::string why;
        return DesignFile::Parse(bytes, known, out, why);
    };
    std::vector<DesignFile::Block> fast, full;
    ASSERT_TRUE(read(written, fast));
    ASSERT_TRUE(read(written + " ", full)) << "a space after the end is off the layout, and fine";
    ASSERT_EQ(fast.size(), design.size());
    ASSERT_EQ(full.size(), fast.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].id, full[i].id) << i;
        EXPECT_EQ(fast[i].color, design[i].color) << i;
        EXPECT_EQ(full[i].color, design[i].color) << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Bits(fast[i].pos[k]), Bits(full[i].pos[k])) << i << " pos " << k;
            EXPECT_EQ(Bits(fast[i].rot[k]), Bits(full[i].rot[k])) << i << " rot " << k;
        }
    }
    EXPECT_NE(written.find("</rotZ>\n      <color>#00897B</color>\n    </block>"), std::string::npos);
    // In the layout, but for what only the full parse reads right: an escaped id, an unknown one, a
    // number that is none, a block beyond the bound, a byte below a space; a colour in small letters,
    // one with white space around it, one that is none, and a colour that is empty.
    const struct {
        std::string from, to;
        bool opens;
        std::string id;
        size_t block = 0;  // whose id and colour are read
        BlockColor color{};
    } cases[] = {
        {"<id>block_cube</id>", "<id>block&#95;cube</id>", true, "block_cube"},
        {"<id>block_cube</id>", "<id>stone</id>", false, ""},
        {"<posX>0.5</posX>", "<posX>0,5</posX>", false, ""},
        {"<posX>0.5</posX>", "<posX>2000000</posX>", false, ""},
        {"<id>block_cube</id>", "<id>block_\tcube</id>", true, "block_\tcube"},
        {"<color>#00897B</color>", "<color>#00897b</color>", true, "block_shere", 1, BlockColor(0x00897B)},
        {"<color>#00897B</color>", "<color> #00897B\n</color>", true, "block_shere", 1, BlockColor(0x00897B)},
        {"<color>#00897B</color>", "<color>#00897G</color>", false, ""},
        {"<color>#00897B</color>", "<color>teal</color>", false, ""},
        {"<color>#00897B</color>", "<color />", false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = written;
        bytes.replace(bytes.find(c.from), c.from.size(), c.to);
        std::vector<DesignFile::Block> blocks;
        ASSERT_EQ(read(bytes, blocks), c.opens) << c.to;
        if (c.opens) {
            EXPECT_EQ(blocks[c.block].id, c.id) << c.to;
            EXPECT_EQ(blocks[c.block].color, c.color) << c.to;
        }
    }
    std::vector<DesignFile::Block> blocks;
    std::string bytes = written, why;
    bytes.replace(bytes.find("<color>#00897B</color>"), 22, "<color>teal</color>");
    EXPECT_FALSE(DesignFile::Parse(bytes, known, blocks, why));
    EXPECT_EQ(why, "block 2: <color> \"teal\" is not a colour \"#RRGGBB\"");
}

// Only a block in a colour of its own has a <color>, its last child: a design without colours is
// the same bytes as ever (the golden files above), and a reader that skips unknown children opens a
// coloured one.
TEST(DesignFile, AColourIsWrittenOnlyOnTheBlocksThatHaveOne) {
    const std::vector<DesignFile::Block> blocks = {
        {"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
        {"block_prism", {1.5f, 0.5f, 0.5f}, {0, 90, 0}, BlockColor(0xE53935)},
    };
    std::string bytes, error;
    ASSERT_TRUE(DesignFile::Write(blocks, bytes, error)) << error;
    EXPECT_EQ(bytes,
              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <blocks>\n"
              "    <block>\n      <id>block_cube</id>\n      <posX>0.5</posX>\n      <posY>0.5</posY>\n      <posZ>0.5</posZ>\n"
              "      <rotX>0</rotX>\n      <rotY>0</rotY>\n      <rotZ>0</rotZ>\n    </block>\n"
              "    <block>\n      <id>block_prism</id>\n      <posX>1.5</posX>\n      <posY>0.5</posY>\n      <posZ>0.5</posZ>\n"
              "      <rotX>0</rotX>\n      <rotY>90</rotY>\n      <rotZ>0</rotZ>\n      <color>#E53935</color>\n    </block>\n"
              "  </blocks>\n</root>\n");
    std::vector<DesignFile::Block> back;
    ASSERT_TRUE(DesignFile::Parse(bytes, nullptr, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0].color.IsSet());
    EXPECT_EQ(back[1].color, BlockColor(0xE53935));
    // Written by hand: the colour anywhere among the children, the first of two counting.
    std::string hand = Document(BlockXml("block_cube", "0.5", "0.5", "0.5",
                                         "<color>#3949AB</color><rotX>0</rotX><rotY>0</rotY><rotZ>0</rotZ><color>#000000</color>"));
    ASSERT_TRUE(DesignFile::Parse(hand, nullptr, back, error)) << error;
    EXPECT_EQ(back.at(0).color, BlockColor(0x3949AB));
}

// One rule for every use: a name is a file directly in the data folder and not a hidden one; a name
// typed for saving holds no control character either. "\\" and ".." inside a name are harmless.
TEST(DesignFile, OneNameRuleForOpeningDeletingListingAndSaving) {
    const struct {
        std::string name;
        bool read, save;
    } cases[] = {
        {"", false, false},          {".hidden", false, false},  {"..", false, false},
        {"../x", false, false},      {"a/b", false, false},      {"/tmp/x", false, false},
        {std::string("x\0y", 3), false, false},
        {"a\nb", true, false},       {"tab\there", true, false}, {"del\x7f", true, false},
        {"a\\b", true, true},        {"a..b", true, true},       {"house", true, true},
        {"bloq_20240131235959", true, true}, {"a:b*c d", true, true}, {"house.bq", true, true},
        {"x.", true, true},          {"日本", true, true},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(DesignFile::CheckName(c.name, why, DesignFile::NameUse::Read), c.read) << c.name << ": " << why;
        EXPECT_EQ(why.empty(), c.read) << c.name;
        why.clear();
        EXPECT_EQ(DesignFile::CheckName(c.name, why, DesignFile::NameUse::Save), c.save) << c.name << ": " << why;
    }
}

// Whatever another program put in the folder is listed only when it can be opened and deleted.
TEST(DesignFile, ListsEveryDesignNameAndNoHiddenFile) {
    test_support::TemporaryFolder dir;
    for (const char* file : {"a..b.bq", "a\\b.bq", "line\nbreak.bq", ".hidden.bq", ".bq", "..bq", "plain.bq", "note.txt"})
        WriteFile(dir.File(file), Document(BlockXml("block_cube")));
    const std::vector<std::string> listed = DesignFile::List(dir.Path().string());
    EXPECT_EQ(listed, (std::vector<std::string>{"a..b", "a\\b", "line\nbreak", "plain"}));
    for (const std::string& name : listed) {
        std::vector<DesignFile::Block> blocks;
        std::string error;
        EXPECT_TRUE(DesignFile::Load(dir.Path().string(), name, nullptr, blocks, error)) << name << ": " << error;
    }
}

// A design over the limits is refused by its size or its count of blocks before it is parsed, a
// block far out while it is read; exactly at a limit it still opens.
TEST(DesignFile, RefusesDesignsOverTheLimitsAndBlocksNoEditorPlaces) {
    test_support::TemporaryFolder dir;
    const std::string three = Document(BlockXml("block_cube") + BlockXml("block_cube", "1.5") + BlockXml("block_cube", "2.5"));
    const DesignFile::Limits limits{three.size(), 3};
    const struct {
        const char* what;
        std::string text;
        bool opens, tooLarge;
    } cases[] = {
        {"at both limits", three, true, false},
        {"a byte over", three + " ", false, true},
        {"a block over", Document(BlockXml("block_cube") + BlockXml("block_cube") + BlockXml("block_cube") + BlockXml("block_cube")),
         false, true},
        {"a million cells out", Document(BlockXml("block_cube", "-1000000", "0.5", "1000000")), true, false},
        {"beyond a million cells", Document(BlockXml("block_cube", "0.5", "1000000.01")), false, false},
        {"far beyond", Document(BlockXml("block_cube", "3e38")), false, false},
        {"far below", Document(BlockXml("block_cube", "0.5", "0.5", "-1E+07")), false, false},
    };
    for (const auto& c : cases) {
        WriteFile(dir.File("d.bq"), c.text);
        std::vector<DesignFile::Block> blocks;
        std::string error;
        bool tooLarge = !c.tooLarge;
        EXPECT_EQ(DesignFile::Load(dir.Path().string(), "d", nullptr, blocks, error, limits, &tooLarge), c.opens)
            << c.what << ": " << error;
        EXPECT_EQ(tooLarge, c.tooLarge) << c.what;
        EXPECT_EQ(blocks.empty(), !c.opens) << c.what;
    }
    // Rotations are angles: any finite one is read.
    WriteFile(dir.File("turned.bq"), Document(BlockXml("block_cube", "0.5", "0.5", "0.5", "<rotX>7200000</rotX><rotY>0</rotY><rotZ>0</rotZ>")));
    std::vector<DesignFile::Block> blocks;
    std::string error;
    EXPECT_TRUE(DesignFile::Load(dir.Path().string(), "turned", nullptr, blocks, error)) << error;
}

// Saves killed mid-write leave NAME.bq.tmp-PID-N beside the designs: a save clears those of every
// design whose writer is gone, and never one that a running writer is still writing.
TEST(DesignFile, ASaveClearsTheTemporariesOfKilledSavesAndNoneOfRunningOnes) {
    test_support::TemporaryFolder dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string deadId = std::to_string(gone), liveId = std::to_string(running);
    const char* stale[] = {"a.bq.tmp-", "b c.bq.tmp-", "a.bq.bq.tmp-"};
    for (const char* stem : stale) WriteFile(dir.File(stem + deadId + "-0"), "<root><blo");
    const std::vector<std::string> kept = {"a.bq.tmp-" + liveId + "-4", "a.bq.tmp-notes", "a.bq.tmp-" + deadId,
                                           "preferences.json.tmp-" + deadId + "-1", "x.tmp-" + deadId + "-1"};
    for (const std::string& name : kept) WriteFile(dir.File(name), "kept");
    std::string error;
    ASSERT_TRUE(DesignFile::Save(dir.Path().string(), "other", {}, error)) << error;
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    std::vector<std::string> left = Files::List(dir.Path().string(), "");
    std::vector<std::string> expected = kept;
    expected.push_back("other.bq");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

// A FIFO named like a design would hold an open until something wrote to it; what is not a regular
// file is refused at once, while a link to a design still opens it.
TEST(DesignFile, OpensOnlyRegularFilesAndLinksToThem) {
    test_support::TemporaryFolder dir;
    std::string error;
    // Save takes the folder and the bare name and adds ".bq" itself, which is why the files made
    // by hand below carry the ending while the names given to Load do not.
    ASSERT_TRUE(DesignFile::Save(dir.Path().string(), "real", {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, error));
    ASSERT_EQ(::mkfifo(dir.File("pipe.bq").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder.bq"));
    // This link points at the FIFO, so the kind of file has to be judged by what the link leads
    // to. Refusing links as such would fail the last check, and accepting them as such would fail
    // this one.
    std::filesystem::create_symlink(dir.File("pipe.bq"), dir.File("linked-pipe.bq"));
    std::filesystem::create_symlink(dir.File("real.bq"), dir.File("linked.bq"));
    const struct {
        const char* name;
        const char* why;
    } refused[] = {{"pipe", "is a FIFO, not a regular file"},
                   {"linked-pipe", "is a FIFO, not a regular file"},
                   {"folder", "is a folder, not a regular file"}};
    for (const auto& c : refused) {
        // A new vector for each name makes the emptiness check below mean that the failed load
        // added nothing.
        std::vector<DesignFile::Block> blocks;
        EXPECT_FALSE(DesignFile::Load(dir.Path().string(), c.name, nullptr, blocks, error)) << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(blocks.empty());
    }
    std::vector<DesignFile::Block> blocks;
    EXPECT_TRUE(DesignFile::Load(dir.Path().string(), "linked", nullptr, blocks, error)) << error;
    EXPECT_EQ(blocks.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The store in the editing scene.

using SavingAndOpening = Editor;

namespace {
// The parts of the state that a failed open must leave alone.
json Kept(const json& state) {
    // The braces build a JSON array of the four values, so one comparison covers them together.
    // The history goes in whole, so a changed index shows as well as a changed count.
    return {state["blocks"], state["selection"], state["fileName"], state["history"]};
}
}  // namespace

TEST_F(SavingAndOpening, SavesTheDesignAndOpensItAgain) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    manager->createBlock("block_prism", {-1.5f, 0.5f, 2.5f}, {0, 180, 0});
    manager->createBlock("block_shere", {0.5f, 1.5f, 0.5f}, {0, 0, 90});
    const json saved = State()["blocks"];
    ASSERT_TRUE(manager->SaveBlockFile("house"));
    EXPECT_EQ(manager->m_FileName, "house");
    const std::string path = m_data.File("house.bq");
    EXPECT_TRUE(Files::Exists(path));
    // No file with the extra ending ".tmp" may be left beside the design once the save has
    // succeeded.
    EXPECT_FALSE(Files::Exists(path + ".tmp"));

    // The scene is emptied and seen to be empty before the open, so the three blocks found
    // afterwards can only have come from the file.
    manager->BlankBlock();
    Run("frames 2\n");
    EXPECT_TRUE(State()["blocks"].empty());
    ASSERT_TRUE(manager->OpenBlockFile("house"));
    EXPECT_EQ(manager->m_FileName, "house");
    Run("frames 2\n");
    const json state = State();
    ASSERT_EQ(state["blocks"].size(), 3u);
    // Blocks are compared by index, so their order must survive the round trip too. Angles get a
    // wider margin than positions, 1e-3 against 1e-5.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(state["blocks"][i]["id"], saved[i]["id"]);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(state["blocks"][i]["pos"][a].get<float>(), saved[i]["pos"][a].get<float>(), 1e-5);
            EXPECT_NEAR(state["blocks"][i]["rot"][a].get<float>(), saved[i]["rot"][a].get<float>(), 1e-3);
        }
    }
    // The history starts afresh with the opened design; the merged meshes show it.
    EXPECT_EQ(state["history"]["count"], 1);
    // The index counts from 0, so this is the single entry, the opened design itself, with nothing
    // before it to undo to.
    EXPECT_EQ(state["history"]["index"], 0);
    EXPECT_GT(state["mergedObjects"].get<int>(), 0);
}

// A design with coloured blocks keeps their colours through a save and an open, and its file names a
// colour only on them.
TEST_F(SavingAndOpening, ColouredBlocksSaveTheirColoursAndOpenInThem) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, {0, 0, 0}, BlockColor(0x8E24AA));
    manager->createBlock("block_shere", {0.5f, 1.5f, 0.5f}, {0, 0, 0},
                         manager->m_PrefabBlocks[4]->GetComponent<Block>()->DefaultColor());
    ASSERT_TRUE(manager->SaveBlockFile("painted"));
    const std::string text = ReadFile(m_data.File("painted.bq"));
    size_t colours = 0;
    for (size_t at = text.find("<color>"); at != std::string::npos; at = text.find("<color>", at + 1)) ++colours;
    EXPECT_EQ(colours, 1u) << "the sphere in its own colour has none: " << text;
    EXPECT_NE(text.find("<posX>1.5</posX>\n      <posY>0.5</posY>\n      <posZ>0.5</posZ>\n      <rotX>0</rotX>\n"
                        "      <rotY>0</rotY>\n      <rotZ>0</rotZ>\n      <color>#8E24AA</color>"),
              std::string::npos)
        << text;
    manager->BlankBlock();
    Run("frames 2\n");
    ASSERT_TRUE(manager->OpenBlockFile("painted"));
    Run("frames 2\n");
    const json blocks = State()["blocks"];
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_FALSE(blocks[0].contains("color"));
    EXPECT_EQ(blocks[1]["color"], "#8E24AA");
    EXPECT_FALSE(blocks[2].contains("color"));
}

TEST_F(SavingAndOpening, WritesTheGoldenFileFromTheEditingScene) {
    // Here the values pass through scene objects on their way to the file, whereas the format test
    // hands them straight to Write. The result is still compared byte for byte.
    manager->createBlock("block_cube", {0.5f, 0.5f, -1.5f}, {0, 90, 0});
    manager->createBlock("block_cylinder", {-2.0f, 1.25f, 10.5f}, {0, 180, 0});
    ASSERT_TRUE(manager->SaveBlockFile("scene"));
    EXPECT_EQ(ReadFile(m_data.File("scene.bq")), ReadFile(TESSAREL_TEST_DATA "/design/scene.bq"));
}

TEST_F(SavingAndOpening, SavingReleasesTheSelectionAndWritesNoWorkingCopies) {
    Run("frames 1\n");
    SceneObject* a = manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, {0, 0, 0});
    manager->SetMode(SceneManager::MODE_POINT);
    manager->setSelectBlock(a);
    ASSERT_TRUE(manager->HasSelection());
    ASSERT_TRUE(manager->SaveBlockFile("two"));
    // No frame runs between the save and this check, so the selection has to be released within
    // the call itself.
    EXPECT_FALSE(manager->HasSelection());
    std::string bytes = ReadFile(m_data.File("two.bq"));
    std::vector<DesignFile::Block> blocks;
    std::string error;
    ASSERT_TRUE(DesignFile::Parse(bytes, nullptr, blocks, error)) << error;
    // Two and not three: selecting a block in point mode brings a working copy into the scene, and
    // that copy must not reach the file as a block of its own.
    EXPECT_EQ(blocks.size(), 2u);
}

TEST_F(SavingAndOpening, AnEmptyDesignSavesAsAnEmptyBlocksElementAndOpens) {
    ASSERT_TRUE(manager->SaveBlockFile("nothing"));
    EXPECT_EQ(ReadFile(m_data.File("nothing.bq")), ReadFile(TESSAREL_TEST_DATA "/design/empty.bq"));
    // The block added after the save shows that opening replaces what is in the scene. Without it,
    // an open that did nothing would pass as well.
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    EXPECT_TRUE(manager->OpenBlockFile("nothing"));
    Run("frames 2\n");
    EXPECT_TRUE(State()["blocks"].empty());
}

TEST_F(SavingAndOpening, SavingTwiceUnderOneNameKeepsOneFileOfTheSecondState) {
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    ASSERT_TRUE(manager->SaveBlockFile("again"));
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, {0, 0, 0});
    ASSERT_TRUE(manager->SaveBlockFile("again"));
    // List gives names without the ".bq" ending. Comparing the whole list also shows that the
    // second save left no extra design behind.
    EXPECT_EQ(DesignFile::List(m_data.Path().string()), std::vector<std::string>{"again"});
    std::string bytes = ReadFile(m_data.File("again.bq"));
    std::vector<DesignFile::Block> blocks;
    std::string error;
    ASSERT_TRUE(DesignFile::Parse(bytes, nullptr, blocks, error));
    EXPECT_EQ(blocks.size(), 2u);
}

TEST_F(SavingAndOpening, AFailedSaveLogsAndKeepsTheName) {
    manager->m_FileName = "before";
    // FILE_PATH is static and shared by the whole program, so it is put back straight after the
    // call, before the checks that follow.
    const std::string folder = SceneManager::FILE_PATH;
    SceneManager::FILE_PATH = m_data.File("no/such/folder");
    LogCapture log;
    EXPECT_FALSE(manager->SaveBlockFile("after"));
    SceneManager::FILE_PATH = folder;
    EXPECT_EQ(manager->m_FileName, "before");
    EXPECT_TRUE(log.Contains("XML Save Error :"));
}

TEST_F(SavingAndOpening, AFileWrittenUnderADecimalCommaLocaleReadsBackUnchanged) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string restore = previous ? previous : "C";
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // Leaving here needs no clean-up, because a setlocale call that fails leaves the locale as it
    // was.
    SKIP_OR_FAIL_UNLESS(comma, "de_DE.UTF-8 locale (scripts/install-deps.sh makes it)");
    char check[16];
    std::snprintf(check, sizeof check, "%.2f", 1.25);
    EXPECT_STREQ(check, "1,25");  // the locale really writes a comma

    manager->createBlock("block_cube", {0.25f, 0.5f, -1.75f}, {0, 0, 0});
    manager->createBlock("block_cylinder", {10.5f, 2.5f, 0.75f}, {0, 270, 0});
    const json before = State()["blocks"];
    // The results are kept and asserted after the locale is restored. An ASSERT at this point
    // would return from the test on failure and leave the comma locale in force for the tests that
    // run next.
    const bool saved = manager->SaveBlockFile("komma");
    const std::string text = ReadFile(m_data.File("komma.bq"));
    const bool opened = manager->OpenBlockFile("komma");
    std::setlocale(LC_ALL, restore.c_str());

    ASSERT_TRUE(saved);
    ASSERT_TRUE(opened);
    EXPECT_NE(text.find("<posX>0.25</posX>"), std::string::npos) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    Run("frames 2\n");
    const json after = State()["blocks"];
    ASSERT_EQ(after.size(), before.size());
    // Positions are compared exactly. The coordinates are multiples of a quarter, which binary
    // floats hold without error and two decimals write in full.
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]["pos"], before[i]["pos"]);
}

TEST_F(SavingAndOpening, AFailedOpenLeavesDesignNameSelectionAndHistoryAsTheyWere) {
    // Ten good blocks, then the tenth names nothing.
    std::string tenth;
    for (int i = 0; i < 9; ++i) tenth += BlockXml("block_cube", std::to_string(i) + ".5");
    tenth += BlockXml("block_nothing");
    const std::string missingChild =
        "<block><id>block_cube</id><posX>0.5</posX><posY>0.5</posY><posZ>0.5</posZ><rotX>0</rotX><rotZ>0</rotZ></block>\n";
    const std::pair<const char*, std::string> cases[] = {
        {"not XML", "this is not a design"},
        {"cut short", Document(BlockXml("block_cube")).substr(0, 60)},
        {"wrong root", "<design><blocks/></design>"},
        {"no blocks", "<root><block><id>block_cube</id></block></root>"},
        {"a missing child", Document(missingChild)},
        {"a bad number", Document(BlockXml("block_cube", "1,5"))},
        {"an empty number", Document(BlockXml("block_cube", ""))},
        {"an unknown id in the tenth block", Document(tenth)},
        {"an id with spaces", Document(BlockXml(" block_cube "))},
        {"a block at 3e38", Document(BlockXml("block_cube", "3e38"))},
        {"a block beyond a million cells", Document(BlockXml("block_cube", "0.5", "0.5", "-1000000.5"))},
        {"more blocks than the limit", ManyBlocks(DesignFile::kMaxBlocks + 1)},
        {"more bytes than the limit", Document(BlockXml("block_cube")) + std::string(DesignFile::kMaxFileBytes, '\n')},
    };

    // A design on screen with a name, a history and a selection.
    Run("frames 1\n");
    manager->SetMode(SceneManager::MODE_ADD);
    Run(Tap({0.5f, 0, 0.5f}) + Tap({2.5f, 0, 0.5f}) + "frames 1\n");
    manager->m_FileName = "mine";
    manager->SetMode(SceneManager::MODE_POINT);
    Run("frames 1\n" + Tap({0.5f, 0.5f, 0.5f}) + "frames 2\n");
    const json before = State();
    ASSERT_EQ(before["blocks"].size(), 3u);  // two blocks and one working copy
    ASSERT_EQ(before["selection"].size(), 1u);
    ASSERT_EQ(before["history"]["count"], 3);

    for (const auto& [what, text] : cases) {
        WriteFile(m_data.File("bad.bq"), text);
        LogCapture log;
        EXPECT_FALSE(manager->OpenBlockFile("bad")) << what;
        EXPECT_TRUE(log.Contains("XML Load Error :")) << what;
        Run("frames 2\n");
        EXPECT_EQ(Kept(State()), Kept(before)) << what;
    }
    {
        LogCapture log;
        EXPECT_FALSE(manager->OpenBlockFile("missing")) << "a missing file";
        EXPECT_TRUE(log.Contains("XML Load Error :")) << "a missing file";
        Run("frames 2\n");
        EXPECT_EQ(Kept(State()), Kept(before)) << "a missing file";
    }
}

TEST_F(SavingAndOpening, RefusedNamesWriteNothingOutsideTheDataFolder) {
    // The data folder is a child of a folder of our own, so "../" would land in it.
    const std::filesystem::path outside = m_data.Path() / "outside";
    const std::filesystem::path inside = outside / "data";
    std::filesystem::create_directories(inside);
    SceneManager::FILE_PATH = inside.string();
    // This is a valid design, so opening "../x" would succeed if the name were simply joined to
    // the folder. "../y" does not exist, and so tests that a save creates nothing there.
    WriteFile((outside / "x.bq").string(), Document(BlockXml("block_cube")));
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    manager->m_FileName = "mine";
    const std::string refused[] = {"../x", "../y", "/tmp/tessarel-refused", "sub/x", std::string("x\0y", 3), "..", "a\nb"};
    for (const std::string& name : refused) {
        // One capture serves both calls, since the save and the open log different messages.
        LogCapture log;
        EXPECT_FALSE(manager->SaveBlockFile(name)) << name;
        EXPECT_TRUE(log.Contains("XML Save Error :")) << name;
        EXPECT_FALSE(manager->OpenBlockFile(name)) << name;
        EXPECT_TRUE(log.Contains("XML Load Error :")) << name;
    }
    Run("frames 2\n");
    EXPECT_EQ(manager->m_FileName, "mine");
    EXPECT_EQ(State()["blocks"].size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("/tmp/tessarel-refused.bq"));
    EXPECT_FALSE(std::filesystem::exists(outside / "y.bq"));
    // This covers the names that would land within the folder, such as "a\nb", or the one with a
    // zero byte, which a C file call would cut to "x".
    EXPECT_TRUE(std::filesystem::is_empty(inside));
    std::vector<std::string> outsideFiles;
    for (const auto& entry : std::filesystem::directory_iterator(outside)) outsideFiles.push_back(entry.path().filename());
    // A directory iterator gives entries in no set order, so they are sorted before the
    // comparison. It does not descend, so the data folder counts as a single entry.
    std::sort(outsideFiles.begin(), outsideFiles.end());
    EXPECT_EQ(outsideFiles, (std::vector<std::string>{"data", "x.bq"}));
}

TEST_F(SavingAndOpening, FilesItWritesParseWithPythonsXmlParser) {
    SKIP_OR_FAIL_UNLESS(std::system("python3 -c 'import xml.etree.ElementTree' 2>/dev/null") == 0, "python3");
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 90, 0});
    manager->createBlock("block_triangle", {-1.25f, 2.5f, 3.5f}, {0, 0, 0});
    ASSERT_TRUE(manager->SaveBlockFile("python"));
    const std::string script = m_data.File("check.py");
    // The script checks the order of the child elements as well as their presence, and compares
    // -1.25 exactly, as binary floats hold it without error.
    WriteFile(script,
              "import sys, xml.etree.ElementTree as ET\n"
              "root = ET.parse(sys.argv[1]).getroot()\n"
              "assert root.tag == 'root', root.tag\n"
              "blocks = root.find('blocks').findall('block')\n"
              "assert [b.find('id').text for b in blocks] == ['block_cube', 'block_triangle']\n"
              "assert [c.tag for c in blocks[1]] == ['id','posX','posY','posZ','rotX','rotY','rotZ']\n"
              "assert float(blocks[1].find('posX').text) == -1.25\n");
    const std::string command = "python3 " + script + " " + m_data.File("python.bq");
    // A failed Python assertion or a parse error ends the interpreter with a status other than
    // zero, which system passes on.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
