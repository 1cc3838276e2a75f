#pragma once
// The canvas compositor: paints the document's ready-made element pictures,
// back to front, into the work picture (100 % scale) with the editing marks,
// and scales that into the screen picture at the current zoom.
//
// The main window owns the two pictures (CanvasPictures) and the editing
// state (CanvasState) and keeps one Compositor for its lifetime; the
// compositor keeps the handle squares of the last repaint and its caches.
// Element pictures are never rebuilt here: callers refresh them first.
//
// A repaint reuses both pictures; they are reallocated only when the view
// layout gives them a new size (ResizePictures).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "canvas/Geometry.h"
#include "canvas/TextEditing.h"
#include "canvas/View.h"
#include "document/Document.h"
#include "raster/Blend.h"
#include "raster/Picture.h"
#include "render/CanvasChanges.h"
#include "render/StretchCache.h"
#include "render/TextFont.h"
#include "render/Zoom.h"

class QPainter;

namespace vesk {

inline constexpr Rgba kSilver{192, 192, 192, 255};
inline constexpr Rgba kCanvasWhite{255, 255, 255, 255};
inline constexpr Rgba kFrameBlack{0, 0, 0, 255};

// The main window's two off-screen pictures.
struct CanvasPictures {
    Picture WorkBitmap;    // (CanvasRect.Right + 300) x (CanvasRect.Bottom + 200), 100 % scale
    Picture ScreenBitmap;  // the canvas area of the window: WorkBitmap at ZoomPercent
};

// What the window puts on its canvas area, AreaWidth x AreaHeight (the size
// of ScreenBitmap): the top-left Width x Height pixels of Source, silver
// beyond them. When the zoom leaves the work picture at its own size (100 %)
// Source is WorkBitmap itself, so no copy of it is made and ScreenBitmap is
// left alone; otherwise it is ScreenBitmap. Both pictures are opaque.
struct ShownPicture {
    const Picture* Source = nullptr;  // null while there is nothing to show
    int Width = 0, Height = 0;
    int AreaWidth = 0, AreaHeight = 0;
};
ShownPicture ShownOnScreen(const CanvasPictures& pictures, int zoomPercent);

// The editing state a repaint reads; filled by the main window.
struct CanvasState {
    int ZoomPercent = kDefaultZoom;
    int ViewOffsetX = 0;  // ViewLayout::ViewOffsetX()
    int ViewOffsetY = 0;
    int CurrentTool = 0;                   // 1: the text tool, whose typing is previewed
    std::string TypedText;                 // the text being typed
    TPoint TypedBox;                       // the box it flows in, from DownPos (width 0: one line)
    TPoint DownPos;                        // work-bitmap point of the last press
    TPoint CurPos;                         // work-bitmap point of the last move
    int RotateIndex = -1;                  // element being rotated, -1 for none
    const TextEditing* Editing = nullptr;  // a text edited in place: its caret and selection
    // RedrawCanvas composes only the part of the work picture the screen
    // shows, unless the whole of it is wanted (the export reads the canvas
    // from it).
    bool ComposeWholeWork = false;
};

// Gives both pictures the layout's sizes; a picture that already has its
// size is kept as it is. New pictures start white.
void ResizePictures(CanvasPictures& pictures, const ViewLayout& layout);

// Draws the visible elements back to front, each shadow under its picture,
// offset by (ox, oy). One picture that fails to draw is reported to the
// document's host as "<index> <error text>" and the others are still drawn,
// so one damaged element never blanks the canvas. `cache` (optional) keeps
// the pictures stretched to their boxes between repaints.
void DrawElements(const Document& doc, Picture& target, int64_t ox, int64_t oy, StretchCache* cache = nullptr);
// The same, drawing only inside `clip` (target pixels).
void DrawElements(const Document& doc, Picture& target, int64_t ox, int64_t oy, StretchCache* cache,
                  const PixelRect& clip);

class Compositor {
public:
    // Called between the selection marks and the text preview, where the
    // window refreshes its action states and the Layers list (UpdateActions,
    // RefreshLayers). Optional.
    std::function<void()> RefreshToolWindows;

    // Repaints WorkBitmap (background, canvas, elements, handles, selection
    // frames, RefreshToolWindows, text preview, the caret and selection of a
    // text edited in place, rotation guide, canvas frame)
    // and then ShowZoomed. Putting ShownOnScreen on the window (FormPaint) is
    // the caller's. Nothing happens while WorkBitmap is empty.
    void RedrawCanvas(const Document& doc, const CanvasState& state, CanvasPictures& pictures);

    // Makes the next RedrawCanvas repaint everything it shows, not only
    // what changed since the last one.
    void ForgetPainted() { changes_.Forget(); }

    // The WorkBitmap part of RedrawCanvas alone.
    void ComposeWork(const Document& doc, const CanvasState& state, Picture& work);

    // ScreenBitmap := silver with WorkBitmap stretched into its top-left
    // (WorkBitmap size * ZoomPercent / 100). Only the visible part is
    // computed. Nothing when either is empty, or when the work picture is
    // shown as it is (see ShownOnScreen).
    void ShowZoomed(const Picture& work, Picture& screen, int zoomPercent);

    // ShownOnScreen at the zoom of the last RedrawCanvas or ShowZoomed.
    ShownPicture Shown(const CanvasPictures& pictures) const { return ShownOnScreen(pictures, shownZoom_); }

    // The squares of the selected element's eight handles as last painted,
    // in WorkBitmap pixels of the view; stale while nothing is selected.
    const std::array<TRect, kHandleCount>& HandleRects() const { return handleRects_; }

    // The pictures stretched to their boxes; an entry is dropped as soon as a
    // repaint no longer draws it.
    const StretchCache& Cache() const { return cache_; }

private:
    void ComposeArea(const Document& doc, const CanvasState& state, Picture& work, const PixelRect& clip, bool partial);
    void ShowZoomedArea(const Picture& work, Picture& screen, int zoomPercent, const PixelRect* changed);
    void PaintBackground(Picture& work, const TRect& frame, const PixelRect& clip);
    void DrawHandle(const Document& doc, Picture& work, const CanvasState& state, int k, bool draw);
    void DrawFrame(const Document& doc, Picture& work, const CanvasState& state, int index);
    void DrawTextPreview(const Document& doc, Picture& work, const CanvasState& state);
    void DrawTypedBox(const Document& doc, QPainter& painter, const CanvasState& state, TPoint at);
    void DrawRotationGuide(const Document& doc, Picture& work, const CanvasState& state);

    std::array<TRect, kHandleCount> handleRects_{};
    // The part of the work picture the last repaint brought up to date: the
    // marks' contrast reads only these pixels, never stale ones beyond it.
    PixelRect composed_;
    StretchCache cache_;
    FontResolver previewFonts_;                          // the text preview's faces
    std::vector<Rgba> silverRow_, edgeRow_, canvasRow_;  // the background's three kinds of row
    ZoomResampler zoom_;
    CanvasChanges changes_;
    int shownZoom_ = kDefaultZoom;
};

}  // namespace vesk
