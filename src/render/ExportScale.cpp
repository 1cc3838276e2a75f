/*
 * Draws a document at an export scale and turns the result into files. ComposeForExport checks the
 * scale and reserves the picture's memory in the document's budget. Unless the scale is exactly 1,
 * it then builds a ScaledDocument: a copy whose element lengths ScaleElement rescales and whose
 * elements are drawn again through the original's renderer, with drawing messages caught in the
 * copy's own host. EncodeForExport picks the encoder and quality, WriteExportPicture writes those
 * bytes, and ExportToFile chains the three, adding an HTML page for transparent exports.
 */
#include "render/ExportScale.h"

#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "document/Saturate.h"
#include "render/PictureRoom.h"
#include "render/QtPictureCodec.h"
#include "render/TextFont.h"

namespace vesk {
namespace {

// llround rounds halves away from zero: 3 at 0.5 gives 2, and -3 gives -2.
int64_t Scaled(int64_t value, double scale) { return std::llround(double(value) * scale); }

// Every length of one element, by the two rules. One-line texts get their
// box from measuring at the scaled height when they are drawn again; box
// texts are laid out at the element's own size and drawn scaled.
void ScaleElement(TElement& e, double s) {
    const int64_t left = e.Left, top = e.Top;
    const int64_t newLeft = Scaled(left, s), newTop = Scaled(top, s);
    // Sizes and line points are the difference of two scaled edges, not a scaled length. Left 1,
    // Width 1 at 0.5 gives newLeft llround(0.5) = 1 and right edge llround(1.0) = 1, so Width
    // becomes 0; elements that share an edge keep sharing it.
    auto x = [&](int64_t dx) { return Saturate(Scaled(left + dx, s) - newLeft); };
    auto y = [&](int64_t dy) { return Saturate(Scaled(top + dy, s) - newTop); };
    e.Left = Saturate(newLeft);
    e.Top = Saturate(newTop);
    e.Width = x(e.Width);
    e.Height = y(e.Height);
    e.LineStart = {x(e.LineStart.X), y(e.LineStart.Y)};
    e.LineEnd = {x(e.LineEnd.X), y(e.LineEnd.Y)};
    e.LineWidth = ScaleLength(e.LineWidth, s);
    e.CornerRadius = ScaleLength(e.CornerRadius, s);
    if (e.ClipRadius > 0) e.ClipRadius = ScaleLength(e.ClipRadius, s);  // the ellipse's mark stays
    // A height of 0 is the default character height, which is -kDefaultCharHeight.
    e.Font.Height = ScaleLength(e.Font.Height == 0 ? -kDefaultCharHeight : e.Font.Height, s);
    e.ShadowOffsetX = ScaleLength(e.ShadowOffsetX, s);
    e.ShadowOffsetY = ScaleLength(e.ShadowOffsetY, s);
    e.ShadowBlur = ScaleLength(e.ShadowBlur, s);
    // A box that is there stays there, however small the scale.
    if (e.Box.Width > 0) e.Box.Width = std::max(x(e.Box.Width), 1);
    if (e.Box.Height > 0) e.Box.Height = std::max(y(e.Box.Height), 1);
    e.Box.FitMinHeight = ScaleLength(e.Box.FitMinHeight, s);
    e.Box.LetterSpacing = ScaleLength(e.Box.LetterSpacing, s);
    e.Box.OutlineWidth = ScaleLength(e.Box.OutlineWidth, s);
}

const char* FormatName(CanvasFormat format) {
    switch (format) {
    case CanvasFormat::Jpeg: return "JPEG";
    case CanvasFormat::WebP: return "WebP";
    default: return "PNG";
    }
}

}  // namespace

bool ExportScaleAllowed(double scale) { return scale >= kMinExportScale && scale <= kMaxExportScale; }

int32_t ScaleCoordinate(int32_t value, double scale) { return Saturate(Scaled(value, scale)); }

int32_t ScaleLength(int32_t value, double scale) {
    const int32_t scaled = ScaleCoordinate(value, scale);
    // Keeps a length that rounding would erase: 1 at 0.25 gives 0.25, which rounds to 0 and is
    // returned as 1; -1 gives -1.
    if (scaled == 0 && value != 0) return value > 0 ? 1 : -1;
    return scaled;
}

TRect ScaleRect(const TRect& r, double s) {
    return {ScaleCoordinate(r.Left, s), ScaleCoordinate(r.Top, s), ScaleCoordinate(r.Right, s),
            ScaleCoordinate(r.Bottom, s)};
}

ScaledDocument::ScaledDocument(const Document& doc, double scale)
    : scaled_(std::make_unique<Document>(Services{doc.services.Codec, doc.services.Renderer, host_})) {
    Document& d = *scaled_;
    d.Elements = doc.Elements;
    d.ElementCount = std::clamp(doc.ElementCount, 0, kLastIndex + 1);
    d.CanvasRect = ScaleRect(doc.CanvasRect, scale);
    ElementRenderer& renderer = d.Renderer();
    for (int i = 0; i < d.ElementCount; ++i) {
        TElement& e = d.Elements[i];
        // Deleted elements are left unscaled; hidden ones are scaled but not drawn.
        if (e.Deleted) continue;
        ScaleElement(e, scale);
        if (!e.Visible) continue;
        // Drawn kinds are redrawn from the original element and the scale, not from the scaled
        // copy. A picture with a base bitmap is refreshed at its new box, and other kinds only get
        // new lengths.
        if (IsDrawnKind(e.Kind))
            renderer.RenderScaledElement(d, i, doc.Elements[i], scale);
        else if (e.Kind == kPicture && e.BaseBitmap)
            renderer.RefreshElement(d, i);
        // The first message the host records stops the loop, leaving the remaining elements
        // unscaled.
        if (!host_.Messages.empty()) {
            error_ = "At this scale, " + host_.Messages.front();
            return;
        }
    }
}

ExportResult ComposeForExport(const Document& doc, const ExportRequest& request, Picture& out, int* pageWidth,
                              int* pageHeight, MemoryHold* room) {
    ExportResult result;
    const double s = request.Scale;
    if (!ExportScaleAllowed(s)) {
        result.Error = "The scale must lie between 0.25 and 4.";
        return result;
    }
    const TRect area = request.Transparent ? TransparentCropRect(doc) : doc.CanvasRect;
    if (pageWidth) *pageWidth = SaturatingSub(area.Right, area.Left);
    if (pageHeight) *pageHeight = SaturatingSub(area.Bottom, area.Top);
    const TRect shown = ScaleRect(area, s);
    const int64_t w = int64_t(shown.Right) - shown.Left, h = int64_t(shown.Bottom) - shown.Top;
    MemoryHold held(doc.PictureMemory.User());
    MemoryShortfall why;
    // Pictures beyond the limits are refused by the composing, with their size.
    if (PictureSizeAllowed(w, h) && !held.Reserve(w * h * int64_t(sizeof(Rgba)), why)) {
        result.Error = NotEnoughMemoryText("the exported picture: with the document's pictures it", why) + ".";
        return result;
    }
    // Moved into `room`, the hold outlives this call; otherwise it ends on return, after the
    // picture is composed.
    if (room) *room = std::move(held);
    if (s == 1) return request.Transparent ? ComposeTransparent(doc, out) : ComposeCanvasForExport(doc, out);
    const ScaledDocument scaled(doc, s);
    if (!scaled.Error().empty()) {
        result.Error = scaled.Error();
        return result;
    }
    // The transparent crop is found on the 1x document and then scaled, not found again on the
    // copy.
    return request.Transparent ? ComposeTransparentArea(scaled.Get(), ScaleRect(area, s), out)
                               : ComposeCanvasForExport(scaled.Get(), out);
}

bool WebpAvailable() { return QImageWriter::supportedImageFormats().contains("webp"); }

std::vector<uint8_t> EncodeForExport(const Picture& picture, const ExportRequest& request) {
    const int quality = request.Quality > 0                    ? request.Quality
                        : request.Format == CanvasFormat::Jpeg ? kJpegQuality
                                                               : kWebpQuality;
    switch (request.Format) {
    case CanvasFormat::Jpeg: return EncodeImage(picture, "jpeg", quality);
    // Quality 100 makes Qt's WebP writer lossless.
    case CanvasFormat::WebP:
        // A transparent WebP always gets 100, whatever the request's quality. Empty bytes here
        // mean WebP is missing, which both callers check first.
        return WebpAvailable() ? EncodeImage(picture, "webp", request.Transparent ? 100 : quality)
                               : std::vector<uint8_t>();
    default: return EncodePngForExport(picture, request.PngThreads);
    }
}

ExportResult WriteExportPicture(const Picture& picture, const std::string& path, const ExportRequest& request) {
    ExportResult result;
    if (request.Format == CanvasFormat::WebP && !WebpAvailable()) {
        result.Error = kNoWebpText;
        return result;
    }
    const std::vector<uint8_t> bytes = EncodeForExport(picture, request);
    if (bytes.empty()) {
        result.Error = std::string("The picture could not be encoded as ") + FormatName(request.Format) + ".";
        return result;
    }
    return WriteFileReplacing(path, bytes);
}

ExportResult ExportToFile(const Document& doc, const std::string& path, const ExportRequest& request,
                          const std::function<void()>& composed) {
    ExportResult result;
    if (request.Format == CanvasFormat::WebP && !WebpAvailable()) {
        result.Error = kNoWebpText;  // before the work of composing
        return result;
    }
    Picture picture;
    MemoryHold held;  // the picture's memory, until it is written
    int pageWidth = 0, pageHeight = 0;
    result = ComposeForExport(doc, request, picture, &pageWidth, &pageHeight, &held);
    if (!result) return result;
    if (composed) composed();
    result = WriteExportPicture(picture, path, request);
    // Only a transparent picture that was written gets a page; an opaque export ends here.
    if (!result || !request.Transparent) return result;
    // At scale 1 the page is exactly the one it always was.
    const bool sized = request.Scale != 1;
    // Example: a 300 x 200 crop at scale 2 makes a 600 x 400 picture that the page shows at width
    // 300, height 200. At scale 1 both are 0, so no size attributes are written.
    const std::string line = HtmlPageLine(path, sized ? pageWidth : 0, sized ? pageHeight : 0) + "\n";
    return WriteFileReplacing(HtmlPagePath(path), std::vector<uint8_t>(line.begin(), line.end()));
}

}  // namespace vesk
