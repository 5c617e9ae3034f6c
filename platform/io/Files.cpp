#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL.h>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string g_dataPath;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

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
}  // namespace

const std::string& DataFolder::Path() {
    if (g_dataPath.empty()) g_dataPath = DefaultPath();
    return g_dataPath;
}

void DataFolder::SetPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Log::Error("Data Folder Error :" + path + ": " + ec.message());
    g_dataPath = std::move(path);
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
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        SetError(error, path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Files::Delete(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!fs::remove(path, ec)) {
        SetError(error, path + ": " + (ec ? ec.message() : std::string("no such file")));
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to, std::string* error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, from + " -> " + to + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

namespace {
// Reads the whole file straight into `out` (a byte vector or a string): sized from the file's length,
// then grown while more arrives.
template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& out, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        SetError(error, path + ": " + std::strerror(errno));
        return false;
    }
    struct stat info;
    size_t expected = 0;
    if (::fstat(::fileno(f), &info) == 0 && S_ISREG(info.st_mode)) expected = static_cast<size_t>(info.st_size);
    out.resize(expected + 1);
    size_t size = 0;
    for (;;) {
        size += std::fread(out.data() + size, 1, out.size() - size, f);
        if (size < out.size()) break;
        out.resize(out.size() * 2);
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

bool Files::WriteAllBytes(const std::string& path, const void* data, size_t size, std::string* error) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, temp + ": " + std::strerror(errno));
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            SetError(error, temp + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The descriptor is closed whatever fsync says.
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        SetError(error, temp + ": " + std::strerror(synced ? errno : syncErrno));
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SetError(error, path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string Files::Join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string DataFolder::DefaultPath() {
    // SDL knows each platform's per-user app data folder and creates it. With no organisation the
    // folder is named after the app alone: ~/.local/share/Tessarel on Linux.
    if (char* pref = SDL_GetPrefPath("", "Tessarel")) {
        std::string path(pref);
        SDL_free(pref);
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        MoveUpEarlierDataFolder(path);
        return path;
    }
    const std::string path = "/tmp/Tessarel";
    Log::Error(std::string("Data Folder Error :") + SDL_GetError() + "; using " + path);
    std::error_code ec;
    fs::create_directories(path, ec);
    return path;
}

}  // namespace platform
