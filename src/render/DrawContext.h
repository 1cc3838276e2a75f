#pragma once
// A drawing context over one picture: pen, brush and font settings that stay
// with the context between drawings, and anti-aliased drawing operations.
//
// Geometry: the point (x, y) of a line or an outline is the centre of pixel
// (x, y), so a line of odd width w along a row covers exactly w rows.
// Rectangles are (left, top, right, bottom) with right and bottom exclusive:
// an outline runs through the centres of columns left and right - 1 and rows
// top and bottom - 1, with the pen centred on it; a fill covers exactly the
// pixels left..right-1 by top..bottom-1 (an ellipse or rounded rectangle: the
// shape inscribed in that pixel area). Texts are placed by the top-left
// corner of their cell (see TextFont.h).
//
// Painting is done premultiplied; Result() hands the drawing back as a
// straight-RGBA picture, and the context is empty after it until the next
// Reset.
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "document/Element.h"
#include "raster/Picture.h"
#include "render/TextFont.h"
#include "render/TextLayout.h"

namespace vesk {

enum class PenStyle { Clear, Solid, Dotted, DashDotDot };
enum class BrushStyle { Clear, Solid };

struct PenSettings {
    int32_t Color = 0;  // 0x00BBGGRR
    int Width = 1;      // pixels; below 1 draws 1 pixel wide
    PenStyle Style = PenStyle::Solid;
};

struct BrushSettings {
    int32_t Color = 0xFFFFFF;
    BrushStyle Style = BrushStyle::Solid;
    PicturePtr Texture;  // when set (and not empty), fills take its colours, tiled from (0, 0)
};

struct FontSettings {
    TText Face;                // family, height, bold, italic, underline, colour
    PicturePtr Texture;        // when set (and not empty), glyphs take its colours, tiled from (0, 0)
    int LetterSpacing = 0;     // tenths of a pixel added after each letter
    int OutlineWidth = 0;      // pixels of outline around the glyphs, drawn under them; 0 none
    int32_t OutlineColor = 0;  // 0x00BBGGRR
};

class DrawContext {
public:
    DrawContext() = default;
    DrawContext(int width, int height, Rgba fill = {});  // throws PictureTooLarge
    explicit DrawContext(const Picture& start);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // Settings, read at every drawing operation.
    PenSettings Pen;
    BrushSettings Brush;
    FontSettings Font;
    FontResolver* Fonts = nullptr;  // when set, faces are resolved through it

    // A new target of the given size filled with `fill`; settings are kept.
    // Throws PictureTooLarge.
    void Reset(int width, int height, Rgba fill = {});
    // The target becomes a copy of `picture`.
    void Load(const Picture& picture);
    void Fill(Rgba colour);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // the pen position moves to (x, y)
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void Ellipse(int left, int top, int right, int bottom);

    // (advance, cell height) of `text` in the current font.
    TPoint TextExtent(const std::string& text) const;
    // Glyphs only (no background), in the font colour or the font texture,
    // over their outline.
    void DrawText(int x, int y, const std::string& text);
    // A laid-out box text drawn `scale` times its size from (0, 0) (its
    // face and spacing are the layout's; colours, texture and outline come
    // from Font, the outline's width in the layout's pixels).
    void DrawTextBox(const TextBoxLayout& layout, double scale = 1);

    // The drawing as a straight-RGBA picture; the context is empty after it
    // (a transparent picture of its size) until the next Reset.
    Picture Result();

private:
    bool BeginPaint();
    void EndPaint();
    QPen MakePen() const;
    QBrush MakeBrush();
    // Fills `fill` with the brush, then strokes `outline` with the pen.
    void DrawShape(const QPainterPath& fill, const QPainterPath& outline);
    // The pen glyphs are drawn with, its texture (if any) in the target's pixels under a scale.
    QPen TextPen(double scale);
    // Strokes the outline around the glyphs of `glyphs`.
    void DrawOutline(const QPainterPath& glyphs);
    const QImage& TextureImage(const PicturePtr& picture, PicturePtr& cachedFor, QImage& cache);

    int width_ = 0, height_ = 0;
    QImage image_;  // Format_ARGB32_Premultiplied; null while width_ or height_ is 0
    std::unique_ptr<QPainter> painter_;
    QPointF penPos_;
    PicturePtr brushTextureFor_, fontTextureFor_;
    QImage brushTexture_, fontTexture_;
};

}  // namespace vesk
