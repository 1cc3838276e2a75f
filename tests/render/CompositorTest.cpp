#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <vector>

#include "CanvasFixture.h"
#include "raster/Blend.h"
#include "render/Compositor.h"
#include "render/Marks.h"
#include "render/Zoom.h"

namespace vesk {
namespace {

using test::kBlack;
using test::kClear;
using test::kGreen;
using test::kRed;
using test::kWhite;
using test::Solid;

// What the window shows, as one picture the size of the canvas area.
Picture ShownImage(const ShownPicture& shown) {
    Picture out(shown.AreaWidth, shown.AreaHeight, kSilver);
    if (shown.Source) CopyPixels(out, 0, 0, *shown.Source, 0, 0, shown.Width, shown.Height);
    return out;
}

// The editor's start: a 1000 x 600 client, canvas (105, 212, 855, 387).
struct CompositorTest : test::CanvasFixture {
    Compositor compositor;
    CanvasPictures pictures;
    CanvasState state;

    CompositorTest() { Layout(100); }

    void Layout(int zoom) {
        ViewInput in;
        in.ClientWidth = 1000;
        in.ClientHeight = 600;
        in.ZoomPercent = zoom;
        doc.CanvasRect = Document::StartupCanvas(1000, 600);
        in.CanvasRect = doc.CanvasRect;
        const ViewLayout layout = ComputeViewLayout(in);
        ResizePictures(pictures, layout);
        state.ZoomPercent = zoom;
        state.ViewOffsetX = layout.ViewOffsetX();
        state.ViewOffsetY = layout.ViewOffsetY();
    }
    void Redraw() { compositor.RedrawCanvas(doc, state, pictures); }
    Rgba Work(int x, int y) const { return pictures.WorkBitmap.at(x, y); }
    Picture Shown() const { return ShownImage(compositor.Shown(pictures)); }
    int L() const { return doc.CanvasRect.Left; }
    int T() const { return doc.CanvasRect.Top; }
};

TEST_F(CompositorTest, EmptyDocumentShowsWhiteCanvasWithBlackFrameOnSilver) {
    ASSERT_EQ(doc.CanvasRect, (TRect{105, 212, 855, 387}));
    EXPECT_EQ(pictures.WorkBitmap.width(), 855 + 300);
    EXPECT_EQ(pictures.WorkBitmap.height(), 387 + 200);
    Redraw();
    EXPECT_EQ(Work(10, 10), kSilver);
    EXPECT_EQ(Work(103, 300), kSilver);
    EXPECT_EQ(Work(104, 300), kBlack);  // frame column Left - 1
    EXPECT_EQ(Work(105, 300), kWhite);
    EXPECT_EQ(Work(854, 386), kWhite);
    EXPECT_EQ(Work(855, 300), kBlack);  // frame column Right
    EXPECT_EQ(Work(856, 300), kSilver);
    EXPECT_EQ(Work(500, 211), kBlack);
    EXPECT_EQ(Work(500, 387), kBlack);
    EXPECT_EQ(Work(500, 388), kSilver);
    // At 100 % the window shows the work picture itself, no copy of it;
    // silver below it.
    const ShownPicture shown = compositor.Shown(pictures);
    EXPECT_EQ(shown.Source, &pictures.WorkBitmap);
    EXPECT_EQ(shown.Width, 1000);
    EXPECT_EQ(shown.Height, 387 + 200);
    const Picture screen = Shown();
    ASSERT_EQ(screen.width(), pictures.ScreenBitmap.width());
    EXPECT_EQ(screen.at(104, 300), kBlack);
    EXPECT_EQ(screen.at(500, 300), kWhite);
    EXPECT_EQ(screen.at(999, 599), kSilver);
}

TEST_F(CompositorTest, ElementOverTheBorderShowsOnSilverUnderTheFrame) {
    AddBox(L() - 30, T() + 20, 60, 40, kRed);
    Redraw();
    EXPECT_EQ(Work(L() - 10, T() + 30), kRed);   // not clipped to the canvas
    EXPECT_EQ(Work(L() - 1, T() + 30), kBlack);  // the frame stays on top
    EXPECT_EQ(Work(L() + 10, T() + 30), kRed);
}

TEST_F(CompositorTest, HiddenAndDeletedElementsAndTheirShadowsAreNotDrawn) {
    TElement& hidden = AddBox(L() + 10, T() + 10, 40, 40, kRed);
    hidden.Visible = false;
    TElement& deleted = AddBox(L() + 100, T() + 10, 40, 40, kRed);
    deleted.Deleted = true;
    TElement& shadowOff = AddBox(L() + 200, T() + 10, 40, 40, kRed);
    shadowOff.ShadowBitmap = Solid(80, 80, kGreen);  // built earlier, then switched off
    for (TElement* e : {&hidden, &deleted}) {
        e->ShadowOn = true;
        e->ShadowBitmap = Solid(80, 80, kGreen);
    }
    Redraw();
    for (int x : {10, 100}) {
        EXPECT_EQ(Work(L() + x + 5, T() + 20), kWhite);
        EXPECT_EQ(Work(L() + x + 42, T() + 42), kWhite);  // where the shadow would be
    }
    EXPECT_EQ(Work(L() + 205, T() + 20), kRed);
    EXPECT_EQ(Work(L() + 242, T() + 42), kWhite);
}

TEST_F(CompositorTest, PicturesAreStretchedIntoTheBoxOrCentredWhenRotated) {
    Add(L() + 10, T() + 10, 100, 50, Solid(10, 10, kRed));  // image at another natural size
    TElement& noFinal = Add(L() + 150, T() + 10, 30, 30, Solid(3, 3, kGreen));
    noFinal.FinalBitmap = nullptr;  // not composed yet: BaseBitmap stands in
    TElement& rotated = Add(L() + 300, T() + 40, 100, 100, Solid(171, 171, kRed));
    rotated.Rotation = 45;
    rotated.RotatedSide = 171;
    Redraw();
    EXPECT_EQ(Work(L() + 10, T() + 10), kRed);
    EXPECT_EQ(Work(L() + 109, T() + 59), kRed);
    EXPECT_EQ(Work(L() + 110, T() + 30), kWhite);
    EXPECT_EQ(Work(L() + 10, T() + 60), kWhite);
    EXPECT_EQ(Work(L() + 179, T() + 39), kGreen);
    EXPECT_EQ(Work(L() + 180, T() + 39), kWhite);
    // The 171-pixel square starts (171 - 100) div 2 = 35 left of and above the box.
    EXPECT_EQ(Work(L() + 265, T() + 5), kRed);
    EXPECT_EQ(Work(L() + 264, T() + 20), kWhite);
    EXPECT_EQ(Work(L() + 435, T() + 20), kRed);
    EXPECT_EQ(Work(L() + 436, T() + 20), kWhite);
}

TEST_F(CompositorTest, ShadowIsStretchedToBoxPlusMarginOrUnscaledAroundTheRotationSquare) {
    // An image shown at twice its natural size: its shadow (natural + 40) is
    // stretched to the box plus 20 on each side, moved by the offset.
    TElement& plain = Add(L() + 40, T() + 30, 200, 100, Solid(100, 50, kClear));
    plain.ShadowOn = true;
    plain.ShadowOffsetX = 5;
    plain.ShadowOffsetY = 7;
    plain.ShadowBitmap = Solid(140, 90, kGreen);
    TElement& turned = Add(L() + 450, T() + 40, 100, 100, Solid(171, 171, kClear));
    turned.Rotation = 30;
    turned.RotatedSide = 171;
    turned.ShadowOn = true;
    turned.ShadowOffsetX = 5;
    turned.ShadowOffsetY = 5;
    turned.ShadowBitmap = Solid(211, 211, kGreen);
    Redraw();
    const int sl = L() + 40 + 5 - 20, st = T() + 30 + 7 - 20;  // 240 x 140 from here
    EXPECT_EQ(Work(sl, st), kGreen);
    EXPECT_EQ(Work(sl - 1, st + 10), kWhite);
    EXPECT_EQ(Work(sl + 239, st + 139), kGreen);
    EXPECT_EQ(Work(sl + 240, st + 10), kWhite);
    EXPECT_EQ(Work(sl + 10, st + 140), kWhite);
    const int rl = L() + 450 + 5 - 20 - 35, rt = T() + 40 + 5 - 20 - 35;  // 211 x 211 from here
    EXPECT_EQ(Work(rl, rt), kGreen);
    EXPECT_EQ(Work(rl - 1, rt + 40), kWhite);
    EXPECT_EQ(Work(rl + 210, rt + 100), kGreen);
    EXPECT_EQ(Work(rl + 211, rt + 100), kWhite);
}

TEST_F(CompositorTest, SemiTransparentElementsBlendInLinearLight) {
    AddBox(L() + 10, T() + 10, 20, 20, Rgba{0, 0, 0, 128});
    Redraw();
    EXPECT_EQ(Work(L() + 15, T() + 15), BlendOver(kWhite, Rgba{0, 0, 0, 128}));
}

// Handle k's square in the work picture, checked against the rect stored.
void ExpectHandle(const Picture& work, const TRect& r, Rgba colour) {
    SCOPED_TRACE(testing::Message() << "handle at " << r.Left << "," << r.Top);
    EXPECT_EQ(work.at(r.Left, r.Top), colour);
    EXPECT_EQ(work.at(r.Right - 1, r.Bottom - 1), colour);
    EXPECT_NE(work.at(r.Right, r.Bottom), colour);  // 2e pixels wide, not 2e + 1
}

TEST_F(CompositorTest, HandlesContrastWithWhatLiesBelowAndScaleWithTheZoom) {
    struct Case {
        int zoom, e;
    };
    state.ComposeWholeWork = true;  // some handles lie outside what the screen shows at 200 %
    for (const Case c : {Case{200, 2}, Case{100, 4}, Case{25, 16}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        doc.ElementCount = 0;
        Layout(c.zoom);
        // An empty picture on the white canvas, and one inside a black element.
        AddBox(L() + 100, T() + 40, 80, 60, kClear);
        AddBox(L() + 300, T() + 10, 300, 150, kBlack);
        AddBox(L() + 380, T() + 50, 100, 60, kClear);
        for (int selected : {0, 2}) {
            doc.Selected = selected;
            Redraw();
            const TElement& e = doc.Elements[selected];
            const auto& rects = compositor.HandleRects();
            // Handle 4 sits on the top-left corner, handle 1 on the middle of the right edge.
            const int px = e.Left + state.ViewOffsetX, py = e.Top + state.ViewOffsetY;
            EXPECT_EQ(rects[4], (TRect{px - c.e, py - c.e, px + c.e, py + c.e}));
            EXPECT_EQ(rects[1].Left, px + e.Width - c.e);
            EXPECT_EQ(rects[1].Top, py + e.Height / 2 - c.e);
            const Rgba expected = selected == 0 ? kBlack : kWhite;
            for (const TRect& r : rects) ExpectHandle(pictures.WorkBitmap, r, expected);
        }
    }
}

TEST_F(CompositorTest, SelectionFrameIsDottedInTheContrastingColour) {
    AddBox(L() + 300, T() + 10, 300, 150, kBlack);
    AddBox(L() + 20, T() + 40, 120, 60, kClear);
    AddBox(L() + 380, T() + 50, 100, 60, kClear);
    doc.Selected = 1;
    doc.MultiSelection = {2};
    Redraw();
    // Top edge of element 1, away from the handles: every other pixel black.
    int black = 0, white = 0;
    for (int x = L() + 30; x < L() + 50; ++x) {
        const Rgba p = Work(x, T() + 40);
        black += p == kBlack;
        white += p == kWhite;
    }
    EXPECT_EQ(black, 10);
    EXPECT_EQ(white, 10);
    // The other selected element lies on black: its frame dots are white, and it has no handles.
    int dots = 0;
    for (int x = L() + 400; x < L() + 420; ++x) dots += Work(x, T() + 50) == kWhite;
    EXPECT_EQ(dots, 10);
    EXPECT_EQ(Work(L() + 378, T() + 48), kBlack);  // where its top-left handle would be
}

TEST_F(CompositorTest, DeletedMemberOfMultiSelectionKeepsItsFrame) {
    TElement& gone = AddBox(L() + 20, T() + 40, 120, 60, kRed);
    gone.Deleted = true;
    doc.MultiSelection = {0};
    Redraw();
    EXPECT_EQ(Work(L() + 60, T() + 70), kWhite);  // the element is not drawn
    int dots = 0;
    for (int y = T() + 50; y < T() + 70; ++y) dots += Work(L() + 20, y) == kBlack;
    EXPECT_EQ(dots, 10);
}

TEST_F(CompositorTest, TextPreviewFollowsTheTextToolOnly) {
    doc.Elements[kToolTemplate].Font = TText{"", false, false, false, 30, 0x0000FF};  // red
    state.DownPos = {L() + 50, T() + 50};
    state.TypedText = "Hello";
    auto redPixels = [&] {
        int n = 0;
        for (int y = T() + 50; y < T() + 90; ++y)
            for (int x = L() + 50; x < L() + 200; ++x) {
                const Rgba p = Work(x, y);
                n += p.r > 200 && p.g < 60 && p.b < 60;
            }
        return n;
    };
    state.CurrentTool = 0;
    Redraw();
    EXPECT_EQ(redPixels(), 0);
    state.CurrentTool = 1;
    Redraw();
    EXPECT_GT(redPixels(), 40);
    EXPECT_EQ(Work(L() + 50, T() + 45), kWhite);  // nothing above the insertion point
}

TEST_F(CompositorTest, RotationGuideRunsFromTheCentreToBothPointers) {
    AddBox(L() + 100, T() + 50, 100, 50, kClear);  // centre (L + 150, T + 75)
    state.RotateIndex = 0;
    state.DownPos = {L() + 400, T() + 75};
    state.CurPos = {L() + 150, T() + 160};
    Redraw();
    int along = 0, down = 0;
    for (int x = L() + 150; x < L() + 400; ++x) along += Work(x, T() + 75) == kBlack;
    for (int y = T() + 75; y < T() + 160; ++y) down += Work(L() + 150, y) == kBlack;
    EXPECT_GT(along, 250 / 2);  // dash-dot-dot: 5 of every 8 pixels
    EXPECT_LT(along, 250);
    EXPECT_GT(down, 85 / 2);
    state.RotateIndex = -1;
    Redraw();
    EXPECT_EQ(Work(L() + 300, T() + 75), kWhite);
}

TEST_F(CompositorTest, ScrollOffsetShiftsEverything) {
    AddBox(L() + 10, T() + 10, 20, 20, kRed);
    state.ViewOffsetX = -40;
    state.ViewOffsetY = -15;
    Redraw();
    EXPECT_EQ(Work(L() - 40 + 15, T() - 15 + 15), kRed);
    EXPECT_EQ(Work(L() - 41, T() + 50), kBlack);
    EXPECT_EQ(Work(L() + 15, T() + 15), kWhite);
}

// Largest difference of any channel between two pictures of the same size.
int MaxDifference(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    int most = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const Rgba p = a.at(x, y), q = b.at(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
        }
    return most;
}

TEST_F(CompositorTest, ZoomedScreenIsTheWholeWorkPictureStretchedShownInPart) {
    AddBox(L() + 10, T() + 10, 200, 100, Rgba{20, 120, 220, 255});
    Add(L() + 250, T() + 20, 60, 60, Solid(7, 5, Rgba{250, 10, 10, 140}));
    doc.Selected = 0;
    for (int zoom : kZoomLevels) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        Layout(zoom);
        Redraw();
        const Picture& work = pictures.WorkBitmap;
        Picture expected(pictures.ScreenBitmap.width(), pictures.ScreenBitmap.height(), kSilver);
        StretchPicture(expected, work, PixelRect{0, 0, work.width() * zoom / 100, work.height() * zoom / 100});
        EXPECT_LE(MaxDifference(expected, Shown()), 1);
    }
}

TEST(ZoomResampler, TranslucentSourceMatchesTheResamplerOverTheBackground) {
    Picture src(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) src.at(x, y) = Rgba{uint8_t(x * 6), uint8_t(y * 8), 90, uint8_t(x * y % 256)};
    ZoomResampler zoom;
    for (const TPoint size : {TPoint{80, 60}, TPoint{60, 45}, TPoint{10, 7}, TPoint{40, 30}}) {
        Picture got(50, 50, kGreen), expected(50, 50, kSilver);
        zoom.Draw(src, size.X, size.Y, got, kSilver);
        StretchPicture(expected, src, PixelRect{0, 0, size.X, size.Y});
        // Only the part within the destination is drawn; the rest keeps its colour.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (x >= size.X || y >= size.Y) expected.at(x, y) = kGreen;
        EXPECT_TRUE(expected == got) << size.X << " x " << size.Y;
    }
}

TEST(ZoomResampler, TwoTapEnlargingPathGivesTheGeneralPathsPixels) {
    Picture src(61, 37);
    for (int y = 0; y < 37; ++y)
        for (int x = 0; x < 61; ++x) src.at(x, y) = Rgba{uint8_t(x * 4 + y), uint8_t(y * 7), uint8_t(x * y % 251), 255};
    ZoomResampler fast, general;
    SetZoomFastPath(general, false);
    // Exactly doubled (cut at an odd and an even width, and whole), other
    // enlargements, mixed and reduced sizes.
    for (const TPoint out : {TPoint{101, 61}, TPoint{100, 60}, TPoint{130, 80}})
        for (const TPoint size : {TPoint{122, 74}, TPoint{91, 55}, TPoint{244, 148}, TPoint{61, 74}, TPoint{30, 18}}) {
            Picture a(out.X, out.Y, kGreen), b(out.X, out.Y, kGreen);
            fast.Draw(src, size.X, size.Y, a, kSilver);
            general.Draw(src, size.X, size.Y, b, kSilver);
            EXPECT_TRUE(a == b) << size.X << " x " << size.Y << " into " << out.X << " x " << out.Y;
        }
}

TEST_F(CompositorTest, ScreenIsTheSameWhenOnlyTheVisiblePartIsComposed) {
    for (int i = 0; i < 12; ++i) {
        AddBox(L() + i * 70 - 40, T() + i * 13 - 30, 90, 60, Rgba{uint8_t(i * 20), 90, uint8_t(250 - i * 20), 255});
        Add(L() + i * 61, T() + 100 - i * 9, 50, 40, Solid(13, 9, Rgba{250, uint8_t(i * 21), 10, 150}));
    }
    doc.Selected = 3;
    for (int zoom : kZoomLevels) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        Layout(zoom);
        state.ComposeWholeWork = true;
        Redraw();
        const Picture whole = Shown();
        const Picture wholeWork = pictures.WorkBitmap;
        pictures.WorkBitmap.fill(kGreen);
        state.ComposeWholeWork = false;
        Redraw();
        EXPECT_TRUE(whole == Shown());
        // Where the screen does not show all of it, the rest is left alone.
        const Picture& work = pictures.WorkBitmap;
        const Rgba corner = work.at(work.width() - 1, work.height() - 1);
        if (work.width() * zoom / 100 > pictures.ScreenBitmap.width())
            EXPECT_EQ(corner, kGreen);
        else
            EXPECT_TRUE(work == wholeWork);
    }
}

// Each repaint after an edit paints only what changed; the screen must be
// what a repaint of everything gives.
TEST_F(CompositorTest, RepaintOfWhatChangedGivesTheWholeRepaintsScreen) {
    for (int i = 0; i < 10; ++i) {
        TElement& e = Add(L() + i * 60, T() + i * 11, 70, 50, Solid(35, 25, Rgba{uint8_t(i * 25), 200, 40, 160}));
        if (i % 3 == 0) {
            e.ShadowOn = true;
            e.ShadowOffsetX = 6;
            e.ShadowOffsetY = 4;
            e.ShadowBitmap = Solid(75, 65, Rgba{0, 0, 0, 90});
        }
        if (i % 4 == 1) {
            e.Rotation = 25;
            e.RotatedSide = 86;
            e.FinalBitmap = Solid(86, 86, Rgba{40, 40, uint8_t(i * 20), 200});
        }
    }
    // On top, a translucent picture stretched beyond the whole work picture:
    // redrawn outside the part that changed, it would darken it once more.
    // At 200 % a rotated element's dotted frame runs past the screen's edge,
    // where the work picture is not composed: its colour must not depend on
    // the stale pixels there.
    Add(L() - 200, T() - 250, 1500, 800, Solid(7, 5, Rgba{90, 0, 160, 60}));
    const std::vector<std::function<void()>> edits = {
        [&] { doc.Selected = 2; },
        [&] { doc.Elements[2].Left += 7; },
        [&] { doc.Elements[2].Top -= 13; },
        [&] { doc.Elements[2].Width += 30; },
        [&] {
            doc.MultiSelection = {4, 5};
        },
        [&] { doc.Elements[4].Left += 40; },
        [&] { doc.Elements[1].Left += 3; },  // rotated, under marks
        [&] { doc.Elements[3].ShadowOffsetX = 12; },
        [&] { doc.Elements[6].Visible = false; },
        [&] { doc.Elements[7].FinalBitmap = Solid(70, 50, kRed); },
        [&] { doc.Selected = 8; },
        [&] { doc.MultiSelection.clear(); },
        [&] { doc.Elements[8].Deleted = true; },
        [&] { --doc.ElementCount; },
        [&] { doc.Elements[0].Left = L() + 400; },
        [] {},
    };
    for (int zoom : kZoomLevels) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        Layout(zoom);
        Redraw();
        for (size_t k = 0; k < edits.size(); ++k) {
            edits[k]();
            Redraw();
            Compositor whole;
            CanvasPictures fresh;
            fresh.WorkBitmap = Picture(pictures.WorkBitmap.width(), pictures.WorkBitmap.height());
            fresh.ScreenBitmap = Picture(pictures.ScreenBitmap.width(), pictures.ScreenBitmap.height());
            whole.RedrawCanvas(doc, state, fresh);
            EXPECT_TRUE(ShownImage(whole.Shown(fresh)) == Shown()) << "after edit " << k;
        }
    }
}

TEST_F(CompositorTest, SteadyRepaintReusesItsPicturesAndCachedStretches) {
    Add(L() + 10, T() + 10, 200, 100, Solid(37, 21, Rgba{20, 120, 220, 200}));
    Layout(200);
    Redraw();
    const Picture firstScreen = pictures.ScreenBitmap;
    const Rgba* work = pictures.WorkBitmap.data();
    const Rgba* screen = pictures.ScreenBitmap.data();
    EXPECT_EQ(compositor.Cache().Entries(), 1u);
    Redraw();
    EXPECT_EQ(pictures.WorkBitmap.data(), work);
    EXPECT_EQ(pictures.ScreenBitmap.data(), screen);
    EXPECT_TRUE(firstScreen == pictures.ScreenBitmap);
    Layout(200);  // same layout: nothing reallocated
    EXPECT_EQ(pictures.WorkBitmap.data(), work);
    // A new picture for the element replaces the cached stretch.
    doc.Elements[0].FinalBitmap = Solid(37, 21, kRed);
    Redraw();
    EXPECT_EQ(Work(L() + 100, T() + 50), kRed);
    EXPECT_EQ(compositor.Cache().Entries(), 1u);
    doc.Elements[0].Visible = false;
    Redraw();
    EXPECT_EQ(compositor.Cache().Entries(), 0u);
}

TEST_F(CompositorTest, HostileGeometryNeitherCrashesNorHangs) {
    TElement& far = AddBox(0, 0, 10, 10, kRed);
    far.Left = INT_MIN;
    far.Top = INT_MAX;
    TElement& huge = Add(-5, -5, INT_MAX, INT_MAX, Solid(4, 4, kRed));
    huge.ShadowOn = true;
    huge.ShadowOffsetX = INT_MAX;
    huge.ShadowBitmap = Solid(44, 44, kGreen);
    TElement& turned = Add(INT_MAX - 10, INT_MIN + 10, 100, 100, Solid(171, 171, kRed));
    turned.Rotation = 90;
    turned.RotatedSide = INT_MIN;
    doc.Selected = 1;
    doc.MultiSelection = {0, 2, 7, -4};
    state.RotateIndex = 2;
    state.CurrentTool = 1;
    state.DownPos = {INT_MAX, INT_MIN};
    state.CurPos = {INT_MIN, INT_MAX};
    state.ViewOffsetX = INT_MIN;
    Redraw();
    doc.CanvasRect = TRect{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    state.ViewOffsetX = 0;
    Redraw();
    EXPECT_TRUE(host.Messages.empty());
}

TEST(MarkPen, ContrastLineAveragesTheSampledPixelsAndSkipsItsEndPixel) {
    Picture p(20, 3, kWhite);
    for (int x = 0; x < 11; ++x) p.at(x, 1) = kBlack;  // 11 of the 20 samples of row 1
    EXPECT_EQ(LineContrastColour(p, {0, 1}, {19, 1}), kWhite);
    EXPECT_EQ(LineContrastColour(p, {0, 1}, {10, 1}), kWhite);
    EXPECT_EQ(LineContrastColour(p, {0, 1}, {0, 1}), kWhite);  // no length: averages 0
    for (int x = 0; x < 9; ++x) p.at(x, 2) = kBlack;           // 9 of 20: light on average
    EXPECT_EQ(LineContrastColour(p, {0, 2}, {19, 2}), kBlack);
    EXPECT_EQ(LineContrastColour(p, {0, 2}, {100, 2}), kBlack);  // samples past the edge left out
    MarkPen pen(p);
    pen.Style = MarkStyle::Dotted;
    pen.MoveTo({0, 0});
    pen.LineToContrast({19, 0});  // all white below: black dots
    EXPECT_EQ(p.at(0, 0), kBlack);
    EXPECT_EQ(p.at(1, 0), kWhite);
    EXPECT_EQ(p.at(18, 0), kBlack);
    Picture q(10, 10, kWhite);
    MarkPen solid(q);
    solid.MoveTo({2, 2});
    solid.LineTo({7, 7});
    EXPECT_EQ(q.at(2, 2), kBlack);
    EXPECT_EQ(q.at(6, 6), kBlack);
    EXPECT_EQ(q.at(7, 7), kWhite);
    EXPECT_EQ(solid.Position(), (TPoint{7, 7}));
}

}  // namespace
}  // namespace vesk
