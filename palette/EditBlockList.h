#pragma once
// The palette as one value: its entries in palette order, and their stored form, the JSON text under
// "AddBlockList" in the preferences store:
//
//   {"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":90.0,"z":0.0}}, ...]}
//
// with no white space, the keys in that order, and every angle in the fewest digits that read back to
// the same 32-bit float.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/EditBlock.h"

struct EditBlockList {
    static constexpr const char* STR_KEY = "AddBlockList";

    std::vector<EditBlock> editBlocks;

    // Whether a block id names a template of the catalogue.
    using KnownId = std::function<bool(const std::string&)>;

    std::string ToJson() const;
    // Reads the stored form; false, with the reason in `error`, for text of any other form or, when
    // `knownId` is given, an id it does not know. Keys beyond the form's are ignored.
    static bool FromJson(std::string_view text, EditBlockList& out, std::string& error, const KnownId& knownId = {});

    // The stored palette; empty when nothing readable is stored. Text that cannot be read is copied
    // to a file of the data folder first, so the next store cannot take it with it, and the log says
    // why and where.
    static EditBlockList ReadStored(const KnownId& knownId = {});
    // Replaces the stored palette with this one.
    void Store() const;

    bool operator==(const EditBlockList&) const = default;
};
