/*
 * Builds each command line as text: the verb, then its numbers in decimal with single spaces, then
 * an optional element index; verbs that carry text add it after one space with line breaks and
 * NULs made spaces. Each public function takes fields from an element or a font in a fixed order,
 * the order in which the interpreter reads the tokens back, with the index after the last number.
 */
#include "document/CommandWriter.h"

#include <initializer_list>

#include "document/Tokens.h"

namespace vesk {

namespace {

// The verb and its numbers, then the target when there is one.
std::string Numbers(std::string_view verb, std::initializer_list<int64_t> values, LineTarget index = {}) {
    std::string line(verb);
    // Every value is widened to int64_t, so a bool goes out as 0 or 1 and a colour as its integer.
    for (const int64_t v : values) line += ' ' + std::to_string(v);
    // MoveLine(10, 20, 3) gives "move 10 20 3"; without an index, "move 10 20", which acts on the
    // selection.
    if (index) line += ' ' + std::to_string(*index);
    return line;
}

// The text is not quoted: the interpreter takes everything after the verb, so spaces inside it
// survive.
std::string WithText(std::string_view verb, std::string_view text) { return std::string(verb) + ' ' + OneLine(text); }

}  // namespace

std::string OneLine(std::string_view text) {
    std::string out(text);
    // In place, so the length stays: "a\r\nb" becomes "a  b".
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return out;
}

std::string LoadLine(std::string_view path) { return WithText("load", path); }
std::string TextLine(std::string_view text) { return WithText("text", text); }
std::string NewTextLine(std::string_view text) { return WithText("newtext", text); }
std::string SelectLine(int32_t index) { return Numbers("select", {index}); }

std::string CanvasLine(const TRect& c) { return Numbers("canvas", {c.Left, c.Top, c.Right, c.Bottom}); }

std::string CreateLine(int32_t kind, TPoint from, TPoint to, const TElement& s) {
    // The kind comes first, then both corner points, then four values from the style element: nine
    // numbers.
    return Numbers("create", {kind, from.X, from.Y, to.X, to.Y, s.LineColor, s.FillColor, s.LineWidth, s.CornerRadius});
}

std::string MoveLine(int32_t left, int32_t top, LineTarget index) { return Numbers("move", {left, top}, index); }
std::string SizeLine(int32_t width, int32_t height, LineTarget index) {
    return Numbers("size", {width, height}, index);
}
std::string RotLine(int32_t degrees, LineTarget index) { return Numbers("rot", {degrees}, index); }
std::string OpacityLine(int32_t opacity, LineTarget index) { return Numbers("opacity", {opacity}, index); }
std::string LockLine(LineTarget index) { return Numbers("lock", {}, index); }
std::string HideLine(LineTarget index) { return Numbers("hide", {}, index); }

std::string DeleteLine(int32_t index) { return Numbers("delete", {index}); }
// The spelling "dublicate" is the word the interpreter's verb table matches; any other spelling
// would be ignored on replay.
std::string DuplicateLine(int32_t index) { return Numbers("dublicate", {index}); }
std::string ToFrontLine(int32_t index) { return Numbers("tofront", {index}); }
std::string BringCloseLine(int32_t index) { return Numbers("bringclose", {index}); }
std::string SendFarLine(int32_t index) { return Numbers("sendfar", {index}); }
std::string ToBackLine(int32_t index) { return Numbers("toback", {index}); }

std::string StyleLine(const TText& f) {
    // Style reads the flags back with == 1 and the name as one token (token 6); FontNameToToken
    // keeps a name with spaces from splitting into several tokens.
    return Numbers("style", {f.Height, f.Color, f.Bold, f.Italic, f.Underline}) + ' ' +
           FontNameToToken(OneLine(f.Name));
}

std::string ShadowLine(const TElement& e, LineTarget index) {
    // An off shadow writes only "shadowoff", dropping its offsets, blur and colour.
    if (!e.ShadowOn) return Numbers("shadowoff", {}, index);
    return Numbers("shadow", {e.ShadowOffsetX, e.ShadowOffsetY, e.ShadowBlur, e.ShadowColor}, index);
}

std::string GradientLine(const TElement& e, LineTarget index) {
    // The text colour travels as the gradient's first colour; the interpreter writes token 2 back
    // into Font.Color and reads the index at token 6, after the scale.
    return Numbers("gradient", {e.GradientType, e.Font.Color, e.GradientColor, e.GradientAngle, e.GradientScale},
                   index);
}

std::string ShapeStyleLine(const TElement& e, LineTarget index) {
    return Numbers("shape_style", {e.LineColor, e.FillColor, e.LineWidth, e.CornerRadius}, index);
}

std::string HslLine(const TElement& e, LineTarget index) {
    return Numbers("hsl", {e.Hue, e.Saturation, e.Lightness}, index);
}

std::string TextBoxLine(const TElement& e, LineTarget index) {
    const TTextBox& b = e.Box;
    // Written as stored; the interpreter clamps each number to its range when it reads the line
    // back.
    return Numbers("textbox", {b.Width, b.Height, b.HAlign, b.VAlign}, index);
}

std::string TextFitLine(const TElement& e, LineTarget index) {
    return Numbers("textfit", {e.Box.FitMinHeight, e.Box.MaxLines}, index);
}

std::string TextSpacingLine(const TElement& e, LineTarget index) {
    return Numbers("textspacing", {e.Box.LineHeight, e.Box.LetterSpacing}, index);
}

std::string OutlineLine(const TElement& e, LineTarget index) {
    return Numbers("outline", {e.Box.OutlineWidth, e.Box.OutlineColor}, index);
}

std::string FitLine(const TElement& e, LineTarget index) {
    // Mode, then the two focus values, which the interpreter clamps on reading.
    return Numbers("fit", {e.FitMode, e.FocusX, e.FocusY}, index);
}

std::string CornersLine(const TElement& e, LineTarget index) { return Numbers("corners", {e.ClipRadius}, index); }

}  // namespace vesk
