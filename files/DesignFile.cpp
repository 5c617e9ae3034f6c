#include "files/DesignFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "platform/core/FloatParse.h"
#include "platform/io/Files.h"
#include "scene/Rounding.h"

using namespace platform;

namespace {
// The six numbers of a block, in file order, after its id.
constexpr const char* kNumberNames[6] = {"posX", "posY", "posZ", "rotX", "rotY", "rotZ"};
// A block as the writer lays it out: kBlockOpen, the id, then before each number what ends the
// element before it and opens its own, then kBlockClose. The reader of that layout reads the same.
constexpr std::string_view kBlockOpen = "    <block>\n      <id>";
constexpr std::string_view kBetween[6] = {"</id>\n      <posX>", "</posX>\n      <posY>", "</posY>\n      <posZ>",
                                         "</posZ>\n      <rotX>", "</rotX>\n      <rotY>", "</rotY>\n      <rotZ>"};
constexpr std::string_view kBlockClose = "</rotZ>\n    </block>\n";
// A block in a colour of its own ends with one more child instead.
constexpr std::string_view kColorOpen = "</rotZ>\n      <color>";
constexpr std::string_view kColorClose = "</color>\n    </block>\n";

float& NumberSlot(DesignFile::Block& block, int index) {
    return index < 3 ? block.pos[index] : block.rot[index - 3];
}
float NumberSlot(const DesignFile::Block& block, int index) {
    return index < 3 ? block.pos[index] : block.rot[index - 3];
}

// Which of a block's children a name is: kIdSlot, kColorSlot, the index into kNumberNames, or -1.
// Every element of every block goes through here, so it looks at the letters instead of comparing
// strings.
constexpr int kIdSlot = 6;
constexpr int kColorSlot = 7;
int ChildSlot(const char* name) {
    if (name[0] == 'i') return name[1] == 'd' && name[2] == '\0' ? kIdSlot : -1;
    if (name[0] == 'c') return std::strcmp(name, "color") == 0 ? kColorSlot : -1;
    int base;
    if (name[0] == 'p' && name[1] == 'o' && name[2] == 's')
        base = 0;
    else if (name[0] == 'r' && name[1] == 'o' && name[2] == 't')
        base = 3;
    else
        return -1;
    if (name[3] < 'X' || name[3] > 'Z' || name[4] != '\0') return -1;
    return base + (name[3] - 'X');
}

// The text of an element as xml_text reads it: the first text or CDATA inside it. Parsed with
// parse_embed_pcdata, a leading run of text is the element's own value, found without a search.
const char* TextOf(const pugi::xml_node& element) {
    const char* value = element.value();
    return *value ? value : element.text().get();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// How many `<block` tags the text holds, counting up to `stop`: an upper bound of its blocks (a
// comment may hold one too), found without parsing.
size_t CountBlockTags(std::string_view text, size_t stop) {
    constexpr std::string_view tag = "<block";
    size_t count = 0;
    for (const char* p = text.data(); count < stop;) {
        const size_t left = static_cast<size_t>(text.data() + text.size() - p);
        const void* hit = ::memmem(p, left, tag.data(), tag.size());
        if (!hit) break;
        p = static_cast<const char*>(hit) + tag.size();
        if (p == text.data() + text.size() || *p == '>' || *p == '/' || IsSpace(*p)) ++count;
    }
    return count;
}

// Appends the written form of a number (see FormatNumber); false, appending nothing, for NaN and
// infinities.
bool AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value)) return false;
    // Most values of a design are whole or end in .25, .5 or .75 (cell centres, quarter turns) and lie
    // well within a million: such a float is exactly its short decimal, and no shorter decimal lies
    // within half a step of it (a step is at most 1/16 there), so those digits are the shortest that
    // read back as it, as the general way below finds, which takes five times as long.
    const float quarters = value * 4.0f;
    if (std::fabs(value) < 1e6f && quarters == std::trunc(quarters)) {
        uint32_t q = static_cast<uint32_t>(std::fabs(quarters));
        char text[16];
        char* end = text + sizeof text;
        char* p = end;
        static constexpr std::string_view kFraction[4] = {"", ".25", ".5", ".75"};
        const std::string_view fraction = kFraction[q % 4];
        p -= fraction.size();
        std::memcpy(p, fraction.data(), fraction.size());
        q /= 4;
        do {
            *--p = static_cast<char>('0' + q % 10);
            q /= 10;
        } while (q);
        if (std::signbit(value)) *--p = '-';
        out.append(p, static_cast<size_t>(end - p));
        return true;
    }
    // The shortest digits that read back as this float, as d.ddde±x; laid out below.
    char sci[32];
    const std::to_chars_result r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    std::string_view s(sci, static_cast<size_t>(r.ptr - sci));
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    // The significant digits without the point: at most nine for a float.
    char digitBuffer[16];
    size_t count = 0;
    digitBuffer[count++] = s[0];
    for (size_t k = 2; k < e; ++k) digitBuffer[count++] = s[k];
    const std::string_view digits(digitBuffer, count);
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
            out.append(digits.substr(1));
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
            out.append(digits.substr(0, whole));
            out += '.';
            out.append(digits.substr(whole));
        }
    }
    return true;
}

// Text content as XML needs it: the three characters that would end or start markup, escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    if (text.find_first_of("&<>") == std::string_view::npos) {
        out += text;
        return;
    }
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}
}  // namespace

std::string DesignFile::PathOf(const std::string& folder, const std::string& name) {
    return folder + "/" + name + kExtension;
}

bool DesignFile::CheckName(const std::string& name, std::string& why, NameUse use) {
    if (name.empty()) {
        why = "a design name cannot be empty";
        return false;
    }
    if (name.front() == '.') {
        why = "the design name " + Quoted(name) + " begins with a dot";
        return false;
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/') {
            why = "the design name " + Quoted(name) + " holds a \"/\"";
            return false;
        }
        if (c == '\0') {
            why = "the design name holds a NUL character";
            return false;
        }
        if (use == NameUse::Save && (u < 0x20 || u == 0x7f)) {
            why = "the design name holds a control character";
            return false;
        }
    }
    return true;
}

std::vector<std::string> DesignFile::List(const std::string& folder) {
    const std::string_view extension(kExtension);
    std::vector<std::string> names = Files::List(folder, extension);
    std::vector<std::string> designs;
    designs.reserve(names.size());
    for (std::string& file : names) {
        // "house.bq.bq" is the design "house.bq": only the last extension goes. A hidden file is no
        // design, so every name listed can be opened and deleted.
        file.resize(file.size() - extension.size());
        std::string why;
        if (CheckName(file, why, NameUse::Read)) designs.push_back(std::move(file));
    }
    return designs;
}

std::string DesignFile::FormatNumber(float value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

bool DesignFile::ParseNumber(std::string_view text, double& value) {
    // One pass that checks the whole form: ParseDouble alone would also take "inf", "nan" and a
    // partial match. Digits are gathered on the way for the common case below.
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && IsSpace(*p)) ++p;
    const char* const start = p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* const intStart = p;
    uint64_t digits = 0;
    for (; p < end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    const size_t intDigits = static_cast<size_t>(p - intStart);
    const char* fracStart = p;
    size_t fracDigits = 0;
    if (p < end && *p == '.') {
        fracStart = ++p;
        for (; p < end && IsDigit(*p); ++p) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        fracDigits = static_cast<size_t>(p - fracStart);
    }
    if (intDigits + fracDigits == 0) return false;
    bool hasExponent = false;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        hasExponent = true;
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        const char* const expStart = p;
        // Only its sign and rough size matter below; capped so a long run of digits cannot overflow.
        for (; p < end && IsDigit(*p); ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (p == expStart) return false;
        if (negativeExponent) exponent = -exponent;
    }
    const char* const numberEnd = p;
    while (p < end && IsSpace(*p)) ++p;
    if (p != end) return false;

    // The form every file written here has (a few digits, maybe a fraction, no exponent) is exact as
    // whole digits over a power of ten, both exactly doubles: their quotient is the correctly rounded
    // value, the one ParseDouble gives, in a fraction of its time.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (!hasExponent && intDigits + fracDigits <= 15) {
        const double magnitude = static_cast<double>(digits) / kPowersOfTen[fracDigits];
        value = negative ? -magnitude : magnitude;
        return true;
    }

    const char* const body = *start == '+' ? start + 1 : start;
    double parsed = 0;
    const std::from_chars_result r = ParseDouble(body, numberEnd, parsed);
    if (r.ptr != numberEnd) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too small for a double is zero for a float too; too large is no number a design can hold.
        const char* lead = intStart;
        while (lead < intStart + intDigits && *lead == '0') ++lead;
        long magnitude = static_cast<long>(intStart + intDigits - lead);
        if (magnitude == 0) {
            const char* zeros = fracStart;
            while (zeros < fracStart + fracDigits && *zeros == '0') ++zeros;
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
    // The layout is fixed, so it is written straight out: building pugixml's document of 300,000
    // nodes for a 20,000-block design, serialising and freeing it took two thirds of a save.
    out.clear();
    out.reserve(96 + blocks.size() * 200);
    out += "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    if (blocks.empty()) {
        out += "  <blocks />\n</root>\n";
        return true;
    }
    out += "  <blocks>\n";
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        out += kBlockOpen;
        AppendEscaped(out, b.id);
        for (int k = 0; k < 6; ++k) {
            out += kBetween[k];
            if (!AppendNumber(out, NumberSlot(b, k))) {
                error = "block " + std::to_string(i + 1) + " (" + b.id + "): its " + kNumberNames[k] +
                        " is not a finite number";
                out.clear();
                return false;
            }
        }
        if (b.color.IsSet()) {
            out += kColorOpen;
            out += b.color.Hex();
            out += kColorClose;
        } else {
            out += kBlockClose;
        }
    }
    out += "  </blocks>\n</root>\n";
    return true;
}

namespace {
// Checks an id against the catalogue, each id once: a design uses a few ids many times.
class KnownIds {
public:
    explicit KnownIds(const DesignFile::KnownId& knownId) : m_knownId(knownId) {}
    bool Check(const std::string& id) {
        if (!m_knownId || (!m_known.empty() && m_known[m_last] == id)) return true;
        m_last = static_cast<size_t>(std::find(m_known.begin(), m_known.end(), id) - m_known.begin());
        if (m_last < m_known.size()) return true;
        if (!m_knownId(id)) {
            m_last = 0;
            return false;
        }
        m_known.push_back(id);
        return true;
    }

private:
    const DesignFile::KnownId& m_knownId;
    std::vector<std::string> m_known;
    size_t m_last = 0;  // the one the block before had (m_known is empty until then)
};

// The layout Write() gives, read straight from the bytes: the same blocks, ids and numbers a full
// parse finds in such a file, in a fraction of its time and without its document of a dozen nodes
// a block. Any byte out of that layout (other white space, a comment, an attribute, an escaped
// character, a block whose id names no template) makes it give up, with `out` left empty, and the
// full parse decides.
bool ReadOwnLayout(std::string_view bytes, KnownIds& known, std::vector<DesignFile::Block>& out) {
    size_t at = 0;
    auto take = [&](std::string_view literal) {
        if (bytes.compare(at, literal.size(), literal) != 0) return false;
        at += literal.size();
        return true;
    };
    // Up to the next '<': the text of an element, with nothing a full parse would read otherwise.
    auto text = [&](std::string_view& into) {
        const size_t end = bytes.find('<', at);
        if (end == std::string_view::npos) return false;
        into = bytes.substr(at, end - at);
        for (const char c : into)
            if (c == '&' || static_cast<unsigned char>(c) < 0x20) return false;
        at = end;
        return true;
    };
    if (!take("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n")) return false;
    if (take("  <blocks />\n</root>\n")) return at == bytes.size();
    if (!take("  <blocks>\n")) return false;
    // About 180 bytes a block as written.
    std::vector<DesignFile::Block> blocks;
    blocks.reserve(bytes.size() / 180 + 1);
    while (take(kBlockOpen)) {
        DesignFile::Block& b = blocks.emplace_back();
        std::string_view id;
        if (!text(id)) return false;
        b.id = id;
        for (int k = 0; k < 6; ++k) {
            std::string_view number;
            double value = 0;
            if (!take(kBetween[k]) || !text(number) || !DesignFile::ParseNumber(number, value)) return false;
            // A block out of bounds is refused by the full parse, which says why.
            if (k < 3 && !(std::fabs(value) <= DesignFile::kMaxCoordinate)) return false;
            NumberSlot(b, k) = static_cast<float>(value);
        }
        if (!take(kBlockClose)) {
            std::string_view color;
            if (!take(kColorOpen) || !text(color) || !BlockColor::ParseHex(color, b.color) || !take(kColorClose))
                return false;
        }
        b.pos = Rounding::roundVector3(b.pos);
        b.rot = Rounding::roundVector3(b.rot);
        if (!known.Check(b.id)) return false;
    }
    if (!take("  </blocks>\n</root>\n") || at != bytes.size()) return false;
    out = std::move(blocks);
    return true;
}
}  // namespace

bool DesignFile::Parse(std::string& bytes, const KnownId& knownId, std::vector<Block>& out, std::string& error,
                       const Limits& limits, bool* tooLarge) {
    out.clear();
    if (tooLarge) *tooLarge = false;
    if (CountBlockTags(bytes, limits.maxBlocks + 1) > limits.maxBlocks) {
        // Parsing first would take many times the file's size in memory.
        error = "more than " + std::to_string(limits.maxBlocks) + " blocks, over the limit; it was not read";
        if (tooLarge) *tooLarge = true;
        return false;
    }
    KnownIds fastKnown(knownId);
    if (ReadOwnLayout(bytes, fastKnown, out)) return true;
    pugi::xml_document doc;
    // Embedding each element's text in the element leaves half the nodes to make and walk.
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_embed_pcdata);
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
    std::vector<std::string> known;  // a design uses a few ids many times: look each up once
    size_t lastKnown = 0;            // the one the block before had (known is empty until then)
    size_t index = 0;
    for (pugi::xml_node block = list.first_child(); block; block = block.next_sibling()) {
        if (block.type() != pugi::node_element || std::strcmp(block.name(), "block") != 0) continue;
        ++index;
        // The first child of each name counts; others are ignored.
        const char* texts[8] = {};
        for (pugi::xml_node child = block.first_child(); child; child = child.next_sibling()) {
            // Only elements have names here: text and CDATA have none, comments and processing
            // instructions are not kept.
            const int slot = ChildSlot(child.name());
            if (slot >= 0 && !texts[slot]) texts[slot] = TextOf(child);
        }
        const auto where = [index] { return "block " + std::to_string(index); };
        if (!texts[kIdSlot]) {
            error = where() + " has no <id>";
            return false;
        }
        Block& b = blocks.emplace_back();
        b.id = texts[kIdSlot];  // exactly as written: " block_cube " names no template
        for (int k = 0; k < 6; ++k) {
            if (!texts[k]) {
                error = where() + " has no <" + kNumberNames[k] + ">";
                return false;
            }
            double value = 0;
            if (!ParseNumber(texts[k], value)) {
                error = where() + ": <" + kNumberNames[k] + "> " + Quoted(texts[k]) + " is not a number";
                return false;
            }
            if (k < 3 && !(std::fabs(value) <= kMaxCoordinate)) {
                error = where() + ": <" + kNumberNames[k] + "> " + Quoted(texts[k]) + " lies beyond " +
                        std::to_string(static_cast<long>(kMaxCoordinate)) + " cells of the origin";
                return false;
            }
            // Conditioned as the grid does: to a float, then to two decimals.
            NumberSlot(b, k) = static_cast<float>(value);
        }
        if (const char* color = texts[kColorSlot]) {
            std::string_view hex(color);
            while (!hex.empty() && IsSpace(hex.front())) hex.remove_prefix(1);
            while (!hex.empty() && IsSpace(hex.back())) hex.remove_suffix(1);
            if (!BlockColor::ParseHex(hex, b.color)) {
                error = where() + ": <color> " + Quoted(color) + " is not a colour \"#RRGGBB\"";
                return false;
            }
        }
        b.pos = Rounding::roundVector3(b.pos);
        b.rot = Rounding::roundVector3(b.rot);
        if (knownId && (known.empty() || known[lastKnown] != b.id)) {
            lastKnown = static_cast<size_t>(std::find(known.begin(), known.end(), b.id) - known.begin());
            if (lastKnown == known.size()) {
                if (!knownId(b.id)) {
                    error = where() + ": no block template is named " + Quoted(b.id);
                    return false;
                }
                known.push_back(b.id);
            }
        }
    }
    out = std::move(blocks);
    return true;
}

bool DesignFile::Save(const std::string& folder, const std::string& name, const std::vector<Block>& blocks,
                      std::string& error) {
    if (!CheckName(name, error, NameUse::Save)) return false;
    RemoveStaleTemporaries(folder);
    std::string bytes;
    if (!Write(blocks, bytes, error)) return false;
    return Files::WriteAllText(PathOf(folder, name), bytes, &error);
}

void DesignFile::RemoveStaleTemporaries(const std::string& folder) { Files::RemoveStaleTemporariesIn(folder, kExtension); }

bool DesignFile::Load(const std::string& folder, const std::string& name, const KnownId& knownId,
                      std::vector<Block>& out, std::string& error, const Limits& limits, bool* tooLarge) {
    out.clear();
    if (tooLarge) *tooLarge = false;
    if (!CheckName(name, error, NameUse::Read)) return false;
    const std::string path = PathOf(folder, name);
    std::string bytes;
    // Only a regular file is a design: opening a FIFO of that name would wait for a writer for ever.
    bool overLimit = false;
    if (!Files::ReadRegularText(path, bytes, limits.maxBytes, overLimit, &error)) {
        if (tooLarge) *tooLarge = overLimit;
        return false;
    }
    if (Parse(bytes, knownId, out, error, limits, tooLarge)) return true;
    error = path + ": " + error;
    return false;
}
