#pragma once
// Export of the finished picture: the canvas as a JPEG of quality 90 or an
// opaque PNG, and the elements alone as a PNG with transparency, cropped to
// the area they occupy, with a small HTML page that previews it.
//
// No dialogs here. Every export returns whether it worked and, when not, the
// error text (the export dialog shows "Error: " followed by it). Files are
// written through a temporary file that replaces the target only when
// complete, so a failed write leaves an existing file as it was.
#include <string>
#include <vector>

#include "document/Document.h"
#include "raster/Picture.h"

namespace vesk {

inline constexpr int kJpegQuality = 90;
// A picture with no transparency is written as 8-bit RGB PNG at this zlib
// level: measured on banners, smaller than RGBA at the default level in a
// quarter of its time.
inline constexpr int kOpaquePngLevel = 4;
inline constexpr int kWebpQuality = 90;         // opaque WebP; a transparent one is lossless
inline constexpr int kExportShadowMargin = 20;  // crop margin right and below with a shadow on
inline constexpr int kExportPlainMargin = 5;    // without
inline constexpr const char* kHtmlBackground = "#D0D0D0";

struct ExportResult {
    bool Ok = false;
    std::string Error;        // what went wrong, when not Ok
    std::string PreviewPath;  // the file to open for "Preview after Save": the picture, or the HTML page
    explicit operator bool() const { return Ok; }
};

enum class CanvasFormat { Jpeg, Png, WebP };

// A picture as an exported PNG: 8-bit RGB when it is wholly opaque, RGBA
// otherwise, compressed in pieces by `threads` threads side by side (0: one
// a core); the bytes do not depend on the number of threads.
std::vector<uint8_t> EncodePngForExport(const Picture& picture, int threads = 0);

// The name chosen in the save dialog with `extension` (".jpg" or ".png")
// appended unless the name's own extension (from its last dot on, after the
// last '/') contains it; letter case counts: "picture.JPG" gives
// "picture.JPG.jpg".
std::string WithExportExtension(const std::string& name, const std::string& extension);

// --- The canvas as JPEG or opaque PNG ---------------------------------------

// The canvas as it is exported: a CanvasRect-sized picture, white, with every
// element that is neither deleted nor hidden drawn on it as the compositor
// draws it; no selection marks, no frame, no view offset. Fails when the
// canvas has no area or exceeds the picture limits.
ExportResult ComposeCanvasForExport(const Document& doc, Picture& out);

// The CanvasRect area of a work picture composed without view offset,
// copied pixel for pixel (no blending). Parts outside the work picture stay
// white. Fails like ComposeCanvasForExport.
ExportResult CopyCanvasArea(const Picture& work, const TRect& canvas, Picture& out);

// Encodes a canvas picture (JPEG or WebP quality 90, or PNG) and writes it to `path`.
ExportResult WriteCanvasPicture(const Picture& canvas, const std::string& path, CanvasFormat format);

// ComposeCanvasForExport, then WriteCanvasPicture.
ExportResult ExportCanvas(const Document& doc, const std::string& path, CanvasFormat format);

// --- The transparent PNG ----------------------------------------------------

// The area the transparent export keeps, in work-bitmap coordinates (Right
// and Bottom exclusive): the union of the boxes (rotation squares for rotated
// elements) of the drawn elements that touch the canvas, grown by 20 pixels
// right and below when one of them casts a shadow (else 5), limited to the
// canvas; the whole canvas when that leaves less than one pixel.
TRect TransparentCropRect(const Document& doc);

// The elements alone, drawn on transparency into the crop area (no canvas,
// no marks). An error while drawing one element is reported to the host as
// "<index> <error text>" and the others are still drawn.
ExportResult ComposeTransparent(const Document& doc, Picture& out);
// The same drawing into any area of the work-bitmap coordinates (a scaled crop).
ExportResult ComposeTransparentArea(const Document& doc, const TRect& area, Picture& out);

// The page's path: the ".png" or ".webp" that ends the file name (any
// letter case) replaced by ".html"; ".html" appended when the name ends in
// neither.
std::string HtmlPagePath(const std::string& pngPath);

// The page's one line (without the line break) for a PNG at `pngPath`: it
// refers to the PNG by file name, escaped for use in the attribute. With a
// width and height (a scaled export), the page shows the picture at that size.
std::string HtmlPageLine(const std::string& pngPath, int width = 0, int height = 0);

// Writes the transparent PNG to `pngPath` and then the HTML page beside it;
// PreviewPath is the page.
ExportResult ExportTransparentPng(const Document& doc, const std::string& pngPath);

// --- Files ------------------------------------------------------------------

// Writes `bytes` to `path` whole, or leaves the old file untouched and says why.
ExportResult WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vesk
