// Files in the data folder, atomic writes, the preferences store and local time.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/LocalTime.h"
#include "platform/io/Preferences.h"
#include "tests/TestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
class Storage : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_folder.File(name); }
    test_support::TemporaryFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
};
}  // namespace

TEST_F(Storage, ListsFilesBySuffixInNameOrder) {
    for (const char* n : {"b.bq", "a.bq", "c.txt", "d.bq.tmp"}) Files::WriteAllText(Path(n), "x");
    fs::create_directories(m_dir / "folder.bq");
    EXPECT_EQ(Files::List(m_dir.string(), ".bq"), (std::vector<std::string>{"a.bq", "b.bq"}));
    EXPECT_TRUE(Files::List(Path("missing"), ".bq").empty());
}

// Environment variables set (or, given null, unset) while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The platform's data folder under XDG_DATA_HOME = the test's folder.
static std::string DefaultPathUnder(const fs::path& home) {
    ScopedEnvironment env{{"XDG_DATA_HOME", home.c_str()}};
    return DataFolder::DefaultPath();
}

static unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST_F(Storage, TheDefaultDataFolderIsNamedAfterTheAppAlone) {
    const std::string path = DefaultPathUnder(m_dir);
    EXPECT_EQ(path, Path("Tessarel"));
    EXPECT_TRUE(Files::FolderExists(path));
}

// Never a shared folder such as /tmp or "/": unset, empty and relative XDG_DATA_HOME all fall back to
// the home, and every folder made on the way is the user's alone.
TEST_F(Storage, TheDefaultDataFolderFollowsTheXdgRulesAndIsPrivate) {
    const std::string home = Path("home"), xdg = Path("xdg");
    const struct {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {xdg.c_str(), xdg + "/Tessarel"},
        {"", home + "/.local/share/Tessarel"},
        {"relative/share", home + "/.local/share/Tessarel"},
        {nullptr, home + "/.local/share/Tessarel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        fs::remove_all(home);
        fs::remove_all(xdg);
        ScopedEnvironment env{{"XDG_DATA_HOME", c.xdg}, {"HOME", home.c_str()}};
        EXPECT_EQ(DataFolder::DefaultPath(), c.expected);
        EXPECT_TRUE(Files::FolderExists(c.expected));
        EXPECT_EQ(ModeOf(c.expected), 0700u);
        if (c.expected.rfind(home, 0) == 0) {
            EXPECT_EQ(ModeOf(home + "/.local"), 0700u);
        }
    }
}

TEST_F(Storage, FilesOfTheEarlierNestedDataFolderMoveUpWithoutReplacingAny) {
    fs::create_directories(m_dir / "Tessarel" / "Tessarel");
    Files::WriteAllText(Path("Tessarel/Tessarel/preferences.json"), "old");
    Files::WriteAllText(Path("Tessarel/Tessarel/house.bq"), "old");
    Files::WriteAllText(Path("Tessarel/house.bq"), "new");
    DefaultPathUnder(m_dir);
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(Path("Tessarel/preferences.json"), text));
    EXPECT_EQ(text, "old");
    ASSERT_TRUE(Files::ReadAllText(Path("Tessarel/house.bq"), text));
    EXPECT_EQ(text, "new");
    // What could not move stays where it was.
    EXPECT_TRUE(Files::Exists(Path("Tessarel/Tessarel/house.bq")));
}

TEST_F(Storage, AtomicWriteReplacesContentsAndLeavesNoTemporary) {
    const std::string p = Path("f.bin");
    ASSERT_TRUE(Files::WriteAllText(p, "first"));
    ASSERT_TRUE(Files::WriteAllText(p, "second"));
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(p, text));
    EXPECT_EQ(text, "second");
    EXPECT_EQ(Files::List(m_dir.string(), ""), std::vector<std::string>{"f.bin"}) << "no temporary is left";
    std::string error;
    EXPECT_FALSE(Files::WriteAllText(Path("no/such/folder/f"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::Delete(Path("nothing"), &error));
    EXPECT_TRUE(Files::Delete(p));
    EXPECT_FALSE(Files::Exists(p));
}

// Replacing a link, a FIFO or a device by a regular file, or writing through it, is never what was
// asked for: the write is refused and the entry stays as it was.
TEST_F(Storage, TheAtomicWriteRefusesATargetThatIsNotARegularFile) {
    Files::WriteAllText(Path("victim"), "kept");
    fs::create_symlink(Path("victim"), Path("link"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    fs::create_directories(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        Files::Kind kind;
        const char* says;
    } cases[] = {
        {"link", Files::Kind::Link, "is a symbolic link, not a regular file"},
        {"dangling", Files::Kind::Link, "is a symbolic link, not a regular file"},
        {"folder", Files::Kind::Folder, "is a folder, not a regular file"},
        {"fifo", Files::Kind::Fifo, "is a FIFO, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Files::WriteAllText(Path(c.name), "new", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(Files::KindOf(Path(c.name)), c.kind);
    }
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(Path("victim"), text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(fs::exists(Path("nowhere")));
}

// Links planted where a temporary file may be made are never written through: the write takes a
// name of its own.
TEST_F(Storage, TheAtomicWriteNeverWritesThroughAPlantedTemporary) {
    Files::WriteAllText(Path("victim"), "kept");
    const std::string p = Path("out.json");
    fs::create_symlink(Path("victim"), p + ".tmp");
    for (int n = 0; n < 50; ++n)
        fs::create_symlink(Path("victim"), p + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    ASSERT_TRUE(Files::WriteAllText(p, "new"));
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(Path("victim"), text));
    EXPECT_EQ(text, "kept");
    ASSERT_TRUE(Files::ReadAllText(p, text));
    EXPECT_EQ(text, "new");
}

TEST_F(Storage, PreferencesSurviveARestart) {
    const std::string p = Path("preferences.json");
    {
        Preferences prefs(p);
        EXPECT_EQ(prefs.GetInt("CameraMode", 1), 1);
        prefs.SetInt("CameraMode", 0);
        prefs.SetString("AddBlockList", "[{\"id\":\"block_cube\"}]");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(p);
    EXPECT_EQ(again.GetInt("CameraMode", 1), 0);
    EXPECT_EQ(again.GetString("AddBlockList"), "[{\"id\":\"block_cube\"}]");
    EXPECT_EQ(again.GetInt("AddBlockList", 7), 7);  // a text read as an int gives the default
    EXPECT_FALSE(again.HasKey("SaveCount"));
}

TEST_F(Storage, ATornTemporaryFromACrashLosesNothing) {
    const std::string p = Path("preferences.json");
    {
        Preferences prefs(p);
        prefs.SetInt("SaveCount", 4);
        prefs.Save();
    }
    // A crash in the middle of the next write leaves half a temporary file beside the store.
    std::ofstream(p + ".tmp") << "{\"SaveCount\": 5, \"Quest";
    LogCapture capture;
    Preferences again(p);
    EXPECT_EQ(again.GetInt("SaveCount"), 4);
    EXPECT_EQ(capture.CountErrors(), 0);
    again.SetInt("SaveCount", 5);
    EXPECT_TRUE(again.Save());
    EXPECT_EQ(Preferences(p).GetInt("SaveCount"), 5);
}

TEST_F(Storage, ACorruptStoreIsMovedAsideAndStartsEmpty) {
    const std::string p = Path("preferences.json");
    const char* bad[] = {"{\"SaveCount\": 5, \"Quest", "[1,2,3]", "{\"CameraMode\": [0]}", ""};
    for (const char* contents : bad) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(p) << contents;
        LogCapture capture;
        Preferences prefs(p);
        EXPECT_FALSE(prefs.HasKey("SaveCount")) << contents;
        EXPECT_EQ(capture.CountErrors(), 1) << contents;
        EXPECT_FALSE(Files::Exists(p)) << contents;
        EXPECT_EQ(Files::List(m_dir.string(), "").size(), 1u) << "the corrupt file is kept aside: " << contents;
    }
}

TEST(LocalTime, FormatsTheSetClock) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    LocalTime::SetFixed(1798189800);  // 2026-12-25 09:10:00 UTC
    EXPECT_EQ(LocalTime::Format("yyyyMMddHHmmss"), "20261225091000");
    EXPECT_EQ(LocalTime::Format("yyyy-MM-dd"), "2026-12-25");
    LocalTime::SetFixed(0);
}
