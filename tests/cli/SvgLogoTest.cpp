// vesk export of a script with an SVG logo: drawn at the box's size at 1x
// and at the scaled box at 2x (never a stretched small picture), and a
// hostile logo refused with its file and line.
#include <gtest/gtest.h>

#include <QImage>

#include "Vesk.h"

namespace {

using namespace vesk::test;

// A 20 x 20 logo, a black square from 5 to 15: its edges fall on whole
// pixels at every size used here.
const char* const kLogo =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><rect x="5" y="5" width="10" height="10"/></svg>)";

std::string Banner(const std::string& logo) {
    return "canvas 0 0 100 100\nload " + logo + "\nmove 10 10\nsize 80 80\n";
}

// Pixels across the middle row that are neither black nor white.
int SoftPixels(const QImage& image) {
    int soft = 0;
    for (int x = 0; x < image.width(); ++x) {
        const int red = qRed(image.pixel(x, image.height() / 2));
        soft += red > 8 && red < 247;
    }
    return soft;
}

TEST(VeskSvg, ALogoIsDrawnAtTheScaledBox) {
    Scratch s("svg");
    WriteFile(s.dir / "logo.svg", kLogo);
    WriteFile(s.dir / "b.vsk", Banner("logo.svg"));
    // The same logo as a 20 x 20 raster, for comparison.
    WriteFile(s.dir / "logo.png.vsk", "canvas 0 0 20 20\nload logo.svg\n");
    ASSERT_EQ(Vesk("export logo.png.vsk logo.png", "", s.dir.string()).status, 0);
    WriteFile(s.dir / "r.vsk", Banner("logo.png"));

    for (const auto& [scale, side] : {std::pair{"1", 100}, {"2", 200}}) {
        SCOPED_TRACE(scale);
        const std::string scaled = std::string("export --scale ") + scale;
        const Result r = Vesk(scaled + " b.vsk out.png", "", s.dir.string());
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage out(QString::fromStdString(s / "out.png"));
        ASSERT_EQ(out.size(), QSize(side, side));
        EXPECT_EQ(SoftPixels(out), 0);
        EXPECT_EQ(qRed(out.pixel(side / 2, side / 2)), 0);
        EXPECT_EQ(qRed(out.pixel(side * 29 / 100, side / 2)), 255);  // just outside the square
        ASSERT_EQ(Vesk(scaled + " r.vsk raster.png", "", s.dir.string()).status, 0);
        EXPECT_GT(SoftPixels(QImage(QString::fromStdString(s / "raster.png"))), 4);
    }
}

TEST(VeskSvg, AHostileLogoIsRefusedWithItsLine) {
    Scratch s("svg-hostile");
    WriteFile(s.dir / "evil.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">)"
                                  R"(<image width="9" height="9" href="/etc/hostname"/></svg>)");
    WriteFile(s.dir / "b.vsk", Banner("evil.svg"));
    const Result r = Vesk("export b.vsk out.png", "", s.dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("b.vsk:2: Cannot load evil.svg: the SVG refers to \"/etc/hostname\" outside it"),
              std::string::npos)
        << r.err;
}

// A logo Qt would take seconds to read (a gradient of 20000 stops, each
// added to a copy of those before it) is refused at once, with the reason.
TEST(VeskSvg, ALogoSlowToReadIsRefusedWithItsLine) {
    Scratch s("svg-slow");
    std::string stops;
    for (int i = 0; i < 20000; ++i) stops += "<stop offset=\"" + std::to_string(i) + "e-5\"/>";
    WriteFile(s.dir / "slow.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">)"
                                  R"(<linearGradient id="g">)" +
                                      stops + "</linearGradient></svg>");
    WriteFile(s.dir / "b.vsk", Banner("slow.svg"));
    const Result r = Vesk("export b.vsk out.png", "", s.dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("b.vsk:2: Cannot load slow.svg: the SVG has gradients with too many stops (20000 stops in one "
                         "gradient)"),
              std::string::npos)
        << r.err;
}

}  // namespace
