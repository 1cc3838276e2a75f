// A character no font here has: a warning at the line that drew it, status
// 0, unless --fail-on-missing-glyph makes it a problem (run, export, batch).
#include <gtest/gtest.h>

#include <filesystem>

#include "Vesk.h"

namespace {

using namespace vesk::test;

// U+1FBC5, which no font installed here has; the text is styled again, yet
// told once.
const std::string kScript = "canvas 0 0 200 60\ntext A\U0001FBC5\nstyle 30 0 0 0 0 DejaVu_Sans\ntext fine\n";
const std::string kWarning = ": no font here has U+1FBC5: install one or embed a font with \"font\"";

// Each search resumes one byte past the previous match rather than past its end, so overlapping
// matches count too: "aaa" searched for "aa" gives 2.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Without the flag the warning is the whole of standard error and the status is 0. With
// --fail-on-missing-glyph the status becomes 1, the warning is still printed exactly once, and
// export leaves no picture behind.
TEST(VeskMissingGlyph, RunAndExportWarnAtTheLineAndFailOnlyWhenAsked) {
    Scratch s("missing-glyph");
    WriteFile(s.dir / "card.vsk", kScript);
    const Result run = Vesk("run card.vsk", "", s.dir.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "card.vsk:2" + kWarning + "\n");
    // Counting occurrences rather than comparing the whole of err lets the strict run add its own
    // failure lines, while still catching a warning printed twice.
    const Result failing = Vesk("run --fail-on-missing-glyph -", kScript, s.dir.string());
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(Occurrences(failing.err, "-:2" + kWarning), 1u) << failing.err;

    const Result exported = Vesk("export card.vsk card.png", "", s.dir.string());
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "card.vsk:2" + kWarning + "\n");
    EXPECT_TRUE(std::filesystem::exists(s.dir / "card.png"));
    const Result strict = Vesk("export --fail-on-missing-glyph card.vsk strict.png", "", s.dir.string());
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(Occurrences(strict.err, "card.vsk:2" + kWarning), 1u) << strict.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "strict.png"));
    // A text every character of which some font has says nothing.
    EXPECT_EQ(Vesk("run -", "text \u4E2D \u0915 \u05D0 \U0001F600 \U0001F469\u200D\U0001F4BB\n").err, "");
}

TEST(VeskMissingGlyph, ABatchRowWithAMissingCharacterIsRenderedUnlessAsked) {
    Scratch s("missing-glyph-batch");
    WriteFile(s.dir / "t.vsk", "canvas 0 0 200 60\ntext {{title}}\n");
    WriteFile(s.dir / "rows.csv", "title\nfine\nA\U0001FBC5\n");
    const Result lenient = Vesk("batch --jobs 1 t.vsk rows.csv 'out/{row}.png'", "", s.dir.string());
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_NE(lenient.err.find("rows.csv:3: row 2: t.vsk:2" + kWarning), std::string::npos) << lenient.err;
    EXPECT_NE(lenient.err.find("2/2 rendered, 0 failed"), std::string::npos) << lenient.err;
    EXPECT_TRUE(std::filesystem::exists(s.dir / "out/2.png"));
    // Clearing out/ means the later checks see only what the strict run wrote, not the 2.png the
    // lenient run left.
    std::filesystem::remove_all(s.dir / "out");
    const Result strict =
        Vesk("batch --jobs 1 --fail-on-missing-glyph t.vsk rows.csv 'out/{row}.png'", "", s.dir.string());
    // Only the row with the missing character fails; row 1 is still rendered, so 1.png exists and
    // 2.png does not.
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("1/2 rendered, 1 failed"), std::string::npos) << strict.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "out/2.png"));
    EXPECT_TRUE(std::filesystem::exists(s.dir / "out/1.png"));
}

}  // namespace
