#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "CanvasFixture.h"
#include "document/Commands.h"
#include "raster/Gradient.h"
#include "raster/Transform.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"
#include "render/TextFont.h"

namespace vesk {
namespace {

using test::kClear;
using test::Solid;

constexpr Rgba kOpaqueRed{255, 0, 0, 255};
constexpr Rgba kOpaqueBlue{0, 0, 255, 255};
constexpr int32_t kRedColor = 0x0000FF;  // 0x00BBGGRR
constexpr int32_t kBlueColor = 0xFF0000;
constexpr int32_t kGreenColor = 0x00FF00;

// A document drawn by the real renderer; elements are filled in directly.
struct ElementPicturesTest : ::testing::Test {
    test::NoCodec codec;
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{codec, renderer, host}};

    int Add(uint8_t kind, int w, int h) {
        const int i = doc.ElementCount++;
        TElement& e = doc.Elements[i];
        e = TElement{};
        e.Kind = kind;
        e.Width = w;
        e.Height = h;
        e.FillColor = kBlueColor;
        e.LineColor = kRedColor;
        return i;
    }
    // A picture element of box w x h showing `picture` at its natural size.
    int AddImage(int w, int h, PicturePtr picture) {
        const int i = Add(kPicture, w, h);
        doc.Elements[i].BaseBitmap = std::move(picture);
        return i;
    }
    TElement& E(int i) { return doc.Elements[i]; }
    const Picture& Final(int i) { return *doc.Elements[i].FinalBitmap; }
    void Run(const std::string& line) { ExecuteCommand(doc, line, false); }
};

TEST(RotatedSide, SquareIsTheDiagonalOfTheLargerSideWithRoom) {
    EXPECT_EQ(RotatedSideFor(200, 100), 340);
    EXPECT_EQ(RotatedSideFor(100, 100), 171);
    EXPECT_EQ(RotatedSideFor(50, 300), 510);
    EXPECT_EQ(RotatedSideFor(0, 0), 1);
    // Far beyond any picture: the side stops at the 32-bit range.
    EXPECT_EQ(RotatedSideFor(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(RotatedSideFor(INT_MIN, INT_MIN), INT_MAX);
}

TEST_F(ElementPicturesTest, RotatedShapeIsCentredInItsSquare) {
    const int i = Add(kFilledRectangle, 200, 100);  // no pen: the fill alone
    E(i).Rotation = 30;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(E(i).RotatedSide, 340);
    ASSERT_EQ(Final(i).width(), 340);
    ASSERT_EQ(Final(i).height(), 340);
    EXPECT_EQ(Final(i).at(170, 170), kOpaqueBlue);
    EXPECT_EQ(Final(i).at(5, 5), kClear);
    // A quarter turn is exact: the 200 x 100 box stands upright about (170, 170).
    E(i).Rotation = 90;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i).at(170, 70), kOpaqueBlue);
    EXPECT_EQ(Final(i).at(170, 69), kClear);
    EXPECT_EQ(Final(i).at(120, 170), kOpaqueBlue);
    EXPECT_EQ(Final(i).at(119, 170), kClear);
    EXPECT_EQ(Final(i).at(219, 269), kOpaqueBlue);
    EXPECT_EQ(Final(i).at(220, 270), kClear);
    // Unrotated: an exact copy of the base picture; RotatedSide stays as it was.
    E(i).Rotation = 0;
    E(i).Width = 60;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i), *E(i).BaseBitmap);
    EXPECT_EQ(Final(i).width(), 60);
    EXPECT_EQ(E(i).RotatedSide, 340);
}

TEST_F(ElementPicturesTest, RotatedImageIsStretchedToItsBoxFirst) {
    const int i = AddImage(100, 80, Solid(50, 50, kOpaqueRed));
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i).width(), 50);  // unrotated: natural size, the compositor stretches
    EXPECT_EQ(Final(i).height(), 50);
    E(i).Rotation = 360;  // a full turn keeps every pixel where it is
    renderer.RefreshElement(doc, i);
    ASSERT_EQ(Final(i).width(), 171);
    // ox = (171 - 100) div 2 = 35, oy = (171 - 80) div 2 = 45.
    EXPECT_EQ(Final(i).at(35, 45), kOpaqueRed);
    EXPECT_EQ(Final(i).at(134, 124), kOpaqueRed);
    EXPECT_EQ(Final(i).at(34, 45), kClear);
    EXPECT_EQ(Final(i).at(135, 124), kClear);
    EXPECT_EQ(Final(i).at(35, 125), kClear);
}

TEST_F(ElementPicturesTest, OpacityRoundsAlphaHalvesToEvenAndFadesTheShadow) {
    auto picture = std::make_shared<Picture>(2, 1);
    picture->at(0, 0) = Rgba{10, 20, 30, 255};
    picture->at(1, 0) = Rgba{10, 20, 30, 1};
    const int i = AddImage(2, 1, picture);
    E(i).Opacity = 50;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i).at(0, 0), (Rgba{10, 20, 30, 128}));
    EXPECT_EQ(Final(i).at(1, 0), (Rgba{10, 20, 30, 0}));
    EXPECT_EQ(E(i).BaseBitmap->at(0, 0).a, 255);  // the base picture is not touched

    const int box = Add(kFilledRectangle, 30, 20);
    E(box).Opacity = 0;
    E(box).ShadowOn = true;
    E(box).ShadowBlur = 2;
    renderer.RefreshElement(doc, box);
    for (const Picture* p : {&Final(box), E(box).ShadowBitmap.get()})
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x) ASSERT_EQ(p->at(x, y).a, 0) << x << "," << y;
}

TEST_F(ElementPicturesTest, HslAdjustsTheFinishedPictureOnly) {
    const int i = Add(kFilledRectangle, 10, 10);
    E(i).Lightness = 100;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i).at(5, 5), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(E(i).BaseBitmap->at(5, 5), kOpaqueBlue);
    E(i).Lightness = 0;
    E(i).Hue = 100;
    renderer.RefreshElement(doc, i);
    const Rgba turned = Final(i).at(5, 5);
    E(i).Hue = -100;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(Final(i).at(5, 5), turned);
    EXPECT_GT(turned.r, 200);  // half a turn from blue is yellow
    EXPECT_GT(turned.g, 200);
}

TEST_F(ElementPicturesTest, LineIsShiftedByHalfThePenAndClippedAtItsPicture) {
    const int i = Add(kLine, 100, 5);
    E(i).LineStart = {0, 0};
    E(i).LineEnd = {100, 0};
    E(i).LineWidth = 5;
    renderer.RefreshElement(doc, i);
    const Picture& base = *E(i).BaseBitmap;
    ASSERT_EQ(base.width(), 100);
    ASSERT_EQ(base.height(), 5);
    EXPECT_EQ(E(i).NaturalWidth, 100);
    EXPECT_EQ(E(i).NaturalHeight, 5);
    // Drawn from (2, 2) to (102, 2): all five rows, up to the right edge.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(base.at(50, y), kOpaqueRed) << y;
    EXPECT_EQ(base.at(99, 2), kOpaqueRed);
    EXPECT_EQ(base.at(1, 2), kOpaqueRed);  // inside the round cap
    // With no pen a line leaves its picture empty.
    E(i).LineWidth = 0;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(*E(i).BaseBitmap, Picture(100, 5));
}

TEST_F(ElementPicturesTest, EmptyTextIsMeasuredAndDrawnAsASpace) {
    const int i = Add(kText, 0, 0);
    E(i).Font = TText{"DejaVu Sans", false, false, false, 30, kRedColor};
    renderer.RefreshElement(doc, i);
    const TPoint space = MeasureText(" ", E(i).Font);
    EXPECT_GT(space.X, 0);
    EXPECT_EQ(E(i).Width, space.X);
    EXPECT_EQ(E(i).Height, space.Y);
    EXPECT_EQ(E(i).BaseBitmap->width(), space.X);
}

// The fill of a 101 x 41 filled rectangle with a pen 2 wide: R = (1, 1, 100, 40),
// so R.right = 100 (not the width, 101) sets the period.
struct GradientCase {
    const char* name;
    int type, angle, scale;
    int w = 101, h = 41, lineWidth = 2;
};

TEST_F(ElementPicturesTest, FillGradientFollowsTheDrawingRectangle) {
    const GradientCase cases[] = {
        {"linear across", 1, 0, 100},
        {"linear down", 1, 90, 50},
        {"defaults", 1, 270, 100},
        {"radial", 2, 33, 100},
        {"radial, no length", 2, 0, 0},
        // A tall narrow box still repeats every R.right pixels downwards.
        {"narrow and tall", 1, 270, 100, 30, 280, 0},
    };
    for (const GradientCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int i = Add(kFilledRectangle, c.w, c.h);
        E(i).LineWidth = c.lineWidth;
        E(i).Font.Color = kGreenColor;
        E(i).GradientColor = kBlueColor;
        E(i).GradientType = c.type;
        E(i).GradientAngle = c.angle;
        E(i).GradientScale = c.scale;
        renderer.RefreshElement(doc, i);
        const int h = c.lineWidth / 2, right = c.w - h, bottom = c.h - h;
        GradientParams settings;
        settings.c1 = Rgba{0, 255, 0, 255};
        settings.c2 = Rgba{0, 0, 255, 255};
        settings.length = right * c.scale / 100.0;
        settings.angleDegrees = c.angle;
        settings.radial = c.type == 2;
        settings.originX = settings.radial ? (h + right) / 2 : h;
        settings.originY = (h + bottom) / 2;
        const Picture& base = *E(i).BaseBitmap;
        // Away from the pen, every pixel is the texture's colour.
        for (int y = 3; y < c.h - 3; ++y)
            for (int x = 3; x < c.w - 3; ++x)
                ASSERT_EQ(base.at(x, y), GradientColorAt(settings, x, y)) << x << "," << y;
    }
    // The worked points: half-way at the origin, c2 a quarter period on, c1 a
    // quarter back; and the tall box's period is its width.
    GradientParams halfWay;
    halfWay.c1 = Rgba{0, 255, 0, 255};
    halfWay.c2 = Rgba{0, 0, 255, 255};
    const Picture& across = *E(0).BaseBitmap;  // origin (1, 20), L = 100
    EXPECT_EQ(across.at(51, 20), GradientColorAt(halfWay, 0, 0));
    EXPECT_EQ(across.at(26, 20), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(across.at(76, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(E(4).BaseBitmap->at(50, 20), GradientColorAt(halfWay, 0, 0));  // no length
    const Picture& tall = *E(5).BaseBitmap;
    EXPECT_EQ(tall.at(15, 100), tall.at(15, 130));
    EXPECT_NE(tall.at(15, 100), tall.at(15, 115));
}

TEST_F(ElementPicturesTest, OnlyTextsAndFilledShapesTakeTheGradient) {
    auto withGradient = [&](uint8_t kind) -> const Picture& {
        const int i = Add(kind, 40, 40);
        E(i).LineWidth = 3;
        E(i).Font = TText{"DejaVu Sans", true, false, false, 40, kGreenColor};
        E(i).Source.assign(1, 'W');
        E(i).GradientType = 1;
        E(i).GradientColor = kBlueColor;
        E(i).GradientAngle = 0;
        E(i).GradientScale = 100;
        renderer.RefreshElement(doc, i);
        return *E(i).BaseBitmap;
    };
    // Outlines stay in the pen's colour.
    EXPECT_EQ(withGradient(kRectangle).at(1, 20), kOpaqueRed);
    EXPECT_EQ(withGradient(kEllipse).at(1, 20), kOpaqueRed);
    // The filled ellipse's inside, and the text's glyphs, are coloured by the texture.
    const Picture& ellipse = withGradient(kFilledEllipse);
    EXPECT_NE(ellipse.at(20, 20), kOpaqueBlue);
    EXPECT_EQ(ellipse.at(20, 20).a, 255);
    const Picture& text = withGradient(kText);
    bool blended = false;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            const Rgba p = text.at(x, y);
            if (p.a == 255 && p.b > 0 && p.g > 0) blended = true;
        }
    EXPECT_TRUE(blended);
}

TEST_F(ElementPicturesTest, ShadowIsTheBlurredSilhouetteWithATwentyPixelBorder) {
    const int i = Add(kFilledRectangle, 30, 20);
    E(i).ShadowOn = true;
    E(i).ShadowBlur = 0;
    E(i).ShadowColor = kGreenColor;
    renderer.RefreshElement(doc, i);
    const Picture& hard = *E(i).ShadowBitmap;
    ASSERT_EQ(hard.width(), 70);
    ASSERT_EQ(hard.height(), 60);
    EXPECT_EQ(hard.at(20, 20), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(hard.at(49, 39), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(hard.at(19, 20).a, 0);
    EXPECT_EQ(hard.at(50, 39).a, 0);
    E(i).ShadowBlur = 4;
    renderer.RefreshElement(doc, i);
    EXPECT_EQ(*E(i).ShadowBitmap, ShadowSilhouette(Final(i), Rgba{0, 255, 0, 255}, 20, 4));
}

TEST_F(ElementPicturesTest, ShadowIsRebuiltOnlyWhenStale) {
    const int box = Add(kFilledRectangle, 30, 20);
    E(box).ShadowOn = true;
    renderer.RefreshElement(doc, box);
    EXPECT_EQ(E(box).ShadowKey, E(box).CurrentShadowKey());
    EXPECT_EQ(E(box).ShadowRotation, 0);
    const PicturePtr first = E(box).ShadowBitmap;
    renderer.UpdateShadow(doc, box);  // nothing changed
    EXPECT_EQ(E(box).ShadowBitmap, first);
    renderer.RecomposeElement(doc, box);
    EXPECT_EQ(E(box).ShadowBitmap, first);
    E(box).Rotation = 10;
    renderer.UpdateShadow(doc, box);
    EXPECT_NE(E(box).ShadowBitmap, first);
    EXPECT_EQ(E(box).ShadowRotation, 10);
    const PicturePtr second = E(box).ShadowBitmap;
    E(box).ShadowColor = kRedColor;
    renderer.UpdateShadow(doc, box);
    EXPECT_NE(E(box).ShadowBitmap, second);
    // A shape's redraw always makes a new shadow.
    const PicturePtr third = E(box).ShadowBitmap;
    renderer.RenderElement(doc, box);
    EXPECT_NE(E(box).ShadowBitmap, third);

    // With the shadow off a forced check only leaves its mark.
    E(box).ShadowOn = false;
    const PicturePtr kept = E(box).ShadowBitmap;
    BuildShadow(doc, box, true);
    EXPECT_EQ(E(box).ShadowRotation, kRotationCacheMark);
    EXPECT_EQ(E(box).ShadowBitmap, kept);
    // Rendering a shape zeroes the record even while the shadow is off.
    renderer.RenderElement(doc, box);
    EXPECT_EQ(E(box).ShadowRotation, 0);
    EXPECT_EQ(E(box).ShadowKey, TShadowKey{});
    EXPECT_EQ(E(box).ShadowBitmap, kept);
}

TEST_F(ElementPicturesTest, ImageShadowFollowsAFadeMadeWhileItWasOff) {
    const int i = AddImage(10, 10, Solid(10, 10, kOpaqueRed));
    doc.Selected = i;
    Run("shadow 5 5 0 0 0");
    ASSERT_TRUE(E(i).ShadowBitmap);
    EXPECT_EQ(E(i).ShadowBitmap->at(25, 25).a, 255);
    Run("shadowoff 0");
    Run("opacity 50 0");
    EXPECT_EQ(E(i).ShadowRotation, kRotationCacheMark);
    EXPECT_EQ(E(i).ShadowBitmap->at(25, 25).a, 255);  // left alone while off
    Run("shadow 5 5 0 0 0");                          // the same settings as before
    EXPECT_EQ(E(i).ShadowBitmap->at(25, 25).a, 128);
    EXPECT_EQ(E(i).ShadowRotation, 0);
    EXPECT_TRUE(host.Messages.empty());
}

// Each case makes a picture beyond the limits; the element keeps its pictures
// and the fields the renderer writes, and the user is told why.
TEST_F(ElementPicturesTest, OversizedPicturesAreRefusedAndTheOldOnesKept) {
    struct Case {
        const char* name;
        std::function<void(TElement&)> change;
    };
    const Case cases[] = {
        {"wide box", [](TElement& e) { e.Width = 2000000; }},
        {"wide pen", [](TElement& e) { e.LineWidth = 100000; }},
        {"huge box rotated", [](TElement& e) { e.Width = 12000, e.Rotation = 10; }},
        {"box of the 32-bit range rotated", [](TElement& e) { e.Width = INT_MAX, e.Rotation = 1; }},
        {"shadow beyond the side limit",
         [](TElement& e) { e.Width = kMaxPictureSide - 10, e.Rotation = 0, e.ShadowOn = true; }},
        {"long text", [](TElement& e) { e.Kind = kText, e.Source = std::string(3000, 'W'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.ElementCount = 0;
        const int i = Add(kFilledRectangle, 100, 20);
        E(i).Font = TText{"DejaVu Sans", false, false, false, 30, kRedColor};
        E(i).Rotation = 5;
        renderer.RefreshElement(doc, i);
        const TElement before = E(i);
        host.Messages.clear();
        c.change(E(i));
        const TElement changed = E(i);
        renderer.RefreshElement(doc, i);
        ASSERT_EQ(host.Messages.size(), 1u);
        EXPECT_NE(host.Messages[0].find("too large"), std::string::npos) << host.Messages[0];
        EXPECT_EQ(E(i).BaseBitmap, before.BaseBitmap);
        EXPECT_EQ(E(i).FinalBitmap, before.FinalBitmap);
        EXPECT_EQ(E(i).ShadowBitmap, before.ShadowBitmap);
        EXPECT_EQ(E(i).RotatedSide, before.RotatedSide);
        EXPECT_EQ(E(i).NaturalWidth, before.NaturalWidth);
        EXPECT_EQ(E(i).Width, changed.Width);  // what the command set stays set
    }
}

// The table's pictures together, with each drawing's own buffer while it is
// made, stay within the renderer's budget; an unchanged finished picture is
// the base picture itself and counts once. Sizes (4 bytes a pixel): 200 x 200
// is 160000, 300 x 300 is 360000, 100 x 300 is 120000.
TEST_F(ElementPicturesTest, DocumentPicturesStayWithinTheBudget) {
    QtElementRenderer small(900000);
    const int first = Add(kFilledRectangle, 200, 200);
    const int second = Add(kFilledRectangle, 300, 300);
    small.RefreshElement(doc, first);
    small.RefreshElement(doc, second);  // 160000 + 360000 and its drawing, 360000
    EXPECT_EQ(E(second).FinalBitmap, E(second).BaseBitmap);
    small.RefreshElement(doc, first);  // its old pictures make room for the new ones
    EXPECT_TRUE(host.Messages.empty());
    ASSERT_TRUE(E(first).BaseBitmap && E(second).BaseBitmap);
    EXPECT_EQ(small.Memory().Held(), 520000);  // what the table holds, the drawings done

    const int third = Add(kFilledRectangle, 300, 300);
    small.RefreshElement(doc, third);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("Element 2: Not enough memory"), std::string::npos) << host.Messages[0];
    EXPECT_FALSE(E(third).BaseBitmap);
    EXPECT_EQ(small.Memory().Held(), 520000);
    E(third).Width = 100;
    small.RefreshElement(doc, third);
    EXPECT_EQ(host.Messages.size(), 1u);
    // A faded copy or a shadow needs room of its own.
    E(second).Opacity = 50;
    small.RefreshElement(doc, second);
    EXPECT_EQ(host.Messages.size(), 2u);
    EXPECT_EQ(E(second).FinalBitmap, E(second).BaseBitmap);
    E(second).Opacity = 100;
    E(second).ShadowOn = true;
    small.UpdateShadow(doc, second);
    EXPECT_EQ(host.Messages.size(), 3u);
    EXPECT_FALSE(E(second).ShadowBitmap);
    EXPECT_EQ(small.Memory().Held(), 640000);
}

// A picture fitted to its box is made at the box's size: it needs the room
// of that picture, and a logo the room of its drawing too.
TEST_F(ElementPicturesTest, AFittedPictureNeedsRoomForItsBox) {
    QtElementRenderer small(200000);
    const int i = AddImage(300, 200, test::Solid(30, 20, kOpaqueRed));  // 2400 bytes, stretched when drawn
    small.RefreshElement(doc, i);
    EXPECT_TRUE(host.Messages.empty());
    E(i).FitMode = kFitCover;
    small.RefreshElement(doc, i);  // 240000 more
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("Element 0: Not enough memory"), std::string::npos) << host.Messages[0];
    EXPECT_EQ(E(i).FinalBitmap, E(i).BaseBitmap);
    E(i).Width = 200;
    E(i).Height = 150;
    small.RefreshElement(doc, i);  // 120000
    EXPECT_EQ(host.Messages.size(), 1u);
    ASSERT_EQ(E(i).FinalBitmap->width(), 200);
    EXPECT_EQ(small.Memory().Held(), 2400 + 120000);
}

// A rotated element is drawn in a square that lives beside the turned
// picture: its room is asked for too. 200 x 100 turns in a 340 x 340 square:
// 80000 bytes of base, 462400 of finished picture and 462400 of square.
TEST_F(ElementPicturesTest, TheRotationSquareNeedsRoomWhileTheElementTurns) {
    for (const int64_t limit : {int64_t(1004799), int64_t(1004800)}) {
        QtElementRenderer renderer(limit);
        host.Messages.clear();
        const int i = Add(kFilledRectangle, 200, 100);
        E(i).Rotation = 30;
        renderer.RefreshElement(doc, i);
        EXPECT_EQ(host.Messages.size(), limit == 1004800 ? 0u : 1u) << limit;
        EXPECT_EQ(bool(E(i).FinalBitmap), limit == 1004800) << limit;
        EXPECT_EQ(renderer.Memory().Held(), TablePictureBytes(doc));
        E(i) = TElement{};
    }
}

// Renderers on one budget share it: one document's pictures leave less room
// for another's, a replaced picture gives its memory back at once, and a
// document that goes gives back all it held.
TEST_F(ElementPicturesTest, DocumentsOnOneBudgetShareIt) {
    const auto budget = std::make_shared<MemoryBudget>(1000000);
    QtElementRenderer mine(budget);
    const int i = Add(kFilledRectangle, 300, 300);
    mine.RefreshElement(doc, i);
    EXPECT_EQ(budget->Used(), 360000);
    {
        QtElementRenderer theirs(budget);
        RecordingHost theirHost;
        Document other{Services{codec, theirs, theirHost}};
        const int j = other.ElementCount++;
        other.Elements[j] = E(i);
        other.Elements[j].BaseBitmap.reset();
        other.Elements[j].FinalBitmap.reset();
        theirs.RefreshElement(other, j);  // 360000 held here, and 360000 + its drawing there
        ASSERT_EQ(theirHost.Messages.size(), 1u);
        EXPECT_NE(theirHost.Messages[0].find("other documents hold 1 MiB (the limit is 0 MiB)"), std::string::npos)
            << theirHost.Messages[0];
        other.Elements[j].Width = 100;
        theirs.RefreshElement(other, j);
        EXPECT_EQ(theirHost.Messages.size(), 1u);
        EXPECT_EQ(budget->Used(), 480000);
        E(i).Width = 50;  // the replaced pictures come back
        mine.RefreshElement(doc, i);
        EXPECT_EQ(budget->Used(), 180000);
    }
    EXPECT_EQ(budget->Used(), 60000);
    E(i).Width = 300;
    mine.RefreshElement(doc, i);
    EXPECT_TRUE(host.Messages.empty());
}

// Every field at the ends of its range: no overflow, no crash; each element
// either gets pictures within the limits or keeps its old ones with a message.
TEST_F(ElementPicturesTest, ExtremeFieldValuesAreHarmless) {
    const std::function<void(TElement&)> changes[] = {
        [](TElement& e) {
            e.Kind = kLine, e.LineWidth = 5, e.LineStart = {INT_MAX, INT_MAX}, e.LineEnd = {INT_MIN, 3};
        },
        [](TElement& e) {
            e.Kind = kLine, e.LineWidth = INT_MIN, e.LineEnd = {INT_MIN, INT_MIN};
        },
        [](TElement& e) { e.CornerRadius = INT_MAX, e.LineWidth = 3; },
        [](TElement& e) { e.Kind = kRectangle, e.CornerRadius = INT_MAX / 2 + 1; },
        [](TElement& e) { e.Width = INT_MIN, e.Height = INT_MIN, e.Rotation = 45; },
        [](TElement& e) { e.Width = INT_MIN, e.Height = 10, e.Rotation = 45; },
        [](TElement& e) { e.Width = -50, e.Height = -20, e.LineWidth = -7, e.Rotation = 1; },
        [](TElement& e) { e.Kind = kPicture, e.Width = INT_MIN, e.Height = 30, e.Rotation = 45; },
        [](TElement& e) { e.Kind = kPicture, e.Width = INT_MAX, e.Height = INT_MAX; },
        [](TElement& e) { e.LineWidth = INT_MIN, e.GradientType = 2; },
        [](TElement& e) { e.LineWidth = INT_MAX; },
        [](TElement& e) {
            e.Kind = kFilledEllipse, e.GradientType = 1, e.GradientScale = INT_MAX, e.GradientAngle = INT_MIN;
        },
        [](TElement& e) { e.Kind = kFilledEllipse, e.GradientType = INT_MAX, e.GradientScale = INT_MIN; },
        [](TElement& e) { e.Rotation = INT_MIN, e.ShadowOn = true, e.ShadowBlur = INT_MAX; },
        [](TElement& e) { e.ShadowOn = true, e.ShadowBlur = INT_MIN, e.ShadowOffsetX = INT_MIN; },
        [](TElement& e) { e.Hue = INT_MIN, e.Saturation = INT_MIN, e.Lightness = INT_MAX; },
        [](TElement& e) { e.Kind = kText, e.Source.assign(1, 'x'), e.Font.Height = INT_MIN; },
        [](TElement& e) { e.Kind = kText, e.Source.assign(1, 'x'), e.Font.Height = INT_MAX, e.LineWidth = INT_MIN; },
    };
    int n = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        doc.ElementCount = 0;
        const int i = AddImage(100, 50, Solid(4, 4, kOpaqueRed));
        E(i).Kind = kFilledRectangle;
        E(i).LineWidth = 1;
        change(E(i));
        host.Messages.clear();
        renderer.RefreshElement(doc, i);
        for (const PicturePtr& p : {E(i).BaseBitmap, E(i).FinalBitmap, E(i).ShadowBitmap})
            EXPECT_TRUE(!p || PictureSizeAllowed(p->width(), p->height()));
        EXPECT_LE(host.Messages.size(), 1u);
    }
}

TEST_F(ElementPicturesTest, EntriesTheRendererLeavesAlone) {
    const int i = AddImage(10, 10, Solid(10, 10, kOpaqueRed));
    renderer.RenderElement(doc, i);  // pictures are not drawn
    EXPECT_FALSE(E(i).FinalBitmap);
    renderer.RefreshElement(doc, -1);
    renderer.RefreshElement(doc, kLastIndex + 1);
    renderer.RecomposeElement(doc, kFirstIndex - 1);
    renderer.UpdateShadow(doc, kLastIndex + 1);
    EXPECT_TRUE(host.Messages.empty());
}

// The tool has the renderer wait for its font configuration before each
// use of fonts, and only then: shapes and raster pictures are drawn at once.
TEST_F(ElementPicturesTest, TheWaitForFontsComesWhereFontsAreUsedAndOnlyThere) {
    int waits = 0;
    renderer.WaitForFontsWith([&waits] { ++waits; });
    const auto waitsFor = [&waits](const std::function<void()>& step) {
        waits = 0;
        step();
        return waits;
    };
    for (const uint8_t kind : {kLine, kRectangle, kFilledRectangle, kEllipse, kFilledEllipse}) {
        const int shape = Add(kind, 30, 20);
        EXPECT_EQ(waitsFor([&] { renderer.RenderElement(doc, shape); }), 0) << int(kind);
        EXPECT_TRUE(E(shape).FinalBitmap);
    }
    const int raster = AddImage(10, 10, Solid(10, 10, kOpaqueRed));
    EXPECT_EQ(waitsFor([&] { renderer.RefreshElement(doc, raster); }), 0);
    EXPECT_EQ(waitsFor([&] { renderer.RecomposeElement(doc, raster); }), 0);

    const int text = Add(kText, 40, 20);
    E(text).Source = "Hi";
    E(text).Font.Height = 16;
    EXPECT_GE(waitsFor([&] { renderer.RenderElement(doc, text); }), 1);
    EXPECT_GE(waitsFor([&] { renderer.MeasureText("Hi", E(text).Font); }), 1);
    EXPECT_GE(waitsFor([&] { renderer.DefaultFontName(); }), 1);

    // A logo may hold text: decoding one draws it, and so waits too.
    QtPictureCodec pictures;
    pictures.WaitForFontsWith([&waits] { ++waits; });
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><text y="15">A</text></svg>)";
    std::optional<PictureCodec::Decoded> decoded;
    EXPECT_EQ(waitsFor([&] { decoded = pictures.Decode(std::vector<uint8_t>(svg.begin(), svg.end())); }), 1);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(waitsFor([&] { EXPECT_TRUE(pictures.Decode(EncodeImage(*Solid(4, 4, kOpaqueRed), "png"))); }), 0);
    const int logo = AddImage(40, 40, decoded->Bitmap);
    E(logo).SourcePicture = decoded->Source;
    EXPECT_GE(waitsFor([&] { renderer.RefreshElement(doc, logo); }), 1);
    EXPECT_EQ(waitsFor([&] { renderer.RecomposeElement(doc, logo); }), 0);  // current: not drawn again
    E(logo).FinalFrom.reset();
    EXPECT_GE(waitsFor([&] { renderer.RecomposeElement(doc, logo); }), 1);
}

}  // namespace
}  // namespace vesk
