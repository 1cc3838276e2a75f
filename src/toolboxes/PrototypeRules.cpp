/*
 * Holds the toolbox rules that use no widgets. They map between the gradient knob and the stored
 * angle, bound the corner radius, decide which pages and corner controls an element kind may use
 * and which page to show after loading, and compare an edited element with its backup field by
 * field. The toolbox calls them with the edited element and the backup snapshot. Every function
 * here is pure and reads only its arguments.
 */
#include "toolboxes/PrototypeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vesk {

namespace {

// Narrows a 64-bit result to int32_t by saturating at int32's limits instead of wrapping.
int32_t Fit(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The sum is taken in 64 bits, so angle INT32_MAX cannot overflow. Worked values: angle 90 gives
// knob 0, and angle -300 gives -30.
int32_t KnobFromAngle(int32_t angle) { return int32_t((int64_t(angle) + 270) % 360); }

int32_t AngleFromKnob(double knob) {
    // A NaN or infinite knob maps to 90, the angle of knob 0.
    if (!std::isfinite(knob)) return 90;
    // The clamp keeps the int64_t cast in range. Knob 0 gives 450 % 360 = 90, and knob 270 gives
    // 720 % 360 = 0, which round-trips with KnobFromAngle.
    const double sum = std::nearbyint(std::clamp(knob, -1e9, 1e9) + 450.0);  // halves to even
    return int32_t(int64_t(sum) % 360);
}

int32_t CornerLimit(const TElement& e, bool isTemplate) {
    if (isTemplate && (e.Width <= 0 || e.Height <= 0)) return kTemplateCornerLimit;
    // Worked value: a 100 by 60 element with LineWidth 4 gets 60 / 2 - 4 = 26. A 6-wide element
    // with LineWidth 5 gets 3 - 5 = -2, which is raised to 0.
    const int64_t limit = int64_t(std::min(e.Width, e.Height)) / 2 - e.LineWidth;
    return Fit(std::max<int64_t>(limit, 0));
}

bool PageEnabled(int page, int selected, int kind) {
    if (selected == -1) return true;
    switch (page) {
    case kPageText: return kind == kText;
    case kPageFill: return kind == kText || kind == kFilledRectangle || kind == kFilledEllipse;
    // Line through filled ellipse is taken as a range of enum values, so the kinds between them in
    // the enum count too.
    case kPageLine: return kind >= kLine && kind <= kFilledEllipse;
    default: return true;  // Shadow and Image
    }
}

bool CornerControlsEnabled(int selected, int kind) {
    return selected == -1 || kind == kRectangle || kind == kFilledRectangle;
}

// The rules run in order and a later one can override an earlier one. A kLine on the Text page
// goes to Fill at the second rule and then to Line at the third. A kFilledRectangle on Text stops
// at Fill.
int CorrectedPage(int page, int kind) {
    if (kind == kText && (page == kPageLine || page == kPageImage)) page = kPageText;
    if (kind >= kLine && kind <= kFilledEllipse && (page == kPageText || page == kPageImage)) page = kPageFill;
    if ((kind == kLine || kind == kRectangle || kind == kEllipse) && (page == kPageText || page == kPageFill))
        page = kPageLine;
    if (kind == kPicture && (page == kPageText || page == kPageFill || page == kPageLine)) page = kPageImage;
    return page;
}

bool StyleChanged(const TElement& e, const TElement& b) {
    return e.Font.Color != b.Font.Color || e.Font.Bold != b.Font.Bold || e.Font.Italic != b.Font.Italic ||
           e.Font.Underline != b.Font.Underline || e.Font.Name != b.Font.Name || e.Font.Height != b.Font.Height;
}

bool ShadowChanged(const TElement& e, const TElement& b) {
    return e.ShadowColor != b.ShadowColor || e.ShadowOffsetX != b.ShadowOffsetX || e.ShadowOffsetY != b.ShadowOffsetY ||
           e.ShadowBlur != b.ShadowBlur || e.ShadowOn != b.ShadowOn;
}

bool GradientChanged(const TElement& e, const TElement& b) {
    // Font.Color is the fill colour too, so a fill change counts as a gradient change.
    return e.GradientType != b.GradientType || e.Font.Color != b.Font.Color || e.GradientColor != b.GradientColor ||
           e.GradientAngle != b.GradientAngle || e.GradientScale != b.GradientScale;
}

bool ShapeStyleChanged(const TElement& e, const TElement& b) {
    return e.LineColor != b.LineColor || e.FillColor != b.FillColor || e.LineWidth != b.LineWidth ||
           e.CornerRadius != b.CornerRadius;
}

// Only a text's source counts; other kinds never report a text change.
bool TextChanged(const TElement& e, const TElement& b) { return e.Kind == kText && e.Source != b.Source; }

bool HslChanged(const TElement& e, const TElement& b) {
    return e.Hue != b.Hue || e.Saturation != b.Saturation || e.Lightness != b.Lightness;
}

bool OpacityChanged(const TElement& e, const TElement& b) { return e.Opacity != b.Opacity; }

bool TextBoxChanged(const TElement& e, const TElement& b) {
    const TTextBox &x = e.Box, &y = b.Box;
    return x.Width != y.Width || x.Height != y.Height || x.HAlign != y.HAlign || x.VAlign != y.VAlign;
}
bool TextFitChanged(const TElement& e, const TElement& b) {
    return e.Box.FitMinHeight != b.Box.FitMinHeight || e.Box.MaxLines != b.Box.MaxLines;
}
bool TextSpacingChanged(const TElement& e, const TElement& b) {
    return e.Box.LineHeight != b.Box.LineHeight || e.Box.LetterSpacing != b.Box.LetterSpacing;
}
bool OutlineChanged(const TElement& e, const TElement& b) {
    return e.Box.OutlineWidth != b.Box.OutlineWidth || e.Box.OutlineColor != b.Box.OutlineColor;
}

bool FitChanged(const TElement& e, const TElement& b) {
    return e.FitMode != b.FitMode || e.FocusX != b.FocusX || e.FocusY != b.FocusY;
}

bool CornersChanged(const TElement& e, const TElement& b) { return e.ClipRadius != b.ClipRadius; }

bool AnyChanged(const TElement& e, const TElement& b) {
    return StyleChanged(e, b) || ShadowChanged(e, b) || GradientChanged(e, b) || ShapeStyleChanged(e, b) ||
           TextChanged(e, b) || HslChanged(e, b) || TextBoxChanged(e, b) || TextFitChanged(e, b) ||
           TextSpacingChanged(e, b) || OutlineChanged(e, b) || FitChanged(e, b) || CornersChanged(e, b);
}

}  // namespace vesk
