// The tessarel command line: options with their values apart or joined by "=", "--" ending them, and
// what a bad one prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/BinaryFixture.h"

namespace {

// Empties the text before every call, because a test reuses one string for several parses and a
// message from an earlier one must not show up in a later check.
std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error) {
    error.clear();
    return CommandLine::Parse(args, error);
}

}  // namespace

TEST(CommandLineParse, ValuesComeApartOrAfterAnEqualsSignAndADoubleDashEndsTheOptions) {
    std::string error;
    const auto apart = Parse({"--size", "640x480", "--data-dir", "d", "--open", "house", "--dpi", "420", "--frames", "5",
                              "--script", "s", "--headless"},
                             error);
    const auto joined = Parse({"--size=640x480", "--data-dir=d", "--open=house", "--dpi=420", "--frames=5", "--script=s",
                               "--headless", "--"},
                              error);
    // The loop holds pointers to optionals, so "**cl" goes through the pointer and then the
    // optional. The ASSERT ahead of it ends the test before an empty optional could be
    // dereferenced.
    for (const auto* cl : {&apart, &joined}) {
        ASSERT_TRUE(cl->has_value()) << error;
        const CommandLine& c = **cl;
        EXPECT_EQ(c.width, 640);
        EXPECT_EQ(c.height, 480);
        EXPECT_EQ(c.dataDir, "d");
        EXPECT_EQ(c.open, "house");
        EXPECT_EQ(c.dpi, 420.0f);
        EXPECT_EQ(c.frames, 5);
        EXPECT_EQ(c.script, "s");
        EXPECT_TRUE(c.headless);
    }
    // Only the first "=" splits: the value keeps the rest, and a name may begin with a dash.
    const auto open = Parse({"--open=a=b", "--data-dir", "-d"}, error);
    ASSERT_TRUE(open) << error;
    EXPECT_EQ(open->open, "a=b");
    EXPECT_EQ(open->dataDir, "-d");
    // An end marker with nothing before or after it is a valid command line, the same as giving no
    // options.
    EXPECT_TRUE(Parse({"--"}, error)) << error;
}

TEST(CommandLineParse, EachBadCommandLineHasAOneLineReason) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--sise", "640x480"}, "unknown option '--sise'"},
        {{"--sise=640x480"}, "unknown option '--sise'"},
        {{"-x"}, "unknown option '-x'"},
        {{"house"}, "unexpected argument 'house'"},
        {{"--", "--headless"}, "unexpected argument '--headless'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--size"}, "--size needs a value"},
        {{"--size="}, "--size takes WxH"},
        {{"--size=640"}, "--size takes WxH"},
        {{"--data-dir="}, "--data-dir needs a folder name"},
        {{"--dpi=lots"}, "--dpi takes dots per inch"},
        {{"--frames=-1"}, "--frames takes a whole number"},
        {{"--script="}, "--script needs a file name"},
    };
    for (const auto& c : cases) {
        // Names the row in any failure below by its first argument, so every row must hold at
        // least one.
        SCOPED_TRACE(c.args.front());
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" test. The message may go on after the reason, as the one for --size does with its
        // range and example.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

using CommandLineBinary = binary_test::BinaryRun;

TEST_F(CommandLineBinary, ABadOptionPrintsItsReasonAndWhereHelpIsInTwoLines) {
    // A refused command line gives 2, where the complete run in the next test gives 0.
    EXPECT_EQ(RunWith("--headless --size=640"), 2);
    EXPECT_EQ(stderrText,
              "tessarel: --size takes WxH, each from 64 to 16384, for example 1280x720\n"
              "Try 'tessarel --help' for more information.\n");
    EXPECT_EQ(RunWith("--headless --bogus"), 2);
    EXPECT_EQ(stderrText, "tessarel: unknown option '--bogus'\nTry 'tessarel --help' for more information.\n");
}

TEST_F(CommandLineBinary, JoinedValuesAndADoubleDashRunTheEditor) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program is started to read it.
    std::ofstream(m_dir / "run.script") << "frames 1\nscreenshot shot.png\n";
    ASSERT_EQ(RunWith("--headless --size=640x480 --data-dir=data --script=run.script --"), 0) << stderrText;
    uint32_t width = 0, height = 0;
    // The picture's own size shows that the joined value was used, not merely accepted by the
    // parser.
    ASSERT_TRUE(binary_test::PngSize(File("shot.png"), width, height));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
}
