#include "document/Describe.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "document/Tokens.h"

namespace vesk {

namespace {

std::string Format(const char* fmt, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, values...);
    return buffer;
}

int32_t Saturated(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

std::string Bool01(bool b) { return b ? "1" : "0"; }

// Text taken into a line as it is. A break or NUL would end the line early
// and start another command in the saved project, so each becomes a space.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return text;
}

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

}  // namespace

std::string StyleLine(const TText& f) {
    return Format("style %d %d ", f.Height, f.Color) + Bool01(f.Bold) + " " + Bool01(f.Italic) + " " +
           Bool01(f.Underline) + " " + FontNameToToken(OneLine(f.Name));
}

bool IsDescribed(const Document& doc, int index) {
    const TElement& e = doc.Elements[index];
    if (e.Deleted) return false;
    return !(HasTextHead(e) && TrimBlanks(e.Source).empty());
}

void DescribeElement(const Document& doc, int index, std::vector<std::string>& lines) {
    const TElement& e = doc.Elements[index];
    const char* shape = "create %d %d %d %d %d %d %d %d %d";
    if (e.Kind == kPicture)
        lines.push_back("load " + OneLine(e.Source));
    else if (e.Kind == kLine)
        lines.push_back(Format(shape, 2, e.LineStart.X, e.LineStart.Y, e.LineEnd.X, e.LineEnd.Y,
                               e.LineColor, e.FillColor, e.LineWidth, e.CornerRadius));
    else if (e.Kind >= kRectangle && e.Kind <= kFilledEllipse)
        // An edge beyond the 32-bit range is written saturated, as the replay reads it back.
        lines.push_back(Format(shape, int(e.Kind), e.Left, e.Top, Saturated(int64_t(e.Left) + e.Width),
                               Saturated(int64_t(e.Top) + e.Height), e.LineColor, e.FillColor,
                               e.LineWidth, e.CornerRadius));
    else
        lines.push_back("text " + HeadText(e.Source));

    if (e.Left != 0 || e.Top != 0) lines.push_back(Format("move %d %d", e.Left, e.Top));
    if (e.Kind == kPicture && (e.Width != e.NaturalWidth || e.Height != e.NaturalHeight))
        lines.push_back(Format("size %d %d", e.Width, e.Height));
    if (e.Rotation != 0) lines.push_back(Format("rot %d", e.Rotation));
    if (e.Locked) lines.push_back("lock");
    if (!e.Visible) lines.push_back("hide");
    if (e.ShadowOn)
        lines.push_back(Format("shadow %d %d %d %d", e.ShadowOffsetX, e.ShadowOffsetY, e.ShadowBlur,
                               e.ShadowColor));
    if (e.Kind == kText) lines.push_back(StyleLine(e.Font));
    if (e.GradientType > 0)
        lines.push_back(Format("gradient %d %d %d %d %d", e.GradientType, e.Font.Color,
                               e.GradientColor, e.GradientAngle, e.GradientScale));
    if (e.Opacity < 100) lines.push_back(Format("opacity %d", int(e.Opacity)));
    if (e.Hue != 0 || e.Saturation != 0 || e.Lightness != 0)
        lines.push_back(Format("hsl %d %d %d", e.Hue, e.Saturation, e.Lightness));
}

void DescribeDocument(const Document& doc, std::vector<std::string>& lines) {
    const TRect& c = doc.CanvasRect;
    lines.push_back(Format("canvas %d %d %d %d", c.Left, c.Top, c.Right, c.Bottom));
    int written = 0;
    int selectedPosition = -1;
    for (int i = 0; i < doc.ElementCount; ++i) {
        if (!IsDescribed(doc, i)) continue;
        if (i == doc.Selected) selectedPosition = written;
        DescribeElement(doc, i, lines);
        ++written;
    }
    if (doc.Selected >= 0 && selectedPosition >= 0) lines.push_back(Format("select %d", selectedPosition));
}

}  // namespace vesk
