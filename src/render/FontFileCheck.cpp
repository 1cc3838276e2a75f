/*
 * Reads a font file's header bytes, big-endian, to judge whether it may be handed to Qt.
 * FontFileProblem checks the size limit and the leading tag, rejecting WOFF. It then passes a
 * single font, or each font that a 'ttcf' collection lists, to FontProblem. FontProblem checks the
 * table directory and looks for the required tables and for glyph outline tables. Each byte range
 * is checked with Reader::Has before it is read, and the first problem found is returned as text.
 */
#include "render/FontFileCheck.h"

#include <cstring>

#include "document/ProjectFonts.h"

namespace vesk {

namespace {

constexpr uint32_t kMaxTables = 128;
constexpr uint32_t kMaxCollectionFonts = 64;

// Packs four characters big-endian, the order U32 reads them in, so a tag can be compared with a
// read value as one number.
uint32_t Tag(const char (&tag)[5]) {
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8 |
           uint32_t(uint8_t(tag[3]));
}

struct Reader {
    const std::vector<uint8_t>& bytes;
    // Written as count <= size - at, so at + count can never overflow.
    bool Has(uint64_t at, uint64_t count) const { return at <= bytes.size() && count <= bytes.size() - at; }
    uint32_t U32(uint64_t at) const {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    }
    uint16_t U16(uint64_t at) const { return uint16_t(bytes[at] << 8 | bytes[at + 1]); }
};

bool IsFontVersion(uint32_t version) {
    return version == 0x00010000 || version == Tag("OTTO") || version == Tag("true");
}

// The font whose table directory starts at `at`.
std::string FontProblem(const Reader& r, uint64_t at) {
    if (!r.Has(at, 12)) return "the font's table directory ends past the file";
    if (!IsFontVersion(r.U32(at))) return "no TrueType or OpenType font begins where the file says";
    const uint32_t tables = r.U16(at + 4);
    if (tables == 0 || tables > kMaxTables)
        return "the font announces " + std::to_string(tables) + " tables (1 to " + std::to_string(kMaxTables) +
               " are read)";
    // Each directory record is 16 bytes after the 12-byte header, with the tag at 0, the offset at
    // 8 and the length at 12.
    if (!r.Has(at + 12, uint64_t(tables) * 16)) return "the font's table directory ends past the file";
    bool head = false, cmap = false, name = false, hhea = false, hmtx = false, maxp = false;
    bool glyf = false, loca = false, cff = false;
    for (uint32_t i = 0; i < tables; ++i) {
        const uint64_t entry = at + 12 + uint64_t(i) * 16;
        const uint32_t tag = r.U32(entry);
        const uint64_t offset = r.U32(entry + 8), length = r.U32(entry + 12);
        // Table offsets count from the start of the file, not from `at`.
        if (!r.Has(offset, length)) return "a table of the font lies past the end of the file";
        head |= tag == Tag("head") && length >= 54;
        cmap |= tag == Tag("cmap");
        name |= tag == Tag("name");
        hhea |= tag == Tag("hhea");
        hmtx |= tag == Tag("hmtx");
        // The && order keeps U16 inside the table: its range passed Has above, and length >= 6
        // covers bytes 4 and 5.
        maxp |= tag == Tag("maxp") && length >= 6 && r.U16(offset + 4) > 0;
        glyf |= tag == Tag("glyf");
        loca |= tag == Tag("loca");
        cff |= tag == Tag("CFF ") || tag == Tag("CFF2");
    }
    if (!(head && cmap && name && hhea && hmtx && maxp))
        return "the font lacks tables every font has (head, cmap, name, hhea, hmtx, maxp with glyphs)";
    if (!(glyf && loca) && !cff) return "the font holds no glyph outlines (glyf and loca, or CFF)";
    return {};
}

}  // namespace

std::string FontFileProblem(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > kMaxFontFileBytes)
        return "the font file is larger than " + std::to_string(kMaxFontFileBytes >> 20) + " MiB";
    const Reader r{bytes};
    if (!r.Has(0, 12)) return "the file is too short to be a font";
    const uint32_t start = r.U32(0);
    if (start == Tag("wOFF") || start == Tag("wOF2"))
        return "a WOFF web font; only TrueType (.ttf) and OpenType (.otf, .ttc) files are read";
    if (start != Tag("ttcf")) {
        if (!IsFontVersion(start)) return "not a TrueType or OpenType font file";
        return FontProblem(r, 0);
    }
    // The collection's font count sits at byte 8 and its 4-byte offsets start at byte 12; the
    // first 12 bytes were checked above.
    const uint32_t fonts = r.U32(8);
    if (fonts == 0 || fonts > kMaxCollectionFonts)
        return "the font collection announces " + std::to_string(fonts) + " fonts (1 to " +
               std::to_string(kMaxCollectionFonts) + " are read)";
    if (!r.Has(12, uint64_t(fonts) * 4)) return "the font collection's list of fonts ends past the file";
    for (uint32_t i = 0; i < fonts; ++i)
        if (std::string problem = FontProblem(r, r.U32(12 + uint64_t(i) * 4)); !problem.empty()) return problem;
    return {};
}

}  // namespace vesk
