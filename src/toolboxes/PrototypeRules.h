#pragma once
// The Properties toolbox's rules that do not depend on its widgets: the
// gradient knob mapping, the corner-radius limit, which pages an element may
// use, and the comparisons with the backup copy.
#include <cstdint>
#include <string>

#include "document/Element.h"

namespace vesk {

// Pages of the toolbox, in tab order.
enum PropertiesPage : int {
    kPageShadow = 0,
    kPageText = 1,
    kPageFill = 2,
    kPageLine = 3,
    kPageImage = 4,
    kPageCount = 5,
};

// The knob shows (angle + 270) % 360 and gives back (knob + 450) % 360
// after rounding; both remainders take the sign of the dividend.
int32_t KnobFromAngle(int32_t angle);
int32_t AngleFromKnob(double knob);

// Largest corner radius the "Round corner" controls offer for an element:
// min(Width, Height) / 2 - LineWidth, never below 0. The tool template has
// no box (Width and Height 0), so it gets kTemplateCornerLimit instead.
inline constexpr int32_t kTemplateCornerLimit = 100;
int32_t CornerLimit(const TElement& e, bool isTemplate);

// Which pages and controls are enabled for the edited entry (`selected` is
// the document's Selected, -1 for the template).
bool PageEnabled(int page, int selected, int kind);
bool CornerControlsEnabled(int selected, int kind);

// The page shown after loading an element of `kind`: the rules move the
// user away from pages the element cannot use; Shadow is never changed.
int CorrectedPage(int page, int kind);

// Comparisons of the edited element with its backup.
bool StyleChanged(const TElement& e, const TElement& backup);
bool ShadowChanged(const TElement& e, const TElement& backup);
bool GradientChanged(const TElement& e, const TElement& backup);
bool ShapeStyleChanged(const TElement& e, const TElement& backup);
bool TextChanged(const TElement& e, const TElement& backup);
bool HslChanged(const TElement& e, const TElement& backup);
bool OpacityChanged(const TElement& e, const TElement& backup);
// The box of a text, by the line that sets each part.
bool TextBoxChanged(const TElement& e, const TElement& backup);
bool TextFitChanged(const TElement& e, const TElement& backup);
bool TextSpacingChanged(const TElement& e, const TElement& backup);
bool OutlineChanged(const TElement& e, const TElement& backup);
bool FitChanged(const TElement& e, const TElement& backup);      // mode and focus
bool CornersChanged(const TElement& e, const TElement& backup);  // the picture's clip
// Every group except opacity.
bool AnyChanged(const TElement& e, const TElement& backup);

}  // namespace vesk
