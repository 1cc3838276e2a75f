#include "document/Describe.h"

#include <cstdint>
#include <string_view>

#include "document/CommandWriter.h"
#include "document/Saturate.h"
#include "document/Tokens.h"

namespace vesk {

namespace {

// Kinds written with a "text" head line: texts and kinds without a drawing.
bool HasTextHead(const TElement& e) { return e.Kind == kText || e.Kind > kFilledEllipse; }

// The text of a "text" head line. "text" reads its text only when a
// character follows the single space after the verb, so a text that starts
// with a space is written trimmed (as the reader would trim it anyway);
// otherwise the element would vanish and its settings land on the one before.
std::string HeadText(const std::string& source) {
    const std::string text = OneLine(source);
    return !text.empty() && text.front() == ' ' ? std::string(TrimBlanks(text)) : text;
}

// The box lines of a text, each only when its settings are not the defaults.
void DescribeBox(const TElement& e, std::vector<std::string>& lines) {
    const TTextBox& b = e.Box;
    const TTextBox d;
    if (b.Width != d.Width || b.Height != d.Height || b.HAlign != d.HAlign || b.VAlign != d.VAlign)
        lines.push_back(TextBoxLine(e));
    if (b.FitMinHeight != d.FitMinHeight || b.MaxLines != d.MaxLines) lines.push_back(TextFitLine(e));
    if (b.LineHeight != d.LineHeight || b.LetterSpacing != d.LetterSpacing) lines.push_back(TextSpacingLine(e));
    if (b.OutlineWidth != d.OutlineWidth || b.OutlineColor != d.OutlineColor) lines.push_back(OutlineLine(e));
}

}  // namespace

bool IsDescribed(const Document& doc, int index) {
    const TElement& e = doc.Elements[index];
    if (e.Deleted) return false;
    return !(HasTextHead(e) && TrimBlanks(e.Source).empty());
}

void DescribeElement(const Document& doc, int index, std::vector<std::string>& lines) {
    const TElement& e = doc.Elements[index];
    if (e.Kind == kPicture)
        lines.push_back(LoadLine(e.Source));
    else if (e.Kind == kLine)
        lines.push_back(CreateLine(kLine, e.LineStart, e.LineEnd, e));
    else if (e.Kind >= kRectangle && e.Kind <= kFilledEllipse)
        // An edge beyond the 32-bit range is written saturated, as the replay reads it back.
        lines.push_back(
            CreateLine(e.Kind, {e.Left, e.Top}, {SaturatingAdd(e.Left, e.Width), SaturatingAdd(e.Top, e.Height)}, e));
    else
        lines.push_back(TextLine(HeadText(e.Source)));

    if (e.Left != 0 || e.Top != 0) lines.push_back(MoveLine(e.Left, e.Top));
    if (e.Kind == kPicture && (e.Width != e.NaturalWidth || e.Height != e.NaturalHeight))
        lines.push_back(SizeLine(e.Width, e.Height));
    if (e.Kind == kPicture) {
        const TElement d;
        if (e.FitMode != d.FitMode || e.FocusX != d.FocusX || e.FocusY != d.FocusY) lines.push_back(FitLine(e));
        if (e.ClipRadius != d.ClipRadius) lines.push_back(CornersLine(e));
    }
    // A text is drawn at its font's size and in its box from here on, so the
    // turn and the shadow after them are made at the final size.
    if (e.Kind == kText) {
        lines.push_back(StyleLine(e.Font));
        DescribeBox(e, lines);
    }
    if (e.Rotation != 0) lines.push_back(RotLine(e.Rotation));
    if (e.Locked) lines.push_back(LockLine());
    if (!e.Visible) lines.push_back(HideLine());
    if (e.ShadowOn) lines.push_back(ShadowLine(e));
    if (e.GradientType > 0) lines.push_back(GradientLine(e));
    if (e.Opacity < 100) lines.push_back(OpacityLine(e.Opacity));
    if (e.Hue != 0 || e.Saturation != 0 || e.Lightness != 0) lines.push_back(HslLine(e));
}

void DescribeDocument(const Document& doc, std::vector<std::string>& lines) {
    lines.push_back(CanvasLine(doc.CanvasRect));
    int written = 0;
    int selectedPosition = -1;
    for (int i = 0; i < doc.ElementCount; ++i) {
        if (!IsDescribed(doc, i)) continue;
        if (i == doc.Selected) selectedPosition = written;
        DescribeElement(doc, i, lines);
        ++written;
    }
    if (doc.Selected >= 0 && selectedPosition >= 0) lines.push_back(SelectLine(selectedPosition));
}

}  // namespace vesk
