// Pictures contained in, covering or stretched to their box, and clipped to
// rounded corners, as the renderer and the compositor draw them.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <string>

#include "canvas/CanvasGestures.h"
#include "document/Commands.h"
#include "raster/Blend.h"
#include "raster/Fit.h"
#include "raster/Resample.h"
#include "render/Export.h"
#include "render/Marks.h"
#include "render/QtEngine.h"
#include "render/QtPicture.h"
#include "render/QtPictureCodec.h"
#include "render/SvgPicture.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// 60 x 30 of colour ramps, every pixel different.
Picture Ramp() {
    // Channels stay within a byte: red runs 0 to 236 (x * 4 at x = 59), green 0 to 232 (y * 8 at y
    // = 29), blue 255 down to 137. Red alone differs per column and green per row, so any shift or
    // wrong crop shows in the comparison.
    Picture p(60, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) p.at(x, y) = Rgba{uint8_t(x * 4), uint8_t(y * 8), uint8_t(255 - x * 2), 255};
    return p;
}

// Each test gets its own folder under the temporary directory, named after the process id. It is
// made on construction and removed with its contents on destruction.
struct FitPicture : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("vesk-fit-" + std::to_string(::getpid()));
    FitPicture() { fs::create_directories(folder); }
    ~FitPicture() override { fs::remove_all(folder); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before its path goes into a load line.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Png(const std::string& name, const Picture& p) {
        const std::vector<uint8_t> png = EncodeImage(p, "png");
        return Write(name, std::string(png.begin(), png.end()));
    }
    // The canvas the lines make.
    static Picture Canvas(const std::vector<std::string>& lines) {
        // Each call uses a fresh engine, so canvases never share state. Every line must finish
        // Done and leave no host message. The streamed front() is evaluated only when the
        // expectation fails, that is, only when a message exists.
        QtEngine e;
        for (const std::string& line : lines) EXPECT_EQ(ExecuteCommand(e.doc, line, false), CommandResult::Done);
        EXPECT_TRUE(e.host.Messages.empty()) << e.host.Messages.front();
        Picture out;
        EXPECT_TRUE(ComposeCanvasForExport(e.doc, out).Ok);
        return out;
    }
};

// Each mode draws exactly what a picture made beforehand at the box's size,
// by one resampling of the source, draws at its own size.
TEST_F(FitPicture, EachModeDrawsTheSourceSampledOnceAtTheBox) {
    const Picture ramp = Ramp();
    const std::string source = Png("ramp.png", ramp);
    // Copies the w x h window starting at (left, top) out of p.
    auto crop = [](const Picture& p, int left, int top, int w, int h) {
        Picture out(w, h);
        CopyPixels(out, 0, 0, p, left, top, w, h);
        return out;
    };
    // Contain: the 2:1 source fits the 50 x 50 box as 50 x 25, centred at row (50 - 25) / 2 = 12
    // after truncation.
    Picture contained(50, 50);
    CopyPixels(contained, 0, 12, Resample(ramp, 50, 25), 0, 0, 50, 25);
    // Cover scales the 60 x 30 source to 100 x 50 to fill the height. The first placement number
    // is then the horizontal share of the 50 spare columns, so 50, 0 and 100 crop from columns 25,
    // 0 and 50. Stretch ignores its numbers, and the contain case expects the band at row 12 even
    // with 0 100.
    const struct {
        const char* fit;
        Picture expected;  // at 50 x 50
    } cases[] = {
        {"fit 0 10 90", Resample(ramp, 50, 50)},
        {"fit 1 0 100", contained},
        {"fit 2 50 50", crop(Resample(ramp, 100, 50), 25, 0, 50, 50)},
        {"fit 2 0 50", crop(Resample(ramp, 100, 50), 0, 0, 50, 50)},
        {"fit 2 100 0", crop(Resample(ramp, 100, 50), 50, 0, 50, 50)},
    };
    // The box at (20, 10) lies wholly inside the 90 x 70 canvas, so the whole fitted box is
    // compared with the pre-made picture loaded unsized at the same spot. made.png is rewritten
    // for each case, but Canvas has already composed from it before the next case writes it again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fit);
        const std::string made = Png("made.png", c.expected);
        const Picture fitted = Canvas({"canvas 0 0 90 70", "load " + source, "move 20 10", "size 50 50", c.fit});
        const Picture plain = Canvas({"canvas 0 0 90 70", "load " + made, "move 20 10"});
        EXPECT_EQ(fitted, plain);
    }
    // The default mode draws as a picture without a fit line always did.
    EXPECT_EQ(Canvas({"canvas 0 0 90 70", "load " + source, "move 20 10", "size 50 50", "fit 0 50 50"}),
              Canvas({"canvas 0 0 90 70", "load " + source, "move 20 10", "size 50 50"}));
}

// The offsets of 20 show where the box sits inside its shadow bitmap; with no blur, the shadow is
// a hard copy of the box's shape.
TEST_F(FitPicture, RoundCornersClipThePictureAndItsShadow) {
    QtEngine e;
    const std::string source = Png("ramp.png", Ramp());
    // The list holds C strings, so the load line is rebuilt with the real path in place of the
    // placeholder.
    for (const char* line : {"canvas 0 0 200 200", "load x", "size 80 60", "fit 2 50 50", "shadow 0 0 0 0"})
        ASSERT_EQ(ExecuteCommand(e.doc, line == std::string("load x") ? "load " + source : line, false),
                  CommandResult::Done);
    const TElement& p = e.doc.Elements[0];
    ASSERT_TRUE(p.ShadowBitmap);
    EXPECT_EQ(p.ShadowBitmap->at(20, 20).a, 255);  // the box's corner, without a blur
    // -1 makes the corners an ellipse spanning the whole 80 x 60 box: the box's corner is cleared
    // and its centre (40, 30) stays opaque.
    ExecuteCommand(e.doc, "corners -1", false);
    ASSERT_EQ(p.FinalBitmap->width(), 80);
    EXPECT_EQ(p.FinalBitmap->at(0, 0).a, 0);
    EXPECT_EQ(p.FinalBitmap->at(40, 30).a, 255);
    EXPECT_EQ(p.ShadowBitmap->at(20, 20).a, 0);  // the shadow follows the ellipse
    EXPECT_EQ(p.ShadowBitmap->at(20 + 40, 20 + 30).a, 255);
    // The covered picture is the source scaled to 120 x 60 and cut from column (120 - 80) / 2 =
    // 20, so box column 40 is scaled column 60. A radius of 20 clears (1, 1) but leaves the middle
    // of the top edge untouched.
    ExecuteCommand(e.doc, "corners 20", false);
    EXPECT_EQ(p.FinalBitmap->at(1, 1).a, 0);
    EXPECT_EQ(p.FinalBitmap->at(40, 0), Resample(Ramp(), 120, 60).at(60, 0));  // the covered picture, unclipped
    EXPECT_EQ(p.ShadowBitmap->at(21, 21).a, 0);
    EXPECT_EQ(p.ShadowBitmap->at(20 + 40, 20).a, 255);
    // Turned, the clipped picture turns: the ellipse's box corners stay clear.
    ExecuteCommand(e.doc, "corners -1", false);
    // A quarter turn makes the ellipse 60 wide and 80 tall about the centre of a square bitmap of
    // side d. The point 29 left and 39 up lies near the corner of the ellipse's box, outside the
    // ellipse, while 29 left on the centre row lies inside it.
    ExecuteCommand(e.doc, "rot 90", false);
    const int d = p.RotatedSide;
    ASSERT_EQ(p.FinalBitmap->width(), d);
    EXPECT_EQ(p.FinalBitmap->at(d / 2, d / 2).a, 255);
    EXPECT_EQ(p.FinalBitmap->at(d / 2 - 29, d / 2 - 39).a, 0);
    EXPECT_EQ(p.FinalBitmap->at(d / 2 - 29, d / 2).a, 255);
}

// Cover scales the 20 x 10 drawing by 10 to fill the 100-high box, drawing it at 200 x 100 and
// cutting columns 50 to 149. The red bar at columns 9 to 11 becomes columns 90 to 110, which is
// columns 40 to 59 of the box.
TEST_F(FitPicture, ALogoIsDrawnAtTheSizeItIsShownAtThenCut) {
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
        R"(<rect width="20" height="10" fill="#00f"/><rect x="9" y="0" width="2" height="10" fill="#f00"/></svg>)";
    QtEngine e;
    for (const std::string& line : {std::string("canvas 0 0 200 200"), "load " + Write("logo.svg", svg),
                                    std::string("size 100 100"), std::string("fit 2 50 50")})
        ASSERT_EQ(ExecuteCommand(e.doc, line, false), CommandResult::Done);
    const SvgDrawing drawing(QByteArray::fromStdString(svg));
    const Picture whole = drawing.Draw(200, 100);
    Picture expected(100, 100);
    CopyPixels(expected, 0, 0, whole, 50, 0, 100, 100);
    ASSERT_TRUE(e.doc.Elements[0].FinalBitmap);
    EXPECT_EQ(*e.doc.Elements[0].FinalBitmap, expected);
    // Sharp: the red bar is 20 pixels wide, with hard edges.
    EXPECT_EQ(expected.at(40, 50), (Rgba{255, 0, 0, 255}));
    // A hard step from red at column 40 to blue at column 39 shows the drawing was rendered at 200
    // x 100, not as a 20 x 10 raster scaled up.
    EXPECT_EQ(expected.at(39, 50), (Rgba{0, 0, 255, 255}));
}

// Dragging a handle makes the covered picture again at each size of its box,
// and the release records the size.
TEST_F(FitPicture, DraggingAHandleCoversEachNewBox) {
    // The picture loads at its natural 60 x 30, so the press at (60, 30) lands on its bottom right
    // corner. The moves to (40, 40) and (120, 120) give square boxes, so this drag does not keep
    // the picture's proportions.
    QtEngine e;
    for (const std::string& line :
         {std::string("canvas 0 0 300 300"), "load " + Png("ramp.png", Ramp()), std::string("fit 2 50 50")})
        ASSERT_EQ(ExecuteCommand(e.doc, line, false), CommandResult::Done);
    // Selects the element so the press can pick one of its handles.
    e.doc.Selected = 0;
    std::array<TRect, kHandleCount> painted{};
    for (int k = 0; k < kHandleCount; ++k) painted[size_t(k)] = SelectionHandleRect(e.doc, k, 100, 0, 0);
    CanvasGestures gestures(e.doc, painted);
    const auto at = [](int x, int y) { return GestureEvent{MouseButton::Left, false, {x, y}, {x, y}}; };
    gestures.Press(at(60, 30));
    for (const int size : {40, 120}) {
        gestures.Move(at(size, size));
        const TElement& p = e.doc.Elements[0];
        ASSERT_EQ(p.Width, size);
        ASSERT_EQ(p.Height, size);
        ASSERT_TRUE(p.FinalBitmap);
        // Every move rebuilds the final bitmap exactly as fitting the source into the new box
        // would.
        EXPECT_EQ(*p.FinalBitmap, FitIntoBox(Ramp(), size, size, PlaceInBox(60, 30, size, size, 2, 50, 50)));
    }
    // Only the release writes history: one size line for the whole drag.
    gestures.Release(at(120, 120));
    EXPECT_EQ(e.doc.History.back(), "size 120 120 0");
}

// A box 100000 wide is refused with a message naming the element. The final bitmap pointer is
// unchanged, so nothing was rebuilt or swapped.
TEST_F(FitPicture, ABoxBeyondThePictureLimitsIsRefusedWithItsReason) {
    QtEngine e;
    ExecuteCommand(e.doc, "load " + Png("ramp.png", Ramp()), false);
    ExecuteCommand(e.doc, "fit 1 50 50", false);
    const PicturePtr before = e.doc.Elements[0].FinalBitmap;
    ExecuteCommand(e.doc, "size 100000 50", false);
    ASSERT_FALSE(e.host.Messages.empty());
    EXPECT_NE(e.host.Messages.back().find("Element 0"), std::string::npos) << e.host.Messages.back();
    EXPECT_EQ(e.doc.Elements[0].FinalBitmap, before);
}

}  // namespace
}  // namespace vesk
