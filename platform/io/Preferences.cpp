#include "platform/io/Preferences.h"

#include <climits>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/FileLock.h"
#include "platform/io/Files.h"

namespace platform {

namespace {
std::unique_ptr<Preferences> g_shared;

using nlohmann::json;

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// A count plus a delta, wrapping at the ends of int as a counter does (a stored count comes from a
// file anyone can edit).
int Wrapped(int value, int delta) {
    return static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(delta));
}

// The text as the file can hold it: JSON is UTF-8, so bytes that are not become U+FFFD.
std::string StorableText(std::string_view key, std::string_view value) {
    std::string text(value);
    try {
        (void)json(text).dump();
    } catch (const json::type_error&) {
        text = json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
        Log::Error("Preferences Error :the text of \"" + std::string(key) +
                   "\" is not UTF-8; it is kept with its bad bytes replaced by U+FFFD");
    }
    return text;
}
}  // namespace

Preferences::Preferences() : Preferences(Files::Join(DataFolder::Path(), "preferences.json"), !DataFolder::Usable()) {}

Preferences::Preferences(std::string filePath) : Preferences(std::move(filePath), false) {}

Preferences::Preferences(std::string filePath, bool folderAlreadyReported)
    : m_path(std::move(filePath)), m_folderReported(folderAlreadyReported) {
    Load();
}

// Whether the store can be saved where it is; if not, says why in one line.
bool Preferences::CheckPlace() {
    if (const Files::Kind kind = Files::KindOf(m_path); kind != Files::Kind::Missing && kind != Files::Kind::Regular) {
        Log::Error("Preferences Error :" + m_path + " is " + Files::Describe(kind) +
                   ", not a regular file; preferences will not be read or saved");
        return false;
    }
    std::string why;
    if (!Files::CanWriteInto(FolderOf(m_path), &why)) {
        if (!m_folderReported) Log::Error("Preferences Error :" + why + "; preferences will not be saved");
        return false;
    }
    return true;
}

void Preferences::Load() {
    m_values.clear();
    m_changes.clear();
    m_clearedAll = false;
    m_dirty = false;
    m_retry = true;
    m_saving = CheckPlace();
    if (Files::KindOf(m_path) != Files::Kind::Regular) return;
    if (m_saving) Files::RemoveStaleTemporaries(m_path);

    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(m_path, ec);
    if (!ec && size > kMaxFileBytes) {
        // Reading a huge store would take the memory of a phone at every start.
        MoveAside("is " + std::to_string(size) + " bytes, over the limit of 1 MiB, and was not read");
        return;
    }
    std::string text, error;
    if (ec || !Files::ReadRegularText(m_path, text, &error)) {
        // Saving now would replace values that could not even be read.
        Log::Error("Preferences Load Error :" + (ec ? m_path + ": " + ec.message() : error) +
                   "; preferences will not be saved");
        m_saving = false;
        return;
    }
    if (Parse(text, m_values)) return;
    m_values.clear();
    MoveAside("is not a valid store");
}

bool Preferences::Parse(const std::string& text, Values& out) {
    out.clear();
    // The parser stops at a NUL as if the text ended there: what follows would go unseen.
    bool valid = text.find('\0') == std::string::npos;
    const json doc = valid ? json::parse(text, nullptr, false) : json();
    valid = valid && doc.is_object();
    for (auto it = doc.begin(); valid && it != doc.end(); ++it) {
        if (it->is_number_unsigned()) {
            const uint64_t v = it->get<uint64_t>();
            valid = v <= static_cast<uint64_t>(INT_MAX);
            if (valid) out[it.key()] = static_cast<int>(v);
        } else if (it->is_number_integer()) {
            const int64_t v = it->get<int64_t>();
            valid = v >= INT_MIN && v <= INT_MAX;
            if (valid) out[it.key()] = static_cast<int>(v);
        } else if (it->is_string()) {
            out[it.key()] = it->get<std::string>();
        } else {
            valid = false;
        }
    }
    return valid;
}

Preferences::Stored Preferences::ReadStored(Values& out) {
    if (Files::KindOf(m_path) == Files::Kind::Missing) return Stored::None;
    std::string text, error;
    bool tooLarge = false;
    if (!Files::ReadRegularText(m_path, text, kMaxFileBytes, tooLarge, &error)) {
        if (!tooLarge) {
            Log::Error("Preferences Save Error :" + error + "; it was not replaced");
            return Stored::Unreadable;
        }
        MoveAside("had grown over the limit of 1 MiB and was not read");
    } else if (Parse(text, out)) {
        return Stored::Values;
    } else {
        MoveAside("is not a valid store");
    }
    return m_saving ? Stored::None : Stored::Unreadable;
}

// Keeps a store that cannot be used for inspection instead of overwriting it on the next save.
void Preferences::MoveAside(const std::string& why) {
    const std::string what = "Preferences Load Error :" + m_path + " " + why;
    if (!m_saving) {
        Log::Error(what + "; it was left as it is");
        return;
    }
    std::string error;
    const std::string aside = Files::MoveAside(m_path, "corrupt", &error);
    if (!aside.empty()) {
        Log::Error(what + "; moved aside to " + aside);
        return;
    }
    Log::Error(what + " and could not be moved aside (" + error + "); preferences will not be saved");
    m_saving = false;
}

void Preferences::Reload() { Load(); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void Preferences::Changed(std::string_view key, ChangeKind kind, int delta) {
    const auto found = m_changes.find(key);
    const bool earlier = found != m_changes.end();
    Change& change = earlier ? found->second : m_changes[std::string(key)];
    if (kind == ChangeKind::Add && (!earlier || change.add)) {
        change.add = true;
        change.delta = earlier ? Wrapped(change.delta, delta) : delta;
    } else {
        // A value or a removal; a count on a value set here is stored as the value it came to.
        change.add = false;
        change.delta = 0;
        if (kind == ChangeKind::Remove)
            change.value.reset();
        else
            change.value = m_values.find(key)->second;
    }
    m_dirty = true;
    m_retry = true;
}

void Preferences::SetInt(std::string_view key, int value) {
    m_values[std::string(key)] = value;
    Changed(key, ChangeKind::Set);
}

int Preferences::AddInt(std::string_view key, int delta) {
    const int value = Wrapped(GetInt(key, 0), delta);
    m_values[std::string(key)] = value;
    Changed(key, ChangeKind::Add, delta);
    return value;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = StorableText(key, value);
    Changed(key, ChangeKind::Set);
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    Changed(key, ChangeKind::Remove);
}

void Preferences::DeleteAll() {
    m_values.clear();
    m_changes.clear();
    m_clearedAll = true;
    m_dirty = true;
    m_retry = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    if (!m_saving) return false;
    m_retry = false;
    std::string why;
    const FileLock lock(m_path + ".lock", kLockWait, &why);
    if (!lock.Held()) {
        Log::Error("Preferences Save Error :" + why + "; the changes are kept for the next save");
        return false;
    }
    // What is stored now, which another editor may have written since this one last did, with this
    // store's own changes over it. Without a usable file this store's own view is all there is.
    Values values;
    const Stored stored = ReadStored(values);
    if (stored == Stored::Unreadable) return false;
    if (stored == Stored::Values) {
        if (m_clearedAll) values.clear();
        for (const auto& [key, change] : m_changes) {
            if (change.add) {
                const auto it = values.find(key);
                const int* count = it == values.end() ? nullptr : std::get_if<int>(&it->second);
                values[key] = Wrapped(count ? *count : 0, change.delta);
            } else if (change.value) {
                values[key] = *change.value;
            } else {
                values.erase(key);
            }
        }
    } else {
        values = m_values;
    }
    std::string text;
    try {
        json doc = json::object();
        for (const auto& [key, value] : values) {
            if (const int* v = std::get_if<int>(&value))
                doc[key] = *v;
            else
                doc[key] = std::get<std::string>(value);
        }
        // Keys come from code, texts were made storable when set; a bad byte left anywhere is replaced
        // rather than thrown, so a save ends in a log line at worst.
        text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences Save Error :") + e.what());
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        // The next start would refuse to read it: the file keeps its earlier values instead.
        Log::Error("Preferences Save Error :the store would take " + std::to_string(text.size()) +
                   " bytes, over the limit of 1 MiB; " + m_path + " keeps its earlier values");
        return false;
    }
    std::string error;
    if (!Files::WriteAllText(m_path, text, &error)) {
        Log::Error("Preferences Save Error :" + error);
        return false;
    }
    m_values = std::move(values);
    m_changes.clear();
    m_clearedAll = false;
    m_dirty = false;
    return true;
}

Preferences& Preferences::Shared() {
    if (!g_shared) g_shared = std::make_unique<Preferences>();
    return *g_shared;
}

void Preferences::ResetShared() { g_shared.reset(); }

void PreferencesFlusher::OnEndOfFrame() {
    if (g_shared && g_shared->m_dirty && g_shared->m_retry && g_shared->m_saving) g_shared->Save();
}

void PreferencesFlusher::OnPause() { OnEndOfFrame(); }

}  // namespace platform
