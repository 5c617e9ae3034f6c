// The stored palette's JSON on any text: it never crashes, it takes at most the palette's hundred
// entries and names a reason for each one it leaves out, and a palette it accepts is stored again in
// the same form and reads back as the same palette, whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "palette/EditBlockList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Both ways the editor reads it: against the catalogue, and without (the form alone).
    for (const bool checkIds : {true, false}) {
        EditBlockList list;
        std::string error;
        std::vector<std::string> skipped;
        const EditBlockList::KnownId knownId = checkIds ? EditBlockList::KnownId(fuzz_support::KnownBlockId) : nullptr;
        if (!EditBlockList::FromJson(text, list, error, knownId, &skipped)) {
            PLATFORM_ASSERT(!error.empty(), "a refused palette gave no reason");
            continue;
        }
        PLATFORM_ASSERT(list.editBlocks.size() <= EditBlockList::kMaxEntries, "a palette of more than a hundred entries");
        for (const std::string& why : skipped) PLATFORM_ASSERT(!why.empty(), "an entry was left out without a reason");
        const std::string stored = list.ToJson();
        EditBlockList again;
        skipped.clear();
        PLATFORM_ASSERT(EditBlockList::FromJson(stored, again, error, knownId, &skipped) && skipped.empty(),
                        "a stored palette cannot be read whole");
        PLATFORM_ASSERT(again == list, "the palette changed on the way through its stored form");
        PLATFORM_ASSERT(again.ToJson() == stored, "the stored form of the same palette changed");
    }
    return 0;
}
