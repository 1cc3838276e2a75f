// vesk batch as a user runs it: placeholders, CSV rows, output names,
// failures per row, slices, and outputs identical to a plain export.
#include <gtest/gtest.h>
#include <cstdio>

#include <sys/resource.h>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

// A small banner with a text, a colour and a picture from each row.
const char* const kTemplate =
    "canvas 0 0 240 80\n"
    "create 4 0 0 240 80 0 {{colour}} 0 0\n"
    "load {{picture}}\n"
    "move 170 10\n"
    "text {{name}}\n"
    "move 10 20\n"
    "style 24 0 1 0 0 DejaVu_Sans\n";

// Each test works in its own scratch directory, named after the test. SetUp makes two PNGs by
// exporting tiny scripts with vesk, so the template's load lines find real pictures, and a failed
// export stops the test there.
struct BatchFixture : ::testing::Test {
    Scratch s{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override {
        // Two pictures beside the template, made by vesk itself.
        WriteFile(s.dir / "dot.vsk", "canvas 0 0 40 40\ncreate 6 0 0 40 40 0 65535 0 0\n");
        WriteFile(s.dir / "box.vsk", "canvas 0 0 50 30\ncreate 4 0 0 50 30 255 16711680 3 6\n");
        ASSERT_EQ(Vesk("export dot.vsk dot.png", "", s.dir.string()).status, 0);
        ASSERT_EQ(Vesk("export box.vsk box.png", "", s.dir.string()).status, 0);
        // The template comes last, once the pictures it loads exist.
        WriteFile(s.dir / "t.vsk", kTemplate);
    }
    // Every run gets the scratch directory as its third argument, the same one the files are
    // written to, so relative names in scripts and command lines mean files there.
    Result Batch(const std::string& args) { return Vesk("batch " + args, "", s.dir.string()); }
};

TEST_F(BatchFixture, EachOutputIsTheExportOfTheTemplateFilledInByHand) {
    // A UTF-8 byte order mark and CRLF line ends, while the outputs are compared with exports
    // filled in without either.
    std::string csv = "\xEF\xBB\xBFname,colour,picture\r\n";
    // The second row quotes a field holding a comma and doubled quotes; the last keeps leading and
    // doubled spaces and writes its colour as $FF00FF.
    const std::vector<std::array<std::string, 3>> rows{
        {"Ann", "255", "dot.png"},
        {"\"Bob \"\"the\"\" Builder, Jr.\"", "65280", "box.png"},
        {"Zoë Ünal", "16711680", "dot.png"},
        {"  spaced  out", "$FF00FF", "box.png"},
    };
    for (const auto& r : rows) csv += r[0] + "," + r[1] + "," + r[2] + "\r\n";
    WriteFile(s.dir / "d.csv", csv);
    const Result r = Batch("--jobs 2 t.vsk d.csv 'out/{row}-{picture}.png'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The summary goes to standard error.
    EXPECT_NE(r.err.find("4/4 rendered, 0 failed"), std::string::npos) << r.err;
    // The fields as CSV reads them: outer quotes dropped, each doubled quote made one, spaces
    // kept.
    const std::vector<std::string> names{"Ann", "Bob \"the\" Builder, Jr.", "Zoë Ünal", "  spaced  out"};
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string script = kTemplate;
        // Each placeholder appears once in the template, so a single replace at its first place
        // fills it.
        for (const auto& [key, value] :
             {std::pair{"{{name}}", names[i]}, {"{{colour}}", rows[i][1]}, {"{{picture}}", rows[i][2]}})
            script.replace(script.find(key), std::string(key).size(), value);
        WriteFile(s.dir / "byhand.vsk", script);
        ASSERT_EQ(Vesk("export byhand.vsk byhand.png", "", s.dir.string()).status, 0);
        // With four rows the numbers have one digit, and {picture} keeps its .png, giving names
        // such as out/1-dot.png.png.
        const std::string out = "out/" + std::to_string(i + 1) + "-" + rows[i][2] + ".png";
        EXPECT_TRUE(fs::exists(s.dir / out)) << out;
        // Byte for byte: batch renders a row exactly as export renders the filled-in script.
        EXPECT_TRUE(ReadFile(s.dir / out) == ReadFile(s.dir / "byhand.png")) << out;
    }
}

// Web colours and a picture's fit, focus and corners come from the columns:
// each row is the export of the same lines with the numbers written in.
TEST_F(BatchFixture, ColumnsFeedWebColoursAndHowAPictureFitsItsBox) {
    WriteFile(s.dir / "fit.vsk",
              "canvas 0 0 120 80\ncreate 4 0 0 120 80 0 {{colour}} 0 0\nload box.png\nmove 10 10\nsize 60 60\n"
              "fit {{fit}} {{x}} {{y}}\ncorners {{corners}}\n");
    // #ff8800 and #00FF00 reach the script as 35071 and 65280, that is 0x0088FF and 0x00FF00, the
    // red part in the low byte.
    WriteFile(s.dir / "d.csv", "colour,fit,x,y,corners\n#ff8800,2,0,50,-1\n#00FF00,1,50,50,8\n");
    const Result r = Batch("fit.vsk d.csv 'out/{row}.png'");
    ASSERT_EQ(r.status, 0) << r.err;
    const char* byHand[] = {
        "canvas 0 0 120 80\ncreate 4 0 0 120 80 0 35071 0 0\nload box.png\nmove 10 10\nsize 60 60\nfit 2 0 50\n"
        "corners -1\n",
        "canvas 0 0 120 80\ncreate 4 0 0 120 80 0 65280 0 0\nload box.png\nmove 10 10\nsize 60 60\nfit 1 50 50\n"
        "corners 8\n",
    };
    // The same banner without fit or corners, to show that those columns change the output.
    const std::string plain =
        "canvas 0 0 120 80\ncreate 4 0 0 120 80 0 35071 0 0\nload box.png\nmove 10 10\nsize 60 60\n";
    WriteFile(s.dir / "plain.vsk", plain);
    ASSERT_EQ(Vesk("export plain.vsk plain.png", "", s.dir.string()).status, 0);
    for (int i = 0; i < 2; ++i) {
        WriteFile(s.dir / "byhand.vsk", byHand[i]);
        ASSERT_EQ(Vesk("export byhand.vsk byhand.png", "", s.dir.string()).status, 0);
        const std::string out = "out/" + std::to_string(i + 1) + ".png";
        EXPECT_EQ(ReadFile(s.dir / out), ReadFile(s.dir / "byhand.png")) << out;
        // The fit shows: not the picture stretched to its box.
        EXPECT_NE(ReadFile(s.dir / out), ReadFile(s.dir / "plain.png")) << out;
    }
}

TEST_F(BatchFixture, ManyRowsInParallelMatchOneWorker) {
    std::string csv = "name,colour,picture\n";
    // Colours i * 9973 differ per row, and the pictures alternate: box on even rows, dot on odd
    // ones.
    for (int i = 0; i < 24; ++i)
        csv += "Row " + std::to_string(i) + "," + std::to_string(i * 9973) + (i % 2 ? ",dot.png\n" : ",box.png\n");
    WriteFile(s.dir / "d.csv", csv);
    // One worker, then four, into separate folders; both runs must succeed before any file is
    // compared.
    ASSERT_EQ(Batch("--jobs 1 t.vsk d.csv 'one/{row}.jpg'").status, 0);
    ASSERT_EQ(Batch("--jobs 4 t.vsk d.csv 'four/{row}.jpg'").status, 0);
    for (int i = 1; i <= 24; ++i) {
        char name[16];
        // With 24 rows every row number is written with two digits, 1 as 01.
        std::snprintf(name, sizeof name, "%02d.jpg", i);
        ASSERT_TRUE(fs::exists(s.dir / "one" / name)) << name;
        EXPECT_TRUE(ReadFile(s.dir / "one" / name) == ReadFile(s.dir / "four" / name)) << name;
    }
}

// A PNG large enough to be compressed in pieces is the same file from a run
// of many rows, from a slice of one row and from a plain export, whatever
// the threads each of them compresses on.
TEST_F(BatchFixture, LargePngsAreTheSameFileFromAnyRunSliceOrExport) {
    const std::string large = "canvas 0 0 600 200\ncreate 6 10 10 590 190 0 {{colour}} 0 0\ntext {{name}}\n";
    WriteFile(s.dir / "large.vsk", large);
    WriteFile(s.dir / "d.csv", "name,colour\nFirst,255\nSecond,65280\nThird,16711680\n");
    ASSERT_EQ(Batch("--jobs 2 large.vsk d.csv 'all/{row}.png'").status, 0);
    // --rows 2 renders the second row alone, still named 2.png.
    ASSERT_EQ(Batch("--rows 2 large.vsk d.csv 'slice/{row}.png'").status, 0);
    std::string byHand = large;
    // 10 and 8 are the lengths of {{colour}} and {{name}}.
    byHand.replace(byHand.find("{{colour}}"), 10, "65280");
    byHand.replace(byHand.find("{{name}}"), 8, "Second");
    WriteFile(s.dir / "second.vsk", byHand);
    ASSERT_EQ(Vesk("export second.vsk second.png", "", s.dir.string()).status, 0);
    const std::string exported = ReadFile(s.dir / "second.png");
    // Guards the premise that the file is large, not only that the copies match.
    EXPECT_GT(exported.size(), 1000u);
    EXPECT_TRUE(ReadFile(s.dir / "all/2.png") == exported);
    EXPECT_TRUE(ReadFile(s.dir / "slice/2.png") == exported);
}

TEST_F(BatchFixture, AFailingRowIsReportedWhereItIsAndTheOthersRender) {
    WriteFile(s.dir / "d.csv",
              "name,colour,picture\n"
              "Ann,255,dot.png\n"
              "Bo,\"two\nlines\",dot.png\n"  // line 3: a value that would break its line
              "Cy,0,gone.png\n"              // line 5: its picture is missing
              "Di,0\n"                       // line 6: a field short
              "Ed,0,box.png\n"
              "Fa,0,box.png,\n");  // line 8: a field too many

    const Result r = Batch("t.vsk d.csv 'out/{name}.png'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("d.csv:3: row 2: t.vsk:2: the value of \"colour\" holds a line break"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("d.csv:5: row 3: t.vsk:3: \"load gone.png\" left out"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("d.csv:6: row 4: the row has 2 fields, the header names 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("d.csv:8: row 6: the row has 4 fields, the header names 3"), std::string::npos) << r.err;
    // Only Ann and Ed render, and the run ends with status 1.
    EXPECT_NE(r.err.find("2/6 rendered, 4 failed"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(s.dir / "out/Ann.png"));
    EXPECT_TRUE(fs::exists(s.dir / "out/Ed.png"));
    EXPECT_FALSE(fs::exists(s.dir / "out/Cy.png"));
    EXPECT_FALSE(fs::exists(s.dir / "out/Fa.png"));
    // --keep-going still ends with 1, but writes what Cy's row could render.
    EXPECT_EQ(Batch("--keep-going t.vsk d.csv 'out/{name}.png'").status, 1);
    EXPECT_TRUE(fs::exists(s.dir / "out/Cy.png"));  // the partial result, on request

    WriteFile(s.dir / "typo.vsk", "canvas 0 0 9 9\ntext {{nmae}}\n");
    const Result typo = Batch("typo.vsk d.csv 'typo/{row}.png'");
    EXPECT_EQ(typo.status, 1);
    EXPECT_NE(typo.err.find("d.csv:2: row 1: typo.vsk:2: {{nmae}} names no column"), std::string::npos) << typo.err;
}

// A comment's placeholders are not filled: a column it names need not
// exist, and the row renders as the template without the comment would.
// The output pattern takes {{column}} as the template writes it.
TEST_F(BatchFixture, CommentsStayAndDoubledBracesNameOutputs) {
    std::string commented = kTemplate;
    // The comment gets its own line before the text line and names {{nickname}}, which no column
    // has.
    commented.insert(commented.find("text "), "# write {{name}} here, not {{nickname}}\n");
    WriteFile(s.dir / "c.vsk", commented);
    WriteFile(s.dir / "d.csv", "name,colour,picture\nAnn,255,dot.png\n");
    // Doubled braces in the output pattern act like single ones: Ann in row 1 gives out/Ann-1.png.
    const Result r = Batch("c.vsk d.csv 'out/{{name}}-{{row}}.png'");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Batch("t.vsk d.csv 'plain/{name}.png'").status, 0);
    EXPECT_TRUE(ReadFile(s.dir / "out/Ann-1.png") == ReadFile(s.dir / "plain/Ann.png"));
}

TEST_F(BatchFixture, OutputNamesAreCheckedBeforeAnythingIsRendered) {
    WriteFile(s.dir / "d.csv", "name,colour,picture\nAnn,1,dot.png\nBob,2,dot.png\n");
    // Both rows load dot.png, so {picture} gives both the same name.
    const Result same = Batch("t.vsk d.csv 'out/{picture}.png'");
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.err.find("d.csv:3: row 2: would write"), std::string::npos) << same.err;
    EXPECT_NE(same.err.find("as row 1 does"), std::string::npos);
    // No out folder at all: the clash stops the job before the first row renders.
    EXPECT_FALSE(fs::exists(s.dir / "out"));
    // Status 2 for a bad command line: a pattern naming no column, a .gif output, --transparent
    // with a .jpg, no workers, a range running backwards, no pattern. A missing CSV gives 1.
    EXPECT_EQ(Batch("t.vsk d.csv 'out/{nope}.png'").status, 2);
    EXPECT_EQ(Batch("t.vsk d.csv 'out/{row}.gif'").status, 2);
    EXPECT_EQ(Batch("--transparent t.vsk d.csv 'out/{row}.jpg'").status, 2);
    EXPECT_EQ(Batch("--jobs 0 t.vsk d.csv 'out/{row}.png'").status, 2);
    EXPECT_EQ(Batch("--rows 3-1 t.vsk d.csv 'out/{row}.png'").status, 2);
    EXPECT_EQ(Batch("t.vsk d.csv").status, 2);
    EXPECT_EQ(Batch("t.vsk none.csv 'out/{row}.png'").status, 1);
    fs::create_directories(s.dir / "folder");
    // A folder given as the template or as the CSV is refused by name.
    for (const char* args : {"folder d.csv 'out/{row}.png'", "t.vsk folder 'out/{row}.png'"}) {
        const Result folder = Batch(args);
        EXPECT_EQ(folder.status, 1) << args;
        EXPECT_NE(folder.err.find("folder: not a regular file"), std::string::npos) << folder.err;
    }
    // A name that climbs out of the output folder fails, and nothing appears where it points.
    WriteFile(s.dir / "slash.csv", "name\n../escape\n");
    const Result slash = Batch("t.vsk slash.csv 'out/{name}.png'");
    EXPECT_EQ(slash.status, 1);
    EXPECT_FALSE(fs::exists(s.dir / "escape.png"));
}

TEST_F(BatchFixture, SlicesKeepTheirRowNumbersAndMakeTheWholeTogether) {
    std::string csv = "name,colour,picture\n";
    // Twelve rows, n1 to n12: the numbers take two digits, 4 as 04.
    for (int i = 1; i <= 12; ++i) csv.append("n").append(std::to_string(i)).append(",0,dot.png\n");
    WriteFile(s.dir / "d.csv", csv);
    ASSERT_EQ(Batch("--rows 1-5 t.vsk d.csv 'out/{row}.png'").status, 0);
    // 6- runs from row 6 to the last, so with 1-5 it fills out/ with all twelve files.
    ASSERT_EQ(Batch("--rows 6- t.vsk d.csv 'out/{row}.png'").status, 0);
    ASSERT_EQ(Batch("--rows 11 t.vsk d.csv 'only/{row}-{name}.png'").status, 0);
    const Result one = Batch("--rows 4-4 t.vsk d.csv 'four/{row}.png'");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.err.find("1/1 rendered"), std::string::npos) << one.err;
    EXPECT_TRUE(fs::exists(s.dir / "four/04.png"));
    size_t files = 0;
    // Counts .png entries only.
    for (const auto& f : fs::directory_iterator(s.dir / "out")) files += f.path().extension() == ".png";
    EXPECT_EQ(files, 12u);
    EXPECT_TRUE(fs::exists(s.dir / "out/06.png"));
    EXPECT_TRUE(fs::exists(s.dir / "only/11-n11.png"));
    // A range past the last row is no error: nothing renders and the status is 0.
    const Result beyond = Batch("--rows 50-60 t.vsk d.csv 'out/{row}.png'");
    EXPECT_EQ(beyond.status, 0);
    EXPECT_NE(beyond.err.find("0/0 rendered"), std::string::npos) << beyond.err;
}

TEST_F(BatchFixture, APackageTemplateKeepsItsPicturesAndTransparentRowsGetPages) {
    // A package keeps placeholders where its description keeps text: texts and picture paths.
    WriteFile(s.dir / "p.vsk",
              "canvas 0 0 120 60\nload dot.png\nmove 5 5\ntext {{name}}\nmove 50 10\n"
              "style 20 65280 0 0 0 DejaVu_Sans\n");
    // run --save stores the template as the package p.vesk.
    ASSERT_EQ(Vesk("run --save p.vesk p.vsk", "", s.dir.string()).status, 0);
    // The colour column fills no placeholder in this template and is accepted.
    WriteFile(s.dir / "d.csv", "name,colour\nHi,255\nYo,65280\n");
    fs::rename(s.dir / "dot.png", s.dir / "moved.png");  // the row takes the picture from the package
    // --transparent gives each row a page beside its image, Yo.html for Yo.png.
    const Result r = Batch("--transparent p.vesk d.csv 'out/{name}.png'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(s.dir / "out/Yo.html"));
    WriteFile(s.dir / "hand.vsk",
              "canvas 0 0 120 60\nload moved.png\nmove 5 5\ntext Yo\nmove 50 10\n"
              "style 20 65280 0 0 0 DejaVu_Sans\n");
    ASSERT_EQ(Vesk("export --transparent hand.vsk hand.png", "", s.dir.string()).status, 0);
    // The picture from the package renders as moved.png does, byte for byte.
    EXPECT_TRUE(ReadFile(s.dir / "out/Yo.png") == ReadFile(s.dir / "hand.png"));
    // A damaged package stops the job at once, naming the template.
    std::string damaged = ReadFile(s.dir / "p.vesk");
    // The package without its last 10 bytes.
    WriteFile(s.dir / "damaged.vesk", damaged.substr(0, damaged.size() - 10));
    const Result r2 = Batch("damaged.vesk d.csv 'dmg/{name}.png'");
    EXPECT_EQ(r2.status, 1);
    EXPECT_NE(r2.err.find("damaged.vesk: the project file is damaged"), std::string::npos) << r2.err;
    // Nothing is written for a damaged template.
    EXPECT_FALSE(fs::exists(s.dir / "dmg"));
}

TEST_F(BatchFixture, ProgressShowsOnATerminalOnly) {
    WriteFile(s.dir / "d.csv", "name,colour,picture\nAnn,1,dot.png\nBob,2,dot.png\n");
    // Standard error is not a terminal here, so only the summary line appears.
    const Result piped = Batch("t.vsk d.csv 'out/{row}.png'");
    EXPECT_EQ(piped.err, "vesk: 2/2 rendered, 0 failed\n");  // only the summary
    if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "no script(1) to give vesk a terminal";
    // script(1) runs vesk on a pseudo-terminal and passes what it shows to its own output;
    // /dev/null takes the typescript file.
    const Result tty =
        Shell("script -qec \"vesk batch --jobs 1 t.vsk d.csv 'tty/{row}.png'\" /dev/null", "", s.dir.string());
    EXPECT_EQ(tty.status, 0);
    // A progress line starts with a carriage return and an erase to the end of the line, so the
    // next count overwrites it.
    EXPECT_NE(tty.out.find("\r\033[K1/2 rendered, 0 failed"), std::string::npos) << tty.out;
}

TEST_F(BatchFixture, MemoryDoesNotGrowWithTheRows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: peaks say nothing here";
#endif
    // The peak memory of the largest finished child process so far.
    auto peakKiB = [&](int rows) {
        std::string csv = "name,colour,picture\n";
        for (int i = 0; i < rows; ++i) csv.append("r").append(std::to_string(i)).append(",0,dot.png\n");
        WriteFile(s.dir / "m.csv", csv);
        EXPECT_EQ(Batch("--jobs 2 t.vsk m.csv 'mem/{row}.png'").status, 0);
        // RUSAGE_CHILDREN gives the largest peak among children already waited for, counting the
        // SetUp exports and the earlier run, so the second figure is never below the first; on
        // Linux it is in KiB.
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss;
    };
    const long few = peakKiB(10), many = peakKiB(400);
    // 400 rows may peak at most 20 MiB above 10 rows.
    EXPECT_LT(many, few + 20 * 1024) << few << " KiB for 10 rows, " << many << " KiB for 400";
}

}  // namespace
