// The command-line tool as a user runs it: a process, its output and status.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Process.h"

namespace {

// Runs `vesk <args>` with `input` on standard input; stderr goes to /dev/null.
Result Vesk(const std::string& args, const std::string& input = "") {
    // The folder name carries the process id, and each call in one process overwrites the same
    // stdin.txt before running, so input from an earlier call never leaks into a later one.
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "stdin.txt";
    std::ofstream(in, std::ios::binary) << input;
    // Arguments are pasted in unquoted, so every path these tests pass must be free of spaces.
    // Standard error goes to /dev/null, so only what vesk prints on standard output can be
    // compared.
    return Capture(std::string(VESK_BIN_DIR) + "/vesk " + args + " < " + in.string() + " 2>/dev/null");
}

TEST(VeskRun, ReplaysAndDescribes) {
    // The input mixes a CRLF line with plain LF lines. The expected description starts with the
    // default canvas line and gives the create its own "move 10 10" line. The trailing "select -1"
    // leaves no line of its own.
    const Result r = Vesk("run --describe -", "create 4 10 10 110 60 0 255 0 0\r\nrot 30\nselect -1\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "canvas 0 0 750 175\ncreate 4 10 10 110 60 0 255 0 0\nmove 10 10\nrot 30\n");
}

// "move 5" lacks its second number while "text a" is selected, so it is abandoned. A run without
// --interactive then stops with status 1, before "text b" ever runs.
TEST(VeskRun, AbandonedLineEndsANonInteractiveRun) {
    const Result r = Vesk("run --describe -", "text a\nmove 5\ntext b\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("text a"), std::string::npos);
    EXPECT_EQ(r.out.find("text b"), std::string::npos);
}

// With --interactive the abandoned "move 5" is skipped and the run ends with status 0. The history
// printed before the first "canvas" keeps a single "text a" and only "opacity 60", yet both "hide"
// lines.
TEST(VeskRun, InteractiveRunKeepsGoingAndRecords) {
    const Result r = Vesk("run --interactive --history --describe -",
                          "text a\nmove 5\ntext a\nopacity 40\nopacity 60\nhide\nhide\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find("canvas")), "text a\nopacity 60\nhide\nhide\n");
    // The description after the history must also carry the last opacity, so the search starts at
    // the "canvas" line.
    EXPECT_NE(r.out.find("opacity 60\n", r.out.find("canvas")), std::string::npos);
}

// --save is given the name without an extension, and describe then reads "banner.vesk", so the
// saved file is expected under that name.
TEST(VeskRun, SavesAndDescribesAProject) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-cli-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string project = (dir / "banner").string();
    const Result saved = Vesk("run --save " + project + " -", "text Hello\nmove 40 30\nrot 10\n");
    ASSERT_EQ(saved.status, 0);
    const Result described = Vesk("describe " + project + ".vesk");
    EXPECT_EQ(described.status, 0);
    // 48 is the exact length of the expected text: 19 + 11 + 11 + 7 characters for its four lines.
    // Anything described after them is not compared.
    EXPECT_EQ(described.out.substr(0, 48), "canvas 0 0 750 175\ntext Hello\nmove 40 30\nrot 10\n");
    // A file that is not a package and a file that does not exist both fail with status 1, not the
    // usage status 2.
    std::ofstream(dir / "bad.vesk", std::ios::binary) << "garbage that is no package";
    EXPECT_EQ(Vesk("describe " + (dir / "bad.vesk").string()).status, 1);
    EXPECT_EQ(Vesk("describe " + (dir / "none.vesk").string()).status, 1);
    std::filesystem::remove_all(dir);
}

TEST(VeskExport, WritesTheThreeExports) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk-cli-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string project = (dir / "p.vesk").string();
    ASSERT_EQ(Vesk("run --save " + project + " -", "canvas 0 0 300 100\ncreate 4 10 10 60 40 0 255 0 0\n").status, 0);
    for (const char* out : {"a.png", "b.jpg"}) {
        EXPECT_EQ(Vesk("export " + project + " " + (dir / out).string()).status, 0) << out;
        EXPECT_GT(std::filesystem::file_size(dir / out), 0u);
    }
    // A transparent PNG export is expected to also leave an HTML file with the same stem beside
    // it.
    EXPECT_EQ(Vesk("export --transparent " + project + " " + (dir / "t.png").string()).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "t.html"));
    // An unsupported format and a transparent JPEG are refused with status 2. A missing output
    // folder or a missing project only has to fail with some nonzero status.
    EXPECT_EQ(Vesk("export " + project + " " + (dir / "x.gif").string()).status, 2);
    EXPECT_EQ(Vesk("export --transparent " + project + " " + (dir / "x.jpg").string()).status, 2);
    EXPECT_NE(Vesk("export " + project + " " + (dir / "missing" / "a.png").string()).status, 0);
    EXPECT_NE(Vesk("export " + (dir / "none.vesk").string() + " " + (dir / "n.png").string()).status, 0);
    std::filesystem::remove_all(dir);
}

// Status 2 marks bad usage: no verb, an unknown verb, or "run" without a script. Status 1 marks a
// script that cannot be read, here a missing path or a folder.
TEST(VeskRun, BadUsage) {
    EXPECT_EQ(Vesk("").status, 2);
    EXPECT_EQ(Vesk("frobnicate").status, 2);
    EXPECT_EQ(Vesk("run").status, 2);
    EXPECT_EQ(Vesk("run /no/such/script").status, 1);
    EXPECT_EQ(Vesk("run --describe " + std::filesystem::temp_directory_path().string()).status, 1);  // a folder
}

}  // namespace
