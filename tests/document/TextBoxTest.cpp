// The verbs that give a text its box, fitting, spacing and outline.
#include <climits>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/Undo.h"

namespace vesk::test {

using TextBoxVerbs = DocTest;
using Lines = std::vector<std::string>;

namespace {

// A rectangle 0, the selected text 1 and the text 2.
const char* const kSetup[] = {"create 4 0 0 10 10 0 0", "text Hi", "text Other", "select 1"};

// Returns a copy of b with only the size and the two alignments set, so the default box passed in
// stays untouched for the other cases.
TTextBox Boxed(TTextBox b, int width, int height, int h, int v) {
    b.Width = width, b.Height = height, b.HAlign = h, b.VAlign = v;
    return b;
}

// One verb line and its expected effect: only element target may end up holding box, and the other
// two must keep a default TTextBox.
struct VerbCase {
    const char* line;
    int target;    // the element whose box changes; -1 none
    TTextBox box;  // what its box holds afterwards
};

// Each expected box starts from the default and sets just the fields its verb writes, so the
// numbers show the limits: "textbox 99999 -5 7 -1" yields width kMaxTextBoxSide, height 0 and
// alignments 3 and 0, and "textbox wide $10 x 1" reads the unparsable tokens as 0 and $10 as 16. A
// number after the verb's own arguments names the element; without one, the selected text 1
// changes.
std::vector<VerbCase> VerbCases() {
    const TTextBox d;
    // The minimum height keeps its sign but is limited to ±kMaxTextBoxSide, while a negative line
    // count becomes 0.
    const auto fit = [d](int min, int lines) {
        TTextBox b = d;
        b.FitMinHeight = min, b.MaxLines = lines;
        return b;
    };
    // The line height is held between kMinTextLineHeight and kMaxTextLineHeight, and the letter
    // spacing within ±kMaxLetterSpacing.
    const auto spacing = [d](int line, int letter) {
        TTextBox b = d;
        b.LineHeight = line, b.LetterSpacing = letter;
        return b;
    };
    // The width is limited to 0..kMaxOutlineWidth; the colour is stored as given, -1 and INT_MAX
    // included.
    const auto outline = [d](int width, int color) {
        TTextBox b = d;
        b.OutlineWidth = width, b.OutlineColor = color;
        return b;
    };
    return {
        {"textbox 200 80 1 2", 1, Boxed(d, 200, 80, 1, 2)},
        {"textbox 300 0 3 0 2", 2, Boxed(d, 300, 0, 3, 0)},
        {"textbox 0 50 2 1", 1, Boxed(d, 0, 50, 2, 1)},
        {"textbox 99999 -5 7 -1", 1, Boxed(d, kMaxTextBoxSide, 0, 3, 0)},
        {"textbox -3 99999 -1 9", 1, Boxed(d, 0, kMaxTextBoxSide, 0, 2)},
        {"textbox wide $10 x 1", 1, Boxed(d, 0, 16, 0, 1)},
        {"textfit -12 3", 1, fit(-12, 3)},
        {"textfit 20 0 2", 2, fit(20, 0)},
        {"textfit -99999 -4", 1, fit(-kMaxTextBoxSide, 0)},
        {"textfit 99999 99999", 1, fit(kMaxTextBoxSide, kMaxTextBoxSide)},
        {"textspacing 150 -15", 1, spacing(150, -15)},
        {"textspacing 5 5000", 1, spacing(kMinTextLineHeight, kMaxLetterSpacing)},
        {"textspacing 2000 -5000 2", 2, spacing(kMaxTextLineHeight, -kMaxLetterSpacing)},
        {"outline 3 255", 1, outline(3, 255)},
        {"outline 500 -1 2", 2, outline(kMaxOutlineWidth, -1)},
        {"outline -2 2147483647", 1, outline(0, INT_MAX)},
        // Only texts have a box; an index outside the table names nothing.
        {"textbox 100 50 0 0 0", -1, d},
        {"textbox 100 50 0 0 ", -1, d},  // an empty index token reads 0: the rectangle
        {"outline 3 255 0", -1, d},
        {"textfit 10 2 3", -1, d},
        {"textspacing 120 0 -1", -1, d},
    };
}

}  // namespace

// Each case starts from a fresh document with the rectangle and two texts, text 1 selected, and
// must finish Done without any message to the host.
TEST_F(TextBoxVerbs, SetTheBoxOfTheTextTheyName) {
    for (const VerbCase& c : VerbCases()) {
        InitializeDocument(doc);
        Exec({kSetup[0], kSetup[1], kSetup[2], kSetup[3]});
        // Cleared after setup, so the render count below is the verb's alone.
        renderer.calls.clear();
        ASSERT_EQ(ExecuteCommand(doc, c.line, false), CommandResult::Done) << c.line;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(E(i).Box, i == c.target ? c.box : TTextBox{}) << c.line << " element " << i;
        // The text is drawn again in its new box, and nothing else is.
        EXPECT_EQ(renderer.calls["render"], c.target >= 0 ? 1 : 0) << c.line;
        // renderer.drawn holds what the last render call received, so the redraw must already use
        // the new box.
        if (c.target >= 0) {
            EXPECT_EQ(renderer.drawn.Box, c.box) << c.line;
        }
        EXPECT_TRUE(host.Messages.empty()) << c.line;
    }
}

// The same short lines are ignored silently while nothing, or only a rectangle, is selected; with
// a text selected, each is abandoned with one message, and the box set before by "textfit 7 2"
// stays as it was.
TEST_F(TextBoxVerbs, MissingNumbersAbandonTheLineOnlyOnAText) {
    const char* lines[] = {"textbox 100 50 1", "textfit 10", "textspacing 120", "outline 2", "textbox"};
    for (const char* line : lines) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
    EXPECT_TRUE(host.Messages.empty());  // nothing selected
    Exec({kSetup[0], "select 0"});
    for (const char* line : lines) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
    EXPECT_TRUE(host.Messages.empty());  // a rectangle has no box
    // The new text becomes element 1 after the rectangle, and the verbs below act on it.
    Exec({kSetup[1], "textfit 7 2"});
    for (const char* line : lines) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Abandoned) << line;
    EXPECT_EQ(host.Messages.size(), std::size(lines));
    TTextBox fitted;
    fitted.FitMinHeight = 7, fitted.MaxLines = 2;
    EXPECT_EQ(E(1).Box, fitted);
}

// A line equal to the one just recorded is neither added to History nor drawn again: of the three
// lines, only the first "outline 2 255" renders and is kept.
TEST_F(TextBoxVerbs, RepeatedLinesAreDroppedAndUndoRestoresTheBox) {
    Run({"text Hi", "textbox 200 0 1 0"});
    renderer.calls.clear();
    Run({"textbox 200 0 1 0", "outline 2 255", "outline 2 255"});
    EXPECT_EQ(doc.History, (Lines{"text Hi", "textbox 200 0 1 0", "outline 2 255"}));
    EXPECT_EQ(renderer.calls["render"], 1);
    const TTextBox before = E(0).Box;
    // Captures the state before the two verbs, so Undo brings back the box as it was and Redo
    // applies both again.
    CaptureAndPush(doc);
    Run({"textspacing 150 -5", "textfit -10 3"});
    Undo(doc);
    EXPECT_EQ(E(0).Box, before);
    Redo(doc);
    EXPECT_EQ(E(0).Box.LineHeight, 150);
    EXPECT_EQ(E(0).Box.MaxLines, 3);
}

// Resetting ElementCount leaves the old entry's box and fitted size in place, so "text fresh" must
// clear both itself, on the interactive path and the other.
TEST_F(TextBoxVerbs, ANewTextStartsOnOneLine) {
    for (const bool interactive : {false, true}) {
        Exec({"text boxed", "textbox 200 100 2 2", "textfit 10 2", "textspacing 50 3", "outline 4 9"});
        E(0).Fitted = {10, 4, 2};
        doc.ElementCount = 0;  // a new project keeps the entries' contents
        ASSERT_EQ(ExecuteCommand(doc, "text fresh", interactive), CommandResult::Done);
        EXPECT_EQ(renderer.drawn.Box, TTextBox{}) << interactive;
        EXPECT_EQ(E(0).Fitted, TTextFitted{}) << interactive;
        // Emptied again so the next pass also writes into entry 0.
        doc.ElementCount = 0;
    }
}

using TextBoxDescription = DocTest;

namespace {

Lines Description(const Document& doc) {
    Lines lines;
    DescribeDocument(doc, lines);
    return lines;
}

}  // namespace

// Box settings follow the style line in the order textbox, textfit, textspacing, outline, each
// written only when it differs from the default; text Four sets every one back and so gets none,
// while Two's spacing line appears whole because its letter spacing differs.
TEST_F(TextBoxDescription, WritesTheSettingsThatDifferRightAfterTheStyle) {
    Exec({"text One", "move 5 6", "style 20 0 0 0 0 Sans", "textbox 240 0 1 0", "rot 10", "shadow 1 1 2 0"});
    Exec({"text Two", "style 20 0 0 0 0 Sans", "textspacing 100 -4"});
    Exec({"text Three", "style 20 0 0 0 0 Sans", "textbox 0 60 0 2", "textfit -9 2", "textspacing 80 0",
          "outline 0 255", "opacity 50"});
    Exec({"text Four", "style 20 0 0 0 0 Sans", "textspacing 100 0", "outline 0 0", "textfit 0 0", "textbox 0 0 0 0"});
    const Lines lines = Description(doc);
    EXPECT_EQ(lines, (Lines{"canvas 0 0 750 175",
                            "text One",
                            "move 5 6",
                            "style 20 0 0 0 0 Sans",
                            "textbox 240 0 1 0",
                            "rot 10",
                            "shadow 1 1 2 0",
                            "text Two",
                            "move 30 30",
                            "style 20 0 0 0 0 Sans",
                            "textspacing 100 -4",
                            "text Three",
                            "move 30 30",
                            "style 20 0 0 0 0 Sans",
                            "textbox 0 60 0 2",
                            "textfit -9 2",
                            "textspacing 80 0",
                            "outline 0 255",
                            "opacity 50",
                            "text Four",
                            "move 30 30",
                            "style 20 0 0 0 0 Sans",
                            "select 3"}));
}

// Describing the document and executing the lines into a new one must rebuild every box, limit
// values and the copy made by "dublicate" included, and describe to the same lines again.
TEST_F(TextBoxDescription, ReplayGivesBackEveryBox) {
    Exec({"text a", "textbox 300 120 3 1", "textfit -8 4", "textspacing 1000 -1000", "outline 100 16711680"});
    Exec({"text b", "textbox 16384 16384 2 2", "textfit 16384 16384", "textspacing 10 1000", "outline 1 -1"});
    Exec({"text c", "textfit -16384 0", "dublicate 0", "create 4 0 0 10 10 0 0"});
    std::vector<TTextBox> boxes;
    for (int i = 0; i < doc.ElementCount; ++i) boxes.push_back(E(i).Box);
    const Lines first = Description(doc);
    // A new Document has no earlier entries, so any box in it came from the replayed lines.
    Document again{Services{codec, renderer, host}};  // entries that hold no box from before
    InitializeDocument(again);
    for (const std::string& line : first) ASSERT_EQ(ExecuteCommand(again, line, false), CommandResult::Done) << line;
    ASSERT_EQ(again.ElementCount, int(boxes.size()));
    for (int i = 0; i < again.ElementCount; ++i) EXPECT_EQ(again.Elements[i].Box, boxes[size_t(i)]) << i;
    EXPECT_EQ(Description(again), first);
}

}  // namespace vesk::test
