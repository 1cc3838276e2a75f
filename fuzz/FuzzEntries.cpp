#include "FuzzEntries.h"

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/Tokens.h"
#include "render/ElementPictures.h"
#include "render/Export.h"
#include "render/PictureReader.h"
#include "render/QtPictureCodec.h"
#include "render/SvgPicture.h"

namespace vesk::fuzz {

namespace {

// Keeps the first message and counts them, shown nowhere.
struct QuietHost : DocumentHost {
    size_t Messages = 0;
    std::string First;
    void ShowMessage(const std::string& message) override {
        if (Messages++ == 0) First = message;
    }
};

// One engine for the whole run, emptied before every input: the document the
// input goes into and the one its saved project is opened in.
struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    QuietHost host;
    Document doc{Services{codec, renderer, host}};
    Document mirror{Services{codec, renderer, host}};
    Engine() { Reset(); }
    void Reset() {
        for (Document* d : {&doc, &mirror}) {
            InitializeDocument(*d);
            d->CanvasRect = TRect{0, 0, 750, 175};
            d->History.clear();
            d->PictureFolder.clear();
        }
        host.Messages = 0;
        host.First.clear();
    }
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

Engine& Shared() {
    TheEngine().Reset();
    return TheEngine();
}

std::string ScratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(::getpid()) + name)).string();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string CheckState(const Document& d, const char* which) {
    if (d.ElementCount < 0 || d.ElementCount > kMaxElements)
        return std::string(which) + ": ElementCount " + std::to_string(d.ElementCount);
    if (d.Selected != -1 && !d.IsValidIndex(d.Selected))
        return std::string(which) + ": Selected " + std::to_string(d.Selected) + " of " +
               std::to_string(d.ElementCount);
    return {};
}

// Saves `from` and opens the package in `to`; false with `broken` set when
// that fails or leaves `to` broken.
bool SaveAndOpen(Document& from, Document& to, std::string& broken) {
    const std::string path = ScratchFile("-round.vesk");
    if (!SaveProject(from, path))
        broken = "the document could not be saved";
    else if (OpenProjectFile(to, path) != OpenOutcome::Opened)
        broken = "the saved project did not open completely";
    else
        broken = CheckState(to, "opened");
    std::filesystem::remove(path);
    return broken.empty();
}

std::vector<std::string> Lines(const Document& d) {
    std::vector<std::string> lines;
    DescribeDocument(d, lines);
    return lines;
}

bool Int32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Elements whose lines an opened project cannot give back word for word, as
// the file format has it: a text or picture at 0, 0 has no "move" line and
// comes back at the canvas; a kind without a drawing comes back as a text;
// the reader trims blanks off a text; a shape without width or height comes
// back with the smallest box, one whose far corner leaves the integer range
// with a wrapped one.
bool SettlesOnOpening(const TElement& e) {
    if (e.Left == 0 && e.Top == 0 && (e.Kind == kPicture || e.Kind == kText)) return true;
    if (e.Kind > kFilledEllipse) return true;
    if (e.Kind == kText) return TrimBlanks(e.Source) != e.Source;
    if (e.Kind >= kRectangle)
        return e.Width < 1 || e.Height < 1 || !Int32(int64_t(e.Left) + e.Width) || !Int32(int64_t(e.Top) + e.Height);
    return false;
}

// What of an element a project keeps, as text: a field the description left
// out would show here even though both sides are described alike.
std::string Kept(const TElement& e) {
    std::string out;
    auto put = [&out](const char* name, int64_t v) { out += std::string(name) + "=" + std::to_string(v) + " "; };
    put("kind", e.Kind);
    put("left", e.Left);
    put("top", e.Top);
    if (e.Kind != kLine && e.Kind != kText) {  // a line keeps its end points, a text the extent of its font
        put("width", e.Width);
        put("height", e.Height);
    }
    put("rot", e.Rotation);
    put("visible", e.Visible);
    put("locked", e.Locked);
    put("opacity", std::min<int>(e.Opacity, 100));
    put("hue", e.Hue);
    put("saturation", e.Saturation);
    put("lightness", e.Lightness);
    put("gradient", e.GradientType > 0 ? e.GradientType : 0);
    if (e.GradientType > 0) {
        put("colour1", e.Font.Color);
        put("colour2", e.GradientColor);
        put("angle", e.GradientAngle);
        put("scale", e.GradientScale);
    }
    put("shadow", e.ShadowOn);
    if (e.ShadowOn) {
        put("dx", e.ShadowOffsetX);
        put("dy", e.ShadowOffsetY);
        put("blur", e.ShadowBlur);
        put("shadowcolour", e.ShadowColor);
    }
    if (e.Kind == kText) {
        put("height", e.Font.Height);
        put("colour", e.Font.Color);
        put("bold", e.Font.Bold);
        put("italic", e.Font.Italic);
        put("underline", e.Font.Underline);
        out += "face=" + e.Font.Name + " ";
        const TTextBox& b = e.Box;
        for (const int32_t v : {b.Width, b.Height, b.HAlign, b.VAlign, b.FitMinHeight, b.MaxLines, b.LineHeight,
                                b.LetterSpacing, b.OutlineWidth, b.OutlineColor})
            put("box", v);
    }
    if (e.Kind == kPicture) {
        put("fit", e.FitMode);
        put("focusx", e.FocusX);
        put("focusy", e.FocusY);
        put("corners", e.ClipRadius);
    }
    if (e.Kind >= kLine && e.Kind <= kFilledEllipse) {
        put("line", e.LineColor);
        put("fill", e.FillColor);
        put("linewidth", e.LineWidth);
        put("radius", e.CornerRadius);
    }
    if (e.Kind == kLine) {
        put("x1", e.LineStart.X);
        put("y1", e.LineStart.Y);
        put("x2", e.LineEnd.X);
        put("y2", e.LineEnd.Y);
    }
    if (e.Kind == kPicture || e.Kind == kText) out += "source=" + e.Source;
    return out;
}

// Every element the input left comes back with the same lines, unless the
// format settles it; the canvas and the selection come back too.
std::string CompareOpened(const Document& input, const Document& opened) {
    std::vector<int> a, b;
    for (int i = 0; i < input.ElementCount; ++i)
        if (IsDescribed(input, i)) a.push_back(i);
    for (int i = 0; i < opened.ElementCount; ++i)
        if (IsDescribed(opened, i)) b.push_back(i);
    if (a.size() != b.size())
        return std::to_string(a.size()) + " elements saved, " + std::to_string(b.size()) + " opened";
    for (size_t k = 0; k < a.size(); ++k) {
        if (SettlesOnOpening(input.Elements[a[k]])) continue;
        std::vector<std::string> before, after;
        DescribeElement(input, a[k], before);
        DescribeElement(opened, b[k], after);
        if (before != after)
            return "element " + std::to_string(a[k]) + " opens as other lines:\n" + Joined(before) + "--- opened as\n" +
                   Joined(after);
        const std::string kept = Kept(input.Elements[a[k]]), back = Kept(opened.Elements[b[k]]);
        if (kept != back) return "element " + std::to_string(a[k]) + " opens otherwise:\n" + kept + "\n" + back;
    }
    // Without a selection no "select" line is written, and the last element
    // read stays selected.
    const std::vector<std::string> saved = Lines(input), back = Lines(opened);
    const bool selected = saved.back().rfind("select", 0) == 0;
    if (saved.front() != back.front() || (selected && saved.back() != back.back()))
        return "the canvas or the selection opens otherwise: " + saved.front() + " / " + back.front() + ", " +
               saved.back() + " / " + back.back();
    return {};
}

// Canvases up to this many pixels are composed and compared after opening.
constexpr int64_t kComparedCanvasPixels = int64_t(4) << 20;

// The canvas as the export composes it; nothing when it cannot be composed
// or is too large to compare.
std::optional<Picture> Composed(const Document& d) {
    const TRect& c = d.CanvasRect;
    if ((int64_t(c.Right) - c.Left) * (int64_t(c.Bottom) - c.Top) > kComparedCanvasPixels) return std::nullopt;
    Picture out;
    if (!ComposeCanvasForExport(d, out)) return std::nullopt;
    return out;
}

bool AnySettlesOnOpening(const Document& d) {
    for (int i = 0; i < d.ElementCount; ++i)
        if (IsDescribed(d, i) && SettlesOnOpening(d.Elements[i])) return true;
    return false;
}

// A document that was built without a message is saved as a project that
// opens without one, to the same picture.
std::string CheckCleanOpening(Engine& engine) {
    if (engine.host.Messages > 0) return "the saved project opens with a message: " + engine.host.First;
    if (AnySettlesOnOpening(engine.doc)) return {};
    const auto before = Composed(engine.doc), after = Composed(engine.mirror);
    if (before.has_value() != after.has_value() || (before && !(*before == *after)))
        return "the saved project opens to another picture";
    return {};
}

std::string Check(Engine& engine) {
    std::string broken = CheckState(engine.doc, "input");
    if (!broken.empty()) return broken;
    const bool clean = engine.host.Messages == 0;
    if (!SaveAndOpen(engine.doc, engine.mirror, broken)) return broken;
    if (clean) broken = CheckCleanOpening(engine);
    if (broken.empty()) broken = CompareOpened(engine.doc, engine.mirror);
    if (!broken.empty()) return broken;
    // Once opened, a project opens to itself.
    if (!SaveAndOpen(engine.mirror, engine.doc, broken)) return broken;
    if (clean && engine.host.Messages > 0) return "the project opens with a message again: " + engine.host.First;
    const std::vector<std::string> first = Lines(engine.mirror), second = Lines(engine.doc);
    if (first != second)
        return "a saved project opens to other lines:\n" + Joined(first) + "--- then\n" + Joined(second);
    return {};
}

std::string OpenBytes(const std::string& prefix, const uint8_t* data, size_t size) {
    const std::string path = ScratchFile(".vesk");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << prefix;
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Engine& engine = Shared();
    OpenProject(engine.doc, path);
    std::filesystem::remove(path);
    return Check(engine);
}

}  // namespace

std::string RunCommandLines(const uint8_t* data, size_t size) {
    Engine& engine = Shared();
    for (const std::string& line : SplitLines(std::string_view(reinterpret_cast<const char*>(data), size)))
        ExecuteCommand(engine.doc, line, false);
    return Check(engine);
}

std::string OpenProjectBytes(const uint8_t* data, size_t size) { return OpenBytes("", data, size); }

std::string OpenPlainTextBytes(const uint8_t* data, size_t size) { return OpenBytes("canvas", data, size); }

Document& FreshDocument() { return Shared().doc; }

std::string CheckDocument() { return Check(TheEngine()); }

void Require(const std::string& broken) {
    if (broken.empty()) return;
    std::fprintf(stderr, "vesk fuzz check failed: %s\n", broken.c_str());
    std::abort();
}

}  // namespace vesk::fuzz

namespace vesk::fuzz {

std::string ReadPictureBytes(const uint8_t* data, size_t size) {
    QtPictureCodec codec;
    const auto decoded = codec.Decode(std::vector<uint8_t>(data, data + size));
    // The library's way: the picture scaled small, then turned upright.
    const PictureRead read = ReadPicture(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)ShownImage(read, QSize(5, 7));
    if (decoded &&
        (decoded->Source->Width != decoded->Bitmap->width() || decoded->Source->Height != decoded->Bitmap->height()))
        return "the natural size differs from the decoded picture's";
    return {};
}

std::string ReadSvgBytes(const uint8_t* data, size_t size) {
    QByteArray svg(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!LooksLikeSvg(svg)) svg = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>" + svg + "</svg>";
    QtPictureCodec codec;
    const auto decoded = codec.Decode(std::vector<uint8_t>(svg.begin(), svg.end()));
    const SvgDrawing drawing(svg);
    if (bool(decoded) != drawing.Error().empty()) return "the codec and the drawing disagree about the file";
    if (!decoded) return codec.UnreadableFormat().empty() ? "a refused SVG gives no reason" : "";
    if (decoded->Source->Format != "svg" || !decoded->Source->Scalable()) return "an SVG is not read as scalable";
    const QSize natural = drawing.NaturalSize();
    if (decoded->Bitmap->width() != natural.width() || decoded->Bitmap->height() != natural.height())
        return "the natural size differs from the decoded picture's";
    for (const QSize size : {QSize(1, 1), QSize(3, 200), QSize(257, 129)}) {
        const Picture drawn = drawing.Draw(size.width(), size.height());
        if (drawn.width() != size.width() || drawn.height() != size.height()) return "a drawing has the wrong size";
    }
    return {};
}

}  // namespace vesk::fuzz
