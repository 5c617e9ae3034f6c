/*
 * Converts the palette to and from the JSON text held in Preferences under STR_KEY. Reading is all
 * or nothing: FromJson() fills a local list and assigns it to the caller's only after the last
 * entry has passed, so a single bad entry makes ReadStored() return an empty palette. Text that
 * could not be read is first copied to a file in the data folder, because the next Store()
 * overwrites the preference.
 */
#include "palette/EditBlockList.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"

using namespace platform;

namespace {
// Keys in the order they were set, numbers as 32-bit floats: nlohmann then writes each angle in the
// shortest digits of the float itself, not of the double it would otherwise widen it to.
using PaletteJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;

// Whole numbers pass as well as decimals, so 90 and 90.0 read alike. On failure `out` is left
// untouched.
bool ReadAngle(const PaletteJson& rotation, const char* axis, float& out, std::string& error) {
    auto it = rotation.find(axis);
    if (it == rotation.end() || !it->is_number()) {
        error = std::string("\"rotation\" has no number \"") + axis + "\"";
        return false;
    }
    out = it->get<float>();
    return true;
}

// A name that stays the same for the same text, so the same unreadable text is kept once.
std::string Fingerprint(std::string_view text) {
    // The result becomes part of a file name, so a change to the constants or to the order of the
    // two operations would keep already saved text a second time.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, and the terminator.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(h));
    return digits;
}

void KeepAside(const std::string& text, const std::string& why) {
    const std::string path = Files::Join(DataFolder::Path(), std::string(EditBlockList::STR_KEY) + ".unreadable-" +
                                                                 Fingerprint(text) + ".txt");
    std::string error;
    // The name depends on the text, so an existing file counts as this text already kept and is
    // not written again.
    if (Files::Exists(path) || Files::WriteAllText(path, text, &error))
        Log::Error(std::string("Palette Load Error :") + why + "; the palette starts empty and the stored text is kept in " +
                   path);
    else
        Log::Error(std::string("Palette Load Error :") + why + "; the palette starts empty, and the stored text could not be kept aside: " +
                   error);
}
}  // namespace

// One cube turned about y gives
// {"editBlocks":[{"id":"block_cube","rotation":{"x":0.0,"y":90.0,"z":0.0}}]}, on a single line.
std::string EditBlockList::ToJson() const {
    PaletteJson blocks = PaletteJson::array();
    for (const EditBlock& e : editBlocks) {
        PaletteJson rotation = PaletteJson::object();
        rotation["x"] = e.rotation.x;
        rotation["y"] = e.rotation.y;
        rotation["z"] = e.rotation.z;
        PaletteJson entry = PaletteJson::object();
        entry["id"] = e.id;
        entry["rotation"] = std::move(rotation);
        blocks.push_back(std::move(entry));
    }
    PaletteJson doc = PaletteJson::object();
    doc["editBlocks"] = std::move(blocks);
    // With the replace handler, an id holding invalid UTF-8 is written with replacement
    // characters; the default handler would throw.
    return doc.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool EditBlockList::FromJson(std::string_view text, EditBlockList& out, std::string& error, const KnownId& knownId) {
    // The last argument turns exceptions off, so malformed or empty text comes back as a discarded
    // value, tested next.
    const PaletteJson doc = PaletteJson::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = text.empty() ? "nothing is stored" : "the stored text is not JSON";
        return false;
    }
    auto blocks = doc.is_object() ? doc.find("editBlocks") : doc.end();
    if (!doc.is_object() || blocks == doc.end() || !blocks->is_array()) {
        error = "the stored JSON has no \"editBlocks\" array";
        return false;
    }
    EditBlockList list;
    for (const PaletteJson& entry : *blocks) {
        // The loop stops at the first failure, so the number of entries accepted so far is the
        // index of this one, counted from 0.
        const std::string where = "entry " + std::to_string(list.editBlocks.size()) + ": ";
        auto id = entry.is_object() ? entry.find("id") : entry.end();
        if (!entry.is_object() || id == entry.end() || !id->is_string()) {
            error = where + "no text \"id\"";
            return false;
        }
        EditBlock block{id->get<std::string>(), Vector3(0.0f)};
        if (knownId && !knownId(block.id)) {
            error = where + "no block is named \"" + block.id + "\"";
            return false;
        }
        auto rotation = entry.find("rotation");
        if (rotation == entry.end() || !rotation->is_object()) {
            error = where + "no object \"rotation\"";
            return false;
        }
        for (int axis = 0; axis < 3; ++axis)
            if (!ReadAngle(*rotation, axis == 0 ? "x" : axis == 1 ? "y" : "z", block.rotation[axis], error)) {
                // Puts the place before the reason, as in: entry 2: "rotation" has no number "y".
                error = where + error;
                return false;
            }
        list.editBlocks.push_back(std::move(block));
    }
    out = std::move(list);
    return true;
}

// Writes nothing back: after a failure the preference keeps its text until the next Store(). Empty
// text is only logged, as there is nothing to keep aside.
EditBlockList EditBlockList::ReadStored(const KnownId& knownId) {
    const std::string text = Preferences::Shared().GetString(STR_KEY);
    EditBlockList list;
    std::string why;
    if (FromJson(text, list, why, knownId)) return list;
    if (text.empty())
        Log::Error(std::string("Palette Load Error :") + why + "; the palette starts empty");
    else
        KeepAside(text, why);
    return {};
}

void EditBlockList::Store() const { Preferences::Shared().SetString(STR_KEY, ToJson()); }
