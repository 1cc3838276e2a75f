#include "document/Document.h"

#include <utility>

namespace vesk {

Document::Document(Services s) : services(s) {}

TRect Document::StartupCanvas(int w, int h) {
    // Right and Bottom follow from the size: halving an odd negative
    // difference rounds toward zero and would leave a client area narrower
    // than the canvas with a 749-pixel canvas.
    const int32_t left = (w - 750) / 2 - 20, top = (h - 175) / 2;
    return TRect{left, top, left + 750, top + 175};
}

void Document::ResetEditingState() {
    Selected = -1;
    Undo.UndoCount = 0;
    Undo.RedoCount = 0;
    MultiSelection.clear();
}

void ResetLook(TElement& e) {
    e.LineColor = e.FillColor = e.GradientColor = e.LineWidth = e.CornerRadius = 0;
    e.Rotation = 0;
    e.Opacity = 100;
    e.Deleted = false;
    e.Visible = true;
    e.Locked = false;
    e.RotatedSide = 0;
    e.GradientType = 0;
    e.GradientAngle = 0;
    e.GradientScale = 100;
    e.ShadowOffsetX = e.ShadowOffsetY = 5;
    e.ShadowBlur = 5;
    e.ShadowOn = false;
    e.Hue = e.Saturation = e.Lightness = 0;
    e.Box = TTextBox{};
    e.Fitted = TTextFitted{};
    e.MissingGlyphs.clear();
    e.FitMode = kFitStretch;
    e.FocusX = e.FocusY = 50;
    e.ClipRadius = 0;
}

void ResetElement(Document& doc, int index) {
    TElement& e = doc.Elements[index];
    e.Left = doc.CanvasRect.Left;
    e.Top = doc.CanvasRect.Top;
    e.Source.clear();
    e.Kind = 0;
    e.LoadedPath.clear();
    ResetLook(e);
    e.LineStart = e.LineEnd = TPoint{};
}

void SwapElements(Document& doc, int a, int b) { std::swap(doc.Elements[a], doc.Elements[b]); }

}  // namespace vesk
