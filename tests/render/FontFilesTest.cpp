// Font files checked before Qt sees them, and added to the font database once.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "document/ProjectFonts.h"
#include "render/FontFileCheck.h"
#include "render/FontRegistry.h"

namespace vesk {
namespace {

// System font files. Each test asserts that its file was read, so a machine without them fails
// with the package named.
constexpr const char* kTrueType = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kOpenType = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";

// Gives an empty vector when the file cannot be opened.
std::vector<uint8_t> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FontBytes Shared(const std::vector<uint8_t>& bytes) { return std::make_shared<const std::vector<uint8_t>>(bytes); }

// Writes v big-endian into the four bytes at `at`, which must already exist.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}
// The directory entry of table `tag`.
size_t Entry(const std::vector<uint8_t>& b, const char* tag) {
    // The table count is a big-endian 16-bit value at bytes 4 and 5. Directory entries of 16 bytes
    // start at byte 12, tag first, so an entry's offset field sits at +8 and its length at +12. A
    // tag that is not found gives 0, the start of the file.
    const size_t tables = size_t(b[4] << 8 | b[5]);
    for (size_t i = 0; i < tables; ++i)
        if (std::equal(tag, tag + 4, b.begin() + std::ptrdiff_t(12 + 16 * i))) return 12 + 16 * i;
    return 0;
}

// The fonts the process has added to Qt's database.
int AddedToQt() {
    // Only ids 0 to 63 are checked. The test compares counts before and after, so the bound only
    // has to cover the fonts it adds.
    int count = 0;
    for (int id = 0; id < 64; ++id) count += !QFontDatabase::applicationFontFamilies(id).isEmpty();
    return count;
}

TEST(FontFiles, EveryDamagedFileIsRefusedWithItsReasonBeforeQtSeesIt) {
    const std::vector<uint8_t> font = Read(kTrueType);
    ASSERT_FALSE(font.empty()) << kTrueType << " (fonts-dejavu-core) is needed";
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* reason;
    };
    // Each damage runs on a fresh copy of the good file. Setting byte 4 to 0xff makes the count at
    // least 65280, so the message begins "announces 65". Setting the maxp length to 4 leaves that
    // table too short to hold a glyph count.
    const Case cases[] = {
        {"cut before its directory", [](auto& b) { b.resize(8); }, "too short"},
        {"cut inside its tables", [](auto& b) { b.resize(b.size() / 2); }, "past the end of the file"},
        {"a picture", [](auto& b) { Put32(b, 0, 0x89504e47); }, "not a TrueType or OpenType"},
        {"a web font", [](auto& b) { Put32(b, 0, 0x774f4646); }, "WOFF"},
        {"no tables", [](auto& b) { b[4] = b[5] = 0; }, "announces 0 tables"},
        {"too many tables", [](auto& b) { b[4] = 0xff; }, "announces 65"},
        {"a table far past the end", [](auto& b) { Put32(b, Entry(b, "glyf") + 8, 0xfffffff0); }, "past the end"},
        {"a table too long", [](auto& b) { Put32(b, Entry(b, "cmap") + 12, 0xffffffff); }, "past the end"},
        {"no name table", [](auto& b) { b[Entry(b, "name")] = 'x'; }, "lacks tables"},
        {"no glyphs", [](auto& b) { Put32(b, Entry(b, "maxp") + 12, 4); }, "lacks tables"},
        {"no outlines", [](auto& b) { b[Entry(b, "glyf")] = 'x'; }, "no glyph outlines"},
        {"a collection of too many", [](auto& b) { Put32(b, 0, 0x74746366), Put32(b, 8, 100000); }, "100000 fonts"},
        {"a collection pointing past the end",
         [](auto& b) { Put32(b, 0, 0x74746366), Put32(b, 8, 1), Put32(b, 12, 0x7fffffff); }, "ends past the file"},
        {"larger than a font may be", [](auto& b) { b.resize(kMaxFontFileBytes + 1); }, "larger than 32 MiB"},
    };
    FontRegistry registry;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = font;
        c.damage(bytes);
        // The message must carry the expected reason. registry.Add must then return no families
        // and give the very same text as its error.
        EXPECT_NE(FontFileProblem(bytes).find(c.reason), std::string::npos) << c.what << ": " << FontFileProblem(bytes);
        std::string error;
        EXPECT_TRUE(registry.Add(Shared(bytes), error).empty()) << c.what;
        EXPECT_EQ(error, FontFileProblem(bytes)) << c.what;
    }
}

TEST(FontFiles, TrueTypeAndOpenTypeFilesAreAddedOnceUnderTheirFamilies) {
    const std::vector<uint8_t> ttf = Read(kTrueType), otf = Read(kOpenType);
    ASSERT_FALSE(otf.empty()) << kOpenType << " (fonts-league-spartan) is needed";
    EXPECT_EQ(FontFileProblem(ttf), "");
    EXPECT_EQ(FontFileProblem(otf), "");
    FontRegistry registry;
    std::string error;
    // The first add reaches Qt and names the family.
    EXPECT_EQ(registry.Add(Shared(otf), error), (std::vector<std::string>{"League Spartan"})) << error;
    const int added = AddedToQt();
    // Adding the same bytes again returns the family from the registry without a new Qt font id.
    EXPECT_EQ(registry.Add(Shared(otf), error), (std::vector<std::string>{"League Spartan"}));
    EXPECT_EQ(AddedToQt(), added);  // the second time nothing more went to Qt
    EXPECT_EQ(registry.Add(Shared(ttf), error), (std::vector<std::string>{"DejaVu Sans"}));
    const auto families = registry.Families();
    EXPECT_NE(std::find(families.begin(), families.end(), "League Spartan"), families.end());
}

}  // namespace
}  // namespace vesk
