// Every line the writer writes, executed, gives back the fields it was written from.
#include <climits>
#include <functional>

#include "Fixture.h"
#include "document/CommandWriter.h"

namespace vesk::test {

namespace {

// The 32-bit extremes make every numeric field prove it survives being written as text and parsed
// back.
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;

// Three elements to act on: boxes 0 and 1 and the text 2, which is selected.
const char* const kSetup[] = {"create 4 10 20 110 70 0 255 1 0", "create 3 200 20 260 80 0 0 2 0", "text Hi"};

// One writer call and the check that its fields came back, run against a freshly set up document.
struct Case {
    std::string line;                            // what the writer wrote
    std::function<void(const Document&)> check;  // the fields it was written from
};

// TPoint is reused as a plain pair, so position and size compare in one expectation.
TPoint Place(const Document& d, int i) { return {d.Elements[i].Left, d.Elements[i].Top}; }
TPoint Extent(const Document& d, int i) { return {d.Elements[i].Width, d.Elements[i].Height}; }

// The element the last "create" or "text" added.
const TElement& Last(const Document& d) { return d.Elements[d.ElementCount - 1]; }

// Line end points are stored relative to Left and Top, so the absolute point is Left plus
// LineStart. The sums are done in int64_t because fields near kMin or kMax would overflow int.
// Example: "create 2 300 50 100 150" stores Left 100 and LineStart.X 200, which adds back to 300.
void ExpectBox(const TElement& e, int kind, TPoint from, TPoint to, const TElement& style) {
    EXPECT_EQ(int(e.Kind), kind);
    EXPECT_EQ(int64_t(e.Left) + e.LineStart.X, from.X);
    EXPECT_EQ(int64_t(e.Top) + e.LineStart.Y, from.Y);
    EXPECT_EQ(int64_t(e.Left) + e.LineEnd.X, to.X);
    EXPECT_EQ(int64_t(e.Top) + e.LineEnd.Y, to.Y);
    // The four style fields are compared as one array, so a failure prints all of them together.
    EXPECT_EQ((std::array{e.LineColor, e.FillColor, e.LineWidth, e.CornerRadius}),
              (std::array{style.LineColor, style.FillColor, style.LineWidth, style.CornerRadius}));
}

void ExpectShadow(const TElement& got, const TElement& want) {
    EXPECT_TRUE(got.ShadowOn);
    EXPECT_EQ((std::array{got.ShadowOffsetX, got.ShadowOffsetY, got.ShadowBlur, got.ShadowColor}),
              (std::array{want.ShadowOffsetX, want.ShadowOffsetY, want.ShadowBlur, want.ShadowColor}));
}

void ExpectFace(const TText& got, const TText& want) {
    EXPECT_EQ((std::array{got.Height, got.Color}), (std::array{want.Height, want.Color}));
    EXPECT_EQ((std::array{got.Bold, got.Italic, got.Underline}), (std::array{want.Bold, want.Italic, want.Underline}));
    EXPECT_EQ(got.Name, want.Name);
}

// The picture path is passed in because the fixture creates the file first. Each designated
// initializer sets only the fields its case checks and leaves the rest at their defaults.
std::vector<Case> Cases(const std::string& picture) {
    using D = const Document&;
    const TElement style{.LineColor = kMin, .FillColor = kMax, .LineWidth = 0, .CornerRadius = -7},
        wide{.LineColor = -1, .FillColor = 0, .LineWidth = kMax, .CornerRadius = kMax},
        shadow{.ShadowOffsetX = kMin, .ShadowOffsetY = kMax, .ShadowBlur = -3, .ShadowColor = 0xFF00, .ShadowOn = true},
        blurred{.ShadowOffsetX = -5, .ShadowOffsetY = 7, .ShadowBlur = kMax, .ShadowColor = kMin, .ShadowOn = true},
        gradient{.GradientColor = kMin,
                 .GradientType = 2,
                 .GradientAngle = -90,
                 .GradientScale = 0,
                 .Font = {.Color = kMax}},
        hsl{.Hue = kMin, .Saturation = kMax, .Lightness = -1},
        boxed{.Box = {.Width = 16384, .Height = 0, .HAlign = 3, .VAlign = 2}},
        fitted{.Box = {.FitMinHeight = -16384,
                       .MaxLines = 16384,
                       .LineHeight = 100,
                       .LetterSpacing = -1000,
                       .OutlineWidth = 0,
                       .OutlineColor = kMin}};
    // "broken" puts a line break in the font name. Its case expects it to read back as a space,
    // since a written line must not break.
    const TText face{.Name = "DejaVu Sans Mono", .Bold = true, .Underline = true, .Height = 25, .Color = 0xFF},
        empty{.Name = "", .Italic = true, .Height = kMin, .Color = kMax}, broken{.Name = "Two\nLines", .Height = -12};
    return {
        {LoadLine(picture), [=](D d) { EXPECT_EQ(Last(d).Source, picture); }},
        {TextLine("Hello  world"), [](D d) { EXPECT_EQ(Last(d).Source, "Hello  world"); }},
        {TextLine("a\rb\nc"), [](D d) { EXPECT_EQ(Last(d).Source, "a b c"); }},
        {NewTextLine("two words "), [](D d) { EXPECT_EQ(d.Elements[2].Source, "two words "); }},
        {NewTextLine(""), [](D d) { EXPECT_EQ(d.Elements[2].Source, ""); }},
        {SelectLine(0), [](D d) { EXPECT_EQ(d.Selected, 0); }},
        {SelectLine(-1), [](D d) { EXPECT_EQ(d.Selected, -1); }},
        {CanvasLine({kMin, -1, kMax, 0}),
         [](D d) {
             EXPECT_EQ(d.CanvasRect, (TRect{kMin, -1, kMax, 0}));
         }},
        {CreateLine(kLine, {kMin, 0}, {-1, kMax}, style),
         [=](D d) {
             // The end points span the whole coordinate range, which only ExpectBox's 64-bit sums
             // can check without overflow.
             ExpectBox(Last(d), kLine, {kMin, 0}, {-1, kMax}, style);
         }},
        {CreateLine(kFilledEllipse, {-30, -40}, {-10, -20}, wide),
         [=](D d) {
             ExpectBox(Last(d), kFilledEllipse, {-30, -40}, {-10, -20}, wide);
         }},
        {MoveLine(kMin, kMax),
         [](D d) {
             // With no index the writer targets the selection, which kSetup leaves on the text at
             // index 2.
             EXPECT_EQ(Place(d, 2), (TPoint{kMin, kMax}));
         }},
        {MoveLine(-3, -4, 0),
         [](D d) {
             EXPECT_EQ(Place(d, 0), (TPoint{-3, -4}));
         }},
        {SizeLine(kMax, 0, 1),
         [](D d) {
             // With index 1 the size goes to the second box even though the text stays selected.
             EXPECT_EQ(Extent(d, 1), (TPoint{kMax, 0}));
         }},
        {SizeLine(-1, kMin),
         [](D d) {
             EXPECT_EQ(Extent(d, 2), (TPoint{-1, kMin}));
         }},
        {RotLine(kMin), [](D d) { EXPECT_EQ(d.Elements[2].Rotation, kMin); }},
        {RotLine(-45, 1), [](D d) { EXPECT_EQ(d.Elements[1].Rotation, -45); }},
        {OpacityLine(255), [](D d) { EXPECT_EQ(d.Elements[2].Opacity, 255); }},
        {OpacityLine(0, 0), [](D d) { EXPECT_EQ(d.Elements[0].Opacity, 0); }},
        {LockLine(), [](D d) { EXPECT_TRUE(d.Elements[2].Locked); }},
        {LockLine(1), [](D d) { EXPECT_TRUE(d.Elements[1].Locked); }},
        {HideLine(), [](D d) { EXPECT_FALSE(d.Elements[2].Visible); }},
        {HideLine(0), [](D d) { EXPECT_FALSE(d.Elements[0].Visible); }},
        {DeleteLine(1), [](D d) { EXPECT_TRUE(d.Elements[1].Deleted); }},
        {DuplicateLine(0), [](D d) { EXPECT_EQ(Last(d).Left, d.Elements[0].Left + 20); }},
        {ToFrontLine(0), [](D d) { EXPECT_EQ(d.Elements[2].Left, 10); }},
        {BringCloseLine(0), [](D d) { EXPECT_EQ(d.Elements[1].Left, 10); }},
        {SendFarLine(2), [](D d) { EXPECT_EQ(d.Elements[1].Source, "Hi"); }},
        {ToBackLine(2), [](D d) { EXPECT_EQ(d.Elements[0].Source, "Hi"); }},
        {StyleLine(face), [=](D d) { ExpectFace(d.Elements[2].Font, face); }},
        {StyleLine(empty), [=](D d) { ExpectFace(d.Elements[2].Font, empty); }},
        {StyleLine(broken), [](D d) { EXPECT_EQ(d.Elements[2].Font.Name, "Two Lines"); }},
        {ShadowLine(shadow), [=](D d) { ExpectShadow(d.Elements[2], shadow); }},
        {ShadowLine(blurred, 0), [=](D d) { ExpectShadow(d.Elements[0], blurred); }},
        {ShadowLine(TElement{}, 1), [](D d) { EXPECT_FALSE(d.Elements[1].ShadowOn); }},
        {GradientLine(gradient),
         [=](D d) {
             // A gradient line also carries the text colour, so Font.Color must read back as kMax
             // alongside the gradient fields.
             const TElement& e = d.Elements[2];
             EXPECT_EQ((std::array{e.GradientType, e.Font.Color, e.GradientColor, e.GradientAngle, e.GradientScale}),
                       (std::array{2, kMax, kMin, -90, 0}));
         }},
        {GradientLine(gradient, 0), [](D d) { EXPECT_EQ(d.Elements[0].GradientColor, kMin); }},
        {ShapeStyleLine(style, 0),
         [=](D d) {
             // shape_style changes only the style, so box 0 keeps the end points it was created
             // with in kSetup.
             ExpectBox(d.Elements[0], 4, {10, 20}, {110, 70}, style);
         }},
        {ShapeStyleLine(wide, 1),
         [=](D d) {
             ExpectBox(d.Elements[1], 3, {200, 20}, {260, 80}, wide);
         }},
        {HslLine(hsl),
         [](D d) {
             const TElement& e = d.Elements[2];
             EXPECT_EQ((std::array{e.Hue, e.Saturation, e.Lightness}), (std::array{kMin, kMax, -1}));
         }},
        {HslLine(TElement{.Hue = 1, .Saturation = -2, .Lightness = 3}, 1),
         [](D d) { EXPECT_EQ(d.Elements[1].Saturation, -2); }},
        {TextBoxLine(boxed), [=](D d) { EXPECT_EQ(d.Elements[2].Box, boxed.Box); }},
        {TextBoxLine(boxed, 2), [=](D d) { EXPECT_EQ(d.Elements[2].Box, boxed.Box); }},
        {TextFitLine(fitted),
         [](D d) {
             // Only the two fit fields are checked. The other "fitted" fields belong to the
             // spacing and outline cases below.
             EXPECT_EQ((std::array{d.Elements[2].Box.FitMinHeight, d.Elements[2].Box.MaxLines}),
                       (std::array{-16384, 16384}));
         }},
        {TextSpacingLine(fitted, 2), [=](D d) { EXPECT_EQ(d.Elements[2].Box.LetterSpacing, -1000); }},
        {OutlineLine(fitted), [](D d) { EXPECT_EQ(d.Elements[2].Box.OutlineColor, kMin); }},
    };
}

}  // namespace

using CommandWriter = DocTest;

// Every case starts from a freshly initialised document with kSetup replayed, so cases cannot
// affect each other. The text must be selected so that lines without an index hit element 2.
TEST_F(CommandWriter, EveryLineReadsBackAsWritten) {
    const std::string picture = MakePicture("a picture with spaces.pic", 4, 3);
    for (const Case& c : Cases(picture)) {
        InitializeDocument(doc);
        for (const char* line : kSetup) ASSERT_EQ(ExecuteCommand(doc, line, false), CommandResult::Done);
        ASSERT_EQ(doc.Selected, 2);
        const int before = doc.ElementCount;
        ASSERT_EQ(ExecuteCommand(doc, c.line, false), CommandResult::Done) << c.line;
        // An accepted line must also post no message to the host, which catches lines that are
        // only half understood.
        EXPECT_EQ(host.Messages, std::vector<std::string>{}) << c.line;
        host.Messages.clear();
        // A single line may add at most one element, as create, text, load and dublicate do.
        ASSERT_LE(doc.ElementCount, before + 1) << c.line;
        // The trace labels every failure inside the check with the line being tested.
        SCOPED_TRACE(c.line);
        c.check(doc);
    }
}

// Numbers are written in plain decimal, and a missing index writes the verb alone. A style line's
// fields follow the order height, colour, bold, italic, underline, name. Spaces and line breaks in
// the name become underscores, so an empty name leaves a trailing space.
TEST(CommandWriterText, NumbersAndTargetsAreWrittenPlainly) {
    EXPECT_EQ(MoveLine(kMin, kMax), "move -2147483648 2147483647");
    EXPECT_EQ(MoveLine(1, 2, -1), "move 1 2 -1");
    EXPECT_EQ(LockLine(), "lock");
    EXPECT_EQ(ShadowLine(TElement{}, 4), "shadowoff 4");
    EXPECT_EQ(DuplicateLine(3), "dublicate 3");
    EXPECT_EQ(StyleLine(TText{}), "style 0 0 0 0 0 ");
    EXPECT_EQ(StyleLine({.Name = "A B\rC", .Bold = true, .Italic = true, .Underline = true, .Height = 9, .Color = 1}),
              "style 9 1 1 1 1 A_B_C");
    EXPECT_EQ(CreateLine(3, {1, 2}, {3, 4}, {.LineColor = 5, .FillColor = 6, .LineWidth = 7, .CornerRadius = 8}),
              "create 3 1 2 3 4 5 6 7 8");
    // A NUL inside a path is written as a space, so the line holds no NUL.
    EXPECT_EQ(LoadLine(std::string_view("a\0b", 3)), "load a b");
}

}  // namespace vesk::test
