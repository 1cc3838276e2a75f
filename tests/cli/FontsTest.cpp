// Fonts that travel with a project, as a user meets them on a machine that
// lacks the font: each `vesk` here sees a font configuration of DejaVu Sans
// alone, so League Spartan exists only as the file beside the project and
// then only as the bytes its package embeds.
#include <gtest/gtest.h>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

// Fixed install paths; SetUp fails at once if the League Spartan file is absent.
constexpr const char* kSpartan = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char* const kCard =
    "canvas 0 0 260 70\n"
    "font brand.otf\n"
    "text Spartan 42\n"
    "move 10 10\n"
    "style 40 0 0 0 0 League_Spartan\n";

struct FontsFixture : ::testing::Test {
    // The scratch directory is named after the running test, so each test gets its own files.
    Scratch s{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kSpartan)) << "fonts-league-spartan is needed (scripts/install-deps.sh)";
        fs::create_directories(s.dir / "system");
        fs::copy_file(kDejaVu, s.dir / "system/DejaVuSans.ttf");
        // The configuration lists only the copied DejaVu folder and keeps its cache inside the
        // scratch directory, so the machine's other fonts stay out of sight.
        WriteFile(s.dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + (s / "system") +
                                            "</dir><cachedir>" + (s / "cache") + "</cachedir></fontconfig>\n");
        // Under another name, so nothing but the project knows it.
        fs::copy_file(kSpartan, s.dir / "brand.otf");
        WriteFile(s.dir / "card.vsk", kCard);
    }
    Result Run(const std::string& args) {
        // FONTCONFIG_FILE makes each vesk started here read that configuration instead of the
        // system one.
        return Shell("FONTCONFIG_FILE='" + (s / "fonts.conf") + "' vesk " + args, "", s.dir.string());
    }
    std::string Read(const std::string& name) { return ReadFile(s.dir / name); }
};

TEST_F(FontsFixture, FontsListsTheSystemsFamiliesAndTheProjectsOwnFirst) {
    const Result system = Run("fonts");
    EXPECT_EQ(system.status, 0) << system.err;
    EXPECT_NE(system.out.find("DejaVu Sans\n"), std::string::npos);
    EXPECT_EQ(system.out.find("League Spartan"), std::string::npos) << system.out;
    const Result project = Run("fonts card.vsk");
    EXPECT_EQ(project.status, 0) << project.err;
    // The project's own families come first, followed by the whole system list unchanged.
    EXPECT_EQ(project.out, "League Spartan\n" + system.out);
    EXPECT_EQ(Run("fonts --own card.vsk").out, "League Spartan\n");
    // "-" reads the project from standard input.
    EXPECT_EQ(Run("fonts --own - < card.vsk").out, "League Spartan\n");
    EXPECT_EQ(Run("fonts a b").status, 2);
}

TEST_F(FontsFixture, AnEmbeddedFontRendersTheSameWithItsFileGone) {
    // run --save writes a .vesk package, which the rest of this test expects to carry the font
    // bytes.
    ASSERT_EQ(Run("run --save card.vesk card.vsk").status, 0);
    ASSERT_EQ(Run("export card.vesk with-file.png").status, 0);
    // Removes the 15 characters of "font brand.otf\n", so the same card falls back to a system
    // font.
    WriteFile(s.dir / "fallback.vsk", std::string(kCard).replace(std::string(kCard).find("font brand.otf\n"), 15, ""));
    ASSERT_EQ(Run("export fallback.vsk fallback.png").status, 0);
    // Without this difference, the equality after the file is removed would prove nothing.
    ASSERT_NE(Read("with-file.png"), Read("fallback.png"));  // the font changes the picture

    fs::remove(s.dir / "brand.otf");
    const Result embedded = Run("export card.vesk embedded.png");
    EXPECT_EQ(embedded.status, 0) << embedded.err;
    EXPECT_EQ(Read("embedded.png"), Read("with-file.png"));
    // 33 is the length of the first two lines (18 + 15): the package still records its font line.
    EXPECT_EQ(Run("describe card.vesk").out.substr(0, 33), "canvas 0 0 260 70\nfont brand.otf\n");
    EXPECT_EQ(Run("fonts --own card.vesk").out, "League Spartan\n");

    // The script itself has nothing to fall back on: its line is left out.
    const Result script = Run("export card.vsk script.png");
    EXPECT_EQ(script.status, 1);
    // A script cannot draw on a package, so the font line is reported with file and line, and
    // nothing is written.
    EXPECT_NE(script.err.find("card.vsk:2: \"font brand.otf\" left out: there is no font file"), std::string::npos)
        << script.err;
    EXPECT_FALSE(fs::exists(s.dir / "script.png"));
}

TEST_F(FontsFixture, BatchRowsTakeTheTemplatesEmbeddedFont) {
    // Replaces the 10 characters "Spartan 42" with the {{t}} placeholder, so each row renders the
    // same text as card.vsk.
    WriteFile(s.dir / "template.vsk", std::string(kCard).replace(std::string(kCard).find("Spartan 42"), 10, "{{t}}"));
    ASSERT_EQ(Run("run --save template.vesk template.vsk").status, 0);
    ASSERT_EQ(Run("export card.vsk by-hand.png").status, 0);
    fs::remove(s.dir / "brand.otf");
    WriteFile(s.dir / "rows.csv", "t\nSpartan 42\nSpartan 42\nSpartan 42\n");
    // Two rows render side by side, and each must still take the font from the template's package.
    const Result batch = Run("batch --jobs 2 template.vesk rows.csv 'out-{row}.png'");
    ASSERT_EQ(batch.status, 0) << batch.err;
    for (const char* out : {"out-1.png", "out-2.png", "out-3.png"}) EXPECT_EQ(Read(out), Read("by-hand.png")) << out;
}

TEST_F(FontsFixture, AFontFileThatIsNoFontIsLeftOutWithWhereAndWhy) {
    const std::string font = Read("brand.otf");
    const struct {
        // The size is given explicitly because the WOFF bytes contain NULs that would cut a C
        // string short.
        const char* bytes;
        size_t size;
        const char* reason;
    } cases[] = {
        {"GIF89a........", 14, "not a TrueType or OpenType font file"},
        {"wOFF\0\1\0\0....", 12, "a WOFF web font"},
        {font.data(), font.size() / 3, "past the end of the file"},
    };
    for (const auto& c : cases) {
        WriteFile(s.dir / "brand.otf", std::string(c.bytes, c.size));
        const Result r = Run("export card.vsk out.png");
        EXPECT_EQ(r.status, 1) << c.reason;
        EXPECT_NE(r.err.find("card.vsk:2: \"font brand.otf\" left out: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    const Result run = Run("run card.vsk");
    EXPECT_EQ(run.status, 1);
    // run reports the same broken file with a different message from export.
    EXPECT_NE(run.err.find("card.vsk:2: Cannot use the font brand.otf: "), std::string::npos) << run.err;
}

}  // namespace
