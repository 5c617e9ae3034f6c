#include "files/DesignFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "platform/io/Files.h"
#include "scene/Rounding.h"

using namespace platform;

namespace {
// The six numbers of a block, in file order, after its id.
constexpr const char* kNumberNames[6] = {"posX", "posY", "posZ", "rotX", "rotY", "rotZ"};

float& NumberSlot(DesignFile::Block& block, int index) {
    return index < 3 ? block.pos[index] : block.rot[index - 3];
}
float NumberSlot(const DesignFile::Block& block, int index) {
    return index < 3 ? block.pos[index] : block.rot[index - 3];
}

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : m_out(out) {}
    void write(const void* data, size_t size) override { m_out.append(static_cast<const char*>(data), size); }

private:
    std::string& m_out;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
}  // namespace

std::string DesignFile::PathOf(const std::string& folder, const std::string& name) {
    return folder + "/" + name + kExtension;
}

bool DesignFile::CheckName(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "a design name cannot be empty";
        return false;
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') {
            why = "the design name " + Quoted(name) + " holds a path separator";
            return false;
        }
        if (u < 0x20 || u == 0x7f) {
            why = "the design name holds a control character";
            return false;
        }
    }
    if (name.find("..") != std::string::npos) {
        why = "the design name " + Quoted(name) + " holds \"..\"";
        return false;
    }
    return true;
}

std::vector<std::string> DesignFile::List(const std::string& folder) {
    const std::string_view extension(kExtension);
    std::vector<std::string> names = Files::List(folder, extension);
    std::vector<std::string> designs;
    designs.reserve(names.size());
    for (std::string& file : names) {
        // "house.bq.bq" is the design "house.bq": only the last extension goes.
        file.resize(file.size() - extension.size());
        if (!file.empty()) designs.push_back(std::move(file));
    }
    return designs;
}

std::string DesignFile::FormatNumber(float value) {
    if (!std::isfinite(value)) return {};
    // The shortest digits that read back as this float, as d.ddde±x; laid out below.
    char sci[32];
    const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    std::string_view s(sci, static_cast<size_t>(r.ptr - sci));
    std::string out;
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    std::string digits(1, s[0]);
    if (e > 1) digits.append(s.substr(2, e - 2));
    int exponent = 0;
    std::string_view exponentText = s.substr(e + 1);
    const bool negativeExponent = exponentText.front() == '-';
    exponentText.remove_prefix(1);  // to_chars always writes the exponent's sign
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (negativeExponent) exponent = -exponent;

    if (exponent <= -5 || exponent >= 7) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += negativeExponent ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
}

bool DesignFile::ParseNumber(std::string_view text, double& value) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // Check the whole form first: from_chars alone would also take "inf", "nan" and a partial match.
    size_t i = 0;
    const size_t n = text.size();
    auto digitsFrom = [&](size_t& at) {
        const size_t start = at;
        while (at < n && IsDigit(text[at])) ++at;
        return at - start;
    };
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t intStart = i;
    const size_t intDigits = digitsFrom(i);
    size_t fracStart = i, fracDigits = 0;
    if (i < n && text[i] == '.') {
        fracStart = ++i;
        fracDigits = digitsFrom(i);
    }
    if (intDigits + fracDigits == 0) return false;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < n && text[i] == '-';
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t expStart = i;
        if (digitsFrom(i) == 0) return false;
        // Only its sign and rough size matter below; cap it so a long run of digits cannot overflow.
        for (size_t k = expStart; k < i && exponent < 100000; ++k) exponent = exponent * 10 + (text[k] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    if (i != n) return false;

    const std::string_view body = text.front() == '+' ? text.substr(1) : text;
    double parsed = 0;
    const std::from_chars_result r = std::from_chars(body.data(), body.data() + body.size(), parsed);
    if (r.ptr != body.data() + body.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small for a double is zero for a float too; too large is no number a design can hold.
        size_t lead = intStart;
        while (lead < intStart + intDigits && text[lead] == '0') ++lead;
        long magnitude = static_cast<long>(intStart + intDigits - lead);
        if (magnitude == 0) {
            size_t zeros = fracStart;
            while (zeros < fracStart + fracDigits && text[zeros] == '0') ++zeros;
            magnitude = -static_cast<long>(zeros - fracStart);
        }
        if (magnitude + exponent > 0) return false;
        parsed = negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(static_cast<float>(parsed))) return false;
    value = parsed;
    return true;
}

bool DesignFile::Write(const std::vector<Block>& blocks, std::string& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node list = doc.append_child("root").append_child("blocks");
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        pugi::xml_node block = list.append_child("block");
        block.append_child("id").text().set(b.id.c_str());
        for (int k = 0; k < 6; ++k) {
            const std::string number = FormatNumber(NumberSlot(b, k));
            if (number.empty()) {
                error = "block " + std::to_string(i + 1) + " (" + b.id + "): its " + kNumberNames[k] +
                        " is not a finite number";
                return false;
            }
            block.append_child(kNumberNames[k]).text().set(number.c_str());
        }
    }
    out.clear();
    out.reserve(64 + blocks.size() * 200);
    StringWriter writer(out);
    doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    return true;
}

bool DesignFile::Parse(std::string& bytes, const KnownId& knownId, std::vector<Block>& out, std::string& error) {
    out.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.data(), bytes.size());
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + ") at byte " +
                std::to_string(parsed.offset);
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "root") != 0) {
        error = root ? "the document element is <" + std::string(root.name()) + ">, not <root>"
                     : std::string("the document has no element");
        return false;
    }
    const pugi::xml_node list = root.child("blocks");
    if (!list) {
        error = "<root> has no <blocks> element";
        return false;
    }

    std::vector<Block> blocks;
    std::string lastKnown;  // ids repeat: look each one up once in a row
    size_t index = 0;
    for (pugi::xml_node block = list.child("block"); block; block = block.next_sibling("block")) {
        ++index;
        // The first child of each name counts; others are ignored.
        pugi::xml_node id, numbers[6];
        for (pugi::xml_node child = block.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const char* name = child.name();
            if (!id && std::strcmp(name, "id") == 0) {
                id = child;
                continue;
            }
            for (int k = 0; k < 6; ++k)
                if (!numbers[k] && std::strcmp(name, kNumberNames[k]) == 0) numbers[k] = child;
        }
        const std::string where = "block " + std::to_string(index);
        if (!id) {
            error = where + " has no <id>";
            return false;
        }
        Block b;
        b.id = id.text().get();  // exactly as written: " block_cube " names no template
        for (int k = 0; k < 6; ++k) {
            if (!numbers[k]) {
                error = where + " has no <" + kNumberNames[k] + ">";
                return false;
            }
            double value = 0;
            const char* text = numbers[k].text().get();
            if (!ParseNumber(text, value)) {
                error = where + ": <" + kNumberNames[k] + "> " + Quoted(text) + " is not a number";
                return false;
            }
            // Conditioned as the grid does: to a float, then to two decimals.
            NumberSlot(b, k) = static_cast<float>(value);
        }
        b.pos = Rounding::roundVector3(b.pos);
        b.rot = Rounding::roundVector3(b.rot);
        if (knownId && b.id != lastKnown) {
            if (!knownId(b.id)) {
                error = where + ": no block template is named " + Quoted(b.id);
                return false;
            }
            lastKnown = b.id;
        }
        blocks.push_back(std::move(b));
    }
    out = std::move(blocks);
    return true;
}

bool DesignFile::Save(const std::string& folder, const std::string& name, const std::vector<Block>& blocks,
                      std::string& error) {
    if (!CheckName(name, error)) return false;
    std::string bytes;
    if (!Write(blocks, bytes, error)) return false;
    return Files::WriteAllText(PathOf(folder, name), bytes, &error);
}

bool DesignFile::Load(const std::string& folder, const std::string& name, const KnownId& knownId,
                      std::vector<Block>& out, std::string& error) {
    out.clear();
    if (!CheckName(name, error)) return false;
    const std::string path = PathOf(folder, name);
    std::string bytes;
    if (!Files::ReadAllText(path, bytes, &error)) return false;
    if (Parse(bytes, knownId, out, error)) return true;
    error = path + ": " + error;
    return false;
}
