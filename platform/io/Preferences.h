#pragma once
// Integers and texts by key that survive restarts, kept in one JSON file of the data folder.
//
// Every change is written at the end of the frame in which it happened (or at once with Save()), by
// replacing the file atomically, so a crash leaves the old or the new values, never a torn file.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Scene.h"

namespace platform {

class Preferences {
public:
    // Uses <data folder>/preferences.json.
    Preferences();
    explicit Preferences(std::string filePath);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes now; false (and a log line) when the file could not be written.
    bool Save();
    bool HasPendingChanges() const { return m_dirty; }
    const std::string& FilePath() const { return m_path; }
    // Reads the file again, dropping unsaved changes.
    void Reload();

    // The store the editor uses, in the data folder; loaded on first use.
    static Preferences& Shared();
    // Forgets the shared store (tests and --data-dir changes).
    static void ResetShared();

private:
    void Load();
    using Value = std::variant<int, std::string>;
    std::string m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
};

// Flushes the shared store at the end of every frame in which it changed.
class PreferencesFlusher : public SceneModule {
public:
    using SceneModule::SceneModule;
    int Order() const override { return 1000; }
    void OnEndOfFrame() override;
};

}  // namespace platform
