// The tool's conventions: help, version, usage errors and exit statuses,
// honest results and messages that say where.
#include <gtest/gtest.h>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

// Every way of asking for help, whether top-level, per command or through "help", must print a
// usage text that begins "usage: vesk " and lists the exit statuses, and must leave standard error
// empty.
TEST(VeskConventions, HelpGoesToStandardOutputWithStatusZero) {
    for (const char* args : {"--help", "-h", "help", "help batch", "run --help", "describe -h", "export --help",
                             "batch --help", "batch -h"}) {
        const Result r = Vesk(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out.rfind("usage: vesk ", 0), 0u) << args << ": " << r.out;
        EXPECT_NE(r.out.find("exit status:"), std::string::npos) << args;
        EXPECT_TRUE(r.err.empty()) << args;
    }
    // batch's own help must carry its row-range option, so it is not just the general text printed
    // again.
    EXPECT_NE(Vesk("batch --help").out.find("--rows FIRST-LAST"), std::string::npos);
    const Result v = Vesk("--version");
    EXPECT_EQ(v.status, 0);
    // The version output is exactly the name, a space, the version and one line break.
    EXPECT_EQ(v.out, std::string("vesk ") + "1.2.0\n");
}

TEST(VeskConventions, BadUsageIsAShortLineOnStandardErrorWithStatusTwo) {
    // Each string breaks the command line in one way: a missing or unknown command, missing or
    // extra operands, an unknown option, a format or extension the command refuses, or a value
    // that is not a number.
    for (const char* args : {"", "frobnicate", "run", "run a b", "run --nope -", "export p.vesk",
                             "export --format gif p.vesk -", "export p.vesk -", "export p.vesk out.gif",
                             "export --transparent p.vesk out.jpg", "export --format jpg p.vesk out.png", "describe",
                             "batch t.vsk d.csv", "batch --jobs x t d o.png", "help nothing", "--version extra"}) {
        const Result r = Vesk(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_NE(r.err.find("usage: vesk"), std::string::npos) << args << ": " << r.err;
        // At most three line breaks keep a usage error to a short message instead of the full
        // help.
        EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 3) << args;
    }
}

TEST(VeskConventions, AFailedRunWritesNothingUnlessAskedToKeepGoing) {
    Scratch s("failed");
    WriteFile(s.dir / "old.vesk", "kept");
    WriteFile(s.dir / "old.png", "kept");
    // The script fails when it runs, so every run below ends with status 1.
    const std::string broken = "canvas 0 0 50 50\ntext a\nmove 5\n";
    // A failed run must leave an existing file's content untouched and must not create a file that
    // was not there before.
    EXPECT_EQ(Vesk("run --save " + s / "old.vesk -", broken).status, 1);
    EXPECT_EQ(ReadFile(s.dir / "old.vesk"), "kept");
    EXPECT_EQ(Vesk("run --save " + s / "new.vesk -", broken).status, 1);
    EXPECT_FALSE(fs::exists(s.dir / "new.vesk"));
    WriteFile(s.dir / "broken.vsk", broken);
    EXPECT_EQ(Vesk("export " + s / "broken.vsk " + s / "old.png").status, 1);
    EXPECT_EQ(ReadFile(s.dir / "old.png"), "kept");
    EXPECT_EQ(Vesk("export " + s / "broken.vsk " + s / "new.png").status, 1);
    EXPECT_FALSE(fs::exists(s.dir / "new.png"));

    // With --keep-going the output is still written, but the status stays 1 to report the failure.
    EXPECT_EQ(Vesk("run --keep-going --save " + s / "new.vesk -", broken).status, 1);
    EXPECT_TRUE(fs::exists(s.dir / "new.vesk"));
    EXPECT_EQ(Vesk("export --keep-going " + s / "broken.vsk " + s / "old.png").status, 1);
    EXPECT_NE(ReadFile(s.dir / "old.png"), "kept");
}

TEST(VeskConventions, DroppedLinesAndMissingPicturesAreWarnedWhereTheyAre) {
    Scratch s("dropped");
    ASSERT_TRUE(MakePicture(s.dir, "pic.png"));
    // A plain text project: the filter drops the missing picture with its lines.
    WriteFile(s.dir / "plain.vsk", "canvas 0 0 100 50\nload gone.png\nmove 3 3\nload pic.png\nmove 9 9\n");
    const Result plain = Vesk("describe --keep-going plain.vsk", "", s.dir.string());
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("plain.vsk:2: \"load gone.png\" left out"), std::string::npos) << plain.err;
    EXPECT_NE(plain.err.find("plain.vsk:3: \"move 3 3\" left out"), std::string::npos) << plain.err;
    EXPECT_EQ(plain.err.find("plain.vsk:5"), std::string::npos) << plain.err;
    EXPECT_NE(plain.out.find("load pic.png\nmove 9 9\n"), std::string::npos) << plain.out;
    // A picture that is there but is no picture, in a script run.
    WriteFile(s.dir / "fake.png", "not a picture");
    // A script read from standard input is named "-" in its messages, so this case reads "-:2".
    const Result run = Vesk("run -", "canvas 0 0 9 9\nload fake.png\n", s.dir.string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("-:2: no picture added: \"load fake.png\""), std::string::npos) << run.err;
    // The editor's repeat rule drops the second of two equal lines: not a failure.
    EXPECT_EQ(Vesk("run --interactive -", "load pic.png\nload pic.png\n", s.dir.string()).status, 0);
    // A package whose picture is gone from disk still opens exactly: the block is used.
    ASSERT_EQ(Vesk("run --save p.vesk -", "canvas 0 0 30 30\nload pic.png\n", s.dir.string()).status, 0);
    // The picture is removed only after the package is saved, so the export below can succeed only
    // from what the package holds.
    fs::remove(s.dir / "pic.png");
    EXPECT_EQ(Vesk("export p.vesk again.png", "", s.dir.string()).status, 0);
}

TEST(VeskConventions, RelativePicturesAreFoundBesideTheScript) {
    Scratch s("relative");
    ASSERT_TRUE(MakePicture(s.dir, "art/pic.png"));
    WriteFile(s.dir / "art/card.vsk", "canvas 0 0 40 40\nload pic.png\nmove 10 10\n");
    // From another folder: found beside the script; the line keeps the path
    // as written, the document names the file read.
    const Result r = Vesk("run --history --describe art/card.vsk", "", s.dir.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("load pic.png\nmove 10 10\n"), std::string::npos) << r.out;
    // The canonical form is used because the document names the resolved file by that absolute
    // path.
    const std::string read = (std::filesystem::canonical(s.dir / "art") / "pic.png").string();
    EXPECT_NE(r.out.find("load " + read + "\nmove 10 10\n"), std::string::npos) << r.out;
    EXPECT_EQ(Vesk("export art/card.vsk card.png", "", s.dir.string()).status, 0);
    // Standard input: the current folder.
    EXPECT_EQ(Vesk("run -", "load pic.png\n", s.dir.string()).status, 1);
    EXPECT_EQ(Vesk("run -", "load pic.png\n", (s.dir / "art").string()).status, 0);
    // An absolute path stays what it is.
    EXPECT_EQ(Vesk("run -", "load " + s / "art/pic.png" + "\n", "/").status, 0);
}

TEST(VeskConventions, TrailingEmptyLinesAreLineBreaksButEmptyLinesInsideFail) {
    Scratch s("trailing");
    // The script ends in CRLF breaks followed by two empty lines, and it must still run and export
    // cleanly.
    WriteFile(s.dir / "a.vsk", "canvas 0 0 40 40\r\ntext a\r\n\r\n\r\n");
    EXPECT_EQ(Vesk("run a.vsk", "", s.dir.string()).status, 0);
    EXPECT_EQ(Vesk("export a.vsk a.png", "", s.dir.string()).status, 0);
    const Result inside = Vesk("run -", "text a\n\ntext b\n");
    EXPECT_EQ(inside.status, 1);
    EXPECT_NE(inside.err.find("-:2: Empty command line"), std::string::npos) << inside.err;
}

}  // namespace
