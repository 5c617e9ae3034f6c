#include "platform/io/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>

#ifndef __ANDROID__
#include <SDL.h>
#endif

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string g_dataPath;
bool g_dataSettled = false;
bool g_dataUsable = false;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::string Reason(const std::string& path) { return path + ": " + std::strerror(errno); }

Files::Kind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return Files::Kind::Regular;
    if (S_ISDIR(mode)) return Files::Kind::Folder;
    if (S_ISLNK(mode)) return Files::Kind::Link;
    if (S_ISFIFO(mode)) return Files::Kind::Fifo;
    if (S_ISSOCK(mode)) return Files::Kind::Socket;
    return Files::Kind::Device;
}

// Nothing is ever written under the stand-in path of a missing data folder.
bool Refused(const std::string& path, std::string* error) {
    const std::string_view none = DataFolder::kNone;
    if (path.compare(0, none.size(), none) != 0) return false;
    if (path.size() > none.size() && path[none.size()] != '/') return false;
    SetError(error, path + ": there is no usable data folder, so saving is switched off");
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

#ifndef __ANDROID__
// Earlier builds kept their files one folder deeper, in <data folder>/Tessarel. Whatever the data
// folder does not have yet moves up, and the old folder goes once it is empty.
void MoveUpEarlierDataFolder(const std::string& path) {
    const fs::path earlier = fs::path(path) / "Tessarel";
    std::error_code ec;
    if (!fs::is_directory(earlier, ec)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(earlier, ec)) {
        const fs::path target = fs::path(path) / entry.path().filename();
        if (fs::exists(target, ec)) continue;
        fs::rename(entry.path(), target, ec);
        if (ec) Log::Error("Data Folder Error :" + entry.path().string() + ": " + ec.message());
    }
    if (fs::is_empty(earlier, ec) && fs::remove(earlier, ec))
        Log::Info("Moved the files of " + earlier.string() + " into " + path);
}

// An environment variable that names an absolute folder; empty otherwise (unset, empty or relative
// values are ignored, as the XDG base directory rules ask).
std::string AbsoluteFolderFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

std::string HomeFromPasswordFile() {
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return {};
    return entry->pw_dir;
}

// The default data folder holds a person's designs and preferences: when it exists open to others (an
// earlier build, another program, a wide umask), it is made the user's alone again, and the log says
// so once. A folder named on the command line is the person's own choice and is never changed.
void NarrowToOwner(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 077) == 0) return;
    char before[8];
    std::snprintf(before, sizeof before, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    if (::chmod(path.c_str(), 0700) == 0)
        Log::Info("Data folder " + path + " was open to others (" + before + "); it is now private to the user (0700)");
    else
        Log::Error("Data Folder Error :" + path + " is open to others (" + before + ") and could not be made private: " +
                   std::strerror(errno));
}
#endif  // the desktop's default data folder

void TrimTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// Takes `path` as the data folder (empty: there is none) and says once, in the log, when it cannot be used.
void SettleDataFolder(std::string path) {
    g_dataSettled = true;
    const char* consequence = "; designs, screenshots and preferences will not be saved";
    if (path.empty()) {
        g_dataPath = DataFolder::kNone;
        g_dataUsable = false;
        Log::Error(std::string("Data Folder Error :there is no data folder (neither XDG_DATA_HOME nor HOME names an "
                               "absolute folder)") +
                   consequence);
        return;
    }
    // A relative --data-dir is taken from the working folder once, here: the browser shows the
    // folder and the log names files by it, and both must say where they really are.
    if (path.front() != '/') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error) path = absolute.lexically_normal().string();
    }
    TrimTrailingSlashes(path);
    std::string why;
    g_dataUsable = Files::CreateFolder(path, &why) && Files::CanWriteInto(path, &why);
    if (!g_dataUsable) Log::Error("Data Folder Error :" + why + consequence);
    g_dataPath = std::move(path);
}
}  // namespace

const std::string& DataFolder::Path() {
    if (!g_dataSettled) SettleDataFolder(DefaultPath());
    return g_dataPath;
}

void DataFolder::SetPath(std::string path) { SettleDataFolder(std::move(path)); }

bool DataFolder::Usable() {
    Path();
    return g_dataUsable;
}

std::string DataFolder::DefaultPath() {
#if defined(__ANDROID__)
    // The activity names its private folder (internalDataPath) through SetPath before anything
    // asks; without it there is none.
    return {};
#else
#if defined(__linux__)
    // The XDG rules: $XDG_DATA_HOME, else $HOME/.local/share; the home from the password file when
    // HOME is unusable. Never a shared folder such as /tmp, which any local user could fill first.
    std::string base = AbsoluteFolderFromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = AbsoluteFolderFromEnvironment("HOME");
        if (home.empty()) home = HomeFromPasswordFile();
        if (!home.empty()) base = Files::Join(home, ".local/share");
    }
    if (base.empty()) return {};
    std::string path = Files::Join(base, "Tessarel");
#else
    // SDL knows each other platform's per-user app data folder.
    char* pref = SDL_GetPrefPath("", "Tessarel");
    if (!pref) return {};
    std::string path(pref);
    SDL_free(pref);
#endif
    TrimTrailingSlashes(path);
    if (Files::CreateFolder(path)) {
        NarrowToOwner(path);
        MoveUpEarlierDataFolder(path);
    }
    return path;
#endif
}

Files::Kind Files::KindOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    return KindOfMode(st.st_mode);
}

const char* Files::Describe(Kind kind) {
    switch (kind) {
        case Kind::Missing:
            return "missing";
        case Kind::Regular:
            return "a regular file";
        case Kind::Folder:
            return "a folder";
        case Kind::Link:
            return "a symbolic link";
        case Kind::Fifo:
            return "a FIFO";
        case Kind::Device:
            return "a device";
        case Kind::Socket:
            return "a socket";
    }
    return "something else";
}

std::vector<std::string> Files::List(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateFolder(const std::string& path, std::string* error) {
    if (Refused(path, error)) return false;
    if (path.empty()) {
        SetError(error, "an empty folder name");
        return false;
    }
    // One level at a time, so that every folder made here is private to the user.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            SetError(error, Reason(prefix));
            return false;
        }
        if (end == std::string::npos) break;
    }
    if (!FolderExists(path)) {
        SetError(error, path + " is " + Describe(KindOf(path)) + ", not a folder");
        return false;
    }
    return true;
}

bool Files::CanWriteInto(const std::string& folder, std::string* error) {
    if (Refused(folder, error)) return false;
    if (!FolderExists(folder)) {
        SetError(error, folder + " is " + Describe(KindOf(folder)) + ", not a folder");
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        SetError(error, Reason(folder));
        return false;
    }
    return true;
}

bool Files::Delete(const std::string& path, std::string* error) {
    if (Refused(path, error)) return false;
    std::error_code ec;
    if (!fs::remove(path, ec)) {
        SetError(error, path + ": " + (ec ? ec.message() : std::string("no such file")));
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (Refused(to, error)) return false;
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, from + " -> " + to + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

std::string Files::MoveAside(const std::string& path, std::string_view tag, std::string* error) {
    if (Refused(path, error)) return {};
    const std::string base = path + "." + std::string(tag) + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        // A hard link never replaces an existing name, so two damaged files never overwrite each other.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            if (::unlink(path.c_str()) == 0) return aside;
            SetError(error, Reason(path));
            ::unlink(aside.c_str());
            return {};
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) {
            SetError(error, Reason(path));
            return {};
        }
        // A file system without hard links (or a folder to move): a rename to a name that is still free.
        if (KindOf(aside) != Kind::Missing) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
        SetError(error, path + " -> " + aside + ": " + std::strerror(errno));
        return {};
    }
    SetError(error, path + ": every name to move it aside to is taken");
    return {};
}

namespace {
// Reads the whole file straight into `out` (a byte vector or a string): sized from the file's length,
// then grown while more arrives. With `regularOnly` the file is opened without waiting (a FIFO would
// block the open until a writer came) and refused unless what was opened is a regular file. A file
// over `maxBytes` is refused before anything is read, and so is one that grows past it while read;
// `tooLarge` then says so.
template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string* error, bool regularOnly = false,
              size_t maxBytes = SIZE_MAX, bool* tooLarge = nullptr) {
    if (tooLarge) *tooLarge = false;
    const auto refuseSize = [&](uintmax_t size, bool grew) {
        if (tooLarge) *tooLarge = true;
        SetError(error, path + (grew ? " grew past " : " is ") + std::to_string(size) + " bytes, over the limit of " +
                            std::to_string(maxBytes) + (grew ? ", while it was read" : "; it was not read"));
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        SetError(error, Reason(path));
        return false;
    }
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (regularOnly && (!known || !S_ISREG(info.st_mode))) {
        SetError(error, known ? path + " is " + Files::Describe(KindOfMode(info.st_mode)) + ", not a regular file"
                              : Reason(path));
        ::close(fd);
        return false;
    }
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        SetError(error, Reason(path));
        ::close(fd);
        return false;
    }
    size_t expected = 0;
    if (known && S_ISREG(info.st_mode)) {
        if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
            std::fclose(f);
            return refuseSize(static_cast<uintmax_t>(info.st_size), false);
        }
        expected = static_cast<size_t>(info.st_size);
    }
    out.resize(expected + 1);
    size_t size = 0;
    for (;;) {
        size += std::fread(out.data() + size, 1, out.size() - size, f);
        if (size > maxBytes) {
            std::fclose(f);
            out.clear();
            return refuseSize(size, true);
        }
        if (size < out.size()) break;
        out.resize(std::min(out.size() * 2, maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1));
    }
    out.resize(size);
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) {
        SetError(error, path + ": read failed");
        return false;
    }
    return true;
}
}  // namespace

bool Files::ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return ReadInto(path, out, error);
}

bool Files::ReadAllText(const std::string& path, std::string& out, std::string* error) {
    return ReadInto(path, out, error);
}

bool Files::ReadRegularText(const std::string& path, std::string& out, std::string* error) {
    return ReadInto(path, out, error, true);
}

bool Files::ReadRegularText(const std::string& path, std::string& out, size_t maxBytes, bool& tooLarge,
                            std::string* error) {
    return ReadInto(path, out, error, true, maxBytes, &tooLarge);
}

bool Files::ReadRegularBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return ReadInto(path, out, error, true);
}

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";

// The temporaries this process is writing now, by file name (unique in the process, whatever the
// folder): a temporary named after this process's id that is not among them was left by an earlier
// process that had the same id.
std::mutex g_writingMutex;
std::set<std::string> g_writing;

// The temporary is renamed or removed: it is no longer this process's.
void Written(const std::string& temp) {
    const std::lock_guard<std::mutex> lock(g_writingMutex);
    g_writing.erase(fs::path(temp).filename().string());
}

// A new temporary file beside `path`, named after this process and a count of its writes. O_EXCL and
// O_NOFOLLOW: a file or link already at that name (left by a process that had the same id) is never
// written through; the next count is tried instead.
int CreateTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned long> writes{0};
    const std::string stem = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + std::to_string(writes++);
        {
            const std::lock_guard<std::mutex> lock(g_writingMutex);
            g_writing.insert(fs::path(temp).filename().string());
        }
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        const int openErrno = errno;
        Written(temp);
        errno = openErrno;
        if (openErrno != EEXIST) return fd;
    }
    return -1;
}

// Whether the temporary `name` ("<target>.tmp-<pid>-<count>") was left by a writer that no longer
// runs; `target` receives the name of the file it was written for.
bool IsStaleTemporary(const std::string& name, std::string& target) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0) return false;
    long pid = 0;
    const char* first = name.data() + mark + kTemporaryMark.size();
    const char* const end = name.data() + name.size();
    const auto [dash, bad] = std::from_chars(first, end, pid);
    if (bad != std::errc() || dash == first || dash == end || *dash != '-' || pid <= 0) return false;
    unsigned long count = 0;
    const auto [last, badCount] = std::from_chars(dash + 1, end, count);
    if (badCount != std::errc() || last != end) return false;
    target = name.substr(0, mark);
    if (pid == ::getpid()) {
        const std::lock_guard<std::mutex> lock(g_writingMutex);
        return g_writing.count(name) == 0;
    }
    // Another user's writer, or one that runs, is left alone: only one that is gone left it for good.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Deletes every stale temporary in `folder` whose target `wanted` accepts.
template <typename Wanted>
void RemoveStaleTemporariesWhere(const std::string& folder, const Wanted& wanted) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string target;
        if (IsStaleTemporary(name, target) && wanted(target)) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

// After a rename the folder's entry must reach the disk too, or a power cut may bring back the old
// file. Some file systems cannot sync a folder; the file itself is safe by then, so that is no failure.
void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool Files::WriteAllBytes(const std::string& path, const void* data, size_t size, std::string* error) {
    if (Refused(path, error)) return false;
    if (const Kind kind = KindOf(path); kind != Kind::Missing && kind != Kind::Regular) {
        // Replacing a link, a FIFO or a device by a regular file, or writing through it, is never what
        // the person asked for; a folder cannot be replaced at all.
        SetError(error, path + " is " + Describe(kind) + ", not a regular file; it was left as it is");
        return false;
    }
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        SetError(error, Reason(temp));
        return false;
    }
    struct Done {
        const std::string& temp;
        ~Done() { Written(temp); }
    } done{temp};
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // A large file goes in pieces, the disk starting on each while the next is copied, so the flush
    // at the end has little left to wait for.
    constexpr size_t kPiece = size_t(4) << 20;
    size_t started = 0;
    while (left > 0) {
        const ssize_t w = ::write(fd, p, std::min(left, kPiece));
        if (w < 0) {
            if (errno == EINTR) continue;
            SetError(error, Reason(temp));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
#if defined(__linux__)
        const size_t written = size - left;
        if (written - started >= kPiece || (left == 0 && started > 0)) {
            ::sync_file_range(fd, static_cast<off_t>(started), static_cast<off_t>(written - started), SYNC_FILE_RANGE_WRITE);
            started = written;
        }
#endif
    }
    // The descriptor is closed whatever fsync says; either failing fails the write.
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, temp + ": " + std::strerror(synced ? errno : syncErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, Reason(path));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

void Files::RemoveStaleTemporaries(const std::string& path) {
    const std::string name = fs::path(path).filename().string();
    RemoveStaleTemporariesWhere(FolderOf(path), [&name](const std::string& target) { return target == name; });
}

void Files::RemoveStaleTemporariesIn(const std::string& folder, std::string_view suffix) {
    RemoveStaleTemporariesWhere(folder, [suffix](const std::string& target) {
        return target.size() > suffix.size() && target.compare(target.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

}  // namespace platform
