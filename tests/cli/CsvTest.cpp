// The CSV reader and the batch placeholders, as tables of cases.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Csv.h"
#include "cli/Placeholders.h"

namespace {

using vesk::cli::Columns;
using vesk::cli::CsvReader;
using Rows = std::vector<std::vector<std::string>>;

struct Read {
    Rows rows;
    std::vector<size_t> lines;
    std::vector<std::string> errors;
};

Read ReadAll(const std::string& text) {
    std::istringstream in(text);
    CsvReader reader(in);
    CsvReader::Record r;
    Read out;
    while (reader.Next(r)) {
        out.rows.push_back(r.Fields);
        out.lines.push_back(r.Line);
        out.errors.push_back(r.Error);
    }
    return out;
}

TEST(Csv, ReadsRfc4180) {
    struct Case {
        std::string text;
        Rows rows;
    } cases[] = {
        {"a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},                   // CRLF, no final break
        {"\xEF\xBB\xBFname\nx\n", {{"name"}, {"x"}}},               // byte-order mark
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},  // commas and doubled quotes
        {"\"two\r\nlines\",x\n", {{"two\nlines", "x"}}},            // a break inside quotes
        {"a,,\n", {{"a", "", ""}}},                                 // empty fields
        {"a\n\n\r\nb\n", {{"a"}, {"b"}}},                           // empty lines skipped
        {"Éva, spaced ,\"\"\n", {{"Éva", " spaced ", ""}}},         // spaces and UTF-8 kept
        {"\xEF\xBB"
         "x\n",
         {{"\xEF\xBB"
           "x"}}},  // not a whole mark: data
    };
    for (const Case& c : cases) {
        const Read r = ReadAll(c.text);
        EXPECT_EQ(r.rows, c.rows) << c.text;
        for (const std::string& e : r.errors) EXPECT_EQ(e, "") << c.text;
    }
}

TEST(Csv, CountsLinesAndReportsBrokenRecords) {
    const Read r = ReadAll("h\n\"a\nb\"\nc\n\"x\"y,z\nlast\n\"open\n");
    ASSERT_EQ(r.rows.size(), 6u);
    EXPECT_EQ(r.lines, (std::vector<size_t>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(r.errors[3], "text after a closing quote");
    EXPECT_EQ(r.rows[3], (std::vector<std::string>{"x", "z"}));  // the reader goes on after it
    EXPECT_EQ(r.rows[4], std::vector<std::string>{"last"});
    EXPECT_NE(r.errors[5].find("never closed"), std::string::npos);
}

TEST(Csv, AHugeFieldFailsItsRowOnly) {
    const std::string big(vesk::cli::kMaxCsvRecordBytes + 10, 'x');
    const Read r = ReadAll("h\n" + big + "\nok\n");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_NE(r.errors[1].find("larger than"), std::string::npos);
    EXPECT_EQ(r.rows[2], std::vector<std::string>{"ok"});
    const Read commas = ReadAll("h\n" + std::string(vesk::cli::kMaxCsvRecordBytes / 8, ',') + "\nok\n");
    EXPECT_NE(commas.errors[1].find("larger than"), std::string::npos);
    EXPECT_LE(commas.rows[1].size() * sizeof(std::string), vesk::cli::kMaxCsvRecordBytes);
    EXPECT_EQ(commas.rows[2], std::vector<std::string>{"ok"});
}

TEST(Placeholders, FillsTemplatesAndRefusesWhatBreaksALine) {
    const Columns columns({"name", "colour"});
    const std::vector<std::string> row{"Ann \"A\" Ünal", "255"};
    vesk::cli::FillError error;
    EXPECT_EQ(*FillTemplate("text {{name}}\nstyle 9 {{colour}} 0 0 0 X\n{{ x", columns, row, error),
              "text Ann \"A\" Ünal\nstyle 9 255 0 0 0 X\n{{ x");
    EXPECT_FALSE(FillTemplate("canvas\r\ntext a\r\ntext {{nmae}}", columns, row, error));
    EXPECT_EQ(error.Line, 3u);
    EXPECT_FALSE(FillTemplate("text {{name}}", columns, {"a\nb", "0"}, error));
    EXPECT_NE(error.Message.find("line break"), std::string::npos);
}

// A comment is no command line: its placeholders, known or not, stay as
// written, and the lines after it are still counted and filled.
TEST(Placeholders, CommentLinesStayAsTheyAre) {
    const Columns columns({"name"});
    vesk::cli::FillError error;
    const char* text = "canvas 0 0 9 9\r\n# write {{name}} or {{other}} here\rtext # {{name}}\n#{{x}}\r\ntext {{name}}";
    EXPECT_EQ(*FillTemplate(text, columns, {"Ann"}, error),
              "canvas 0 0 9 9\r\n# write {{name}} or {{other}} here\rtext # Ann\n#{{x}}\r\ntext Ann");
    EXPECT_FALSE(FillTemplate("# {{name}}\n\n text {{nmae}}\n", columns, {"Ann"}, error));
    EXPECT_EQ(error.Line, 3u);
}

// A value's line breaks go into the text of a box text as "\n" (its
// backslashes doubled, so a "\n" typed in the data stays two characters);
// anywhere else a line break still fails the row.
TEST(Placeholders, LineBreaksGoOnlyIntoTheTextOfABoxText) {
    const Columns columns({"t", "w"});
    const std::string broken = "a\r\nb\rc\nd\\n";  // CR LF, CR, LF and a typed "\n"
    struct Case {
        const char* text;
        std::string value, width;
        const char* filled;  // nullptr: the row fails at `line`
        size_t line = 0;
    };
    const Case cases[] = {
        {"text {{t}}\ntextbox 300 0 1 0\n", broken, "0", "text a\\nb\\nc\\nd\\\\n\ntextbox 300 0 1 0\n"},
        {"text {{t}}\r\n# a note\r\nstyle 9 0 0 0 0 X\r\ntextbox {{w}} 0 0 0", broken, "40",
         "text a\\nb\\nc\\nd\\\\n\r\n# a note\r\nstyle 9 0 0 0 0 X\r\ntextbox 40 0 0 0"},
        {"select 2\ntextbox 300 0 0 0\nnewtext {{t}}\n", "x\ny", "0", "select 2\ntextbox 300 0 0 0\nnewtext x\\ny\n"},
        {"text {{t}}\ntextbox 300 0 0 0\n", "C:\\new", "0", "text C:\\\\new\ntextbox 300 0 0 0\n"},
        {"text {{t}}\n", "C:\\new", "0", "text C:\\new\n"},  // a one-line text keeps every character
        {"text {{t}}\n", "x\ny", "0", nullptr, 1},
        {"text {{t}}\ntextbox {{w}} 0 0 0\n", "x\ny", "0", nullptr, 1},
        {"text {{t}}\ntextbox 300 0 0 0 4\n", "x\ny", "0", nullptr, 1},  // an index: another element's box
        {"text {{t}}\ntextbox 300 0 0 0\ntextbox 0 0 0 0\n", "x\ny", "0", nullptr, 1},
        {"text {{t}}\ntext b\ntextbox 300 0 0 0\n", "x\ny", "0", nullptr, 1},
        {"text {{t}}\ntofront 0\ntextbox 300 0 0 0\n", "x\ny", "0", nullptr, 1},  // selects another
        {"create 4 0 0 9 9 0 0 0 0\ntextbox 300 0 0 0\nnewtext {{t}}\n", "x\ny", "0", nullptr, 3},
        {"text a\ntextbox 300 0 0 0\nstyle {{t}} 0 0 0 0 X\n", "x\ny", "0", nullptr, 3},
        {"text {{t}}\ntextbox 300 0 0 0\n", std::string("x\0y", 3), "0", nullptr, 1},
    };
    for (const Case& c : cases) {
        vesk::cli::FillError error;
        const auto filled = FillTemplate(c.text, columns, {c.value, c.width}, error);
        if (c.filled) {
            EXPECT_EQ(filled.value_or("(failed: " + error.Message + ")"), c.filled) << c.text;
        } else {
            EXPECT_FALSE(filled) << c.text;
            EXPECT_EQ(error.Line, c.line) << c.text;
            EXPECT_NE(error.Message.find("\"t\" holds"), std::string::npos) << error.Message;
        }
    }
}

TEST(Placeholders, NamesOutputs) {
    const Columns columns({"name", "id"});
    vesk::cli::OutputPattern pattern;
    std::string error;
    ASSERT_TRUE(pattern.Parse("out/{row}-{name}.png", columns, error));
    EXPECT_EQ(*pattern.Name(7, 200, {"Ann", "1"}, error), "out/007-Ann.png");
    EXPECT_EQ(*pattern.Name(12, 12, {"b c", "1"}, error), "out/12-b c.png");
    for (const char* bad : {"a/b", "..", ".", "x\ny"}) EXPECT_FALSE(pattern.Name(1, 1, {bad, "1"}, error)) << bad;
    EXPECT_FALSE(pattern.Parse("out/{nope}.png", columns, error));
    EXPECT_NE(error.find("{nope}"), std::string::npos);
}

// "{{id}}", written as in a template, is the field "{id}".
TEST(Placeholders, DoubledBracesInTheOutputPatternNameTheField) {
    const Columns columns({"name", "id"});
    vesk::cli::OutputPattern pattern;
    std::string error;
    ASSERT_TRUE(pattern.Parse("{{id}}/{{row}}-{name}{{name}}.png", columns, error)) << error;
    EXPECT_EQ(*pattern.Name(3, 10, {"Ann", "7"}, error), "7/03-AnnAnn.png");
    EXPECT_FALSE(pattern.Parse("out/{{nope}}.png", columns, error));
    EXPECT_EQ(error, "{nope} in the output pattern names no column of the data file");
    EXPECT_FALSE(pattern.Parse("out/{{id}.png", columns, error));  // not closed as it was opened
}

}  // namespace
