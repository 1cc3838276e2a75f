/*
 * Feeds single command lines to ExecuteCommand through the DocTest fixture and checks the
 * elements, the selection, the host's messages and the renderer's call counts. Exec is used for
 * lines whose result is not under test, while ExecuteCommand is called directly where Done or
 * Abandoned, or the interactive flag, matters. Several tests reset doc.ElementCount to 0 without
 * clearing the element table, so the next create, text or load lands in an entry that still holds
 * old contents. Those tests check what may and may not carry over from such an entry.
 */
#include "Fixture.h"

namespace vesk::test {

using Interp = DocTest;

// The box is the span of the two end points: Left = min(300, 100) = 100, Width = 200, Top = 50,
// Height = 100. The ends are then stored relative to that corner, (200, 0) and (0, 100). Eight
// tokens leave the line width at 0.
TEST_F(Interp, CreateLineTakesItsBoxFromTheEndPoints) {
    Exec({"create 2 300 50 100 150 255 0"});
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(doc.Selected, 0);
    const TElement& e = E(0);
    EXPECT_EQ(e.Kind, kLine);
    EXPECT_EQ((TRect{e.Left, e.Top, e.Width, e.Height}), (TRect{100, 50, 200, 100}));
    EXPECT_EQ(e.LineStart, (TPoint{200, 0}));
    EXPECT_EQ(e.LineEnd, (TPoint{0, 100}));
    EXPECT_EQ(e.LineColor, 255);
    EXPECT_EQ(e.LineWidth, 0);
    EXPECT_EQ(e.Source, "create 2 300 50 100 150 255 0");
}

// Nine tokens are refused with exactly one message, while eight and ten are accepted. Four tokens
// are too few.
TEST_F(Interp, CreateWithNineTokensIsMalformed) {
    EXPECT_EQ(ExecuteCommand(doc, "create 2 300 50 100 150 255 0 3", false), CommandResult::Abandoned);
    EXPECT_EQ(doc.ElementCount, 0);
    EXPECT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(ExecuteCommand(doc, "create 3 1 2 3", false), CommandResult::Abandoned);
    Exec({"create 2 300 50 100 150 255 0 3 0"});
    EXPECT_EQ(E(0).LineWidth, 3);
}

// A zero-size box takes its line width as its size, but never less than 1: width 5 gives 5x5, and
// widths 1 and 0 both give 1x1.
TEST_F(Interp, DegenerateBoxTakesTheLineWidth) {
    Exec({"create 3 100 100 100 100 0 0 5 0", "create 3 100 100 100 100 0 0 1 0", "create 3 100 100 100 100 0 0 0 0"});
    EXPECT_EQ((TPoint{E(0).Width, E(0).Height}), (TPoint{5, 5}));
    EXPECT_EQ((TPoint{E(1).Width, E(1).Height}), (TPoint{1, 1}));
    EXPECT_EQ((TPoint{E(2).Width, E(2).Height}), (TPoint{1, 1}));
}

// Kind 1 becomes a text element whose Source is the whole create line, and kind 9 is stored as it
// is. Only the text reaches the renderer's "render".
TEST_F(Interp, CreateOfOtherKinds) {
    Exec({"create 0 1 2 3 4 5 6", "create 1 1 2 3 4 5 6", "create 9 1 2 3 4 5 6"});
    ASSERT_EQ(doc.ElementCount, 2);  // kind 0 names a file that does not exist
    EXPECT_EQ(E(0).Kind, kText);
    EXPECT_EQ(E(0).Source, "create 1 1 2 3 4 5 6");
    EXPECT_EQ(E(1).Kind, 9);
    EXPECT_EQ(renderer.calls["render"], 1);  // the text only
}

// The path after "load" is trimmed of surrounding spaces and tabs but keeps its inner space. The
// element takes the picture's own 40x30 size and sits at the canvas corner.
TEST_F(Interp, LoadTakesTheTrimmedRestOfTheLine) {
    const std::string path = MakePicture("my photo.pic", 40, 30);
    Exec({("load  " + path + " \t").c_str()});
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(E(0).Source, path);
    EXPECT_EQ(E(0).LoadedPath, path);
    EXPECT_EQ((TRect{E(0).Width, E(0).Height, E(0).NaturalWidth, E(0).NaturalHeight}), (TRect{40, 30, 40, 30}));
    EXPECT_EQ((TPoint{E(0).Left, E(0).Top}), (TPoint{doc.CanvasRect.Left, doc.CanvasRect.Top}));
    // A missing file and a folder both add nothing and post no message.
    Exec({"load /nowhere/at/all.png", ("load " + (Folder() / "").string()).c_str()});
    EXPECT_EQ(doc.ElementCount, 1);
    EXPECT_TRUE(host.Messages.empty());
}

// The text is placed 30 pixels into the canvas: 10 + 30 = 40 and 20 + 30 = 50.
TEST_F(Interp, TextIsPlacedAndSelected) {
    doc.CanvasRect = {10, 20, 760, 195};
    Exec({"text Hello world"});
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(E(0).Source, "Hello world");
    EXPECT_EQ((TPoint{E(0).Left, E(0).Top}), (TPoint{40, 50}));
    EXPECT_EQ(doc.Selected, 0);
    EXPECT_GT(E(0).Width, 0);
    // Neither a text after two spaces nor a bare "text" adds an element.
    Exec({"text  Hello", "text"});
    EXPECT_EQ(doc.ElementCount, 1);
}

// For both a box and a text, the reused entry once held rotation, opacity, gradient and HSL
// values. What the renderer was handed must show the defaults instead: rotation 0, opacity 100, no
// gradient, zero HSL.
TEST_F(Interp, NewEntryShowsNothingOfItsPreviousElement) {
    for (const char* line : {"create 4 0 0 10 10 0 255 0 0", "text fresh"}) {
        Exec({"create 4 0 0 100 50 0 255 0 0", "rot 30", "opacity 20", "gradient 2 1 2 3 4", "hsl 10 20 30"});
        doc.ElementCount = 0;  // a new project keeps the entries' contents
        ASSERT_EQ(ExecuteCommand(doc, line, true), CommandResult::Done);
        // What the renderer saw when it drew the new element's picture.
        const TElement& e = renderer.drawn;
        EXPECT_EQ(e.Rotation, 0) << line;
        EXPECT_EQ(e.Opacity, 100) << line;
        EXPECT_EQ(e.GradientType, 0) << line;
        EXPECT_EQ((TRect{e.Hue, e.Saturation, e.Lightness, 0}), TRect{}) << line;
        doc.ElementCount = 0;
    }
}

// Kind 9 has nothing to draw, so the entry's earlier loaded picture must not survive as either
// bitmap, in a replay or interactively.
TEST_F(Interp, AKindWithoutDrawingShowsNoOldPicture) {
    const std::string path = MakePicture("p.pic", 10, 10);
    for (bool interactive : {false, true}) {
        Exec({("load " + path).c_str(), "opacity 50"});
        doc.ElementCount = 0;
        ASSERT_EQ(ExecuteCommand(doc, "create 9 0 0 5 5 0 0", interactive), CommandResult::Done);
        EXPECT_FALSE(E(0).BaseBitmap) << interactive;
        EXPECT_FALSE(E(0).FinalBitmap) << interactive;
        doc.ElementCount = 0;
    }
}

// An interactive load of the path the entry already holds keeps its picture, so the width stays 10
// though the file now measures 30. A replayed load reads the file again.
TEST_F(Interp, InteractiveLoadReadsTheFileOnlyForANewPath) {
    const std::string path = MakePicture("p.pic", 10, 10);
    Exec({("load " + path).c_str()});
    doc.ElementCount = 0;
    MakePicture("p.pic", 30, 30);  // the file changes behind the entry's back
    ASSERT_EQ(ExecuteCommand(doc, "load " + path, true), CommandResult::Done);
    EXPECT_EQ(E(0).Width, 10);  // same path: the entry's picture is kept
    doc.ElementCount = 0;
    Exec({("load " + path).c_str()});
    EXPECT_EQ(E(0).Width, 30);  // a replayed "load" always reads
    doc.ElementCount = 0;
    // After "text x" the entry has no path, so an interactive "load" with an empty path finds no
    // picture to reuse and adds nothing.
    Exec({"text x"});  // clears the entry's path, keeps its picture
    doc.ElementCount = 0;
    EXPECT_EQ(ExecuteCommand(doc, "load  ", true), CommandResult::Done);
    EXPECT_EQ(doc.ElementCount, 0);  // no path, no picture
}

// The table holds 51 entries, and deleting one does not free its slot. Once it is full, text,
// create and dublicate all add nothing.
TEST_F(Interp, TableHoldsFiftyOneElements) {
    for (int i = 0; i < 51; ++i)
        ASSERT_EQ(ExecuteCommand(doc, "text t" + std::to_string(i), false), CommandResult::Done);
    Exec({"delete 3", "text more", "create 3 0 0 5 5 0 0", "dublicate 1"});
    EXPECT_EQ(doc.ElementCount, 51);
    EXPECT_EQ(ExecuteCommand(doc, "tofront", false), CommandResult::Abandoned);
}

// A fourth token, even an empty one after a trailing space, reads as index 0 and overrides the
// selection. Example: "move 10 20 " moves element 0, while "move 5 6" moves the selected element
// 2.
TEST_F(Interp, OptionalIndexIsUsedWheneverItsTokenExists) {
    Exec({"text a", "text b", "text c"});
    Exec({"move 10 20 "});  // empty fourth token reads 0
    EXPECT_EQ((TPoint{E(0).Left, E(0).Top}), (TPoint{10, 20}));
    Exec({"move 5 6"});
    EXPECT_EQ((TPoint{E(2).Left, E(2).Top}), (TPoint{5, 6}));
    // A deleted element can still be moved, and after these lines the selection is -1.
    Exec({"delete 1", "move 7 8 1"});  // deleted elements are targets too
    EXPECT_EQ((TPoint{E(1).Left, E(1).Top}), (TPoint{7, 8}));
    EXPECT_EQ(doc.Selected, -1);
}

// With nothing selected, a short "move" is accepted silently. Once a text is selected, each listed
// line is abandoned with exactly one message.
TEST_F(Interp, MissingArgumentsAbandonOnlyWithAValidTarget) {
    EXPECT_EQ(ExecuteCommand(doc, "move 10", false), CommandResult::Done);  // nothing selected
    EXPECT_TRUE(host.Messages.empty());
    Exec({"text a"});
    const char* abandoned[] = {
        "move 10", "size 1",  "rot",    "shadow 1 2 3", "style 20 0", "gradient 1 2 3", "opacity", "shape_style 1 2 3",
        "hsl 1 2", "tofront", "toback", "bringclose",   "sendfar",    "dublicate",      "",        "create",
        "create "};
    for (const char* line : abandoned) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Abandoned) << line;
    EXPECT_EQ(host.Messages.size(), std::size(abandoned));
    // These lines finish as Done without a message: a bare select, a canvas with three numbers,
    // the capitalised "Move", an index past the end, and deleting a missing element. The canvas
    // keeps its default.
    const char* silent[] = {"select", "canvas 1 2 3", "newtext", "lock", "Move 10 10", "move 1 2 7", "delete 9"};
    for (const char* line : silent) EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
    EXPECT_EQ(host.Messages.size(), std::size(abandoned));
    EXPECT_EQ(doc.CanvasRect, (TRect{0, 0, 750, 175}));
}

// A line with an embedded LF or CR is refused as a whole, so none of its parts take effect.
TEST_F(Interp, LineBreaksInsideALineAreRefused) {
    Exec({"text a"});
    for (const std::string& line : {std::string("newtext x\ncanvas 0 0 1 1"), std::string("text a\rb")})
        EXPECT_EQ(ExecuteCommand(doc, line, false), CommandResult::Abandoned);
    EXPECT_EQ(E(0).Source, "a");
    EXPECT_EQ(doc.ElementCount, 1);
}

// A NUL splits tokens like a space. The history records each line with spaces in place of the
// NULs, and the extra "x" after the font name stays in the recorded style line.
TEST_F(Interp, NulSeparatesLikeASpaceAndNeverStaysInAText) {
    using namespace std::string_literals;
    Exec({"text a"});
    for (const std::string& line : {"move\0"
                                    "5\0"
                                    "6"s,
                                    "style\0"
                                    "20 0 1 0 0 Serif\0x"s,
                                    "newtext b\0c"s})
        EXPECT_EQ(RunCommand(doc, line), CommandResult::Done);
    EXPECT_EQ((TPoint{E(0).Left, E(0).Top}), (TPoint{5, 6}));
    EXPECT_EQ(E(0).Font.Height, 20);
    EXPECT_TRUE(E(0).Font.Bold);
    EXPECT_EQ(E(0).Font.Name, "Serif");
    EXPECT_EQ(E(0).Source, "b c");
    EXPECT_EQ(doc.History, (std::vector<std::string>{"move 5 6", "style 20 0 1 0 0 Serif x", "newtext b c"}));
    EXPECT_EQ(ExecuteCommand(doc, "text\0d\0e\0"s, false), CommandResult::Done);
    EXPECT_EQ(E(1).Source, "d e");
    EXPECT_TRUE(host.Messages.empty());
}

// Out-of-range indexes 5 and -2 leave the selection alone, and select never changes
// MultiSelection. A deleted element can still be selected, and -1 clears the selection.
TEST_F(Interp, SelectChecksItsRange) {
    Exec({"text a", "text b", "text c", "text d", "text e"});
    doc.MultiSelection = {1, 3};
    Exec({"select 2"});
    EXPECT_EQ(doc.Selected, 2);
    EXPECT_EQ(doc.MultiSelection, (std::set<int32_t>{1, 3}));
    Exec({"select 5", "select -2"});
    EXPECT_EQ(doc.Selected, 2);
    Exec({"delete 4", "select 4"});
    EXPECT_EQ(doc.Selected, 4);
    Exec({"select -1"});
    EXPECT_EQ(doc.Selected, -1);
}

// With e2 deleted, "bringclose 1" swaps e1 with e3, the next live element, giving e0 e3 e2 e1. The
// selection follows the moved element to index 3.
TEST_F(Interp, RestackingStepsOverDeletedElements) {
    Exec({"text e0", "text e1", "text e2", "text e3", "delete 2"});
    Exec({"bringclose 1"});
    EXPECT_EQ(E(3).Source, "e1");
    EXPECT_EQ(E(1).Source, "e3");
    EXPECT_EQ(doc.Selected, 3);
    Exec({"sendfar 3"});
    EXPECT_EQ(E(1).Source, "e1");
    EXPECT_EQ(doc.Selected, 1);
    // tofront shifts every later entry down one, including the deleted e2, which moves to index 1.
    Exec({"tofront 0"});
    const char* order[] = {"e1", "e2", "e3", "e0"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(E(i).Source, order[i]);
    EXPECT_TRUE(E(1).Deleted);
    EXPECT_EQ(doc.Selected, 3);
    Exec({"toback 3"});
    EXPECT_EQ(E(0).Source, "e0");
    EXPECT_EQ(doc.Selected, 0);
    // Sending the first element back or the last one forward changes nothing and keeps the
    // selection at 2.
    Exec({"select 2", "toback 0", "tofront 3"});  // no-ops
    EXPECT_EQ(E(0).Source, "e0");
    EXPECT_EQ(doc.Selected, 2);
}

// The copy takes rotation, opacity and the later size 80x40, and is placed 20 pixels right and
// down. Its FinalBitmap compares equal to the original's.
TEST_F(Interp, DublicateCopiesLookAndOffsetsThePlace) {
    Exec({"create 4 10 10 110 60 0 255 2 0", "rot 30", "opacity 50", "size 80 40", "select -1"});
    ASSERT_EQ(ExecuteCommand(doc, "dublicate 0", true), CommandResult::Done);
    ASSERT_EQ(doc.ElementCount, 2);
    EXPECT_EQ(doc.Selected, 1);
    const TElement &a = E(0), &b = E(1);
    EXPECT_EQ((TRect{b.Left, b.Top, b.Width, b.Height}), (TRect{a.Left + 20, a.Top + 20, 80, 40}));
    EXPECT_EQ(b.Rotation, 30);
    EXPECT_EQ(b.Opacity, 50);
    EXPECT_EQ(b.FinalBitmap, a.FinalBitmap);
    // An interactive copy is selected, but a replayed copy is not.
    Exec({"select -1", "dublicate 0"});
    EXPECT_EQ(doc.Selected, -1);  // a replayed copy is not selected
}

// A copy 20 pixels on and a text 30 pixels into the canvas stop at the ends
// of the coordinate range.
TEST_F(Interp, NewPlacesStopAtTheEndsOfTheCoordinateRange) {
    // The first case would put the copy past the top edge, so its Left stays at INT32_MAX. In the
    // second, 2147483600 + 30 = 2147483630, which is INT32_MAX - 17, while Left stops at
    // INT32_MAX.
    const struct {
        std::vector<const char*> lines;
        TPoint place;  // of the last element
    } cases[] = {
        {{"create 4 0 0 10 10 0 0", "move 2147483647 -2147483648", "dublicate 0"}, {INT32_MAX, INT32_MIN + 20}},
        {{"canvas 2147483647 2147483600 2147483647 2147483647", "text Hi"}, {INT32_MAX, INT32_MAX - 17}},
        {{"canvas -2147483648 -2147483648 0 0", "text Hi"}, {INT32_MIN + 30, INT32_MIN + 30}},
    };
    for (const auto& c : cases) {
        doc.ElementCount = 0;
        for (const char* line : c.lines) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done) << line;
        ASSERT_GE(doc.ElementCount, 1);
        EXPECT_EQ((TPoint{E(doc.ElementCount - 1).Left, E(doc.ElementCount - 1).Top}), c.place) << c.lines.back();
    }
}

// Once the loaded file is removed from disk, copying that element adds nothing.
TEST_F(Interp, DublicateOfAVanishedPictureAddsNothing) {
    const std::string path = MakePicture("p.pic", 5, 5);
    Exec({("load " + path).c_str()});
    std::filesystem::remove(path);
    Exec({"dublicate 0"});
    EXPECT_EQ(doc.ElementCount, 1);
}

// Gradient tokens are type, text colour, gradient colour, angle, scale and index. Here the last 0
// targets the box rather than the selected text.
TEST_F(Interp, PropertyVerbsWriteTheirFields) {
    Exec({"create 4 0 0 100 50 0 0", "text Hi"});
    Exec({"gradient 2 255 16711680 0 150 0"});
    EXPECT_EQ(E(0).GradientType, 2);
    EXPECT_EQ(E(0).Font.Color, 255);
    EXPECT_EQ(E(0).GradientColor, 16711680);
    EXPECT_EQ(E(0).GradientScale, 150);
    // With four numbers there is no scale and no index, so the selected text is changed and keeps
    // scale 100.
    Exec({"gradient 1 1 2 90"});  // no SCALE: keeps the scale, targets the selection
    EXPECT_EQ(E(1).GradientScale, 100);
    EXPECT_EQ(E(1).GradientAngle, 90);
    // Underscores in the font name read back as spaces, and the token after the name is ignored.
    Exec({"style 30 0 1 0 1 Times_New_Roman ignored"});
    EXPECT_EQ(E(1).Font, (TText{"Times New Roman", true, false, true, 30, 0}));
    // Opacity wraps to one byte: 300 - 256 = 44, and -1 becomes 255.
    Exec({"opacity 300", "shadow 3 4 6 255 0", "hsl 10 -20 30 0"});
    EXPECT_EQ(E(1).Opacity, 44);
    EXPECT_EQ(E(0).CurrentShadowKey(), (TShadowKey{3, 4, 6, 255, true}));
    EXPECT_EQ((TRect{E(0).Hue, E(0).Saturation, E(0).Lightness, 0}), (TRect{10, -20, 30, 0}));
    // shadowoff only switches the shadow off, so the blur of 6 stays for a later shadow.
    Exec({"opacity -1", "shadowoff 0"});
    EXPECT_EQ(E(1).Opacity, 255);
    EXPECT_FALSE(E(0).ShadowOn);
    EXPECT_EQ(E(0).ShadowBlur, 6);
    Exec({"shape_style 0 255 3 10 0"});
    EXPECT_EQ((TRect{E(0).LineColor, E(0).FillColor, E(0).LineWidth, E(0).CornerRadius}), (TRect{0, 255, 3, 10}));
    Exec({"newtext"});
    EXPECT_EQ(E(1).Source, "");
    // Only the single separator after the verb is dropped, so the leading and inner spaces stay.
    Exec({"newtext  two  spaces "});
    EXPECT_EQ(E(1).Source, " two  spaces ");
}

TEST_F(Interp, ToggleAndShapeStyleOnAPicture) {
    const std::string path = MakePicture("p.pic", 5, 5);
    // Two hides toggle visibility back on. shape_style leaves a picture's line width at 0.
    Exec({("load " + path).c_str(), "hide", "hide", "lock"});
    EXPECT_TRUE(E(0).Visible);
    EXPECT_TRUE(E(0).Locked);
    Exec({"shape_style 0 255 3 10"});
    EXPECT_EQ(E(0).LineWidth, 0);
}

// move, size, lock, hide and shadowoff call no renderer. rot, opacity, hsl and newtext each call
// "refresh" once, shadow calls "shadow", and style, gradient and shape_style each call "render".
TEST_F(Interp, RendererCallsFollowTheVerb) {
    Exec({"create 4 0 0 100 50 0 0"});
    renderer.calls.clear();
    Exec({"move 1 2", "size 200 100", "lock", "hide", "shadowoff"});
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_EQ(E(0).Width, 200);
    Exec({"rot 0", "opacity 50", "hsl 1 1 1", "newtext x"});
    EXPECT_EQ(renderer.calls["refresh"], 4);
    Exec({"shadow 1 1 1 1"});
    EXPECT_EQ(renderer.calls["shadow"], 1);
    renderer.calls.clear();
    Exec({"style 1 0 0 0 0 x", "gradient 1 2 3 4", "shape_style 1 2 3 4"});
    EXPECT_EQ(renderer.calls, (std::map<std::string, int>{{"render", 3}}));
}

// A new font size changes the measured width, and "rot" measures the text again, overriding the
// width set by "size".
TEST_F(Interp, StyleMeasuresTheTextAgain) {
    Exec({"text Hello"});
    const int before = E(0).Width;
    Exec({"style 60 0 0 0 0 DejaVu_Sans"});
    EXPECT_NE(E(0).Width, before);
    Exec({"size 500 500", "rot 0"});
    EXPECT_NE(E(0).Width, 500);  // measured again
}

// The lines are extreme numbers, a move with 10000 tokens, 4096 bytes in the range 1 to 255 with
// no NUL, and a canvas and a box spanning the full range. The only outcome checked is that the
// test survives with at most two elements.
TEST_F(Interp, HostileLinesDoNotHurt) {
    Exec({"text a"});
    std::string many = "move";
    for (int i = 0; i < 10000; ++i) many += " 1";
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += char((i * 37) % 255 + 1);
    for (const std::string& line :
         {std::string("style 2147483647 0 0 0 0 x"), std::string("style -2147483648 0 0 0 0 x"), many, garbage,
          std::string("canvas 2147483647 -2147483648 -2147483648 2147483647"),
          std::string("create 3 -2147483648 -2147483648 2147483647 2147483647 0 0")}) {
        RunCommand(doc, line);
    }
    EXPECT_LE(doc.ElementCount, 2);
}

}  // namespace vesk::test
