// vesk run, describe and export: replaying, recording, saving, rendering.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Vesk.h"

namespace {

using namespace vesk::test;

TEST(VeskRun, ReplaysAndDescribes) {
    // The input mixes CR LF and LF endings.
    const Result r = Vesk("run --describe -", "create 4 10 10 110 60 0 255 0 0\r\nrot 30\nselect -1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The description opens with "canvas 0 0 750 175", as the script names no canvas, and gives
    // the created shape's place as "move 10 10". "select -1" leaves no line of its own.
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

// With --interactive the run goes on past the failed line but still exits 1.
TEST(VeskRun, InteractiveRunKeepsGoingRecordsAndStillFails) {
    const Result r = Vesk("run --interactive --history --describe -",
                          "text a\nmove 5\ntext a\nopacity 40\nopacity 60\nhide\nhide\n");
    EXPECT_EQ(r.status, 1);  // "move 5" was abandoned
    // The history, everything before "canvas", drops the repeated "text a" and keeps only the last
    // of the two opacities, yet lists both "hide" lines.
    EXPECT_EQ(r.out.substr(0, r.out.find("canvas")), "text a\nopacity 60\nhide\nhide\n");
    EXPECT_NE(r.out.find("opacity 60\n", r.out.find("canvas")), std::string::npos);
    EXPECT_NE(r.err.find("-:2: "), std::string::npos) << r.err;
    // A repeated text with a valid move exits 0, so the repeat alone is never a failure.
    EXPECT_EQ(Vesk("run --interactive -", "text a\ntext a\nmove 4 4\n").status, 0);
}

TEST(VeskRun, HistoryWithoutInteractiveListsTheLinesTheReplayExecuted) {
    // Here the history lists every executed line, the duplicate text and both opacities included.
    const Result r = Vesk("run --history -", "text a\ntext a\nopacity 40\nopacity 60\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "text a\ntext a\nopacity 40\nopacity 60\n");  // no editing rules in a replay
}

TEST(VeskRun, SavesAndDescribesAProject) {
    Scratch s("save");
    const std::string project = s / "banner";
    // --save is given "banner" without an extension, and the saved project is then found as
    // banner.vesk.
    const Result saved = Vesk("run --save " + project + " -", "text Hello\nmove 40 30\nrot 10\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Result described = Vesk("describe " + project + ".vesk");
    EXPECT_EQ(described.status, 0);
    // The literal is exactly 65 bytes (19 + 11 + 11 + 17 + 7), so the whole expected head is
    // compared and anything after it is ignored. The description inserts a "style 0 0 0 0 0 " line
    // for the text.
    EXPECT_EQ(described.out.substr(0, 65), "canvas 0 0 750 175\ntext Hello\nmove 40 30\nstyle 0 0 0 0 0 \nrot 10\n");
    WriteFile(s.dir / "bad.vesk", "garbage that is no package");
    EXPECT_EQ(Vesk("describe " + s / "bad.vesk").status, 1);
    const Result none = Vesk("describe " + s / "none.vesk");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find(s / "none.vesk: no such project"), std::string::npos) << none.err;
}

TEST(VeskRun, ASaveThatFailsSaysSoAndFails) {
    Scratch s("save-fails");
    // A save into a folder that does not exist fails with status 1 and a message naming the path,
    // and it does not create the folder.
    const Result r = Vesk("run --save " + s / "no-such-folder/p.vesk -", "text Hello\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vesk: Cannot save the project: " + s / "no-such-folder/p.vesk"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "no-such-folder"));
}

// A folder, a FIFO or a device is named as what it is, and never read from
// (reading a FIFO without a writer would wait for ever).
TEST(VeskDescribe, WhatIsNoFileIsNamedSo) {
    Scratch s("not-a-file");
    ASSERT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(s.dir / "folder");
    // /dev/null stands for a device. Each of the three paths is tried with describe and with
    // export, and export must never create out.png.
    for (const std::string& path : {s / "folder", s / "fifo", std::string("/dev/null")}) {
        for (const std::string& command : {"describe " + path, "export " + path + " " + s / "out.png"}) {
            const Result r = Vesk(command);
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_NE(r.err.find(path + ": not a regular file"), std::string::npos) << r.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(s.dir / "out.png"));
}

// "-" reads the project from standard input: a plain text project (its
// pictures found in the current folder) or a package (its pictures from the
// package), exactly as from a file; messages name it "-".
TEST(VeskExport, StandardInputHoldsTheProject) {
    Scratch s("stdin-project");
    // Reference pictures are made first, script.png from the script file and package.png from the
    // saved package, so the standard-input exports can be compared byte for byte.
    ASSERT_TRUE(MakePicture(s.dir, "red.png"));
    const std::string script = "canvas 0 0 60 40\nload red.png\nmove 5 5\ntext Hi\nmove 30 10\n";
    WriteFile(s.dir / "p.vsk", script);
    ASSERT_EQ(Vesk("run --save p.vesk p.vsk", "", s.dir.string()).status, 0);
    ASSERT_EQ(Vesk("export p.vsk script.png", "", s.dir.string()).status, 0);
    ASSERT_EQ(Vesk("export p.vesk package.png", "", s.dir.string()).status, 0);
    const Result plain = Vesk("export - plain.png", script, s.dir.string());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(ReadFile(s.dir / "plain.png") == ReadFile(s.dir / "script.png"));
    // With red.png gone, only the copy stored inside the package can supply the picture. The later
    // export of the plain script from standard input then has no picture to load.
    std::filesystem::remove(s.dir / "red.png");  // the package keeps it
    const std::string package = ReadFile(s.dir / "p.vesk");
    // "- -" reads standard input and writes to standard output, so --format has to name the
    // format.
    const Result packed = Vesk("export --format png - -", package, s.dir.string());
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_TRUE(packed.out == ReadFile(s.dir / "package.png"));
    const Result described = Vesk("describe -", package);
    EXPECT_EQ(described.status, 0) << described.err;
    EXPECT_EQ(described.out, Vesk("describe p.vesk", "", s.dir.string()).out);

    const Result missing = Vesk("export - gone.png", script, s.dir.string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("-:2: \"load red.png\" left out"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("gone.png not written: the project on standard input is not exactly"), std::string::npos)
        << missing.err;
    // Cutting the last 3 bytes off the package makes it damaged.
    const Result damaged = Vesk("describe -", package.substr(0, package.size() - 3));
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("-: Cannot open the project: -: the project file is damaged"), std::string::npos)
        << damaged.err;
    // Closed, standard input reads as empty (not from what the process opened next).
    for (const char* input : {"", " <&-"}) {
        const Result empty = Vesk(std::string("describe -") + input, "");
        EXPECT_EQ(empty.status, 1) << input;
        EXPECT_NE(empty.err.find("-: Cannot open the project: -: the file is too short"), std::string::npos)
            << empty.err;
    }
}

TEST(VeskRun, APackageSavedFromAScriptShowsThePictureTheScriptFound) {
    Scratch s("found");
    ASSERT_TRUE(MakePicture(s.dir, "sub/pic.png"));
    // The script loads pic.png relative to its own folder, sub.
    WriteFile(s.dir / "sub/script.txt", "canvas 0 0 40 30\nload pic.png\nmove 5 5\n");
    // Another pic.png where the package is opened, which must not take its place.
    WriteFile(s.dir / "work/pic.png.vsk", "canvas 0 0 30 10\ncreate 4 0 0 30 10 0 16711680 0 0\n");
    ASSERT_EQ(Vesk("export pic.png.vsk pic.png", "", s / "work").status, 0);
    // Saved from work, the package records the canonical path of sub/pic.png rather than the
    // work/pic.png that sits beside it.
    ASSERT_EQ(Vesk("run --save out.vesk ../sub/script.txt", "", s / "work").status, 0);
    const Result described = Vesk("describe out.vesk", "", s / "work");
    EXPECT_NE(described.out.find("\nload " + (std::filesystem::canonical(s.dir / "sub") / "pic.png").string() + "\n"),
              std::string::npos)
        << described.out;
    ASSERT_EQ(Vesk("export out.vesk package.png", "", s / "work").status, 0);
    ASSERT_EQ(Vesk("export script.txt script.png", "", s / "sub").status, 0);
    // The package rendered from work must match the script rendered in sub.
    EXPECT_TRUE(ReadFile(s.dir / "work/package.png") == ReadFile(s.dir / "sub/script.png"));
}

TEST(VeskExport, WritesTheThreeExports) {
    Scratch s("export");
    const std::string project = s / "p.vesk";
    ASSERT_EQ(Vesk("run --save " + project + " -", "canvas 0 0 300 100\ncreate 4 10 10 60 40 0 255 0 0\n").status, 0);
    // Extensions choose the format regardless of case.
    for (const char* out : {"a.png", "b.jpg", "c.JPEG", "d.PNG"}) {
        EXPECT_EQ(Vesk("export " + project + " " + s / out).status, 0) << out;
        EXPECT_GT(std::filesystem::file_size(s.dir / out), 0u);
    }
    // JPEG files start with bytes FF D8 FF, and PNG files carry "PNG" at bytes 1 to 3.
    EXPECT_EQ(ReadFile(s.dir / "b.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ReadFile(s.dir / "c.JPEG").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(ReadFile(s.dir / "d.PNG").substr(1, 3), "PNG");
    EXPECT_EQ(Vesk("export --transparent " + project + " " + s / "t.png").status, 0);
    // Exporting with --transparent also writes a t.html beside t.png.
    EXPECT_TRUE(std::filesystem::exists(s.dir / "t.html"));
    // A missing output folder or a missing project both fail, and neither leaves an output file
    // behind.
    EXPECT_NE(Vesk("export " + project + " " + s / "missing/a.png").status, 0);
    EXPECT_NE(Vesk("export " + s / "none.vesk" + " " + s / "n.png").status, 0);
    EXPECT_FALSE(std::filesystem::exists(s.dir / "n.png"));
}

TEST(VeskExport, StandardOutputTakesTheFormatGiven) {
    Scratch s("stdout");
    WriteFile(s.dir / "p.vsk", "canvas 0 0 40 30\ncreate 4 0 0 20 20 0 255 0 0\n");
    ASSERT_EQ(Vesk("export " + s / "p.vsk " + s / "file.png").status, 0);
    // An output of "-" sends the picture to standard output, byte for byte the same as the file.
    const Result png = Vesk("export --format png " + s / "p.vsk -");
    EXPECT_EQ(png.status, 0);
    EXPECT_TRUE(png.out == ReadFile(s.dir / "file.png"));  // the same bytes as the file
    // The format name is accepted in upper case too.
    const Result jpg = Vesk("export --format JPG " + s / "p.vsk -");
    EXPECT_EQ(jpg.out.substr(0, 3), "\xFF\xD8\xFF");
    const Result failed = Vesk("export --format png " + s / "none.vsk -");
    EXPECT_EQ(failed.status, 1);
    // A failed export writes nothing to standard output.
    EXPECT_TRUE(failed.out.empty());
}

}  // namespace
