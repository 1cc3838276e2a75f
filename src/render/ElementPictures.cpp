#include "render/ElementPictures.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "raster/Blend.h"
#include "raster/Gradient.h"
#include "raster/Transform.h"
#include "render/DrawContext.h"
#include "render/FittedPicture.h"
#include "render/MissingGlyphs.h"
#include "render/SvgPicture.h"
#include "render/TextElement.h"
#include "render/TextFont.h"

namespace vesk {

namespace {

const Picture& EmptyPicture() {
    static const Picture empty;
    return empty;
}

const Picture& Base(const TElement& e) { return e.BaseBitmap ? *e.BaseBitmap : EmptyPicture(); }

// Far-off coordinates stop at the 32-bit range; they lie outside any picture.
int Clamp32(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The fill gradient of an element whose drawing rectangle is (l, t, r, b).
Picture MakeGradient(const TElement& e, int w, int h, int l, int t, int r, int b) {
    GradientParams settings;
    settings.c1 = ColorToRgba(e.Font.Color);
    settings.c2 = ColorToRgba(e.GradientColor);
    settings.length = double(r) * e.GradientScale / 100.0;
    settings.angleDegrees = e.GradientAngle;
    settings.radial = e.GradientType == 2;
    settings.originX = settings.radial ? double((l + r) / 2) : l;  // whole pixels
    settings.originY = double((t + b) / 2);
    return GradientTexture(settings, w, h);
}

// Runs one renderer step; when it throws, the element gets its old record
// back and the host says why. Either way the document's hold is then what
// its table holds.
template <typename Step>
void Guarded(Document& doc, int index, const std::shared_ptr<MemoryUser>& memory, Step step) {
    if (!ArrElements::InTable(index)) return;
    const TElement before = doc.Elements[index];
    try {
        PictureRoom room(doc, index, memory);
        step(&room);
    } catch (const std::exception& error) {
        doc.Elements[index] = before;
        doc.Host().ShowMessage("Element " + std::to_string(index) + ": " + error.what());
    }
    SettlePictureMemory(doc);
}

// A scalable picture drawn from its source at the element's box (a draft:
// drawn at half of it and stretched); nothing for
// other pictures, at the natural size (the base picture is that drawing) and
// for boxes beyond the picture limits (the base picture is stretched then,
// as any picture's).
PicturePtr DrawnAtBox(const TElement& e, PictureRoom* room, SvgDrawings* drawings, bool draft) {
    if (!e.DrawnAtItsBox() || !e.BaseBitmap) return nullptr;
    const int w = e.Width, h = e.Height;
    if (w <= 0 || h <= 0 || !PictureSizeAllowed(w, h)) return nullptr;
    if (w == e.BaseBitmap->width() && h == e.BaseBitmap->height()) return nullptr;
    if (room) room->Need(w, h);
    const MemoryHold scratch = room ? room->Scratch(w, h) : MemoryHold();  // the drawing before its copy
    SvgDrawings own;
    const SvgDrawing& drawing = (drawings ? *drawings : own).For(e.SourcePicture);
    Picture drawn = draft ? drawing.Draft(w, h) : drawing.Draw(w, h);
    if (drawn.empty()) return nullptr;
    PicturePtr picture = std::make_shared<const Picture>(std::move(drawn));
    if (room) room->Keep(picture);
    return picture;
}

}  // namespace

int32_t RotatedSideFor(int32_t width, int32_t height) {
    const double m = std::max(width, height);
    const double side = std::nearbyint(std::sqrt(2.0 * m * m) * 1.2 + 1.0);
    // Sides beyond the 32-bit range (boxes wider than about 1.26e9) stop there.
    return side >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(side);
}

void DrawBaseBitmap(Document& doc, int index, PictureRoom* room, FontResolver* fonts, const DrawnAtScale* at) {
    TElement& e = doc.Elements[index];
    if (!IsDrawnKind(e.Kind)) return;
    const std::string text = e.Source.empty() ? std::string(" ") : e.Source;
    TextPicture textPicture;
    if (e.Kind == kText) textPicture = PrepareText(e, text, fonts, at);
    const int h = e.LineWidth / 2;
    const int bw = std::max(e.Width, e.LineWidth);
    const int bh = std::max(e.Height, e.LineWidth);
    if (!PictureSizeAllowed(std::max(bw, 0), std::max(bh, 0))) throw PictureTooLarge(bw, bh);
    if (room) room->Need(bw, bh);
    // Room for the drawing before its copy into the picture and, for the
    // texts and filled shapes that take a gradient (only they do), for the
    // gradient and the premultiplied copy the painter draws with.
    const bool filled = e.Kind == kFilledRectangle || e.Kind == kFilledEllipse;
    const bool graded = e.GradientType > 0 && (filled || e.Kind == kText);
    const MemoryHold scratch = room ? room->Scratch(bw, int64_t(bh) * (graded ? 3 : 1)) : MemoryHold();
    const int l = h, t = h, r = bw - h, b = bh - h;
    e.NaturalWidth = std::max(bw, 0);
    e.NaturalHeight = std::max(bh, 0);

    DrawContext dc(bw, bh);
    dc.Fonts = fonts;
    PicturePtr gradient;
    if (graded) gradient = std::make_shared<Picture>(MakeGradient(e, bw, bh, l, t, r, b));
    dc.Pen = PenSettings{e.LineColor, e.LineWidth, e.LineWidth > 0 ? PenStyle::Solid : PenStyle::Clear};
    dc.Brush = BrushSettings{e.FillColor, BrushStyle::Solid, nullptr};
    if (filled)
        dc.Brush.Texture = gradient;
    else
        dc.Brush.Style = BrushStyle::Clear;

    switch (e.Kind) {
    case kText: DrawTextPicture(dc, e, text, textPicture, at, gradient); break;
    case kLine:
        dc.MoveTo(Clamp32(int64_t(e.LineStart.X) + h), Clamp32(int64_t(e.LineStart.Y) + h));
        dc.LineTo(Clamp32(int64_t(e.LineEnd.X) + h), Clamp32(int64_t(e.LineEnd.Y) + h));
        break;
    case kRectangle:
    case kFilledRectangle:
        if (e.CornerRadius > 0) {
            const int corner = Clamp32(2 * int64_t(e.CornerRadius));
            dc.RoundRect(l, t, r, b, corner, corner);
        } else {
            dc.Rectangle(l, t, r, b);
        }
        break;
    default: dc.Ellipse(l, t, r, b); break;
    }
    e.BaseBitmap = std::make_shared<Picture>(dc.Result());
    if (room) room->Keep(e.BaseBitmap);
    e.ShadowRotation = 0;
    e.ShadowKey = TShadowKey{};
}

void ComposeFinalBitmap(Document& doc, int index, PictureRoom* room, SvgDrawings* drawings, bool draft) {
    TElement& e = doc.Elements[index];
    if (room) room->Keep(e.BaseBitmap);
    // A fitted or clipped picture is made at its box; so is a logo.
    const PicturePtr boxed =
        e.FittedToBox() ? FittedAtBox(e, room, drawings, draft) : DrawnAtBox(e, room, drawings, draft);
    const PicturePtr& source = boxed ? boxed : e.BaseBitmap;
    const Picture& base = source ? *source : EmptyPicture();
    const bool adjusted = e.Opacity < 100 || e.Hue != 0 || e.Saturation != 0 || e.Lightness != 0;
    e.FinalFrom.reset();  // until the new picture is made
    if (e.Rotation == 0 && !adjusted && source) {
        e.FinalBitmap = source;  // pictures never change: the copy can be the same one
        e.FinalFrom = e.BaseBitmap;
        e.FinalKey = e.CurrentComposeKey();
        return;
    }
    Picture final;
    if (e.Rotation != 0) {
        const int32_t d = RotatedSideFor(e.Width, e.Height);
        if (!PictureSizeAllowed(d, d)) throw PictureTooLarge(d, d);
        if (room) room->Need(d, d);
        const MemoryHold scratch = room ? room->Scratch(d, d) : MemoryHold();  // the square beside the turned one
        Picture square(d, d);
        // In 64 bits: a box far wider than the square puts it far off.
        const int64_t ox = (int64_t(d) - e.Width) / 2, oy = (int64_t(d) - e.Height) / 2;
        if (e.Kind == kPicture && !boxed)
            StretchPicture(square, base,
                           PixelRect{Clamp32(ox), Clamp32(oy), Clamp32(ox + e.Width), Clamp32(oy + e.Height)});
        else
            CopyPixels(square, Clamp32(ox), Clamp32(oy), base, 0, 0, base.width(), base.height());
        final = RotatePicture(square, e.Rotation, d / 2.0, d / 2.0);
        e.RotatedSide = d;
    } else {
        if (room) room->Need(base.width(), base.height());
        final = base;
    }
    if (e.Opacity < 100) ApplyOpacity(final, e.Opacity);
    if (e.Hue != 0 || e.Saturation != 0 || e.Lightness != 0) ApplyHslAdjustment(final, e);
    e.FinalBitmap = std::make_shared<const Picture>(std::move(final));
    e.FinalFrom = e.BaseBitmap;
    e.FinalKey = e.CurrentComposeKey();
}

void ApplyHslAdjustment(Picture& picture, const TElement& e) { AdjustHsl(picture, e.Hue, e.Saturation, e.Lightness); }

void BuildShadow(Document& doc, int index, bool forced, PictureRoom* room) {
    TElement& e = doc.Elements[index];
    if (forced) e.ShadowRotation = kRotationCacheMark;
    if (!e.ShadowOn) return;
    if (e.ShadowRotation != e.Rotation || !(e.ShadowKey == e.CurrentShadowKey())) {
        const Picture& source = e.FinalBitmap ? *e.FinalBitmap : Base(e);
        const int64_t sw = int64_t(source.width()) + 2 * kShadowMargin;
        const int64_t sh = int64_t(source.height()) + 2 * kShadowMargin;
        if (!PictureSizeAllowed(sw, sh)) throw PictureTooLarge(sw, sh);
        if (room) {
            room->Keep(e.BaseBitmap);
            room->Keep(e.FinalBitmap);
            room->Need(sw, sh);
        }
        const int radius = std::clamp(e.ShadowBlur, 0, kMaxShadowBlur);
        e.ShadowBitmap = std::make_shared<const Picture>(
            ShadowSilhouette(source, ColorToRgba(e.ShadowColor), kShadowMargin, radius));
    }
    e.ShadowKey = e.CurrentShadowKey();
    e.ShadowRotation = e.Rotation;
}

QtElementRenderer::QtElementRenderer(int64_t pictureBudget)
    : QtElementRenderer(std::make_shared<MemoryBudget>(pictureBudget)) {}

QtElementRenderer::QtElementRenderer(std::shared_ptr<MemoryBudget> budget, bool waitsForRoom)
    : memory_(std::make_shared<MemoryUser>(
          budget ? std::move(budget) : std::make_shared<MemoryBudget>(kMaxDocumentPictureBytes), waitsForRoom)) {}

void QtElementRenderer::RenderElement(Document& doc, int index) { Render(doc, index, nullptr); }

void QtElementRenderer::RenderScaledElement(Document& doc, int index, const TElement& unscaled, double scale) {
    const DrawnAtScale at{unscaled, scale};
    Render(doc, index, &at);
}

void QtElementRenderer::Render(Document& doc, int index, const DrawnAtScale* at) {
    if (!ArrElements::InTable(index) || !IsDrawnKind(doc.Elements[index].Kind)) return;
    FontsNeeded(doc.Elements[index]);
    const std::vector<char32_t> missingBefore = doc.Elements[index].MissingGlyphs;
    Guarded(doc, index, memory_, [&](PictureRoom* room) {
        DrawBaseBitmap(doc, index, room, &fonts_, at);
        ComposeFinalBitmap(doc, index, room);
        BuildShadow(doc, index, false, room);
    });
    // Told once, when a drawing first meets the character (a scaled copy
    // draws the same text again).
    const std::vector<char32_t> added = NewlyMissing(missingBefore, doc.Elements[index].MissingGlyphs);
    if (!at && !added.empty()) doc.Host().ShowWarning(MissingGlyphsMessage(added));
}

void QtElementRenderer::RefreshElement(Document& doc, int index) {
    if (index < 0 || !ArrElements::InTable(index)) return;
    if (IsDrawnKind(doc.Elements[index].Kind)) return RenderElement(doc, index);
    FontsNeeded(doc.Elements[index]);
    Guarded(doc, index, memory_, [&](PictureRoom* room) {
        ComposeFinalBitmap(doc, index, room, &drawings_);
        BuildShadow(doc, index, true, room);
    });
}

void QtElementRenderer::UpdateShadow(Document& doc, int index) {
    Guarded(doc, index, memory_, [&](PictureRoom* room) { BuildShadow(doc, index, false, room); });
}

void QtElementRenderer::PreviewElement(Document& doc, int index) { Recompose(doc, index, true); }

void QtElementRenderer::RecomposeElement(Document& doc, int index) { Recompose(doc, index, false); }

void QtElementRenderer::Recompose(Document& doc, int index, bool preview) {
    Guarded(doc, index, memory_, [&](PictureRoom* room) {
        TElement& e = doc.Elements[index];
        // A final picture made from the same base and fields would come out the same.
        if (!e.FinalIsCurrent()) {
            FontsNeeded(e);
            const bool draft = preview && e.DrawnAtItsBox() &&
                               drawings_.For(e.SourcePicture).ExpectedSeconds(e.Width, e.Height) > previewSeconds_;
            ComposeFinalBitmap(doc, index, room, &drawings_, draft);
            if (draft) e.FinalFrom.reset();  // not the full picture: the next compose makes it
        }
        BuildShadow(doc, index, false, room);
    });
}

void QtElementRenderer::FontsNeeded(const TElement& e) {
    // Texts, and logos, which may hold text, are drawn with fonts.
    if (e.Kind == kText || (e.Kind == kPicture && e.SourcePicture && e.SourcePicture->Scalable())) FontsNeeded();
}

void QtElementRenderer::FontsNeeded() {
    if (waitForFonts_) waitForFonts_();
}

TPoint QtElementRenderer::MeasureText(const std::string& text, const TText& font) {
    FontsNeeded();
    return vesk::MeasureText(text, fonts_.Resolve(font));
}

std::string QtElementRenderer::DefaultFontName() {
    FontsNeeded();
    return ResolveFamily(std::string()).toStdString();
}

std::vector<std::string> QtElementRenderer::Add(const FontBytes& bytes, std::string& error) {
    FontsNeeded();
    auto families = fontFiles_->Add(bytes, error);
    if (!families.empty()) fonts_ = FontResolver();
    return families;
}

std::vector<std::string> QtElementRenderer::Families() {
    FontsNeeded();
    return fontFiles_->Families();
}

}  // namespace vesk
