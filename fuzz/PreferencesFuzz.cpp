// The preferences loader on any file: it never crashes; a store it keeps holds exactly the file's
// values, saves and reads back the same, and a store it refuses is moved aside whole and starts empty.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"

namespace fs = std::filesystem;
using platform::Files;
using platform::Preferences;

namespace {
// A private folder for the store, in memory where the system has it; gone when the run ends.
struct TemporaryFolder {
    std::string path = (fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                       "/tessarel-fuzz-XXXXXX";
    TemporaryFolder() {
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Empty(const std::string& folder) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

// The file's values as the store must hold them, by key.
void CheckHolds(const Preferences& store, const nlohmann::json& doc) {
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        PLATFORM_ASSERT(store.HasKey(it.key()), "a key of the file is missing");
        if (it->is_string())
            PLATFORM_ASSERT(store.GetString(it.key(), "\x01") == it->get<std::string>(), "a text changed");
        else
            PLATFORM_ASSERT(it->is_number_integer() && store.GetInt(it.key()) == it->get<int64_t>(), "an integer changed");
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    static const TemporaryFolder temporary;
    const std::string& folder = temporary.path;
    const std::string path = folder + "/preferences.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PLATFORM_ASSERT(Files::WriteAllText(path, bytes), "cannot write the store");

    Preferences store(path);
    PLATFORM_ASSERT(store.SavingEnabled(), "a store in a writable folder cannot save");
    if (Files::KindOf(path) == Files::Kind::Missing) {
        // Refused: moved aside byte for byte, and nothing of it loaded.
        const std::vector<std::string> aside = Files::List(folder, "");
        PLATFORM_ASSERT(aside.size() == 1 && aside[0].rfind("preferences.json.corrupt-", 0) == 0,
                   "a refused store was not moved aside");
        std::string kept;
        PLATFORM_ASSERT(Files::ReadAllText(Files::Join(folder, aside[0]), kept) && kept == bytes,
                   "the moved-aside store is not the file as it was");
        PLATFORM_ASSERT(!store.HasKey("") && store.GetInt("a", 7) == 7, "a refused store has values");
    } else {
        // Kept: it must be a JSON object, and the store holds its values.
        const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
        PLATFORM_ASSERT(doc.is_object(), "a store that is not a JSON object was kept");
        CheckHolds(store, doc);
        // Saved again (any change makes it write) and read back, it holds the same.
        if (doc.begin() != doc.end()) {
            const auto first = doc.begin();
            if (first->is_string())
                store.SetString(first.key(), first->get<std::string>());
            else
                store.SetInt(first.key(), first->get<int>());
            PLATFORM_ASSERT(store.Save(), "a kept store cannot be saved");
            Preferences again(path);
            PLATFORM_ASSERT(Files::KindOf(path) == Files::Kind::Regular, "a saved store was refused on the next start");
            CheckHolds(again, doc);
        }
    }
    Empty(folder);
    return 0;
}
