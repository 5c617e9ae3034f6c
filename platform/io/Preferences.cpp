#include "platform/io/Preferences.h"

#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform {

namespace {
std::unique_ptr<Preferences> g_shared;
}

Preferences::Preferences() : Preferences(Files::Join(DataFolder::Path(), "preferences.json")) {}

Preferences::Preferences(std::string filePath) : m_path(std::move(filePath)) { Load(); }

void Preferences::Load() {
    m_values.clear();
    m_dirty = false;
    if (!Files::Exists(m_path)) return;
    std::string text, error;
    if (!Files::ReadAllText(m_path, text, &error)) {
        Log::Error("Preferences Load Error :" + error);
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    bool valid = doc.is_object();
    if (valid) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it->is_number_integer())
                m_values[it.key()] = static_cast<int>(it->get<int64_t>());
            else if (it->is_string())
                m_values[it.key()] = it->get<std::string>();
            else
                valid = false;
        }
    }
    if (valid) return;
    // Keep the unreadable file for inspection instead of overwriting it on the next save.
    m_values.clear();
    const std::string aside = m_path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string renameError;
    if (Files::Rename(m_path, aside, &renameError))
        Log::Error("Preferences Load Error :" + m_path + " is not a valid store; moved aside to " + aside);
    else
        Log::Error("Preferences Load Error :" + m_path + " is not a valid store and could not be moved: " + renameError);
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

void Preferences::SetInt(std::string_view key, int value) {
    m_values[std::string(key)] = value;
    m_dirty = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = std::string(value);
    m_dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    m_values.clear();
    m_dirty = true;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        if (const int* v = std::get_if<int>(&value))
            doc[key] = *v;
        else
            doc[key] = std::get<std::string>(value);
    }
    std::string error;
    if (!Files::WriteAllText(m_path, doc.dump(2), &error)) {
        Log::Error("Preferences Save Error :" + error);
        return false;
    }
    m_dirty = false;
    return true;
}

Preferences& Preferences::Shared() {
    if (!g_shared) g_shared = std::make_unique<Preferences>();
    return *g_shared;
}

void Preferences::ResetShared() { g_shared.reset(); }

void PreferencesFlusher::OnEndOfFrame() {
    if (g_shared && g_shared->HasPendingChanges()) g_shared->Save();
}

}  // namespace platform
