/*
 * Turns a design into one checksummed block of bytes and back. Encode lists each distinct id text
 * once, works out the exact size, fills it through Writer and seals it with the checksum. Decode
 * goes the other way through Reader, but tests the mark and the checksum before it parses a field.
 * Each refusal passes through one helper that empties the result, so a caller never sees half a
 * design.
 */
#include "recovery/RecoveryFile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "scene/Rounding.h"

using namespace platform;

namespace {
constexpr char kMark[8] = {'T', 'S', 'R', 'L', 'R', 'C', 'V', '2'};
// The mark before blocks had colours: the same file without them.
constexpr char kMarkUncoloured[8] = {'T', 'S', 'R', 'L', 'R', 'C', 'V', '1'};
constexpr uint32_t kUnsaved = 1;
// An id index, six floats and a colour: 32 bytes, against 28 without the colour. Encode's size sum
// and Decode's length test both rest on these matching the fields exactly.
constexpr size_t kBlockBytes = 4 + 6 * 4 + 4;
constexpr size_t kUncolouredBlockBytes = 4 + 6 * 4;

uint32_t Checksum(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most a uInt at a time.
    while (size > 0) {
        // The running value is passed back in, so the pieces give the same result as one call. 2.5
        // GiB goes through as 1, 1 and 0.5 GiB.
        const uInt part = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, data, part);
        data += part;
        size -= part;
    }
    return static_cast<uint32_t>(crc);
}

// Writes into storage sized beforehand.
class Writer {
public:
    // There is no bounds check here: the storage must have room for everything written, which
    // Encode's size sum sees to.
    explicit Writer(uint8_t* at) : m_at(at) {}
    void U32(uint32_t v) {
        // Shifting puts the low byte first on any machine: 0x01020304 is stored as 04 03 02 01.
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::memcpy(m_at, b, 4);
        m_at += 4;
    }
    void F32(float f) {
        uint32_t v;
        // Copies the bit pattern, so the float comes back exactly as it was.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Bytes(const void* data, size_t size) {
        // An empty source may have a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (size) std::memcpy(m_at, data, size);
        m_at += size;
    }
    void Text(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        Bytes(text.data(), text.size());
    }

private:
    uint8_t* m_at;
};

// Reads the file front to back; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    bool U32(uint32_t& v) {
        // m_at never passes the end, so this difference cannot wrap, whereas m_at plus a large
        // length could.
        if (m_bytes.size() - m_at < 4) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.data() + m_at);
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_at += 4;
        return true;
    }
    bool F32(float& f) {
        uint32_t v;
        if (!U32(v)) return false;
        std::memcpy(&f, &v, 4);
        return true;
    }
    bool Text(std::string& text) {
        uint32_t n;
        // The length is held against the bytes left before anything is allocated, so a false one
        // cannot ask for gigabytes.
        if (!U32(n) || m_bytes.size() - m_at < n) return false;
        text.assign(m_bytes.data() + m_at, n);
        m_at += n;
        return true;
    }
    size_t Left() const { return m_bytes.size() - m_at; }

private:
    std::string_view m_bytes;
    size_t m_at = 0;
};
}  // namespace

std::vector<uint8_t> RecoveryFile::Encode(const std::string& name, bool unsaved, const std::vector<PlacedBlock>& blocks) {
    // The ids by their shared text: a design uses a handful.
    std::unordered_map<const std::string*, uint32_t> index;
    std::vector<const std::string*> ids;
    size_t idBytes = 0;
    for (const PlacedBlock& b : blocks) {
        // Keyed by the string's address, which is cheaper than hashing its text. Equal texts at
        // two addresses would merely be listed twice, and the file would still be valid.
        const std::string* id = &b.id.Str();
        // The number of ids so far is the new id's index. Blocks with ids A, B, A give the list A,
        // B and the indices 0, 1, 0.
        if (index.try_emplace(id, static_cast<uint32_t>(ids.size())).second) {
            ids.push_back(id);
            idBytes += 4 + id->size();
        }
    }
    // Has to match the writes below byte for byte. A 3-byte name, one 5-byte id and two blocks
    // make 8+4+4+3+4+9+4+64+4 = 104 bytes.
    std::vector<uint8_t> out(sizeof kMark + 4 + 4 + name.size() + 4 + idBytes + 4 + blocks.size() * kBlockBytes + 4);
    Writer w(out.data());
    w.Bytes(kMark, sizeof kMark);
    w.U32(unsaved ? kUnsaved : 0);
    w.Text(name);
    w.U32(static_cast<uint32_t>(ids.size()));
    for (const std::string* id : ids) w.Text(*id);
    w.U32(static_cast<uint32_t>(blocks.size()));
    // Runs of one id, as designs mostly come, look the id up once.
    const std::string* last = nullptr;
    uint32_t lastIndex = 0;
    for (const PlacedBlock& b : blocks) {
        if (&b.id.Str() != last) {
            last = &b.id.Str();
            lastIndex = index[last];
        }
        w.U32(lastIndex);
        for (int k = 0; k < 3; ++k) w.F32(b.pos[k]);
        for (int k = 0; k < 3; ++k) w.F32(b.rot[k]);
        w.U32(b.color.rgb);
    }
    // The last four bytes are this field itself, so they stay out of the sum.
    w.U32(Checksum(out.data(), out.size() - 4));
    return out;
}

bool RecoveryFile::Decode(const std::string& bytes, const DesignFile::KnownId& knownId, Contents& out, std::string& error) {
    out = Contents{};
    const auto fail = [&](const std::string& why) {
        out = Contents{};
        error = why;
        return false;
    };
    // Twelve bytes cover the mark and the checksum, which keeps the comparisons and the `size() -
    // 4` below in range.
    if (bytes.size() < sizeof kMark + 4) return fail("not a recovery file (its first bytes are not the mark)");
    const bool coloured = std::memcmp(bytes.data(), kMark, sizeof kMark) == 0;
    if (!coloured && std::memcmp(bytes.data(), kMarkUncoloured, sizeof kMarkUncoloured) != 0)
        return fail("not a recovery file (its first bytes are not the mark)");
    const size_t blockBytes = coloured ? kBlockBytes : kUncolouredBlockBytes;
    uint32_t stored = 0;
    Reader(std::string_view(bytes).substr(bytes.size() - 4)).U32(stored);
    // Tested before parsing, so a cut or altered file is reported as damaged and not by whichever
    // field happens to look odd.
    if (stored != Checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4))
        return fail("its checksum does not match: the file is damaged");

    Reader in(std::string_view(bytes).substr(sizeof kMark, bytes.size() - sizeof kMark - 4));
    uint32_t flags = 0, idCount = 0, blockCount = 0;
    if (!in.U32(flags) || !in.Text(out.name)) return fail("it ends inside its header");
    // A bit this code does not know is refused, not ignored.
    if (flags & ~kUnsaved) return fail("unknown flags " + std::to_string(flags));
    out.unsaved = (flags & kUnsaved) != 0;
    std::string why;
    if (!out.name.empty() && !DesignFile::CheckName(out.name, why, DesignFile::NameUse::Read))
        return fail("its design name is refused: " + why);
    // Each id takes at least its 4-byte length, so a higher count cannot be true. This bounds the
    // vector made next.
    if (!in.U32(idCount) || idCount > in.Left() / 4) return fail("it ends inside its ids");
    std::vector<std::string> ids(idCount);
    for (std::string& id : ids) {
        if (!in.Text(id)) return fail("it ends inside its ids");
        if (knownId && !knownId(id)) return fail("the block id \"" + id + "\" names no template");
    }
    // The blocks must fill the rest exactly: 64 bytes left at 32 each need a count of 2, and 70
    // are refused. Dividing avoids a product that could overflow.
    if (!in.U32(blockCount) || blockCount != in.Left() / blockBytes || in.Left() % blockBytes != 0)
        return fail("its block count does not match its length");
    out.blocks.resize(blockCount);
    for (DesignFile::Block& b : out.blocks) {
        uint32_t id = 0;
        float v[6];
        // The results of these reads can be ignored, as the length test above has shown that every
        // block's bytes are there.
        in.U32(id);
        for (float& f : v) in.F32(f);
        uint32_t color = BlockColor::kNone;
        if (coloured) in.U32(color);
        if (color != BlockColor::kNone && color > 0xFFFFFFu) return fail("a block's colour " + std::to_string(color) + " is no colour");
        if (id >= ids.size()) return fail("a block names id " + std::to_string(id) + " of " + std::to_string(ids.size()));
        // Has to come before the range test: a NaN compares false with the limit and would pass
        // it.
        for (float f : v)
            if (!std::isfinite(f)) return fail("a block's position or angle is not a finite number");
        // Only the three position values are limited; the angles need only be finite.
        for (int k = 0; k < 3; ++k)
            if (std::fabs(v[k]) > DesignFile::kMaxCoordinate) return fail("a block lies further out than a design may");
        b.id = ids[id];
        b.pos = Rounding::roundVector3(Vector3(v[0], v[1], v[2]));
        b.rot = Rounding::roundVector3(Vector3(v[3], v[4], v[5]));
        if (color != BlockColor::kNone) b.color = BlockColor(color);
    }
    return true;
}
