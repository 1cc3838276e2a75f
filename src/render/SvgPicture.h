#pragma once
// SVG pictures: drawn from the file's own bytes at whatever size their box
// has, so a logo stays sharp at any size.
//
// SVG data is untrusted. Before Qt's SVG renderer sees it, CheckSvg reads it
// once with a plain XML reader and refuses, with a message:
// - files above kMaxSvgBytes;
// - entity declarations (no entity expansion of any kind);
// - references to anything outside the file (links to files or the network
//   in href, url(...), @import or an xml-stylesheet instruction), and
//   embedded data that is not a plain raster picture (a nested SVG would
//   escape these checks);
// - elements nested deeper than kMaxSvgDepth, more than kMaxSvgElements
//   elements, and <use> copies that would expand the drawing to more than
//   eight times kMaxSvgBytes of markup (or copy themselves);
// - more text than kMaxSvgTexts and kMaxSvgLetters allow, and style sheets,
//   gradient stops and gradient inheritance whose work in Qt's renderer
//   grows faster than the file (SvgWork.h);
// so that parsing and drawing take bounded time and memory. Compressed .svgz
// and text that does not start in ASCII (UTF-16) are not taken for SVG here;
// the picture reader refuses them rather than use Qt's SVG image plugin.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "document/Element.h"
#include "raster/Picture.h"

class QSvgRenderer;

namespace vesk {

inline constexpr qsizetype kMaxSvgBytes = qsizetype(8) << 20;
inline constexpr int kMaxSvgDepth = 256;
inline constexpr int kMaxSvgElements = 200000;
// Text pieces (<text>, <tspan>, ...) and the characters in them, <use>
// copies included: Qt lays each piece out again for every drawing.
inline constexpr int kMaxSvgTexts = 5000;
inline constexpr int kMaxSvgLetters = 500000;

// Whether the data is SVG text (an XML declaration, comment, doctype or
// <svg> element first, and an <svg> element near the start).
bool LooksLikeSvg(const QByteArray& data);

// Empty when the data may be drawn; otherwise why not ("the SVG refers to
// the file logo.png outside it").
std::string CheckSvg(const QByteArray& data);

// A checked SVG ready to draw at any size. Not thread-safe: one per thread.
class SvgDrawing {
public:
    // Checks and parses; Error() says why when it cannot be drawn.
    explicit SvgDrawing(const QByteArray& data);
    ~SvgDrawing();
    SvgDrawing(const SvgDrawing&) = delete;
    SvgDrawing& operator=(const SvgDrawing&) = delete;

    const std::string& Error() const { return error_; }
    // Its own size (width and height, else the viewBox), rounded up to whole
    // pixels; empty when it cannot be drawn.
    QSize NaturalSize() const { return natural_; }
    // The drawing stretched over a w x h picture (straight RGBA, transparent
    // around it). Throws PictureTooLarge beyond the picture limits; empty
    // when it cannot be drawn. Large pictures are drawn in two halves at
    // once, on this thread and one more (a file slow to parse only once its
    // drawings have shown they take longer than parsing it again).
    Picture Draw(int w, int h) const;
    // A quicker, softer drawing for a frame of a drag: drawn at half of
    // w x h and stretched to it (bilinear, premultiplied, in Qt).
    Picture Draft(int w, int h) const;
    // How long drawing at w x h would take, in seconds, from the time the
    // last drawing took per pixel; 0 before the first.
    double ExpectedSeconds(int w, int h) const { return secondsPerPixel_ * double(w) * double(h); }

private:
    // The drawing over a w x h image in Qt's premultiplied format, larger
    // ones in two halves at once.
    QImage DrawPremultiplied(int w, int h) const;

    QByteArray data_;
    mutable std::atomic<double> secondsPerPixel_{0};
    double parseSeconds_ = 0;
    std::unique_ptr<QSvgRenderer> renderer_;
    mutable std::unique_ptr<QSvgRenderer> second_;  // for the other thread of a large drawing
    std::string error_;
    QSize natural_;
};

// The parsed drawings of the last few SVG sources, so that drawing a logo at
// a new size (each step of a drag) does not parse it again. Entries watch
// their source weakly. Not thread-safe: one per renderer.
class SvgDrawings {
public:
    const SvgDrawing& For(const SourceImagePtr& source);

private:
    static constexpr size_t kKept = 4;
    struct Entry {
        std::weak_ptr<const SourceImage> source;
        const SourceImage* raw = nullptr;
        std::shared_ptr<const SvgDrawing> drawing;
    };
    std::vector<Entry> entries_;  // the last used at the back
};

}  // namespace vesk
