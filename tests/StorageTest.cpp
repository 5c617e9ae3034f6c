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
#include "platform/io/FileLock.h"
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

// The default folder is the user's alone even when it was there before with wider rights; a folder
// named with --data-dir is the person's choice and keeps its rights, unless the editor makes it.
TEST_F(Storage, TheDefaultDataFolderIsNarrowedToTheUserAndAGivenOneIsLeftAsItIs) {
    const std::string xdg = Path("xdg"), data = xdg + "/Tessarel";
    fs::create_directories(data);
    ::chmod(data.c_str(), 0755);
    {
        LogCapture log;
        ScopedEnvironment env{{"XDG_DATA_HOME", xdg.c_str()}};
        EXPECT_EQ(DataFolder::DefaultPath(), data);
        EXPECT_EQ(ModeOf(data), 0700u);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("was open to others (0755)"), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(DataFolder::DefaultPath(), data);
        EXPECT_EQ(log.Lines().size(), 1u) << "said once";
    }
    const std::string given = Path("given"), made = Path("made/here");
    fs::create_directories(given);
    ::chmod(given.c_str(), 0755);
    DataFolder::SetPath(given);
    EXPECT_TRUE(DataFolder::Usable());
    EXPECT_EQ(ModeOf(given), 0755u);
    DataFolder::SetPath(made);
    EXPECT_TRUE(DataFolder::Usable());
    EXPECT_EQ(ModeOf(made), 0700u);
    EXPECT_EQ(ModeOf(Path("made")), 0700u);
}

TEST_F(Storage, WithNoDataFolderTheLogSaysSoOnceAndNothingIsWritten) {
    const fs::path here = fs::current_path();
    fs::current_path(m_dir);  // a stand-in path must not land in the working folder either
    LogCapture log;
    DataFolder::SetPath("");
    Preferences::ResetShared();
    EXPECT_FALSE(DataFolder::Usable());
    EXPECT_EQ(DataFolder::Path(), DataFolder::kNone);
    std::string error;
    EXPECT_FALSE(Files::WriteAllText(Files::Join(DataFolder::Path(), "house.bq"), "x", &error));
    EXPECT_NE(error.find("no usable data folder"), std::string::npos) << error;
    EXPECT_FALSE(Files::CreateFolder(Files::Join(DataFolder::Path(), "Screenshot")));
    Preferences& prefs = Preferences::Shared();
    EXPECT_FALSE(prefs.SavingEnabled());
    prefs.SetInt("SaveCount", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("SaveCount"), 1) << "the session keeps its values";
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("will not be saved"));
    EXPECT_TRUE(fs::is_empty(m_dir));
    fs::current_path(here);
    Preferences::ResetShared();
}

TEST_F(Storage, ADataFolderThatCannotBeMadeIsNamedOnceAndSavingIsOff) {
    Files::WriteAllText(Path("file"), "x");
    LogCapture log;
    DataFolder::SetPath(Path("file/data"));
    Preferences::ResetShared();
    EXPECT_FALSE(DataFolder::Usable());
    EXPECT_FALSE(Preferences::Shared().SavingEnabled());
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_NE(log.Lines()[0].text.find(Path("file/data")), std::string::npos) << log.Lines()[0].text;
    Preferences::ResetShared();
}

TEST_F(Storage, ARelativeDataFolderIsTakenFromTheWorkingFolder) {
    const fs::path here = fs::current_path();
    fs::current_path(m_dir);
    for (const char* given : {"designs", "./designs/", "sub/../designs"}) {
        SCOPED_TRACE(given);
        DataFolder::SetPath(given);
        EXPECT_EQ(DataFolder::Path(), (fs::current_path() / "designs").string());
        EXPECT_TRUE(DataFolder::Usable());
    }
    fs::current_path(here);
    Preferences::ResetShared();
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
        prefs.SetInt("Highest", INT_MAX);
        prefs.SetInt("Lowest", INT_MIN);
        prefs.SetString("AddBlockList", "[{\"id\":\"block_cube\"}]");
        ASSERT_TRUE(prefs.Save());
    }
    Preferences again(p);
    EXPECT_EQ(again.GetInt("CameraMode", 1), 0);
    EXPECT_EQ(again.GetInt("Highest"), INT_MAX);
    EXPECT_EQ(again.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(again.GetString("AddBlockList"), "[{\"id\":\"block_cube\"}]");
    EXPECT_EQ(again.GetInt("AddBlockList", 7), 7);  // a text read as an int gives the default
    EXPECT_FALSE(again.HasKey("SaveCount"));
}

// JSON holds UTF-8 only: a text that is not is kept with its bad bytes replaced, the same in the
// session as after a restart, and the save goes through.
TEST_F(Storage, TextsThatAreNotUtf8AreStoredWithReplacementsAndSavingNeverThrows) {
    const std::string p = Path("preferences.json");
    LogCapture log;
    Preferences prefs(p);
    prefs.SetString("Name", "caf\xC3\xA9 \xFF\xFE end");
    prefs.SetString("Fine", "caf\xC3\xA9");
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("\"Name\" is not UTF-8"));
    const std::string kept = "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD end";
    EXPECT_EQ(prefs.GetString("Name"), kept);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(p).GetString("Name"), kept);
    EXPECT_EQ(Preferences(p).GetString("Fine"), "caf\xC3\xA9");
}

// A process id that no longer runs.
static pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Two stores on one file, as two editors on one data folder: each write reads the file again and
// changes only the keys its store changed; counts add up; and after a write each store holds it all.
TEST_F(Storage, TwoStoresOnOneFileChangeOnlyTheirOwnKeysAndCountsAddUp) {
    const std::string p = Path("preferences.json");
    {
        Preferences first(p);
        first.SetInt("SaveCount", 10);
        first.SetString("AddBlockList", "old");
        first.SetInt("Gone", 1);
        ASSERT_TRUE(first.Save());
    }
    Preferences a(p), b(p);
    a.SetString("AddBlockList", "from a");
    EXPECT_EQ(a.AddInt("SaveCount", 1), 11);
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(b.AddInt("SaveCount", 1), 11) << "b has not seen a's save yet";
    EXPECT_EQ(b.AddInt("SaveCount", 2), 13);
    b.SetInt("CameraMode", 0);
    b.DeleteKey("Gone");
    ASSERT_TRUE(b.Save());
    EXPECT_EQ(b.GetInt("SaveCount"), 14) << "after its write b holds what is stored";
    EXPECT_EQ(b.GetString("AddBlockList"), "from a");
    a.AddInt("SaveCount", 1);
    ASSERT_TRUE(a.Save());
    const Preferences after(p);
    EXPECT_EQ(after.GetInt("SaveCount"), 15);
    EXPECT_EQ(after.GetString("AddBlockList"), "from a");
    EXPECT_EQ(after.GetInt("CameraMode", 1), 0);
    EXPECT_FALSE(after.HasKey("Gone"));
    // A value set and then counted on is stored as the value it came to; a count wraps at the end of int.
    b.SetInt("SaveCount", INT_MAX);
    EXPECT_EQ(b.AddInt("SaveCount", 1), INT_MIN);
    b.DeleteAll();
    b.SetInt("Only", 1);
    ASSERT_TRUE(b.Save());
    a.SetInt("Late", 2);
    ASSERT_TRUE(a.Save());
    const Preferences last(p);
    EXPECT_EQ(last.GetInt("Only"), 1);
    EXPECT_EQ(last.GetInt("Late"), 2);
    EXPECT_FALSE(last.HasKey("SaveCount")) << "b removed every key; a changed only its own since";
}

// A process that stopped while holding the lock cannot stop the editor for good: the write gives up
// after a bounded wait, says so and keeps its changes for the next one.
TEST_F(Storage, AWriteWaitsForTheLockOnlySoLongAndKeepsItsChanges) {
    const std::string p = Path("preferences.json");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const FileLock lock(p + ".lock", std::chrono::milliseconds(0));
        const char held = lock.Held() ? 1 : 0;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);
    Preferences prefs(p);
    prefs.SetInt("SaveCount", 3);
    {
        LogCapture log;
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(log.Contains("another process holds the lock")) << "the log says why";
    }
    EXPECT_TRUE(prefs.HasPendingChanges());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(p).GetInt("SaveCount"), 3);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(Storage, ATornTemporaryFromACrashLosesNothingAndIsCleanedUp) {
    const std::string p = Path("preferences.json");
    {
        Preferences prefs(p);
        prefs.SetInt("SaveCount", 4);
        prefs.Save();
    }
    // A crash in the middle of the next write leaves half a temporary file beside the store; one of a
    // writer that still runs is its business. One named after this process that it is not writing
    // was left by an earlier process that had the same id.
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string dead = p + ".tmp-" + std::to_string(DeadProcessId()) + "-0";
    const std::string live = p + ".tmp-" + std::to_string(running) + "-3";
    const std::string sameId = p + ".tmp-" + std::to_string(::getpid()) + "-999";
    std::ofstream(dead) << "{\"SaveCount\": 5, \"Quest";
    std::ofstream(live) << "{\"SaveCount\": 6";
    std::ofstream(sameId) << "{\"SaveCount\": 7";
    LogCapture capture;
    Preferences again(p);
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    EXPECT_EQ(again.GetInt("SaveCount"), 4);
    EXPECT_EQ(capture.CountErrors(), 0);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(sameId));
    again.SetInt("SaveCount", 5);
    EXPECT_TRUE(again.Save());
    EXPECT_EQ(Preferences(p).GetInt("SaveCount"), 5);
}

TEST_F(Storage, ADamagedStoreIsMovedAsideAndStartsEmpty) {
    const std::string p = Path("preferences.json");
    using namespace std::string_literals;
    const std::string bad[] = {
        "{\"SaveCount\": 5, \"Quest", "[1,2,3]", "{\"CameraMode\": [0]}", "",
        "{\"CameraMode\": 1.5}",
        // Integers beyond int would wrap to other values.
        "{\"SaveCount\": 4294967296}", "{\"SaveCount\": 2147483648}", "{\"SaveCount\": -2147483649}",
        "{\"SaveCount\": 18446744073709551616}",
        // Whatever follows the object would go unseen.
        "{\"CameraMode\":0}\0garbage"s, "{\"CameraMode\":0}\0"s, "{\"CameraMode\":0} {}", "{\"CameraMode\":0}x",
        "{\"Name\": \"\xFF\"}",
    };
    for (const std::string& contents : bad) {
        SCOPED_TRACE(contents);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(p, std::ios::binary) << contents;
        LogCapture capture;
        Preferences prefs(p);
        EXPECT_FALSE(prefs.HasKey("SaveCount"));
        EXPECT_FALSE(prefs.HasKey("CameraMode"));
        EXPECT_EQ(capture.CountErrors(), 1);
        EXPECT_FALSE(Files::Exists(p));
        const std::vector<std::string> left = Files::List(m_dir.string(), "");
        ASSERT_EQ(left.size(), 1u) << "the damaged file is kept aside";
        std::string aside;
        Files::ReadAllText(Path(left[0]), aside);
        EXPECT_EQ(aside, contents);
        EXPECT_TRUE(prefs.SavingEnabled());
    }
}

TEST_F(Storage, DamagedStoresMovedAsideInTheSameSecondNeverOverwriteEachOther) {
    const std::string p = Path("preferences.json");
    for (int i = 0; i < 3; ++i) {
        std::ofstream(p) << "damaged " << i;
        Preferences prefs(p);
    }
    const std::vector<std::string> left = Files::List(m_dir.string(), "");
    ASSERT_EQ(left.size(), 3u);
    std::vector<std::string> contents;
    for (const std::string& name : left) {
        EXPECT_EQ(name.rfind("preferences.json.corrupt-", 0), 0u) << name;
        std::string text;
        Files::ReadAllText(Path(name), text);
        contents.push_back(text);
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

TEST_F(Storage, AStoreOverOneMebibyteIsMovedAsideUnreadAndNoneThatLargeIsWritten) {
    const std::string p = Path("preferences.json");
    const std::string big = "{\"AddBlockList\": \"" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}";
    std::ofstream(p) << big;
    {
        LogCapture log;
        Preferences prefs(p);
        EXPECT_FALSE(prefs.HasKey("AddBlockList"));
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.Contains("over the limit of 1 MiB, and was not read"));
        EXPECT_FALSE(Files::Exists(p));
        ASSERT_EQ(Files::List(m_dir.string(), "").size(), 1u);
        EXPECT_EQ(fs::file_size(Path(Files::List(m_dir.string(), "")[0])), big.size());
    }
    Preferences prefs(p);
    prefs.SetInt("SaveCount", 3);
    ASSERT_TRUE(prefs.Save());
    // The next start would refuse a store this large: the file keeps what it had.
    prefs.SetString("AddBlockList", std::string(Preferences::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("over the limit of 1 MiB"));
    Preferences again(p);
    EXPECT_EQ(again.GetInt("SaveCount"), 3);
    EXPECT_FALSE(again.HasKey("AddBlockList"));
}

// A store path that is not a regular file is named once at start, never read (a FIFO would block the
// start for good) and never replaced; the session runs on with its values in memory.
TEST_F(Storage, AStorePathThatIsNotARegularFileIsNamedOnceAndLeftAlone) {
    const std::string p = Path("preferences.json");
    Files::WriteAllText(Path("elsewhere.json"), "{\"SaveCount\": 9}");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(p); }},
        {"a FIFO", [&] { ::mkfifo(p.c_str(), 0600); }},
        {"a symbolic link", [&] { fs::create_symlink(Path("nowhere"), p); }},
        {"a symbolic link", [&] { fs::create_symlink(Path("elsewhere.json"), p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(p);
        c.make();
        LogCapture log;
        Preferences prefs(p);
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.Contains(p + " is " + c.what + ", not a regular file"));
        EXPECT_FALSE(prefs.SavingEnabled());
        EXPECT_FALSE(prefs.HasKey("SaveCount"));
        prefs.SetInt("SaveCount", 2);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("SaveCount"), 2);
        EXPECT_EQ(log.CountErrors(), 1) << "no second word about it";
        EXPECT_NE(Files::KindOf(p), Files::Kind::Regular);
    }
    std::string text;
    Files::ReadAllText(Path("elsewhere.json"), text);
    EXPECT_EQ(text, "{\"SaveCount\": 9}");
}

TEST_F(Storage, AStoreInAFolderThatCannotBeWrittenIsReadButNotSaved) {
    LogCapture log;
    Preferences missing(Path("no/such/folder/preferences.json"));
    EXPECT_FALSE(missing.SavingEnabled());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains(Path("no/such/folder")));
    if (::geteuid() == 0) GTEST_SKIP() << "the folder's mode does not stop root";
    fs::create_directories(Path("locked"));
    Files::WriteAllText(Path("locked/preferences.json"), "{\"SaveCount\": 4}");
    fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    Preferences locked(Path("locked/preferences.json"));
    EXPECT_EQ(locked.GetInt("SaveCount"), 4);
    EXPECT_FALSE(locked.SavingEnabled());
    fs::permissions(Path("locked"), fs::perms::owner_all);
}

// After a failed write the end-of-frame flush waits for the next change instead of failing (and
// logging) every frame.
TEST_F(Storage, AFailedFlushIsTriedAgainOnlyAfterTheNextChange) {
    DataFolder::SetPath(m_dir.string());
    Preferences::ResetShared();
    Scene scene;
    scene.AddModule<PreferencesFlusher>();
    Preferences& prefs = Preferences::Shared();
    // The store's place turns into a folder after the start: each write now fails.
    fs::create_directories(prefs.FilePath());
    LogCapture log;
    prefs.SetInt("SaveCount", 1);
    for (int i = 0; i < 5; ++i) scene.RunFrame();
    EXPECT_EQ(log.CountErrors(), 1);
    prefs.SetInt("SaveCount", 2);
    fs::remove(prefs.FilePath());
    scene.RunFrame();
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_FALSE(prefs.HasPendingChanges());
    EXPECT_EQ(Preferences(prefs.FilePath()).GetInt("SaveCount"), 2);
    Preferences::ResetShared();
}

namespace {
// The store's bytes, or nothing when it is missing or torn.
std::optional<int> StoredCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("SaveCount") || !doc["SaveCount"].is_number_integer()) return std::nullopt;
    return doc["SaveCount"].get<int>();
}

// A child process that saves SaveCount = from, from + 1, ... for ever (or `count` times), writing each
// value to `confirm` once its save has returned.
pid_t StartWriter(const std::string& path, int from, int count, int confirm) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    Log::SetQuiet(true);
    Preferences prefs(path);
    for (int i = from; count < 0 || i < from + count; ++i) {
        prefs.SetInt("SaveCount", i);
        prefs.SetString("AddBlockList", std::string(static_cast<size_t>(i % 4000), 'x'));
        if (!prefs.Save()) ::_exit(3);
        if (confirm >= 0 && ::write(confirm, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
}
}  // namespace

// Two processes saving the same store at once: a reader never finds it missing or cut short.
TEST_F(Storage, TwoWritersAtOnceNeverShowAReaderATornStore) {
    const std::string p = Path("preferences.json");
    {
        Preferences prefs(p);
        prefs.SetInt("SaveCount", 0);
        ASSERT_TRUE(prefs.Save());
    }
    pid_t writers[] = {StartWriter(p, 1, 300, -1), StartWriter(p, 100000, 300, -1)};
    int reads = 0, torn = 0, running = 2;
    while (running > 0) {
        ++reads;
        torn += !StoredCount(p).has_value();
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && ::waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                writer = -1;
                --running;
            }
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(Files::List(m_dir.string(), ""), (std::vector<std::string>{"preferences.json", "preferences.json.lock"}));
}

// kill -9 at random moments of a writer that saves again and again: every time the store is whole and
// holds the last confirmed value or the one after it. TESSAREL_PREFERENCE_KILLS sets how many kills.
TEST_F(Storage, KillingAWriterAtAnyMomentLeavesTheLastConfirmedStore) {
    const char* env = std::getenv("TESSAREL_PREFERENCE_KILLS");
    const int kills = env ? std::atoi(env) : 100;
    const std::string p = Path("preferences.json");
    std::mt19937 random(18);
    int confirmed = 0, torn = 0, missing = 0, lost = 0;
    for (int k = 0; k < kills; ++k) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t writer = StartWriter(p, confirmed + 1, -1, pipeFds[1]);
        ::close(pipeFds[1]);
        // Wait for the first confirmation, then kill at a random moment of the saves that follow.
        int value = 0;
        if (::read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value) confirmed = value;
        ::close(pipeFds[0]);
        const std::optional<int> stored = StoredCount(p);
        if (!fs::exists(p))
            ++missing;
        else if (!stored)
            ++torn;
        else if (*stored != confirmed && *stored != confirmed + 1)
            ++lost;
        if (stored) confirmed = std::max(confirmed, *stored);
    }
    std::printf("%d kills: %d torn, %d missing, %d without the last confirmed value; last value %d\n", kills, torn,
                missing, lost, confirmed);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(lost, 0);
    // What the killed writers left behind goes at the next start.
    Preferences after(p);
    EXPECT_EQ(after.GetInt("SaveCount"), confirmed);
    EXPECT_EQ(Files::List(m_dir.string(), ""), (std::vector<std::string>{"preferences.json", "preferences.json.lock"}));
}

TEST(LocalTime, FormatsTheSetClock) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    LocalTime::SetFixed(1798189800);  // 2026-12-25 09:10:00 UTC
    EXPECT_EQ(LocalTime::Format("yyyyMMddHHmmss"), "20261225091000");
    EXPECT_EQ(LocalTime::Format("yyyy-MM-dd"), "2026-12-25");
    LocalTime::SetFixed(0);
}
