// vesk run, describe and export: replaying, recording, saving, rendering.
#include <gtest/gtest.h>

#include "Vesk.h"

namespace {

using namespace vesk::test;

TEST(VeskRun, ReplaysAndDescribes) {
    const Result r = Vesk("run --describe -", "create 4 10 10 110 60 0 255 0 0\r\nrot 30\nselect -1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "canvas 0 0 750 175\ncreate 4 10 10 110 60 0 255 0 0\nmove 10 10\nrot 30\n");
}

TEST(VeskRun, AbandonedLineEndsANonInteractiveRunWithItsPlace) {
    const Result r = Vesk("run --describe -", "text a\nmove 5\ntext b\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("text a"), std::string::npos);
    EXPECT_EQ(r.out.find("text b"), std::string::npos);
    EXPECT_NE(r.err.find("-:2: Missing argument in command \"move 5\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("-:2: the run stops at this line"), std::string::npos) << r.err;
}

TEST(VeskRun, InteractiveRunKeepsGoingRecordsAndStillFails) {
    const Result r = Vesk("run --interactive --history --describe -",
                          "text a\nmove 5\ntext a\nopacity 40\nopacity 60\nhide\nhide\n");
    EXPECT_EQ(r.status, 1);  // "move 5" was abandoned
    EXPECT_EQ(r.out.substr(0, r.out.find("canvas")), "text a\nopacity 60\nhide\nhide\n");
    EXPECT_NE(r.out.find("opacity 60\n", r.out.find("canvas")), std::string::npos);
    EXPECT_NE(r.err.find("-:2: "), std::string::npos) << r.err;
    EXPECT_EQ(Vesk("run --interactive -", "text a\ntext a\nmove 4 4\n").status, 0);
}

TEST(VeskRun, HistoryWithoutInteractiveListsTheLinesTheReplayExecuted) {
    const Result r = Vesk("run --history -", "text a\ntext a\nopacity 40\nopacity 60\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "text a\ntext a\nopacity 40\nopacity 60\n");  // no editing rules in a replay
}

TEST(VeskRun, SavesAndDescribesAProject) {
    Scratch s("save");
    const std::string project = s / "banner";
    const Result saved = Vesk("run --save " + project + " -", "text Hello\nmove 40 30\nrot 10\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Result described = Vesk("describe " + project + ".vesk");
    EXPECT_EQ(described.status, 0);
    EXPECT_EQ(described.out.substr(0, 65), "canvas 0 0 750 175\ntext Hello\nmove 40 30\nstyle 0 0 0 0 0 \nrot 10\n");
    WriteFile(s.dir / "bad.vesk", "garbage that is no package");
    EXPECT_EQ(Vesk("describe " + s / "bad.vesk").status, 1);
    const Result none = Vesk("describe " + s / "none.vesk");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find(s / "none.vesk: no such project"), std::string::npos) << none.err;
}

TEST(VeskRun, APackageSavedFromAScriptShowsThePictureTheScriptFound) {
    Scratch s("found");
    ASSERT_TRUE(MakePicture(s.dir, "sub/pic.png"));
    WriteFile(s.dir / "sub/script.txt", "canvas 0 0 40 30\nload pic.png\nmove 5 5\n");
    // Another pic.png where the package is opened, which must not take its place.
    WriteFile(s.dir / "work/pic.png.vsk", "canvas 0 0 30 10\ncreate 4 0 0 30 10 0 16711680 0 0\n");
    ASSERT_EQ(Vesk("export pic.png.vsk pic.png", "", s / "work").status, 0);
    ASSERT_EQ(Vesk("run --save out.vesk ../sub/script.txt", "", s / "work").status, 0);
    const Result described = Vesk("describe out.vesk", "", s / "work");
    EXPECT_NE(described.out.find("\nload " + (std::filesystem::canonical(s.dir / "sub") / "pic.png").string() + "\n"),
              std::string::npos)
        << described.out;
    ASSERT_EQ(Vesk("export out.vesk package.png", "", s / "work").status, 0);
    ASSERT_EQ(Vesk("export script.txt script.png", "", s / "sub").status, 0);
    EXPECT_TRUE(ReadFile(s.dir / "work/package.png") == ReadFile(s.dir / "sub/script.png"));
}

TEST(VeskExport, WritesTheThreeExports) {
    Scratch s("export");
    const std::string project = s / "p.vesk";
    ASSERT_EQ(Vesk("run --save " + project + " -", "canvas 0 0 300 100\ncreate 4 10 10 60 40 0 255 0 0\n").status, 0);
    for (const char* out : {"a.png", "b.jpg", "c.JPEG", "d.PNG"}) {
        EXPECT_EQ(Vesk("export " + project + " " + s / out).status, 0) << out;
        EXPECT_GT(std::filesystem::file_size(s.dir / out), 0u);
    }
    EXPECT_EQ(ReadFile(s.dir / "b.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ReadFile(s.dir / "c.JPEG").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ReadFile(s.dir / "d.PNG").substr(1, 3), "PNG");
    EXPECT_EQ(Vesk("export --transparent " + project + " " + s / "t.png").status, 0);
    EXPECT_TRUE(std::filesystem::exists(s.dir / "t.html"));
    EXPECT_NE(Vesk("export " + project + " " + s / "missing/a.png").status, 0);
    EXPECT_NE(Vesk("export " + s / "none.vesk" + " " + s / "n.png").status, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dir / "n.png"));
}

TEST(VeskExport, StandardOutputTakesTheFormatGiven) {
    Scratch s("stdout");
    WriteFile(s.dir / "p.vsk", "canvas 0 0 40 30\ncreate 4 0 0 20 20 0 255 0 0\n");
    ASSERT_EQ(Vesk("export " + s / "p.vsk " + s / "file.png").status, 0);
    const Result png = Vesk("export --format png " + s / "p.vsk -");
    EXPECT_EQ(png.status, 0);
    EXPECT_TRUE(png.out == ReadFile(s.dir / "file.png"));  // the same bytes as the file
    const Result jpg = Vesk("export --format JPG " + s / "p.vsk -");
    EXPECT_EQ(jpg.out.substr(0, 3), "\xFF\xD8\xFF");
    const Result failed = Vesk("export --format png " + s / "none.vsk -");
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.out.empty());
}

}  // namespace
