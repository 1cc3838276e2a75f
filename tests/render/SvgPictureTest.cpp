// SVG pictures: their own size, drawn again at every size their box takes
// (crisp where a raster would be stretched), kept in packages as the file's
// own bytes, and hostile files refused with a reason in bounded time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QImage>
#include <filesystem>
#include <fstream>

#include "PictureFiles.h"
#include "canvas/CanvasGestures.h"
#include "document/Commands.h"
#include "document/Project.h"
#include "render/Export.h"
#include "render/Marks.h"
#include "render/QtEngine.h"
#include "render/SvgPicture.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A 20 x 20 logo: a black square from 5 to 15, so its edges fall on whole
// pixels at any multiple of its size.
const std::string kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><rect x="5" y="5" width="10" height="10"/></svg>)";

std::string Svg(const std::string& inside, const std::string& attributes = R"(width="20" height="20")") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )" + attributes + ">" +
           inside + "</svg>";
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Pixels of row y (from x0 to x1) that are neither the row's darkest nor its
// lightest red: the width of the soft edges crossed.
int SoftPixels(const Picture& p, int y, int x0, int x1) {
    int lo = 255, hi = 0;
    for (int x = x0; x < x1; ++x) lo = std::min<int>(lo, p.at(x, y).r), hi = std::max<int>(hi, p.at(x, y).r);
    int soft = 0;
    for (int x = x0; x < x1; ++x) soft += p.at(x, y).r > lo + 8 && p.at(x, y).r < hi - 8;
    return soft;
}

struct SvgFiles : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("vesk-svg-" + std::to_string(::getpid()));
    SvgFiles() { fs::create_directories(folder); }
    ~SvgFiles() override { fs::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream((folder / name), std::ios::binary) << bytes;
        return (folder / name).string();
    }
};

TEST(SvgPicture, TheNaturalSizeIsTheFilesOwn) {
    const struct {
        const char* name;
        std::string attributes;
        int w, h;
    } cases[] = {
        {"width and height", R"(width="120" height="40")", 120, 40},
        {"viewBox alone", R"(viewBox="0 0 30 10")", 30, 10},
        {"width and height before the viewBox", R"(width="200" height="100" viewBox="0 0 30 10")", 200, 100},
        {"units", R"(width="48px" height="24px")", 48, 24},
    };
    QtPictureCodec codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = codec.Decode(Bytes(Svg("<circle cx='5' cy='5' r='4'/>", c.attributes)));
        ASSERT_TRUE(decoded) << codec.UnreadableFormat();
        EXPECT_EQ(decoded->Source->Format, "svg");
        EXPECT_TRUE(decoded->Source->Scalable());
        EXPECT_EQ((TPoint{decoded->Source->Width, decoded->Source->Height}), (TPoint{c.w, c.h}));
        EXPECT_EQ((TPoint{decoded->Bitmap->width(), decoded->Bitmap->height()}), (TPoint{c.w, c.h}));
    }
    EXPECT_FALSE(codec.Decode(Bytes(Svg("", R"(width="20000" height="20")"))));
    EXPECT_NE(codec.UnreadableFormat().find("too large"), std::string::npos) << codec.UnreadableFormat();
}

// A logo enlarged 30 times has edges one pixel wide, as if drawn at that
// size, with any look; the same picture as a raster is stretched soft.
TEST_F(SvgFiles, AnEnlargedLogoStaysSharp) {
    const std::string svg = Write("logo.svg", kSquare);
    QImage raster(20, 20, QImage::Format_ARGB32);
    raster.fill(Qt::transparent);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x) raster.setPixel(x, y, qRgb(0, 0, 0));
    const std::string png = Write("logo.png", testfiles::Encode(raster, "png").toStdString());
    const auto softEdges = [](const std::string& path, const std::string& look) {
        QtEngine e;
        ExecuteCommand(e.doc, "canvas 0 0 700 700", false);
        ExecuteCommand(e.doc, "load " + path, false);
        ExecuteCommand(e.doc, "move 50 50", false);
        ExecuteCommand(e.doc, "size 600 600", false);
        if (!look.empty()) ExecuteCommand(e.doc, look, false);
        EXPECT_TRUE(e.host.Messages.empty()) << e.host.Messages.front();
        Picture out;
        EXPECT_TRUE(ComposeCanvasForExport(e.doc, out));
        return SoftPixels(out, 350, 60, 640);
    };
    EXPECT_GT(softEdges(png, ""), 10);
    for (const char* look : {"", "rot 90", "opacity 60", "hsl 40 -20 10", "shadow 4 4 0 255"}) {
        SCOPED_TRACE(look);
        EXPECT_LE(softEdges(svg, look), 2);
    }
}

// Each step of a resize drag draws the logo at the new box; a repaint
// without a change draws nothing again.
TEST_F(SvgFiles, DraggingAHandleDrawsTheLogoAtEachSize) {
    QtEngine e;
    // Drawn in full at every step, however slow this build draws it (drafts
    // have their own test below).
    e.renderer.SetPreviewBudget(3600);
    ExecuteCommand(e.doc, "canvas 0 0 700 700", false);
    ExecuteCommand(e.doc, "load " + Write("logo.svg", kSquare), false);
    ExecuteCommand(e.doc, "shadow 3 3 2 0", false);
    e.doc.Selected = 0;
    std::array<TRect, kHandleCount> painted{};
    for (int k = 0; k < kHandleCount; ++k) painted[size_t(k)] = SelectionHandleRect(e.doc, k, 100, 0, 0);
    CanvasGestures gestures(e.doc, painted);
    const auto at = [](int x, int y) { return GestureEvent{MouseButton::Left, false, {x, y}, {x, y}}; };
    gestures.Press(at(20, 20));
    for (int size : {60, 200}) {
        gestures.Move(at(size, size));
        const TElement& logo = e.doc.Elements[0];
        ASSERT_EQ(logo.Width, size);
        ASSERT_TRUE(logo.FinalBitmap);
        EXPECT_EQ(logo.FinalBitmap->width(), size);
        const PicturePtr drawn = logo.FinalBitmap;
        e.renderer.RecomposeElement(e.doc, 0);
        EXPECT_EQ(logo.FinalBitmap, drawn);
    }
    gestures.Release(at(200, 200));
    EXPECT_EQ(e.doc.History.back(), "size 200 200 0");
    ASSERT_TRUE(e.doc.Elements[0].ShadowBitmap);
    EXPECT_EQ(e.doc.Elements[0].ShadowBitmap->width(), 200 + 2 * kShadowMargin);
}

// A logo slower to draw than the preview allows is drafted while the handle
// moves (drawn at half the box and stretched, marked not current) and drawn
// in full when it is let go. The first step draws in full: how long a
// drawing takes is not known before one.
TEST_F(SvgFiles, ASlowLogoIsDraftedDuringADragAndDrawnInFullAtRelease) {
    QtEngine e;
    e.renderer.SetPreviewBudget(0);
    ExecuteCommand(e.doc, "canvas 0 0 700 700", false);
    ExecuteCommand(e.doc, "load " + Write("logo.svg", kSquare), false);
    e.doc.Selected = 0;
    std::array<TRect, kHandleCount> painted{};
    for (int k = 0; k < kHandleCount; ++k) painted[size_t(k)] = SelectionHandleRect(e.doc, k, 100, 0, 0);
    CanvasGestures gestures(e.doc, painted);
    const auto at = [](int x, int y) { return GestureEvent{MouseButton::Left, false, {x, y}, {x, y}}; };
    const SvgDrawing drawing(QByteArray::fromStdString(kSquare));
    const TElement& logo = e.doc.Elements[0];
    gestures.Press(at(20, 20));
    gestures.Move(at(100, 100));
    ASSERT_TRUE(logo.FinalBitmap);
    EXPECT_TRUE(*logo.FinalBitmap == drawing.Draw(100, 100));
    EXPECT_TRUE(logo.FinalIsCurrent());
    gestures.Move(at(301, 301));
    ASSERT_EQ(logo.FinalBitmap->width(), 301);
    ASSERT_EQ(logo.FinalBitmap->height(), 301);
    const Picture full = drawing.Draw(301, 301);
    EXPECT_FALSE(*logo.FinalBitmap == full);
    EXPECT_FALSE(logo.FinalIsCurrent());
    EXPECT_EQ(logo.FinalBitmap->at(150, 150), full.at(150, 150));  // the inside is the logo's own colour
    gestures.Release(at(301, 301));
    EXPECT_TRUE(*logo.FinalBitmap == full);
    EXPECT_TRUE(logo.FinalIsCurrent());
}

// The package holds the file's bytes; opened with the file gone, the logo
// is drawn from them again at its box. A build that reads no SVG says so
// for that element and keeps the rest.
TEST_F(SvgFiles, PackagesKeepTheFilesOwnBytes) {
    const std::string source = "<!-- the logo -->\n" + kSquare + "\n";
    const std::string svg = Write("logo.svg", source);
    const std::string package = (folder / "p.vesk").string();
    {
        QtEngine e;
        ExecuteCommand(e.doc, "load " + svg, false);
        ExecuteCommand(e.doc, "size 300 150", false);
        ExecuteCommand(e.doc, "create 4 0 0 10 10 0 255 0 0", false);
        ASSERT_TRUE(SaveProject(e.doc, package));
    }
    fs::remove(svg);
    std::ifstream in(package, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(saved.find(source), std::string::npos);

    QtEngine opened;
    ASSERT_EQ(OpenProjectFile(opened.doc, package), OpenOutcome::Opened);
    ASSERT_EQ(opened.doc.ElementCount, 2);
    const TElement& logo = opened.doc.Elements[0];
    ASSERT_TRUE(logo.SourcePicture && logo.FinalBitmap);
    EXPECT_EQ(logo.SourcePicture->Bytes, Bytes(source));
    EXPECT_EQ((TPoint{logo.NaturalWidth, logo.NaturalHeight}), (TPoint{20, 20}));
    EXPECT_EQ((TPoint{logo.FinalBitmap->width(), logo.FinalBitmap->height()}), (TPoint{300, 150}));
    EXPECT_EQ(logo.FinalBitmap->at(150, 75).a, 255);
    EXPECT_EQ(logo.FinalBitmap->at(70, 75).a, 0);

    QtPictureCodec noSvg(false);
    QtElementRenderer renderer;
    RecordingHost host;
    Document doc{Services{noSvg, renderer, host}};
    InitializeDocument(doc);
    OpenProjectFile(doc, package);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0], "Cannot load " + svg + ": pictures in the SVG format cannot be read by this build");
    ASSERT_EQ(doc.ElementCount, 1);
    EXPECT_EQ(doc.Elements[0].Kind, kFilledRectangle);
}

// Untrusted files: nothing outside the file is read, nothing expands beyond
// bounds, and each refusal says why. Every case must simply finish.
TEST_F(SvgFiles, HostileFilesAreRefusedWithAReason) {
    const std::string secret = Write("secret.png", "\x89PNG not really");
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"hahahahaha\">" +
                               std::string("<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">") +
                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>" + Svg("<text>&c;</text>");
    std::string fanOut = "<defs><rect id='u0' width='1' height='1'/>";
    for (int i = 1; i <= 12; ++i)
        fanOut += "<g id='u" + std::to_string(i) + "'>" +
                  Repeat("<use xlink:href='#u" + std::to_string(i - 1) + "'/>", 10) + "</g>";
    fanOut += "</defs><use xlink:href='#u12'/>";
    const std::string svgInside = Svg("<rect width='5' height='5'/>");
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"image from a file", Svg("<image width='9' height='9' xlink:href='file://" + secret + "'/>"), "outside it"},
        {"image by path", Svg("<image width='9' height='9' href='" + secret + "'/>"), "outside it"},
        {"image from the network", Svg("<image width='9' height='9' xlink:href='http://example.org/x.png'/>"),
         "outside it"},
        {"use of another file", Svg("<use xlink:href='other.svg#logo'/>"), "outside it"},
        {"fill from another file", Svg("<rect width='5' height='5' fill='url(other.svg#g)'/>"), "outside it"},
        {"style sheet import", Svg("<style>@import url(http://example.org/a.css);</style>"), "imports"},
        {"style sheet import after an element", Svg("<style><x/>@import url(http://example.org/a.css);</style>"),
         "imports"},
        {"style sheet file", "<?xml-stylesheet type=\"text/css\" href=\"" + secret + "\"?>" + Svg(""), "style sheet"},
        {"nested SVG as data",
         Svg("<image width='9' height='9' href='data:image/svg+xml;base64," +
             QByteArray::fromStdString(svgInside).toBase64().toStdString() + "'/>"),
         "not a PNG"},
        {"nested SVG behind a PNG",
         Svg("<image width='9' height='9' href='data:image/png;base64,iVBORw0KGgo=,base64," +
             QByteArray::fromStdString(svgInside).toBase64().toStdString() + "'/>"),
         "not a PNG"},
        {"billion laughs", laughs, "entities"},
        {"undeclared entity", Svg("<text>&nbsp;</text>"), "damaged"},
        {"groups nested 100000 deep", Svg(Repeat("<g>", 100000) + Repeat("</g>", 100000)), "deeper"},
        {"copies of copies", Svg(fanOut), "repeats"},
        {"a copy of itself", Svg("<g id='me'><use xlink:href='#me'/></g>"), "copies itself"},
        {"100 MB path", Svg("<path d='M0 0" + Repeat(" L1 1", 20 << 20) + "'/>"), "larger than"},
        {"broken XML", Svg("<rect width='5'"), "damaged"},
        {"another XML document", "<?xml version=\"1.0\"?><html><svg/></html>", "not an SVG"},
    };
    QtPictureCodec codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(codec.Decode(Bytes(c.bytes)));
        EXPECT_NE(codec.UnreadableFormat().find(c.reason), std::string::npos) << codec.UnreadableFormat();
    }
    // The same shapes within bounds are drawn, also large: a hyperlink, an
    // embedded raster, local copies, a path of several megabytes, a dashed
    // line of countless dashes, absurd stroke and font sizes.
    const std::string png = testfiles::Encode(QImage(4, 4, QImage::Format_RGB32), "png").toBase64().toStdString();
    for (const std::string& fine :
         {Svg("<a href='https://example.org'><rect width='5' height='5'/></a>"),
          Svg("<image width='9' height='9' xlink:href='data:image/png;base64," + png + "'/>"),
          Svg("<defs><rect id='r' width='1' height='1'/></defs><use xlink:href='#r'/><use xlink:href='#r' x='3'/>"),
          Svg("<path d='M0 0" + Repeat(" l0.2 0.1 l-0.2 0.1", 100000) + "'/>"),
          Svg("<path d='M0 0 L20000 20000' stroke='#000' stroke-dasharray='0.0001' transform='scale(0.001)'/>"),
          Svg("<path d='M0 0 L20 20' stroke='#000' stroke-width='1e30'/>"),
          Svg("<text font-size='1e9' x='0' y='10'>W</text><text font-size='-5'>W</text>")}) {
        EXPECT_TRUE(codec.Decode(Bytes(fine))) << codec.UnreadableFormat() << " " << fine.substr(0, 200);
        EXPECT_EQ(SvgDrawing(QByteArray::fromStdString(fine)).Draw(2000, 1500).width(), 2000);
    }
}

// The pieces of the files below, numbered from 0 to count - 1.
template <typename Piece>
std::string Numbered(int count, Piece piece) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece(std::to_string(i));
    return out;
}

std::string Rects(int count, const std::string& attributes = "") {
    return Repeat("<rect width='1' height='1' " + attributes + "/>", size_t(count));
}

std::string ClassRules(int count) {
    return "<style>" + Numbered(count, [](const std::string& i) { return ".r" + i + "{fill:red}"; }) + "</style>";
}

std::string Stops(int count) {
    return Numbered(count, [&](const std::string& i) { return "<stop offset='" + i + "e-5' stop-color='#00f'/>"; });
}

// A chain of gradients, each inheriting the stops of the one after it.
std::string GradientChain(int length, const std::string& attributes = "") {
    return "<defs>" +
           Numbered(length,
                    [&](const std::string& i) {
                        return "<linearGradient id='g" + i + "' xlink:href='#g" + std::to_string(std::stoi(i) + 1) +
                               "' " + attributes + "/>";
                    }) +
           "<linearGradient id='g" + std::to_string(length) +
           "'><stop offset='0' stop-color='#00f'/><stop offset='1' stop-color='#00f'/></linearGradient></defs>"
           "<rect width='20' height='20' fill='url(#g0)'/>";
}

// A package whose logo (its file gone) would take Qt seconds to read opens
// at once without that logo, saying why, and keeps the rest. The logo saved
// was fine; one link changed in the package makes its second gradient
// inherit the stops of the first.
TEST_F(SvgFiles, APackageWithALogoSlowToReadOpensWithoutIt) {
    const std::string logo =
        Svg("<defs><linearGradient id='a'>" + Stops(6000) + "</linearGradient><linearGradient id='b' xlink:href='#x'>" +
            Stops(6000) + "</linearGradient></defs><rect width='20' height='20' fill='url(#b)'/>");
    const std::string svg = Write("logo.svg", logo), package = (folder / "p.vesk").string();
    {
        QtEngine e;
        ExecuteCommand(e.doc, "load " + svg, false);
        ExecuteCommand(e.doc, "create 4 0 0 10 10 0 255 0 0", false);
        ASSERT_TRUE(e.host.Messages.empty()) << e.host.Messages.front();
        ASSERT_TRUE(SaveProject(e.doc, package));
    }
    fs::remove(svg);
    std::string saved;
    {
        std::ifstream in(package, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t link = saved.find("xlink:href='#x'");
    ASSERT_NE(link, std::string::npos);
    saved[link + 13] = 'a';
    std::ofstream(package, std::ios::binary) << saved;

    QtEngine opened;
    ASSERT_EQ(OpenProjectFile(opened.doc, package), OpenOutcome::Opened);
    ASSERT_EQ(opened.host.Messages.size(), 1u);
    EXPECT_EQ(opened.host.Messages[0],
              "Cannot load " + svg + ": the SVG has gradients with too many stops (12000 stops in one gradient)");
    ASSERT_EQ(opened.doc.ElementCount, 1);
    EXPECT_EQ(opened.doc.Elements[0].Kind, kFilledRectangle);
}

// Files within the size and element limits that Qt would take seconds to
// parse or draw: style rules tried on, or fitting, many elements; gradients
// of many stops, also inherited; long chains of inheriting gradients (which
// Qt follows recursively, to a crash); many texts, also through copies.
TEST(SvgPicture, FilesSlowToReadOrDrawAreRefusedWithAReason) {
    const std::string deep = Repeat("<g>", 250), undeep = Repeat("</g>", 250);
    const std::string longClass = "class='" + Repeat("word ", 2700) + "'";
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"40000 rules x 5000 elements", Svg(ClassRules(40000) + Rects(5000, "class='r1'")),
         "too many style rules (40000 selectors and 40000 declarations"},
        {"1000 rules x 5000 elements", Svg(ClassRules(1000) + Rects(5000, "class='r1'")),
         "too many style rules for its elements (1000 rules x 5002 elements)"},
        {"rules after an element inside <style>", Svg("<style><x/>" + ClassRules(1000).substr(7) + Rects(5000)),
         "too many style rules for its elements (1000 rules"},
        {"rules behind an escaped brace",
         Svg("<style>.a\\{ " + Numbered(1000, [](const std::string& i) { return ".r" + i + ","; }) +
             ".z{fill:red}}</style>" + Rects(5000)),
         "too many style rules for its elements (1001 rules"},
        {"a style sheet for each rule", Svg(Repeat("<style>#a{fill:red}</style>", 1000) + Rects(5000)),
         "too many style rules for its elements (1000 rules x 6001 elements)"},
        {"rules tried on long class lists", Svg(ClassRules(50) + Rects(100, longClass)),
         "too many style rules for its elements (50 rules x 102 elements)"},
        {"rules that fit every element", Svg("<style>" + Repeat("*{fill:red}", 100) + "</style>" + Rects(5000)),
         "fit too many of its elements (100 rules x 5002 elements)"},
        {"a class inside :not() fits the others",
         Svg("<style>" + Repeat("rect:not(.a){fill:red}", 100) + "</style>" + Rects(5000)), "fit too many"},
        {"a rule looking at 250 ancestors", Svg("<style>x rect{fill:red}</style>" + deep + Rects(20000) + undeep),
         "fit too many"},
        {"190000 stops", Svg("<defs><linearGradient id='g'>" + Stops(190000) + "</linearGradient></defs>"),
         "too many stops (190000 stops in one gradient)"},
        {"stops added to inherited ones",
         Svg("<defs><linearGradient id='a'>" + Stops(7000) +
             "</linearGradient><linearGradient id='b' "
             "xlink:href='#a'>" +
             Stops(7000) + "</linearGradient></defs>"),
         "too many stops (14000 stops in one gradient)"},
        {"stops after a gradient in another gradient",
         Svg("<defs><linearGradient id='a'><linearGradient id='b'>" + Stops(6000) + "</linearGradient>" + Stops(6000) +
             "</linearGradient></defs>"),
         "too many stops (12000 stops in one gradient)"},
        {"65 gradients inheriting", Svg(GradientChain(65)), "inherit from each other more than 64 deep"},
        {"65 gradients inheriting, each with an href Qt does not follow", Svg(GradientChain(65, "href='#g0'")),
         "inherit from each other more than 64 deep"},
        {"5001 texts", Svg(Repeat("<text y='9'>W</text>", 5001)), "too many texts"},
        {"one text copied 5001 times",
         Svg("<defs><text id='t' y='9'>W</text></defs>" + Repeat("<use xlink:href='#t'/>", 5001)), "too many texts"},
        {"500001 characters", Svg("<text y='9'>" + std::string(500001, 'W') + "</text>"), "too much text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = CheckSvg(QByteArray::fromStdString(c.bytes));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The same shapes within bounds are read, and drawn as they say: a style
// sheet of a few hundred rules over thousands of elements (only the rules
// that fit are applied), a rule by id among many ids, the longest
// inheritance allowed, gradients of thousands of stops.
TEST(SvgPicture, StyleSheetsGradientsAndTextsWithinBoundsAreDrawn) {
    const std::string blue = "<style>" + Numbered(300, [](const std::string& i) { return ".r" + i + "{fill:#f00}"; }) +
                             ".blue{fill:#00f}</style>";
    const std::string named = "<style>" +
                              Numbered(2000, [](const std::string& i) { return "#e" + i + "{fill:#f00}"; }) +
                              "#square{fill:#00f}</style>";
    const std::string cases[] = {
        Svg(blue + Rects(5000, "class='other'") + "<rect class='blue' width='20' height='20'/>"),
        Svg(named + Numbered(2000, [](const std::string& i) { return "<rect id='e" + i + "' width='0'/>"; }) +
            "<rect id='square' width='20' height='20'/>"),
        Svg(GradientChain(63)),
        Svg("<defs><linearGradient id='a'>" + Stops(4000) + "</linearGradient><linearGradient id='b' xlink:href='#a'>" +
            Stops(4000) + "</linearGradient></defs><rect width='20' height='20' fill='url(#a)' stroke='url(#b)'/>"),
    };
    const SvgDrawing plain(QByteArray::fromStdString(Svg("<rect width='20' height='20' fill='#00f'/>")));
    for (const std::string& svg : cases) {
        SCOPED_TRACE(svg.substr(0, 300));
        const SvgDrawing drawing(QByteArray::fromStdString(svg));
        EXPECT_EQ(drawing.Error(), "");
        const Picture drawn = drawing.Draw(20, 20);
        ASSERT_EQ(drawn.width(), 20);
        EXPECT_EQ(drawn.at(10, 10), plain.Draw(20, 20).at(10, 10));
    }
    const std::string texts =
        Svg(Repeat("<text y='9'>W</text>", 4000) + "<text y='9'>" + std::string(400000, 'W') + "</text>");
    EXPECT_EQ(CheckSvg(QByteArray::fromStdString(texts)), "");
}

}  // namespace
}  // namespace vesk
