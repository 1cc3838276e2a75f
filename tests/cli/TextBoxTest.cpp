// Box texts through vesk: the warning for a text cut to fit and
// --fail-on-overflow, line breaks of batch values, and packages that keep
// every setting of a box.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <vector>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

struct TextBoxFixture : ::testing::Test {
    Scratch s{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Result In(const std::string& args) { return Vesk(args, "", s.dir.string()); }
};

// Five lines in a box that shows two (line 9 lays it out last), a box text
// that fits, then the cut text sent to the back: it is element 0 now.
const char* const kCut =
    "canvas 0 0 300 200\n"
    "text one line, as ever\n"
    "move 0 0\n"
    "style 16 0 0 0 0 DejaVu_Sans\n"
    "text a\\nb\\nc\\nd\\ne\n"
    "move 10 40\n"
    "style 16 {{colour}} 0 0 0 DejaVu_Sans\n"
    "textbox 200 0 0 0\n"
    "textfit 0 2\n"
    "text fits\\nin two\n"
    "move 10 120\n"
    "style 16 0 0 0 0 DejaVu_Sans\n"
    "textbox 200 0 0 0\n"
    "textfit 0 2\n"
    "toback 1\n";

const std::string kWarning = "the text of element 0 is cut: it needs 5 lines, its box holds 2\n";

TEST_F(TextBoxFixture, ACutTextIsAWarningAtItsLineUnlessOverflowFails) {
    std::string script = kCut;
    script.replace(script.find("{{colour}}"), 10, "255");
    WriteFile(s.dir / "t.vsk", script);

    const Result exported = In("export t.vsk t.png");
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.err, "t.vsk:9: " + kWarning);
    ASSERT_TRUE(fs::exists(s.dir / "t.png"));
    const Result failed = In("export --fail-on-overflow t.vsk failed.png");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("t.vsk:9: " + kWarning + "vesk: failed.png not written"), std::string::npos)
        << failed.err;
    EXPECT_FALSE(fs::exists(s.dir / "failed.png"));
    EXPECT_EQ(In("export --fail-on-overflow --keep-going t.vsk kept.png").status, 1);
    EXPECT_TRUE(ReadFile(s.dir / "kept.png") == ReadFile(s.dir / "t.png"));

    const Result run = In("run --save run.vesk t.vsk");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "t.vsk:9: " + kWarning);
    EXPECT_TRUE(fs::exists(s.dir / "run.vesk"));
    EXPECT_EQ(In("run --fail-on-overflow --save not.vesk t.vsk").status, 1);
    EXPECT_FALSE(fs::exists(s.dir / "not.vesk"));

    WriteFile(s.dir / "template.vsk", kCut);
    WriteFile(s.dir / "d.csv", "colour\n255\n");
    const Result batch = In("batch template.vsk d.csv 'out/{row}.png'");
    EXPECT_EQ(batch.status, 0);
    EXPECT_EQ(batch.err, "d.csv:2: row 1: template.vsk:9: " + kWarning + "vesk: 1/1 rendered, 0 failed\n");
    EXPECT_TRUE(ReadFile(s.dir / "out/1.png") == ReadFile(s.dir / "t.png"));
    const Result strict = In("batch --fail-on-overflow template.vsk d.csv 'strict/{row}.png'");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("0/1 rendered, 1 failed"), std::string::npos) << strict.err;
    EXPECT_FALSE(fs::exists(s.dir / "strict/1.png"));

    // The looks that cut it end the script: told of at the last of them.
    WriteFile(s.dir / "end.vsk",
              "canvas 0 0 300 90\ntext a\\nb\\nc\nstyle 16 0 0 0 0 DejaVu_Sans\n"
              "textbox 200 0 0 0\ntextfit 0 2\n");
    const std::string atTheEnd = "end.vsk:5: the text of element 0 is cut: it needs 3 lines, its box holds 2\n";
    EXPECT_EQ(In("export end.vsk end.png").err, atTheEnd);
    EXPECT_EQ(In("run end.vsk").err, atTheEnd);

    // Nothing cut: no message at all, whatever the option.
    WriteFile(s.dir / "fits.vsk",
              "canvas 0 0 300 90\ntext fits\\nin two\nstyle 16 0 0 0 0 DejaVu_Sans\n"
              "textbox 200 0 0 0\ntextfit 0 2\n");
    const Result fits = In("export --fail-on-overflow fits.vsk fits.png");
    EXPECT_EQ(fits.status, 0);
    EXPECT_EQ(fits.err, "");
}

// A value's line breaks (LF or CR LF in a quoted field) are the box's line
// breaks, and its backslash stays one: each row is the export of the
// template with the text written by hand.
TEST_F(TextBoxFixture, BatchValuesWithLineBreaksFlowInABoxText) {
    const std::string templ =
        "canvas 0 0 300 120\ntext {{t}}\nmove 10 10\nstyle 20 0 0 0 0 DejaVu_Sans\ntextbox 280 0 {{align}} 0\n";
    WriteFile(s.dir / "box.vsk", templ);
    WriteFile(s.dir / "d.csv",
              "t,align\n"
              "\"First line\nSecond, with a \\ backslash\",1\n"
              "\"Windows\r\nbreaks\",2\n");
    const Result r = In("batch box.vsk d.csv 'out/{row}.png'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::pair<std::string, std::string> byHand[] = {{"First line\\nSecond, with a \\\\ backslash", "1"},
                                                          {"Windows\\nbreaks", "2"}};
    for (size_t i = 0; i < 2; ++i) {
        std::string script = templ;
        script.replace(script.find("{{t}}"), 5, byHand[i].first);
        script.replace(script.find("{{align}}"), 9, byHand[i].second);
        WriteFile(s.dir / "hand.vsk", script);
        ASSERT_EQ(In("export hand.vsk hand.png").status, 0);
        EXPECT_TRUE(ReadFile(s.dir / ("out/" + std::to_string(i + 1) + ".png")) == ReadFile(s.dir / "hand.png"))
            << "row " << i + 1;
    }
    // Without a box the same value would break its command line.
    WriteFile(s.dir / "line.vsk", "canvas 0 0 300 120\ntext {{t}}\ntextbox 0 0 {{align}} 0\n");
    const Result line = In("batch line.vsk d.csv 'line/{row}.png'");
    EXPECT_EQ(line.status, 1);
    EXPECT_NE(line.err.find("d.csv:2: row 1: line.vsk:2: the value of \"t\" holds a line break"), std::string::npos)
        << line.err;
    EXPECT_NE(line.err.find("0/2 rendered, 2 failed"), std::string::npos) << line.err;
}

// Saved by `vesk run --save`, a package with box texts describes as the
// script does, keeping every setting, and renders to the same pixels.
TEST_F(TextBoxFixture, APackageKeepsEveryBoxSettingAndItsPixels) {
    WriteFile(s.dir / "s.vsk",
              "canvas 0 0 400 220\n"
              "create 4 0 0 400 220 0 15658734 0 0\n"
              "text A headline long enough to wrap, shrink and end cut in its box\n"
              "move 20 10\n"
              "style 40 255 1 0 0 DejaVu_Sans\n"
              "textbox 360 90 3 1\n"
              "textfit 24 2\n"
              "textspacing 120 -5\n"
              "outline 2 16777215\n"
              "text right\\nand \\\\ low\n"
              "move 20 110\n"
              "style -18 0 0 1 0 DejaVu_Sans\n"
              "textbox 360 100 2 2\n"
              "textspacing 80 15\n"
              "text one line: \\n as written\n"
              "move 20 190\n"
              "style 16 0 0 0 0 DejaVu_Sans\n"
              "outline 1 65280\n");
    const Result saved = In("run --describe --save p.vesk s.vsk");
    ASSERT_TRUE(fs::exists(s.dir / "p.vesk")) << saved.err;
    const Result described = In("describe p.vesk");
    ASSERT_EQ(described.status, 0) << described.err;
    EXPECT_EQ(described.out, saved.out);
    for (const char* line :
         {"textbox 360 90 3 1\n", "textfit 24 2\n", "textspacing 120 -5\n", "outline 2 16777215\n",
          "textbox 360 100 2 2\n", "textspacing 80 15\n", "outline 1 65280\n", "text right\\nand \\\\ low\n"})
        EXPECT_NE(described.out.find(line), std::string::npos) << line << described.out;
    for (const char* scale : {"", "--scale 2 "}) {
        ASSERT_EQ(In(std::string("export ") + scale + "s.vsk script.png").status, 0);
        ASSERT_EQ(In(std::string("export ") + scale + "p.vesk package.png").status, 0);
        EXPECT_TRUE(ReadFile(s.dir / "script.png") == ReadFile(s.dir / "package.png")) << scale;
    }
}

// The rightmost column holding ink darker than mid grey in each row, -1
// where there is none: where each line ends.
std::vector<int> LineEnds(const QImage& picture) {
    std::vector<int> ends(size_t(picture.height()), -1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = picture.width() - 1; x >= 0 && ends[size_t(y)] < 0; --x)
            if (qGray(picture.pixel(x, y)) < 128) ends[size_t(y)] = x;
    return ends;
}

// A box text exported at a scale keeps the lines it has at 1x: laid out
// again at twice or three times the size, this one breaks a line at
// another word.
TEST_F(TextBoxFixture, AScaledExportKeepsTheLinesOfOneTimes) {
    WriteFile(s.dir / "s.vsk",
              "canvas 0 0 120 200\n"
              "create 4 0 0 120 200 0 16777215 0 0\n"
              "text Breaking news: the quick brown fox jumps over the lazy dog near the river bank\n"
              "move 5 5\n"
              "style 17 0 0 0 0 DejaVu_Sans\n"
              "textbox 105 0 0 0\n");
    ASSERT_EQ(In("export s.vsk one.png").status, 0);
    const std::vector<int> one = LineEnds(QImage(QString::fromStdString((s.dir / "one.png").string())));
    for (const int scale : {2, 3}) {
        ASSERT_EQ(In("export --scale " + std::to_string(scale) + " s.vsk scaled.png").status, 0);
        const std::vector<int> scaled = LineEnds(QImage(QString::fromStdString((s.dir / "scaled.png").string())));
        ASSERT_EQ(scaled.size(), one.size() * size_t(scale));
        int far = 0;  // rows whose line ends a word's width away from where 1x ends it
        for (size_t y = 0; y < scaled.size(); ++y) {
            const int expected = one[y / size_t(scale)];
            if ((expected < 0) != (scaled[y] < 0) || std::abs(scaled[y] - expected * scale) > 4 * scale) ++far;
        }
        // Anti-aliased tops and bottoms of the glyphs differ anyway; a word moved
        // to another line moves the end of every row of both lines.
        EXPECT_LT(far, int(scaled.size()) / 6) << scale;
    }
}
}  // namespace
