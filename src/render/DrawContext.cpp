/*
 * Implements DrawContext by keeping a premultiplied QImage as the target and opening one QPainter
 * on it only when something is drawn. Every drawing call goes through BeginPaint, which creates
 * the painter with antialiasing on first use. Reset, Load, Fill, Result and the destructor end the
 * painter first, so the image is never replaced or moved while a painter is active. Pen, Brush and
 * Font are read at each call and turned into a QPen or QBrush; textures are converted once and
 * cached against the PicturePtr they came from. Shapes are built as a fill path over whole pixels
 * and an outline path through pixel centres.
 */
#include "render/DrawContext.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "render/EmojiText.h"
#include "render/OneLineText.h"
#include "render/QtPicture.h"
#include "render/TextFont.h"

namespace vesk {
namespace {

// Wider pens draw as this wide (Qt's own limit; wider than any picture side).
constexpr int kMaxPenWidth = 32767;

QColor ToQColor(int32_t color) {
    const Rgba c = ColorToRgba(color);
    return QColor(c.r, c.g, c.b, c.a);
}

QColor ToQColor(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

// The pixel area left..right-1 by top..bottom-1, whichever way round the
// corners were given.
QRectF PixelArea(int left, int top, int right, int bottom) {
    // Sorting the corners lets callers give them in either order: (10, 5, 2, 8) gives the area x
    // 2..9, y 5..7, that is QRectF(2, 5, 8, 3).
    const qreal l = std::min(left, right), r = std::max(left, right);
    const qreal t = std::min(top, bottom), b = std::max(top, bottom);
    return QRectF(l, t, r - l, b - t);
}

// The outline through the centres of the area's outer pixels.
QRectF OutlineOf(const QRectF& area) {
    // Shifting by half a pixel and shrinking by one puts the outline on the outer pixels' centres:
    // (2, 5, 8, 3) gives (2.5, 5.5, 7, 2); a one-pixel-wide area gets width 0 rather than a
    // negative one.
    return QRectF(area.left() + 0.5, area.top() + 0.5, std::max<qreal>(0, area.width() - 1),
                  std::max<qreal>(0, area.height() - 1));
}

}  // namespace

DrawContext::DrawContext(int width, int height, Rgba fill) { Reset(width, height, fill); }

DrawContext::DrawContext(const Picture& start) { Load(start); }

DrawContext::~DrawContext() { EndPaint(); }

void DrawContext::Reset(int width, int height, Rgba fill) {
    // Negative sizes count as 0, and the size check comes before EndPaint, so a PictureTooLarge
    // throw leaves the old target and painter untouched.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!PictureSizeAllowed(width, height)) throw PictureTooLarge(width, height);
    // The painter paints on image_, so it must end before image_ is replaced.
    EndPaint();
    width_ = width;
    height_ = height;
    image_ = QImage();
    // A zero side leaves image_ null; BeginPaint then fails and every drawing call does nothing.
    if (width == 0 || height == 0) return;
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A null image at this size means Qt could not allocate it.
    if (image_.isNull()) throw std::bad_alloc();
    image_.fill(ToQColor(fill));
}

void DrawContext::Load(const Picture& picture) {
    EndPaint();
    width_ = picture.width();
    height_ = picture.height();
    image_ = QImage();
    if (picture.empty()) return;
    image_ = WrapPicture(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull()) throw std::bad_alloc();
}

void DrawContext::Fill(Rgba colour) {
    EndPaint();
    // On a null image there is nothing to fill; the painter was still ended above.
    if (!image_.isNull()) image_.fill(ToQColor(colour));
}

bool DrawContext::BeginPaint() {
    if (image_.isNull()) return false;
    // One painter is kept across calls, so only its render hints are set here; each drawing sets
    // its own pen, brush and font.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    }
    return true;
}

void DrawContext::EndPaint() {
    if (painter_) painter_->end();
    painter_.reset();
}

Picture DrawContext::Result() {
    EndPaint();
    // Without an image the result is a picture of the recorded size; moving image_ out leaves the
    // context empty until the next Reset or Load.
    if (image_.isNull()) return Picture(width_, height_);
    return PictureFromImage(std::move(image_));
}

const QImage& DrawContext::TextureImage(const PicturePtr& picture, PicturePtr& cachedFor, QImage& cache) {
    // The cache is keyed on pointer identity: conversion happens again only when a different
    // PicturePtr arrives. A null or empty picture caches a null image, which callers read as no
    // texture.
    if (picture != cachedFor) {
        cachedFor = picture;
        cache = picture && !picture->empty()
                    ? WrapPicture(*picture).convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    : QImage();
    }
    return cache;
}

QPen DrawContext::MakePen() const {
    if (Pen.Style == PenStyle::Clear) return QPen(Qt::NoPen);
    QPen pen(ToQColor(Pen.Color));
    // Widths below 1 draw 1 pixel wide; widths above kMaxPenWidth are cut to it.
    pen.setWidthF(std::clamp(Pen.Width, 1, kMaxPenWidth));
    pen.setJoinStyle(Qt::RoundJoin);
    if (Pen.Style == PenStyle::Solid) {
        pen.setCapStyle(Qt::RoundCap);
        return pen;
    }
    // Round caps would close the gaps of a dash pattern, so dashes end flat.
    // The half-unit offset puts the dash ends of a one-pixel pen on pixel edges.
    pen.setCapStyle(Qt::FlatCap);
    // Qt dash patterns are in units of the pen width, so on a 3-pixel pen each dot is 3 pixels
    // long.
    if (Pen.Style == PenStyle::Dotted)
        pen.setDashPattern({1, 1});
    else
        pen.setDashPattern({3, 1, 1, 1, 1, 1});
    pen.setDashOffset(0.5);
    return pen;
}

QBrush DrawContext::MakeBrush() {
    if (Brush.Style == BrushStyle::Clear) return QBrush(Qt::NoBrush);
    const QImage& texture = TextureImage(Brush.Texture, brushTextureFor_, brushTexture_);
    // A usable texture takes precedence over the brush colour.
    if (!texture.isNull()) return QBrush(texture);
    return QBrush(ToQColor(Brush.Color));
}

void DrawContext::DrawShape(const QPainterPath& fill, const QPainterPath& outline) {
    if (!BeginPaint()) return;
    const QBrush brush = MakeBrush();
    // The fill goes first and the stroke second, so the outline lies over the fill's edge.
    if (brush.style() != Qt::NoBrush) painter_->fillPath(fill, brush);
    const QPen pen = MakePen();
    if (pen.style() != Qt::NoPen) painter_->strokePath(outline, pen);
}

// Positions are stored as pixel centres, per the header's geometry; MoveTo itself draws nothing.
void DrawContext::MoveTo(int x, int y) { penPos_ = QPointF(x + 0.5, y + 0.5); }

void DrawContext::LineTo(int x, int y) {
    const QPointF from = penPos_;
    // The pen position advances even when nothing can be drawn, so the next LineTo continues from
    // here.
    penPos_ = QPointF(x + 0.5, y + 0.5);
    if (!BeginPaint()) return;
    const QPen pen = MakePen();
    if (pen.style() == Qt::NoPen) return;
    painter_->setPen(pen);
    painter_->drawLine(QLineF(from, penPos_));
}

void DrawContext::Rectangle(int left, int top, int right, int bottom) {
    const QRectF area = PixelArea(left, top, right, bottom);
    QPainterPath fill, outline;
    fill.addRect(area);
    outline.addRect(OutlineOf(area));
    DrawShape(fill, outline);
}

void DrawContext::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    const QRectF area = PixelArea(left, top, right, bottom);
    // The ellipse sizes are diameters; the corner radii are half of them, and negative values
    // count as positive.
    const qreal rx = std::abs(qreal(ellipseWidth)) / 2, ry = std::abs(qreal(ellipseHeight)) / 2;
    QPainterPath fill, outline;
    fill.addRoundedRect(area, rx, ry);
    // Inset by half a pixel with the same corner centres.
    outline.addRoundedRect(OutlineOf(area), std::max<qreal>(0, rx - 0.5), std::max<qreal>(0, ry - 0.5));
    DrawShape(fill, outline);
}

void DrawContext::Ellipse(int left, int top, int right, int bottom) {
    const QRectF area = PixelArea(left, top, right, bottom);
    QPainterPath fill, outline;
    fill.addEllipse(area);
    outline.addEllipse(OutlineOf(area));
    DrawShape(fill, outline);
}

TPoint DrawContext::TextExtent(const std::string& text) const {
    return Fonts ? MeasureText(text, Fonts->Resolve(Font.Face)) : MeasureText(text, Font.Face);
}

QPen DrawContext::TextPen(double scale) {
    const QImage& texture = TextureImage(Font.Texture, fontTextureFor_, fontTexture_);
    if (texture.isNull()) return QPen(ToQColor(Font.Face.Color));
    QBrush brush(texture);
    // DrawTextBox scales the painter by `scale`, so the brush is scaled by its inverse to keep the
    // texture in target pixels: at scale 2 the painter doubles and the brush halves.
    if (scale != 1) brush.setTransform(QTransform::fromScale(1 / scale, 1 / scale));
    return QPen(brush, 1);
}

void DrawContext::DrawOutline(const QPainterPath& glyphs) {
    // Centred on the glyphs' edges: the glyphs drawn over it hide its inner half.
    QPen pen(ToQColor(Font.OutlineColor));
    // The glyphs cover the inner half of the pen, so OutlineWidth 3 gives a 6-pixel pen with 3
    // pixels showing outside.
    pen.setWidthF(std::min(2.0 * Font.OutlineWidth, double(kMaxPenWidth)));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    painter_->strokePath(glyphs, pen);
}

void DrawContext::DrawText(int x, int y, const std::string& text) {
    if (!BeginPaint()) return;
    const ResolvedFont font =
        WithLetterSpacing(Fonts ? Fonts->Resolve(Font.Face) : ResolveFont(Font.Face), Font.LetterSpacing);
    // y is the top of the text cell; adding the ascent gives the baseline that drawText and the
    // layout use.
    const QPointF baseline(x, qreal(y) + font.Ascent);
    const QString shown = TextToQString(text);
    // Laid out by the text engine only where QPainter's drawText falls short.
    const std::vector<CharacterRange> emoji = EmojiRanges(shown);
    std::optional<OneLineText> laidOut;
    if (Font.OutlineWidth > 0 || !emoji.empty()) laidOut.emplace(shown, font.Font, baseline, emoji);
    // The outline is stroked before the glyphs, which are drawn over it.
    if (Font.OutlineWidth > 0) DrawOutline(laidOut->GlyphOutlines());
    painter_->setPen(TextPen(1));
    painter_->setBrush(Qt::NoBrush);
    painter_->setFont(font.Font);
    // Only a layout with emoji draws itself; otherwise drawText is used, even when a layout was
    // made just for the outline.
    if (laidOut && laidOut->HasEmoji())
        laidOut->Draw(*painter_);
    else
        painter_->drawText(baseline, shown);
}

void DrawContext::DrawTextBox(const TextBoxLayout& layout, double scale) {
    if (!BeginPaint()) return;
    // save and restore keep the scale from carrying over to later drawings, since the same painter
    // is kept across calls.
    painter_->save();
    if (scale != 1) painter_->scale(scale, scale);
    if (Font.OutlineWidth > 0) DrawOutline(layout.GlyphOutlines());
    painter_->setPen(TextPen(scale));
    painter_->setBrush(Qt::NoBrush);
    layout.Draw(*painter_);
    painter_->restore();
}

}  // namespace vesk
