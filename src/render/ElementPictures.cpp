#include "render/ElementPictures.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "raster/Blend.h"
#include "raster/Gradient.h"
#include "raster/Transform.h"
#include "render/DrawContext.h"
#include "render/TextFont.h"

namespace vesk {

namespace {

const Picture& EmptyPicture() {
    static const Picture empty;
    return empty;
}

const Picture& Base(const TElement& e) { return e.BaseBitmap ? *e.BaseBitmap : EmptyPicture(); }

// The fill gradient of an element whose drawing rectangle is (l, t, r, b).
Picture MakeGradient(const TElement& e, int w, int h, int l, int t, int r, int b) {
    GradientSpec spec;
    spec.c1 = ColorToRgba(e.Font.Color);
    spec.c2 = ColorToRgba(e.GradientColor);
    spec.length = double(r) * e.GradientScale / 100.0;
    spec.angleDegrees = e.GradientAngle;
    spec.radial = e.GradientType == 2;
    spec.originX = spec.radial ? (l + r) / 2 : l;
    spec.originY = (t + b) / 2;
    return GradientTexture(spec, w, h);
}

// Runs one renderer step; when it throws, the element gets its old record
// back and the host says why.
template <typename Step>
void Guarded(Document& doc, int index, Step step) {
    if (!ArrElements::InTable(index)) return;
    const TElement before = doc.Elements[index];
    try {
        step();
    } catch (const std::exception& error) {
        doc.Elements[index] = before;
        doc.Host().ShowMessage("Element " + std::to_string(index) + ": " + error.what());
    }
}

}  // namespace

int32_t RotatedSideFor(int32_t width, int32_t height) {
    const double m = std::max(width, height);
    return int32_t(std::nearbyint(std::sqrt(2.0 * m * m) * 1.2 + 1.0));
}

void DrawBaseBitmap(Document& doc, int index) {
    TElement& e = doc.Elements[index];
    if (!IsDrawnKind(e.Kind)) return;
    const std::string text = e.Source.empty() ? std::string(" ") : e.Source;
    if (e.Kind == kText) {
        const TPoint extent = vesk::MeasureText(text, e.Font);
        e.Width = extent.X;
        e.Height = extent.Y;
    }
    const int h = e.LineWidth / 2;
    const int bw = std::max(e.Width, e.LineWidth);
    const int bh = std::max(e.Height, e.LineWidth);
    if (!PictureSizeAllowed(std::max(bw, 0), std::max(bh, 0))) throw PictureTooLarge(bw, bh);
    const int l = h, t = h, r = bw - h, b = bh - h;
    e.NaturalWidth = std::max(bw, 0);
    e.NaturalHeight = std::max(bh, 0);

    DrawContext dc(bw, bh);
    PicturePtr gradient;
    if (e.GradientType > 0) gradient = std::make_shared<Picture>(MakeGradient(e, bw, bh, l, t, r, b));
    dc.Pen = PenSettings{e.LineColor, e.LineWidth, e.LineWidth > 0 ? PenStyle::Solid : PenStyle::Clear};
    dc.Brush = BrushSettings{e.FillColor, BrushStyle::Solid, nullptr};
    const bool filled = e.Kind == kFilledRectangle || e.Kind == kFilledEllipse;
    if (filled) dc.Brush.Texture = gradient;
    else dc.Brush.Style = BrushStyle::Clear;

    switch (e.Kind) {
    case kText:
        dc.Font = FontSettings{e.Font, gradient};
        dc.DrawText(0, 0, text);
        break;
    case kLine:
        dc.MoveTo(e.LineStart.X + h, e.LineStart.Y + h);
        dc.LineTo(e.LineEnd.X + h, e.LineEnd.Y + h);
        break;
    case kRectangle:
    case kFilledRectangle:
        if (e.CornerRadius > 0)
            dc.RoundRect(l, t, r, b, 2 * e.CornerRadius, 2 * e.CornerRadius);
        else
            dc.Rectangle(l, t, r, b);
        break;
    default:
        dc.Ellipse(l, t, r, b);
        break;
    }
    e.BaseBitmap = std::make_shared<Picture>(dc.Result());
    e.ShadowRotation = 0;
    e.ShadowKey = TShadowKey{};
}

void ComposeFinalBitmap(Document& doc, int index) {
    TElement& e = doc.Elements[index];
    const Picture& base = Base(e);
    Picture final;
    if (e.Rotation != 0) {
        const int32_t d = RotatedSideFor(e.Width, e.Height);
        if (!PictureSizeAllowed(d, d)) throw PictureTooLarge(d, d);
        Picture square(d, d);
        const int ox = (d - e.Width) / 2, oy = (d - e.Height) / 2;
        if (e.Kind == kPicture)
            StretchPicture(square, base, PixelRect{ox, oy, ox + e.Width, oy + e.Height});
        else
            CopyPixels(square, ox, oy, base, 0, 0, base.width(), base.height());
        final = RotatePicture(square, e.Rotation, d / 2.0, d / 2.0);
        e.RotatedSide = d;
    } else {
        final = base;
    }
    if (e.Opacity < 100) ApplyOpacity(final, e.Opacity);
    if (e.Hue != 0 || e.Saturation != 0 || e.Lightness != 0) ApplyHslAdjustment(final, e);
    e.FinalBitmap = std::make_shared<const Picture>(std::move(final));
}

void ApplyHslAdjustment(Picture& picture, const TElement& e) {
    AdjustHsl(picture, e.Hue, e.Saturation, e.Lightness);
}

void BuildShadow(Document& doc, int index, bool forced) {
    TElement& e = doc.Elements[index];
    if (forced) e.ShadowRotation = kRotationCacheMark;
    if (!e.ShadowOn) return;
    if (e.ShadowRotation != e.Rotation || !(e.ShadowKey == e.CurrentShadowKey())) {
        const Picture& source = e.FinalBitmap ? *e.FinalBitmap : Base(e);
        if (!PictureSizeAllowed(int64_t(source.width()) + 2 * kShadowMargin,
                                int64_t(source.height()) + 2 * kShadowMargin))
            throw PictureTooLarge(int64_t(source.width()) + 2 * kShadowMargin,
                                  int64_t(source.height()) + 2 * kShadowMargin);
        const int radius = std::clamp(e.ShadowBlur, 0, kMaxShadowBlur);
        e.ShadowBitmap = std::make_shared<const Picture>(
            ShadowSilhouette(source, ColorToRgba(e.ShadowColor), kShadowMargin, radius));
    }
    e.ShadowKey = e.CurrentShadowKey();
    e.ShadowRotation = e.Rotation;
}

void QtElementRenderer::RenderElement(Document& doc, int index) {
    if (!ArrElements::InTable(index) || !IsDrawnKind(doc.Elements[index].Kind)) return;
    Guarded(doc, index, [&] {
        DrawBaseBitmap(doc, index);
        ComposeFinalBitmap(doc, index);
        BuildShadow(doc, index, false);
    });
}

void QtElementRenderer::RefreshElement(Document& doc, int index) {
    if (index < 0 || !ArrElements::InTable(index)) return;
    if (IsDrawnKind(doc.Elements[index].Kind)) return RenderElement(doc, index);
    Guarded(doc, index, [&] {
        ComposeFinalBitmap(doc, index);
        BuildShadow(doc, index, true);
    });
}

void QtElementRenderer::UpdateShadow(Document& doc, int index) {
    Guarded(doc, index, [&] { BuildShadow(doc, index, false); });
}

void QtElementRenderer::RecomposeElement(Document& doc, int index) {
    Guarded(doc, index, [&] {
        ComposeFinalBitmap(doc, index);
        BuildShadow(doc, index, false);
    });
}

TPoint QtElementRenderer::MeasureText(const std::string& text, const TText& font) {
    return vesk::MeasureText(text, font);
}

}  // namespace vesk
