#pragma once
// The data folder and file access. Failures are reported through the return value, never thrown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder {
public:
    // The app's private persistent folder: the --data-dir setting if given, else the platform's
    // per-user app data folder. Created (mode 0700) when missing. When no per-user folder exists at
    // all (no usable home), it is kNone, under which every write is refused: the editor runs on with
    // saving switched off, and the log has said so once.
    static const std::string& Path();
    static void SetPath(std::string path);
    // Whether files can be written into Path(); false after the one log line that says why.
    static bool Usable();
    // The platform's per-user app data folder (~/.local/share/Tessarel on Linux, following
    // XDG_DATA_HOME when it is set to an absolute path), created when missing; empty when there is none.
    // When it exists with rights for others, it is narrowed to 0700 with one log line. SetPath never
    // changes the rights of the folder it is given.
    static std::string DefaultPath();

    // What Path() is when there is no data folder; never a real folder.
    static constexpr const char* kNone = "<no data folder>";
};

class Files {
public:
    // What a path names, without following a symbolic link at its end.
    enum class Kind { Missing, Regular, Folder, Link, Fifo, Device, Socket };
    static Kind KindOf(const std::string& path);
    // "a folder", "a symbolic link", ...: for messages.
    static const char* Describe(Kind kind);

    // Names (without folder) of the regular files in `folder` whose names end with `suffix`, sorted by
    // name so that listings repeat. Empty when the folder is missing.
    static std::vector<std::string> List(const std::string& folder, std::string_view suffix);
    static bool Exists(const std::string& path);
    static bool FolderExists(const std::string& path);
    // Creates the folder and any missing parents, each with mode 0700.
    static bool CreateFolder(const std::string& path, std::string* error = nullptr);
    // Whether new files can be made in the folder; if not, `error` says why.
    static bool CanWriteInto(const std::string& folder, std::string* error = nullptr);
    static bool Delete(const std::string& path, std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Renames `path` to "<path>.<tag>-<unix time>", adding "-2", "-3", ... rather than replacing a
    // file of that name; returns the new name, or empty (and `error`) when it could not be moved.
    static std::string MoveAside(const std::string& path, std::string_view tag, std::string* error = nullptr);
    static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);
    static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr);
    // As ReadAllText, for a path that must name a regular file (or a link to one): a FIFO, folder or
    // device is refused without being read, so no open can wait on a pipe nobody writes to.
    static bool ReadRegularText(const std::string& path, std::string& out, std::string* error = nullptr);
    // As ReadRegularText, for a file of at most `maxBytes`: a larger one is refused before it is
    // read (and one that grows past the limit while it is read), with `tooLarge` set.
    static bool ReadRegularText(const std::string& path, std::string& out, size_t maxBytes, bool& tooLarge,
                                std::string* error = nullptr);
    static bool ReadRegularBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);
    // Writes a new file next to the target under a name of its own (process and write), flushes it to
    // the disk and renames it over the target, so a crash at any moment leaves either the old or the
    // new contents, and two writers never share a half-written file. A target that exists and is not a
    // regular file (a symbolic link, a folder, a FIFO, a device) is refused and left as it is.
    static bool WriteAllBytes(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        return WriteAllBytes(path, bytes.data(), bytes.size(), error);
    }
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr) {
        return WriteAllBytes(path, text.data(), text.size(), error);
    }
    // Deletes the temporary files that writers of `path` killed mid-write left beside it; those of
    // writers still running (in this process or another) are left alone.
    static void RemoveStaleTemporaries(const std::string& path);
    // The same for every file in `folder` whose name ends in `suffix` and is longer than it.
    static void RemoveStaleTemporariesIn(const std::string& folder, std::string_view suffix);
    static std::string Join(std::string_view folder, std::string_view name);
};

}  // namespace platform
