#pragma once
// Integers and texts by key that survive restarts, kept in one JSON file of the data folder.
//
// Every change is written at the end of the frame in which it happened (or at once with Save()), by
// replacing the file atomically, so a crash leaves the old or the new values, never a torn file.
//
// Two editors may share one data folder: each write takes an advisory lock (a ".lock" file beside the
// store), reads the file again and changes only the keys this store changed since its last write,
// so what the other wrote in between stays. A count raised with AddInt adds to the stored count, not
// to the one this store last saw. After a write the store holds what it wrote, others' keys included.
//
// What cannot be trusted is never loaded: a store over kMaxFileBytes, one that is not a JSON object of
// integers (in the range of int) and texts, or one with a NUL or anything after the object, is moved
// aside (never over an earlier copy) and the store starts empty. When the store's path is not a regular
// file, or its folder cannot be written, one log line says so at start and the store runs on in memory:
// Save() then returns false without trying.
#include <cstddef>
#include <chrono>
#include <map>
#include <optional>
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
    // Adds `delta` (wrapping at the ends of int, as a counter does) and returns the new value as this
    // store sees it; the write adds the same delta to the value stored by then.
    int AddInt(std::string_view key, int delta);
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

    // How long a write waits for another process's lock before it gives up (and keeps its changes).
    static constexpr std::chrono::milliseconds kLockWait{2000};

private:
    friend class PreferencesFlusher;
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;
    // One key's change since the last write: a value, a removal (none), or an addition to the count.
    struct Change {
        std::optional<Value> value;
        bool add = false;
        int delta = 0;
    };

    Preferences(std::string filePath, bool folderAlreadyReported);
    void Load();
    bool CheckPlace();
    // The stored values, read again under the lock: none when the file is missing or was damaged
    // (and is moved aside); unreadable when it must not be replaced (it could not be read, or not be
    // moved aside), which the log says.
    enum class Stored { Values, None, Unreadable };
    Stored ReadStored(Values& out);
    // Whether `text` is a store; its values in `out`.
    static bool Parse(const std::string& text, Values& out);
    void MoveAside(const std::string& why);
    // Records a change of `key` (for Set, the value it now has).
    enum class ChangeKind { Set, Remove, Add };
    void Changed(std::string_view key, ChangeKind kind, int delta = 0);

    std::string m_path;
    Values m_values;
    std::map<std::string, Change, std::less<>> m_changes;
    bool m_clearedAll = false;  // DeleteAll since the last write: stored keys not changed since go too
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
