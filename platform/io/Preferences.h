#pragma once
// Integers and texts by key that survive restarts, kept in one JSON file of the data folder.
//
// Every change is written at the end of the frame in which it happened (or at once with Save()), by
// replacing the file atomically, so a crash leaves the old or the new values, never a torn file.
//
// What cannot be trusted is never loaded: a store over kMaxFileBytes, one that is not a JSON object of
// integers (in the range of int) and texts, or one with a NUL or anything after the object, is moved
// aside (never over an earlier copy) and the store starts empty. When the store's path is not a regular
// file, or its folder cannot be written, one log line says so at start and the store runs on in memory:
// Save() then returns false without trying.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Scene.h"

namespace platform {

class Preferences {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // Uses <data folder>/preferences.json.
    Preferences();
    explicit Preferences(std::string filePath);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    // A text that is not UTF-8 is kept with each bad byte replaced by U+FFFD (and a log line), as the
    // file will hold it.
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes now; false (and a log line) when the file could not be written, and
    // false without a word when saving is off (the start said why).
    bool Save();
    bool HasPendingChanges() const { return m_dirty; }
    // Whether Save() writes at all.
    bool SavingEnabled() const { return m_saving; }
    const std::string& FilePath() const { return m_path; }
    // Reads the file again, dropping unsaved changes.
    void Reload();

    // The store the editor uses, in the data folder; loaded on first use.
    static Preferences& Shared();
    // Forgets the shared store (tests and --data-dir changes).
    static void ResetShared();

private:
    friend class PreferencesFlusher;
    Preferences(std::string filePath, bool folderAlreadyReported);
    void Load();
    bool CheckPlace();
    void Parse(const std::string& text);
    void MoveAside(const std::string& why);
    void Changed();

    using Value = std::variant<int, std::string>;
    std::string m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_saving = true;
    // The end-of-frame flush tries again only after a new change, not every frame after a failure.
    bool m_retry = true;
    bool m_folderReported = false;  // the data folder's own log line already named the folder
};

// Flushes the shared store at the end of every frame in which it changed, and at once when the app
// goes to the background, where the rest of the frame might never come.
class PreferencesFlusher : public SceneModule {
public:
    using SceneModule::SceneModule;
    int Order() const override { return 1000; }
    void OnEndOfFrame() override;
    void OnPause() override;
};

}  // namespace platform
