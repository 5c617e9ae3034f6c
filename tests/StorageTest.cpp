// Files in the data folder, atomic writes, the preferences store and local time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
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

// The platform's data folder under XDG_DATA_HOME = the test's folder.
static std::string DefaultPathUnder(const fs::path& home) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::string path = DataFolder::DefaultPath();
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    return path;
}

TEST_F(Storage, TheDefaultDataFolderIsNamedAfterTheAppAlone) {
    const std::string path = DefaultPathUnder(m_dir);
    EXPECT_EQ(path, Path("Tessarel"));
    EXPECT_TRUE(Files::FolderExists(path));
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
    EXPECT_FALSE(Files::Exists(p + ".tmp"));
    std::string error;
    EXPECT_FALSE(Files::WriteAllText(Path("no/such/folder/f"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Files::Delete(Path("nothing"), &error));
    EXPECT_TRUE(Files::Delete(p));
    EXPECT_FALSE(Files::Exists(p));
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
