#pragma once
// The one writer of command lines: every line the editor records, saves or
// runs is built here, in the form ExecuteCommand reads it back.
//
// Numbers are written in decimal. Texts (paths, a text's characters) are
// written as they are, except that a line break or NUL becomes a space: a
// line is always one line. Font names travel with "_" for each space.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/Element.h"

namespace vesk {

// The element a line acts on; without one it acts on the selection.
using LineTarget = std::optional<int32_t>;

// The text as a line carries it: each line break or NUL a space.
std::string OneLine(std::string_view text);

std::string LoadLine(std::string_view path);
std::string TextLine(std::string_view text);
std::string NewTextLine(std::string_view text);
std::string SelectLine(int32_t index);
std::string CanvasLine(const TRect& canvas);
// "create KIND X1 Y1 X2 Y2 LINE_COLOR FILL_COLOR LINE_WIDTH CORNER_RADIUS",
// the colours, width and radius taken from `style`.
std::string CreateLine(int32_t kind, TPoint from, TPoint to, const TElement& style);

std::string MoveLine(int32_t left, int32_t top, LineTarget index = {});
std::string SizeLine(int32_t width, int32_t height, LineTarget index = {});
std::string RotLine(int32_t degrees, LineTarget index = {});
std::string OpacityLine(int32_t opacity, LineTarget index = {});
std::string LockLine(LineTarget index = {});
std::string HideLine(LineTarget index = {});

// The arranging verbs, each on one element.
std::string DeleteLine(int32_t index);
std::string DuplicateLine(int32_t index);  // "dublicate N"
std::string ToFrontLine(int32_t index);
std::string BringCloseLine(int32_t index);
std::string SendFarLine(int32_t index);
std::string ToBackLine(int32_t index);

// The settings groups of an element.
// "style HEIGHT COLOR BOLD ITALIC UNDERLINE FONT_NAME" (the selected element).
std::string StyleLine(const TText& font);
// "shadow DX DY BLUR COLOR", or "shadowoff" when the shadow is off.
std::string ShadowLine(const TElement& e, LineTarget index = {});
std::string GradientLine(const TElement& e, LineTarget index = {});
std::string ShapeStyleLine(const TElement& e, LineTarget index = {});
std::string HslLine(const TElement& e, LineTarget index = {});
// The box of a text: "textbox WIDTH HEIGHT HALIGN VALIGN", "textfit
// MINHEIGHT MAXLINES", "textspacing LINEHEIGHT LETTERSPACING" and
// "outline WIDTH COLOR".
std::string TextBoxLine(const TElement& e, LineTarget index = {});
std::string TextFitLine(const TElement& e, LineTarget index = {});
std::string TextSpacingLine(const TElement& e, LineTarget index = {});
std::string OutlineLine(const TElement& e, LineTarget index = {});
// How a picture fills its box: "fit MODE FOCUSX FOCUSY" and "corners RADIUS".
std::string FitLine(const TElement& e, LineTarget index = {});
std::string CornersLine(const TElement& e, LineTarget index = {});

}  // namespace vesk
