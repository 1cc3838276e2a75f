// The verbs that fit a picture to its box and round its corners, and
// colours written the web's way.
#include <climits>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/Tokens.h"
#include "document/Undo.h"

namespace vesk::test {

namespace {

using Lines = std::vector<std::string>;

// Defaults are a stretched picture with its focus at the centre and square corners. Untouched
// elements are reset to mode 0 and compared with `Fit{}`, so these defaults must match that reset.
struct Fit {
    int mode = kFitStretch, fx = 50, fy = 50, radius = 0;
    friend bool operator==(const Fit&, const Fit&) = default;
};

Fit Of(const TElement& e) { return {e.FitMode, e.FocusX, e.FocusY, e.ClipRadius}; }

Lines Description(const Document& doc) {
    Lines lines;
    DescribeDocument(doc, lines);
    return lines;
}

}  // namespace

class FitVerbs : public DocTest {
protected:
    // The picture 0, a rectangle 1 and the selected picture 2.
    void SetUp() override {
        // The same 40×20 picture is loaded twice. The second load leaves element 2 selected, so
        // lines without an index act on it.
        const std::string pic = MakePicture("a.pic", 40, 20);
        Exec({("load " + pic).c_str(), "create 4 0 0 10 10 0 0", ("load " + pic).c_str()});
    }
};

TEST_F(FitVerbs, SetThePictureTheyNameWithinTheirRanges) {
    struct Case {
        const char* line;
        int target;  // the element that changes; -1 none
        Fit want;
    };
    // A fourth number names the element; without it the selection changes. Values are clamped:
    // "fit 9 -5 500" gives mode 2 and focus 0, 100. In "fit -1 x $20", "x" reads as 0 and "$20" as
    // hex 32. Any radius below zero becomes -1.
    const Case cases[] = {
        {"fit 2 30 70", 2, {2, 30, 70, 0}},
        {"fit 1 50 50 0", 0, {1, 50, 50, 0}},
        {"fit 9 -5 500", 2, {2, 0, 100, 0}},
        {"fit -1 x $20", 2, {0, 0, 32, 0}},
        {"corners 12", 2, {0, 50, 50, 12}},
        {"corners -1 0", 0, {0, 50, 50, -1}},
        {"corners -70", 2, {0, 50, 50, -1}},
        {"corners 2147483647", 2, {0, 50, 50, kMaxClipRadius}},
        // Only pictures fill a box; an index outside the table names nothing.
        {"fit 2 50 50 1", -1, {}},
        {"corners 5 1", -1, {}},
        {"fit 2 0 0 7", -1, {}},
        {"corners 5 -3", -1, {}},
    };
    for (const Case& c : cases) {
        // Every case starts from the defaults, so a case never sees the previous case's changes.
        for (int i = 0; i < 3; ++i) E(i).FitMode = 0, E(i).FocusX = E(i).FocusY = 50, E(i).ClipRadius = 0;
        // Counts are cleared so each line's refreshes are counted on their own.
        renderer.calls.clear();
        ASSERT_EQ(ExecuteCommand(doc, c.line, false), CommandResult::Done) << c.line;
        // Every element except the target must stay at the defaults, including all three when
        // nothing is named.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(E(i)), i == c.target ? c.want : Fit{}) << c.line << " element " << i;
        // The picture is made again, and nothing else is.
        EXPECT_EQ(renderer.calls["refresh"], c.target >= 0 ? 1 : 0) << c.line;
        EXPECT_EQ(renderer.calls["render"], 0) << c.line;
        EXPECT_TRUE(host.Messages.empty()) << c.line;
    }
}

// Short lines on the selected rectangle are ignored without a message. On a picture, each one
// abandons the line and leaves one message.
TEST_F(FitVerbs, MissingNumbersAbandonTheLineOnlyOnAPicture) {
    const char* lines[] = {"fit 2 50", "fit", "corners"};
    Exec({"select 1"});
    for (const char* line : lines) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
    EXPECT_TRUE(host.Messages.empty());
    Exec({"select 2", "fit 1 10 20"});
    for (const char* line : lines) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Abandoned) << line;
    EXPECT_EQ(host.Messages.size(), std::size(lines));
    // The abandoned lines left the earlier fit untouched.
    EXPECT_EQ(Of(E(2)), (Fit{1, 10, 20, 0}));
}

TEST_F(FitVerbs, AFittedPictureIsMadeAgainAtEachSizeAndUndoRestoresIt) {
    renderer.calls.clear();
    // With default fit and corners, resizing needs no refresh.
    Exec({"size 80 80 0"});
    EXPECT_EQ(renderer.calls["refresh"], 0);  // stretched at drawing time, as always
    Exec({"corners 4 0", "size 90 80 0"});
    // One refresh comes from "corners", the other from the resize of a picture that is no longer
    // plain.
    EXPECT_EQ(renderer.calls["refresh"], 2);
    // The capture is taken before the two lines, so undo returns to the rounded-corner state.
    CaptureAndPush(doc);
    Run({"fit 2 0 100 0", "corners -1 0"});
    Undo(doc);
    EXPECT_EQ(Of(E(0)), (Fit{0, 50, 50, 4}));
    Redo(doc);
    EXPECT_EQ(Of(E(0)), (Fit{2, 0, 100, -1}));
}

TEST_F(FitVerbs, DescribedAfterTheSizeOnlyWhenNotTheDefaults) {
    const Lines plain = Description(doc);
    Exec({"fit 0 50 50 0", "corners 0 0"});  // the defaults, written out
    EXPECT_EQ(Description(doc), plain);
    // "fit 0 50 51 2" differs from the defaults only by one focus point, which is enough for it to
    // be written.
    Exec({"size 60 60 0", "fit 2 10 90 0", "corners 8 0", "rot 5 0", "corners -1 2", "fit 0 50 51 2"});
    const Lines lines = Description(doc);
    const std::string pic = (Folder() / "a.pic").string();
    // Fit and corners come right after the size and before the turn. Their element index is never
    // written.
    EXPECT_EQ(lines, (Lines{"canvas 0 0 750 175", "load " + pic, "size 60 60", "fit 2 10 90", "corners 8", "rot 5",
                            "create 4 0 0 10 10 0 0 0 0", "load " + pic, "fit 0 50 51", "corners -1", "select 2"}));
    // Replayed into entries that hold none of it from before, it gives the same.
    Document again{Services{codec, renderer, host}};
    InitializeDocument(again);
    for (const std::string& line : lines) ASSERT_EQ(ExecuteCommand(again, line, false), CommandResult::Done) << line;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(again.Elements[i]), Of(E(i))) << i;
    EXPECT_EQ(Description(again), lines);
    // A new picture in a used entry starts stretched and square-cornered.
    again.ElementCount = 0;
    ASSERT_EQ(ExecuteCommand(again, "load " + pic, false), CommandResult::Done);
    EXPECT_EQ(Of(again.Elements[0]), Fit{});
}

// "#RRGGBB" needs exactly six hex digits and is stored as 0xBBGGRR, so "#FF8800" becomes 0x0088FF.
// Without "#", decimal and "$" hex are read, and "FF8800" gives 0.
TEST(ParseColor, WebOrderOrTheNumber) {
    struct Case {
        const char* token;
        int32_t want;
    };
    const Case cases[] = {
        {"#FF8800", 0x0088FF}, {"#ff8800", 0x0088FF},
        {"#0000Ff", 0xFF0000}, {"#000000", 0},
        {"#FFFFFF", 0xFFFFFF}, {"255", 255},
        {"$FF00", 0xFF00},     {"-1", -1},
        {"#FF880", 0},         {"#FF88000", 0},
        {"#GG0000", 0},        {"#", 0},
        {"FF8800", 0},         {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColor(c.token), c.want) << c.token;
}

using WebColors = DocTest;

TEST_F(WebColors, EveryColourArgumentTakesThemAndTheDescriptionWritesNumbers) {
    Exec({"create 4 0 0 10 10 #0000FF #00ff00 2 0", "shape_style #FF0000 #00FF00 3 4", "shadow 1 2 3 #102030",
          "gradient 1 #010203 #A0B0C0 90 100", "text Hi", "style 20 #FF8800 0 0 0 Sans", "outline 2 #0000FF"});
    EXPECT_EQ(E(0).LineColor, 0x0000FF);
    EXPECT_EQ(E(0).FillColor, 0x00FF00);
    // "#102030" becomes 0x302010, which the description writes as 3153936.
    EXPECT_EQ(E(0).ShadowColor, 0x302010);
    EXPECT_EQ(E(0).Font.Color, 0x030201);
    EXPECT_EQ(E(0).GradientColor, 0xC0B0A0);
    EXPECT_EQ(E(1).Font.Color, 0x0088FF);
    EXPECT_EQ(E(1).Box.OutlineColor, 0xFF0000);
    // With "create", the first colour goes to the line and the second to the fill.
    Exec({"create 2 0 0 10 10 #FF0000 #0000FF"});
    EXPECT_EQ(E(2).LineColor, 0x0000FF);
    EXPECT_EQ(E(2).FillColor, 0xFF0000);
    const Lines lines = Description(doc);
    for (const std::string& line : lines) EXPECT_EQ(line.find('#'), std::string::npos) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "shadow 1 2 3 3153936"), lines.end());
    // Where no colour is expected, "#" is no number.
    Exec({"move #000010 5 0"});
    EXPECT_EQ(E(0).Left, 0);
}

}  // namespace vesk::test
