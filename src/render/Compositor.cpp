/*
 * Composes the document's elements onto the work picture and shows it, scaled if needed, on the
 * screen picture. RedrawCanvas is the per-frame path: it finds the visible part of the work
 * picture, asks CanvasChanges what changed since the last frame, and composes either all of it or
 * only the changed rectangle through ComposeArea before ShowZoomedArea updates the matching part
 * of the screen. ComposeArea paints the background, draws elements in index order through the
 * stretch cache, then selection marks, overlays and the canvas frame. composed_ bounds where marks
 * sample and draw, and ComposeWork and ShowZoomed call Forget so the next redraw is whole.
 */
#include "render/Compositor.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

#include "raster/Blend.h"
#include "render/ElementPictures.h"
#include "render/Marks.h"
#include "render/QtPicture.h"
#include "render/TextCaret.h"
#include "render/TextLayout.h"

namespace vesk {
namespace {

// Clamps to the int32 range, so coordinates offset in 64 bits never wrap when handed to the 32-bit
// drawing calls.
int32_t Sat(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TPoint Shifted(TPoint p, int64_t ox, int64_t oy) { return {Sat(p.X + ox), Sat(p.Y + oy)}; }

// Stretches `src` into the box (l, t, r, b) of `target`, through the cache
// (which also keeps the rows' content spans); only pixels inside `clip` are
// drawn.
void StretchInto(Picture& target, const PicturePtr& src, int64_t l, int64_t t, int64_t r, int64_t b,
                 StretchCache* cache, const PixelRect& clip) {
    const int64_t w = r - l, h = b - t;
    if (!src || src->empty() || w <= 0 || h <= 0) return;
    if (r <= 0 || b <= 0 || l >= target.width() || t >= target.height()) return;  // never shows
    if (r <= clip.left || b <= clip.top || l >= clip.right || t >= clip.bottom) {
        // Not repainted now, but still on the picture: keep its entry.
        if (cache && w <= kMaxPictureSide && h <= kMaxPictureSide) cache->Keep(src, int(w), int(h));
        return;
    }
    // Boxes larger than the whole target are resampled only where they show.
    const bool own = w == src->width() && h == src->height();
    // The cache serves boxes within the picture side limit that are the picture's own size or no
    // larger in area than the target; e.g. a 4000x4000 box on a 1000x800 target skips it and is
    // resampled directly within the clip.
    if (cache && w <= kMaxPictureSide && h <= kMaxPictureSide && (own || w * h <= target.pixelCount())) {
        const StretchCache::Ready ready = cache->Get(src, int(w), int(h));
        // A Ready without a picture means the cache supplied none; the direct paths below take
        // over.
        if (ready.picture) {
            DrawPicture(target, *ready.picture, Sat(l), Sat(t), clip, *ready.spans);
            return;
        }
    }
    // Without a cached copy, a picture at its own size is drawn as it is and any other box is
    // resampled within the clip.
    if (own)
        DrawPicture(target, *src, Sat(l), Sat(t), clip);
    else
        StretchPicture(target, *src, PixelRect{Sat(l), Sat(t), Sat(r), Sat(b)}, clip);
}

void DrawOneElement(const TElement& e, Picture& target, int64_t ox, int64_t oy, StretchCache* cache,
                    const PixelRect& clip, const std::function<void(const std::exception&)>& onError) {
    // d is the side of the rotation square; e.g. w = 40 and d = 60 put squareLeft 10 pixels left
    // of the box, and the division truncates toward zero on odd differences.
    const int64_t d = e.RotatedSide, w = e.Width, h = e.Height;
    const int64_t left = int64_t(e.Left) + ox, top = int64_t(e.Top) + oy;
    // Where the rotation square sits so that its centre falls on the box's.
    const int64_t squareLeft = left - (d - w) / 2, squareTop = top - (d - h) / 2;
    // A picture drawn at its own size with its top-left corner at (l, t).
    auto atOwnSize = [&](const PicturePtr& picture, int64_t l, int64_t t) {
        StretchInto(target, picture, l, t, l + picture->width(), t + picture->height(), cache, clip);
    };

    // The shadow goes first so the element covers it. Unrotated, it is stretched over the element
    // box grown by kShadowMargin on each side and moved by the shadow offset; rotated, its own
    // picture is placed at the rotation square, shifted the same way.
    if (e.ShadowBitmap && HasShadow(e)) {
        const int64_t sx = int64_t(e.ShadowOffsetX) - kShadowMargin;
        const int64_t sy = int64_t(e.ShadowOffsetY) - kShadowMargin;
        if (e.Rotation == 0)
            StretchInto(target, e.ShadowBitmap, left + sx, top + sy, left + w + sx + 2 * kShadowMargin,
                        top + h + sy + 2 * kShadowMargin, cache, clip);
        else
            atOwnSize(e.ShadowBitmap, squareLeft + sx, squareTop + sy);
    }
    // Only the element's own picture is drawn inside the try; a failure there goes to onError, and
    // DrawElements then carries on with the next element.
    try {
        // A rotated final picture already holds the rotation and is placed at its own size on the
        // square; otherwise the final picture, or the base one when there is none, is stretched
        // into the element box.
        if (e.FinalBitmap && e.Rotation != 0)
            atOwnSize(e.FinalBitmap, squareLeft, squareTop);
        else
            StretchInto(target, e.FinalBitmap ? e.FinalBitmap : e.BaseBitmap, left, top, left + w, top + h, cache,
                        clip);
    } catch (const std::exception& error) {
        onError(error);
    }
}

// True when the zoom leaves the work picture at its own size, so the window can show it without a
// scaled copy.
bool ShowsWorkAsItIs(const ZoomedArea& area, const Picture& work) {
    return area.ScaledWidth == work.width() && area.ScaledHeight == work.height();
}

}  // namespace

// Returns the picture the window shows, the extent that holds content and the screen size: nothing
// for an empty screen picture, the work picture itself when no scaling is needed, and the screen
// picture otherwise.
ShownPicture ShownOnScreen(const CanvasPictures& pictures, int zoomPercent) {
    const Picture &work = pictures.WorkBitmap, &screen = pictures.ScreenBitmap;
    if (screen.empty()) return {};
    if (!work.empty()) {
        const ZoomedArea area =
            ComputeZoomedArea(work.width(), work.height(), screen.width(), screen.height(), zoomPercent);
        if (ShowsWorkAsItIs(area, work))
            return {&work, area.Target.Right, area.Target.Bottom, screen.width(), screen.height()};
    }
    return {&screen, screen.width(), screen.height(), screen.width(), screen.height()};
}

void ResizePictures(CanvasPictures& pictures, const ViewLayout& layout) {
    auto fit = [](Picture& p, int w, int h) {
        const TPoint size = ClampPictureSize(w, h);
        // Only a size change resets a picture to canvas white; a picture already at its clamped
        // size keeps its contents.
        if (p.width() != size.X || p.height() != size.Y) p.reset(size.X, size.Y, kCanvasWhite);
    };
    fit(pictures.WorkBitmap, layout.WorkWidth, layout.WorkHeight);
    fit(pictures.ScreenBitmap, layout.ScreenWidth, layout.ScreenHeight);
}

void DrawElements(const Document& doc, Picture& target, int64_t ox, int64_t oy, StretchCache* cache) {
    DrawElements(doc, target, ox, oy, cache, PixelRect{0, 0, target.width(), target.height()});
}

void DrawElements(const Document& doc, Picture& target, int64_t ox, int64_t oy, StretchCache* cache,
                  const PixelRect& clip) {
    // The clamp keeps a count outside 0..kLastIndex+1 from indexing past the elements; drawing in
    // index order lets a later element cover an earlier one.
    const int count = std::clamp(doc.ElementCount, 0, kLastIndex + 1);
    for (int i = 0; i < count; ++i) {
        const TElement& e = doc.Elements[i];
        if (e.Deleted || !e.Visible) continue;
        // The message names the failing element's index before the error text.
        DrawOneElement(e, target, ox, oy, cache, clip, [&](const std::exception& error) {
            doc.services.Host.ShowMessage(std::to_string(i) + " " + error.what());
        });
    }
}

void Compositor::RedrawCanvas(const Document& doc, const CanvasState& state, CanvasPictures& pictures) {
    Picture& work = pictures.WorkBitmap;
    Picture& screen = pictures.ScreenBitmap;
    if (work.empty()) return;
    // Above 100 % the screen shows only the top-left part of the work
    // picture: the rest is not composed unless asked for.
    PixelRect visible{0, 0, work.width(), work.height()};
    if (!state.ComposeWholeWork && !screen.empty()) {
        const ZoomedArea area =
            ComputeZoomedArea(work.width(), work.height(), screen.width(), screen.height(), state.ZoomPercent);
        visible.right = std::clamp(area.Source.Right, 0, work.width());
        visible.bottom = std::clamp(area.Source.Bottom, 0, work.height());
    }
    // Set before composing, because the marks drawn by ComposeArea take composed_ as their bounds.
    composed_ = visible;
    // Changed records this frame's traces before ComposeArea runs, so marksShown sees the current
    // areas; no value means the whole visible area is repainted.
    const std::optional<PixelRect> changed = changes_.Changed(doc, state, work, screen);
    if (!changed) {
        ComposeArea(doc, state, work, visible, false);
        ShowZoomedArea(work, screen, state.ZoomPercent, nullptr);
        return;
    }
    // Only what changed since the last repaint.
    const PixelRect clip{std::max(changed->left, visible.left), std::max(changed->top, visible.top),
                         std::min(changed->right, visible.right), std::min(changed->bottom, visible.bottom)};
    // A change wholly outside the visible part composes and copies nothing; only the tool windows
    // are refreshed.
    if (clip.left >= clip.right || clip.top >= clip.bottom) {
        if (RefreshToolWindows) RefreshToolWindows();
        return;
    }
    ComposeArea(doc, state, work, clip, true);
    ShowZoomedArea(work, screen, state.ZoomPercent, &clip);
}

void Compositor::ComposeWork(const Document& doc, const CanvasState& state, Picture& work) {
    // The work picture is composed here without CanvasChanges comparing frames, so the next
    // RedrawCanvas must repaint in full.
    changes_.Forget();
    composed_ = PixelRect{0, 0, work.width(), work.height()};
    ComposeArea(doc, state, work, composed_, false);
}

void Compositor::ComposeArea(const Document& doc, const CanvasState& state, Picture& work, const PixelRect& clip,
                             bool partial) {
    if (work.empty()) return;
    const int64_t ox = state.ViewOffsetX, oy = state.ViewOffsetY;
    const TRect& c = doc.CanvasRect;
    // The frame lies one pixel outside the canvas rectangle on each side, moved by the view
    // offset; e.g. canvas left 0 with offset 20 puts the frame's left edge at 19.
    const TRect frame{Sat(int64_t(c.Left) - 1 + ox), Sat(int64_t(c.Top) - 1 + oy), Sat(int64_t(c.Right) + 1 + ox),
                      Sat(int64_t(c.Bottom) + 1 + oy)};

    PaintBackground(work, frame, clip);

    DrawElements(doc, work, ox, oy, &cache_, clip);
    // Ends the cache's frame once every element of this pass has drawn or kept its stretched copy.
    cache_.EndFrame();

    // Marks are drawn where the repaint reaches them; a partial repaint
    // always takes a mark it touches whole (see CanvasChanges).
    auto marksShown = [&](int index) {
        if (!partial) return true;
        const PixelRect& a = changes_.Recorded(index).area;
        return a.left < clip.right && clip.left < a.right && a.top < clip.bottom && clip.top < a.bottom;
    };
    if (doc.Selected >= 0 && doc.Selected <= kLastIndex) {
        const bool shown = marksShown(doc.Selected);
        // Every handle's rectangle is computed and stored even when shown is false; only its
        // drawing depends on shown.
        for (int k = 0; k < kHandleCount; ++k) DrawHandle(doc, work, state, k, shown);
        if (shown) DrawFrame(doc, work, state, doc.Selected);
    }
    const int count = std::clamp(doc.ElementCount, 0, kLastIndex + 1);
    // The selected element is skipped because its frame was drawn with its handles above.
    for (int i = 0; i < count; ++i)
        if (i != doc.Selected && doc.MultiSelection.count(i) && marksShown(i)) DrawFrame(doc, work, state, i);

    if (RefreshToolWindows) RefreshToolWindows();

    if (state.CurrentTool == 1) DrawTextPreview(doc, work, state);
    if (state.Editing) DrawEditMarks(doc, *state.Editing, work, state.ViewOffsetX, state.ViewOffsetY, composed_);
    if (state.RotateIndex >= 0 && state.RotateIndex <= kLastIndex) DrawRotationGuide(doc, work, state);

    // The frame once more on top, so that no element hides it.
    OutlineArea(work, frame, kFrameBlack);
}

// Silver everywhere, the canvas white with its black frame: each row (its
// part within `clip`) is copied from one of three ready rows.
void Compositor::PaintBackground(Picture& work, const TRect& frame, const PixelRect& clip) {
    const int w = work.width(), h = work.height();
    // The frame's edges may come in either order; sorting gives l <= r and t <= b.
    const int64_t l = std::min(frame.Left, frame.Right), r = std::max(frame.Left, frame.Right);
    const int64_t t = std::min(frame.Top, frame.Bottom), b = std::max(frame.Top, frame.Bottom);
    silverRow_.assign(size_t(w), kSilver);
    edgeRow_.assign(size_t(w), kSilver);
    canvasRow_.assign(size_t(w), kSilver);
    auto span = [&](std::vector<Rgba>& row, int64_t from, int64_t to, Rgba colour) {
        from = std::clamp<int64_t>(from, 0, w);
        to = std::clamp<int64_t>(to, 0, w);
        if (from < to) std::fill(row.begin() + from, row.begin() + to, colour);
    };
    // The edge row, used for the frame's top and bottom, is black from l to r; the canvas row is
    // white inside with black at l and r - 1. E.g. l = 9, r = 111: edge black over 9..110, canvas
    // rows black at 9 and 110, white over 10..109.
    span(edgeRow_, l, r, kFrameBlack);
    span(canvasRow_, l + 1, r - 1, kCanvasWhite);
    span(canvasRow_, l, l + 1, kFrameBlack);
    span(canvasRow_, r - 1, r, kFrameBlack);
    // A frame with no width or height leaves every row silver.
    const bool framed = l < r && t < b;
    // Each upper bound is clamped to at least its lower one, so the byte count below is never
    // negative.
    const int x0 = std::clamp(clip.left, 0, w), x1 = std::clamp(clip.right, x0, w);
    const int y0 = std::clamp(clip.top, 0, h), y1 = std::clamp(clip.bottom, y0, h);
    const size_t bytes = size_t(x1 - x0) * sizeof(Rgba);
    for (int y = y0; y < y1; ++y) {
        const std::vector<Rgba>* row = &silverRow_;
        // Rows t and b - 1 are the frame's edges; rows strictly between them use the canvas row.
        if (framed && y >= t && y < b) row = y == t || y == b - 1 ? &edgeRow_ : &canvasRow_;
        std::memcpy(work.row(y) + x0, row->data() + x0, bytes);
    }
}

void Compositor::DrawHandle(const Document& doc, Picture& work, const CanvasState& state, int k, bool draw) {
    const TRect square = SelectionHandleRect(doc, k, state.ZoomPercent, state.ViewOffsetX, state.ViewOffsetY);
    handleRects_[size_t(k)] = square;
    // The rectangle is stored before this check, so handleRects_ stays current on partial repaints
    // too.
    if (!draw) return;
    const TRect sampled{std::max(square.Left, composed_.left), std::max(square.Top, composed_.top),
                        std::min(square.Right, composed_.right), std::min(square.Bottom, composed_.bottom)};
    // The colour below is averaged only over the handle's part within composed_, then the whole
    // square is filled with a colour that contrasts with it.
    const ColourAverage under = AverageArea(work, sampled);
    FillArea(work, square, ContrastColour(under.r, under.g, under.b));
}

void Compositor::DrawFrame(const Document& doc, Picture& work, const CanvasState& state, int index) {
    const TElement& e = doc.Elements[index];
    // Five points, the last equal to the first, close the outline; each corner in the element's
    // own coordinates goes through ElementCorner and the view offset.
    const TPoint local[5] = {{0, 0}, {e.Width, 0}, {e.Width, e.Height}, {0, e.Height}, {0, 0}};
    MarkPen pen(work, composed_);
    pen.Style = MarkStyle::Dotted;
    for (int i = 0; i < 5; ++i) {
        const TPoint p = OffsetRound(state.ViewOffsetX, state.ViewOffsetY, ElementCorner(e, local[i].X, local[i].Y));
        // The first point only moves the pen; each later one draws a dotted segment in a
        // contrasting colour.
        if (i == 0)
            pen.MoveTo(p);
        else
            pen.LineToContrast(p);
    }
}

void Compositor::DrawTextPreview(const Document& doc, Picture& work, const CanvasState& state) {
    const TText& face = doc.Elements[kToolTemplate].Font;
    const ResolvedFont& font = previewFonts_.Resolve(face);
    const TPoint at = Shifted(state.DownPos, state.ViewOffsetX, state.ViewOffsetY);
    // The text runs right and down from its corner; far-off corners (beyond
    // what the painter's fixed-point text positions hold) never show it.
    constexpr int kFarOff = -(1 << 22);
    // kFarOff is -2^22: a corner right of or below the work picture, or further left or up than
    // that, draws no preview.
    if (at.X >= work.width() || at.Y >= work.height() || at.X < kFarOff || at.Y < kFarOff) return;
    QImage image = WrapPicture(work);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Rgba colour = ColorToRgba(face.Color);
    painter.setPen(QColor(colour.r, colour.g, colour.b));
    painter.setBrush(Qt::NoBrush);
    // A positive typed width means a box is being drawn with the text tool, which replaces the
    // single-line preview.
    if (state.TypedBox.X > 0) {
        DrawTypedBox(doc, painter, state, at);
        return;
    }
    painter.setFont(font.Font);
    // The baseline is the corner plus the font's ascent, so the text's top sits on the corner; the
    // trailing bar stands for the caret.
    painter.drawText(QPointF(at.X, qreal(at.Y) + font.Ascent), TextToQString(state.TypedText + "|"));
}

// A box drawn with the text tool: its frame, and the text typed so far
// flowing in it as the element will show it.
void Compositor::DrawTypedBox(const Document& doc, QPainter& painter, const CanvasState& state, TPoint at) {
    const TElement& t = doc.Elements[kToolTemplate];
    TTextBox box = t.Box;
    box.Width = state.TypedBox.X;
    box.Height = state.TypedBox.Y;
    try {
        const TextBoxLayout layout =
            LayOutTextBox(BoxTextToQString(state.TypedText + "|"), t.Font, box, &previewFonts_);
        // save and restore keep the translation and the dotted pen from reaching later painting.
        painter.save();
        painter.translate(at.X, at.Y);
        layout.Draw(painter);
        painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
        // The half-pixel offset puts the 1-pixel dotted line on whole pixels; the height is at
        // least 1, so an empty layout still gets a frame.
        painter.drawRect(QRectF(0.5, 0.5, box.Width - 1, std::max<double>(double(layout.Height), 1) - 1));
        painter.restore();
    } catch (const std::exception&) {
        // Too long a text to lay out: the element will say so.
    }
}

void Compositor::DrawRotationGuide(const Document& doc, Picture& work, const CanvasState& state) {
    // Two dash-dot-dot lines from the element's centre: one to where the pointer went down, one to
    // where it is now.
    const TPoint centre = Shifted(ElementCentre(doc.Elements[state.RotateIndex]), state.ViewOffsetX, state.ViewOffsetY);
    MarkPen pen(work, composed_);
    pen.Style = MarkStyle::DashDotDot;
    pen.MoveTo(centre);
    pen.LineToContrast(Shifted(state.DownPos, state.ViewOffsetX, state.ViewOffsetY));
    pen.MoveTo(centre);
    pen.LineToContrast(Shifted(state.CurPos, state.ViewOffsetX, state.ViewOffsetY));
}

void Compositor::ShowZoomed(const Picture& work, Picture& screen, int zoomPercent) {
    changes_.Forget();  // the caller drew on the work picture
    ShowZoomedArea(work, screen, zoomPercent, nullptr);
}

void Compositor::ShowZoomedArea(const Picture& work, Picture& screen, int zoomPercent, const PixelRect* changed) {
    // Recorded even when nothing is drawn below.
    shownZoom_ = zoomPercent;
    if (work.empty() || screen.empty()) return;
    const ZoomedArea area =
        ComputeZoomedArea(work.width(), work.height(), screen.width(), screen.height(), zoomPercent);
    if (ShowsWorkAsItIs(area, work)) return;  // the window shows the work picture itself
    const int tw = area.Target.Right, th = area.Target.Bottom;
    PixelRect target{0, 0, tw, th};
    if (changed) {
        // Screen pixels read the work picture at most two pixels beyond the
        // ones they sit on; a margin of three covers every zoom.
        const int64_t z = area.ScaledWidth == work.width() ? 100 : zoomPercent;
        // E.g. z = 200 with a change from x 10 to 20: lo gives (10 - 3) * 2 - 1 = 13 and hi gives
        // (20 + 3) * 2 + 2 = 48, capped at the target width.
        auto lo = [&](int v) { return int(std::max<int64_t>(0, (int64_t(v) - 3) * z / 100 - 1)); };
        auto hi = [&](int v, int limit) { return int(std::min<int64_t>(limit, (int64_t(v) + 3) * z / 100 + 2)); };
        target = PixelRect{lo(changed->left), lo(changed->top), hi(changed->right, tw), hi(changed->bottom, th)};
        if (target.left >= target.right || target.top >= target.bottom) return;
    }
    // On a partial update only target is redrawn; the rest of the screen keeps the last frame,
    // silver border included.
    zoom_.Draw(work, area.ScaledWidth, area.ScaledHeight, screen, kSilver, target);
    if (changed) return;
    // Silver wherever the work picture does not reach.
    FillArea(screen, TRect{tw, 0, screen.width(), th}, kSilver);
    FillArea(screen, TRect{0, th, screen.width(), screen.height()}, kSilver);
}

}  // namespace vesk
