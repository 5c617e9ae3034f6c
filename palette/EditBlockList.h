#pragma once
// The palette as one value: its entries in palette order, and their stored form, the JSON text under
// "AddBlockList" in the preferences store:
//
//   {"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":90.0,"z":0.0}}, ...]}
//
// with no white space, the keys in that order, and every angle in the fewest digits that read back to
// the same 32-bit float. An entry in a colour of its own has one more key, last: "color":"#E04040".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/EditBlock.h"

struct EditBlockList {
    static constexpr const char* STR_KEY = "AddBlockList";
    // The palette holds at most this many entries, a stored one too.
    static constexpr size_t kMaxEntries = 100;

    std::vector<EditBlock> editBlocks;

    // Whether a block id names a template of the catalogue.
    using KnownId = std::function<bool(const std::string&)>;

    std::string ToJson() const;
    // Reads the stored form; false, with the reason in `error`, for text that is not a JSON object
    // with an "editBlocks" array. Of its entries every one that can be read is taken, up to
    // kMaxEntries; one that cannot (not an object, no text "id", an id `knownId` does not know, no
    // object "rotation", an angle that is not a number or no finite 32-bit float) is left out, with
    // its reason in `skipped` ("entry 3: ..."), and so are the entries beyond the limit (one reason
    // for all of them). Keys beyond the form's are ignored. An entry whose "color" is not a text
    // "#RRGGBB" is taken in its shape's own colour, with the reason in `mended`.
    static bool FromJson(std::string_view text, EditBlockList& out, std::string& error, const KnownId& knownId = {},
                         std::vector<std::string>* skipped = nullptr, std::vector<std::string>* mended = nullptr);

    // The stored palette: every entry of it that can be read; empty when nothing readable is stored.
    // Each entry left out gets one log line (a hundred at most, then one for the rest), and so does each
    // entry taken without its unreadable colour (without keeping the text aside). When anything
    // stored was left out, the text is copied to a file of the data folder first, so the next store
    // cannot take it with it, the log says where, and `incomplete` is set.
    static EditBlockList ReadStored(const KnownId& knownId = {}, bool* incomplete = nullptr);
    // Replaces the stored palette with this one.
    void Store() const;

    bool operator==(const EditBlockList&) const = default;
};
