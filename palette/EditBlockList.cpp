#include "palette/EditBlockList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The parser refuses a whole text for one number beyond a 32-bit float's range. Before the text is
// read again, each such number is replaced by this value, which no entry takes (an object whose one
// key is a NUL), so that only its own entry is left out.
constexpr std::string_view kOutOfRange = "{\"\\u0000\":0}";

bool IsOutOfRange(const PaletteJson& value) {
    return value.is_object() && value.size() == 1 && value.contains(std::string(1, '\0'));
}

// `text` with every number outside strings that is too large for a float replaced by kOutOfRange;
// false when there was none.
bool ReplaceOutOfRangeNumbers(std::string_view text, std::string& out) {
    out.clear();
    bool replaced = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i + 1;
            while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
            const std::string number(text.substr(i, end - i));
            if (std::isinf(std::strtof(number.c_str(), nullptr))) {
                out.append(kOutOfRange);
                replaced = true;
            } else {
                out.append(number);
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return replaced;
}

bool ReadAngle(const PaletteJson& rotation, const char* axis, float& out, std::string& error) {
    auto it = rotation.find(axis);
    if (it != rotation.end() && IsOutOfRange(*it)) {
        error = std::string("\"rotation\" \"") + axis + "\" is out of range";
        return false;
    }
    if (it == rotation.end() || !it->is_number()) {
        error = std::string("\"rotation\" has no number \"") + axis + "\"";
        return false;
    }
    out = it->get<float>();
    return true;
}

// One entry of the stored form; false with the reason.
bool ReadEntry(const PaletteJson& entry, const EditBlockList::KnownId& knownId, EditBlock& out, std::string& error) {
    auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (!entry.is_object() || id == entry.end() || !id->is_string()) {
        error = "no text \"id\"";
        return false;
    }
    out = EditBlock{id->get<std::string>(), Vector3(0.0f)};
    if (knownId && !knownId(out.id)) {
        error = "no block is named \"" + out.id + "\"";
        return false;
    }
    auto rotation = entry.find("rotation");
    if (rotation == entry.end() || !rotation->is_object()) {
        error = "no object \"rotation\"";
        return false;
    }
    for (int axis = 0; axis < 3; ++axis)
        if (!ReadAngle(*rotation, axis == 0 ? "x" : axis == 1 ? "y" : "z", out.rotation[axis], error)) return false;
    return true;
}

// The entry's colour, when it has one; false with the reason for one that cannot be read.
bool ReadColor(const PaletteJson& entry, BlockColor& out, std::string& error) {
    auto color = entry.find("color");
    if (color == entry.end()) return true;
    if (color->is_string() && BlockColor::ParseHex(color->get<std::string>(), out)) return true;
    error = "\"color\" " + color->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) +
            " is not a text \"#RRGGBB\"";
    return false;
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

// Copies stored text that was not read whole to a file of the data folder; the log line says what was
// left out (`what`), and where the text is.
void KeepAside(const std::string& text, const std::string& what) {
    const std::string path = Files::Join(DataFolder::Path(), std::string(EditBlockList::STR_KEY) + ".unreadable-" +
                                                                 Fingerprint(text) + ".txt");
    std::string error;
    if (Files::Exists(path) || Files::WriteAllText(path, text, &error))
        Log::Error("Palette Load Error :" + what + ", and the stored text is kept in " + path);
    else
        Log::Error("Palette Load Error :" + what + ", and the stored text could not be kept aside: " + error);
}
}  // namespace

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
        if (e.color.IsSet()) entry["color"] = e.color.Hex();
        blocks.push_back(std::move(entry));
    }
    PaletteJson doc = PaletteJson::object();
    doc["editBlocks"] = std::move(blocks);
    return doc.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

bool EditBlockList::FromJson(std::string_view text, EditBlockList& out, std::string& error, const KnownId& knownId,
                             std::vector<std::string>* skipped, std::vector<std::string>* mended) {
    PaletteJson doc = PaletteJson::parse(text, nullptr, false);
    if (std::string replaced; doc.is_discarded() && ReplaceOutOfRangeNumbers(text, replaced))
        doc = PaletteJson::parse(replaced, nullptr, false);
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
    size_t index = 0;
    for (const PaletteJson& entry : *blocks) {
        if (list.editBlocks.size() == kMaxEntries) {
            if (skipped)
                skipped->push_back("the " + std::to_string(blocks->size() - index) + " entries after entry " +
                                   std::to_string(index - 1) + " are beyond the palette's " +
                                   std::to_string(kMaxEntries));
            break;
        }
        EditBlock block;
        std::string why;
        if (ReadEntry(entry, knownId, block, why)) {
            if (!ReadColor(entry, block.color, why) && mended)
                mended->push_back("entry " + std::to_string(index) + ": " + why);
            list.editBlocks.push_back(std::move(block));
        } else if (skipped)
            skipped->push_back("entry " + std::to_string(index) + ": " + why);
        ++index;
    }
    out = std::move(list);
    return true;
}

EditBlockList EditBlockList::ReadStored(const KnownId& knownId, bool* incomplete) {
    if (incomplete) *incomplete = false;
    const std::string text = Preferences::Shared().GetString(STR_KEY);
    EditBlockList list;
    std::string why;
    std::vector<std::string> skipped, mended;
    if (!FromJson(text, list, why, knownId, &skipped, &mended)) {
        if (text.empty()) {
            Log::Error(std::string("Palette Load Error :") + why + "; the palette starts empty");
            return {};
        }
        KeepAside(text, why + "; the palette starts empty");
        if (incomplete) *incomplete = true;
        return {};
    }
    // The entry itself is all there: only its colour is lost, so the text need not be kept.
    for (size_t i = 0; i < mended.size() && i < kMaxEntries; ++i)
        Log::Error("Palette Load Error :" + mended[i] + "; the entry takes its shape's colour");
    if (skipped.empty()) return list;
    // One line for each entry left out, but a store of thousands of bad entries does not fill the log.
    for (size_t i = 0; i < skipped.size() && i < kMaxEntries; ++i)
        Log::Error("Palette Load Error :" + skipped[i] + "; left out");
    if (skipped.size() > kMaxEntries)
        Log::Error("Palette Load Error :" + std::to_string(skipped.size() - kMaxEntries) + " more are left out");
    KeepAside(text, "the palette starts with the " + std::to_string(list.editBlocks.size()) +
                        " entries that could be read");
    if (incomplete) *incomplete = true;
    return list;
}

void EditBlockList::Store() const { Preferences::Shared().SetString(STR_KEY, ToJson()); }
