#include "Fixture.h"
#include "document/Describe.h"

namespace vesk::test {

using Describe = DocTest;
using Lines = std::vector<std::string>;

Lines Description(const Document& doc) {
    Lines lines;
    DescribeDocument(doc, lines);
    return lines;
}

TEST_F(Describe, EmptyDocumentIsOneCanvasLine) {
    doc.CanvasRect = {-20, 3, 730, 178};
    EXPECT_EQ(Description(doc), Lines{"canvas -20 3 730 178"});
}

TEST_F(Describe, SkipsDeletedAndBlankTextsAndRenumbersTheSelection) {
    const std::string a = MakePicture("a.pic", 10, 10), b = MakePicture("b.pic", 20, 10);
    Exec({("load " + a).c_str(), ("load " + b).c_str(), "text blank", "newtext   ", "text T", "delete 0", "select 3"});
    EXPECT_EQ(Description(doc),
              (Lines{"canvas 0 0 750 175", "load " + b, "text T", "move 30 30", "style 0 0 0 0 0 ", "select 1"}));
}

TEST_F(Describe, WritesEveryNonDefaultSetting) {
    const std::string p = MakePicture("p.pic", 10, 10);
    Exec({("load " + p).c_str(), "move 5 6", "size 20 30", "rot -15", "lock", "hide", "shadow 1 2 3 4",
          "gradient 1 5 6 270 100", "opacity 50", "hsl 1 0 0"});
    Exec({"create 2 300 50 100 150 255 0 3 0", "create 6 10 20 110 70 1 2 0 5", "text Segoe", "move 0 0",
          "style -12 255 1 0 1 Segoe_UI_Light"});
    EXPECT_EQ(Description(doc), (Lines{"canvas 0 0 750 175", "load " + p, "move 5 6", "size 20 30", "rot -15", "lock",
                                       "hide", "shadow 1 2 3 4", "gradient 1 5 6 270 100", "opacity 50", "hsl 1 0 0",
                                       "create 2 200 0 0 100 255 0 3 0", "move 100 50", "create 6 10 20 110 70 1 2 0 5",
                                       "move 10 20", "text Segoe", "style -12 255 1 0 1 Segoe_UI_Light", "select 3"}));
}

TEST_F(Describe, ATextIsStyledBeforeTheLinesThatDrawItAgain) {
    // The turn and the shadow are made at the size the style gives; written
    // before it they would be made at the size a new text starts with.
    Exec({"text Turned", "move 7 8", "rot 20", "lock", "hide", "shadow 1 1 2 0", "style 15 9 0 0 0 Sans",
          "gradient 1 9 6 90 100", "opacity 70", "hsl 0 5 0"});
    EXPECT_EQ(Description(doc),
              (Lines{"canvas 0 0 750 175", "text Turned", "move 7 8", "style 15 9 0 0 0 Sans", "rot 20", "lock", "hide",
                     "shadow 1 1 2 0", "gradient 1 9 6 90 100", "opacity 70", "hsl 0 5 0", "select 0"}));
}

TEST_F(Describe, TextHeadLinesAlwaysMakeTheirElement) {
    // A text starting with a space, and a kind without a drawing whose text
    // was emptied: neither may leave its settings to the element before it.
    Exec({"create 4 0 0 10 10 0 0", "text a", "newtext  b c ", "move 5 6", "create 9 0 0 1 1 0 0", "newtext",
          "create 9 0 0 1 1 0 0", "newtext  "});
    const Lines lines = Description(doc);
    EXPECT_EQ(lines,
              (Lines{"canvas 0 0 750 175", "create 4 0 0 10 10 0 0 0 0", "text b c", "move 5 6", "style 0 0 0 0 0 "}));
    doc.ElementCount = 0;
    for (const std::string& line : lines) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done);
    ASSERT_EQ(doc.ElementCount, 2);
    EXPECT_EQ((TPoint{E(0).Left, E(0).Top}), (TPoint{0, 0}));
    EXPECT_EQ(E(1).Source, "b c");
    EXPECT_EQ((TPoint{E(1).Left, E(1).Top}), (TPoint{5, 6}));
}

TEST_F(Describe, FieldsWrittenDirectlyNeverBreakALine) {
    // A tool window previews by writing fields; a pasted break must not
    // become a command of its own in the saved project.
    Exec({"text a"});
    E(0).Source = std::string("a\ndelete 0\r\0x", 13);
    E(0).Font.Name = "Sans\nhide";
    EXPECT_EQ(Description(doc), (Lines{"canvas 0 0 750 175", "text a delete 0  x", "move 30 30",
                                       "style 0 0 0 0 0 Sans_hide", "select 0"}));
}

TEST_F(Describe, ReplayRebuildsTheSameDescription) {
    Exec({"create 4 10 20 110 70 1 2 3 4", "rot 45", "shadow 5 5 5 0", "opacity 80", "text Hello there", "move 100 40",
          "style 30 255 0 1 0 DejaVu_Sans", "gradient 2 255 65280 90 50"});
    const Lines first = Description(doc);
    doc.ElementCount = 0;
    doc.Selected = -1;
    for (const std::string& line : first) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done);
    EXPECT_EQ(Description(doc), first);
}

}  // namespace vesk::test
