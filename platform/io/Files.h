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
    // per-user app data folder. Created when missing.
    static const std::string& Path();
    static void SetPath(std::string path);
    // The platform's per-user app data folder (~/.local/share/Tessarel on Linux), created when missing.
    static std::string DefaultPath();
};

class Files {
public:
    // Names (without folder) of the regular files in `folder` whose names end with `suffix`, sorted by
    // name so that listings repeat. Empty when the folder is missing.
    static std::vector<std::string> List(const std::string& folder, std::string_view suffix);
    static bool Exists(const std::string& path);
    static bool FolderExists(const std::string& path);
    static bool CreateFolder(const std::string& path, std::string* error = nullptr);
    static bool Delete(const std::string& path, std::string* error = nullptr);
    static bool Rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);
    static bool ReadAllText(const std::string& path, std::string& out, std::string* error = nullptr);
    // Writes a new file next to the target, flushes it to the disk and renames it over the target, so a
    // crash at any moment leaves either the old or the new contents.
    static bool WriteAllBytes(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
    static bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
        return WriteAllBytes(path, bytes.data(), bytes.size(), error);
    }
    static bool WriteAllText(const std::string& path, std::string_view text, std::string* error = nullptr) {
        return WriteAllBytes(path, text.data(), text.size(), error);
    }
    static std::string Join(std::string_view folder, std::string_view name);
};

}  // namespace platform
