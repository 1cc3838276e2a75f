// The file side of the export: names, the HTML page, encoding and writing.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cctype>
#include <thread>

#include "document/FileIO.h"
#include "render/Export.h"
#include "render/ExportScale.h"
#include "render/PngEncode.h"
#include "render/QtPicture.h"
#include "render/QtPictureCodec.h"

namespace vesk {
namespace {

// Index just after the last '/', or 0 when there is none: for "out/a.png" it is 4, so the file
// name starts at 'a'. Only '/' counts as a separator.
size_t FileNameStart(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A file name made safe for a relative URL inside a double-quoted HTML
// attribute: bytes a URL would read otherwise ('%', '#', '?', '\', controls,
// non-ASCII) are percent-encoded, and the characters HTML gives a meaning
// (quotes, ampersand, angle brackets) become entities.
std::string EscapeFileNameForSrc(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&': out += "&amp;"; continue;
        case '"': out += "&quot;"; continue;
        case '\'': out += "&#39;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        default: break;
        }
        // Entities are handled before this test, so '&' is never percent-encoded. Example:
        // "a#1ü.png" gives "a%231%C3%BC.png", each UTF-8 byte of 'ü' encoded on its own, while a
        // space (0x20) is kept as it is.
        if (b < 0x20 || b >= 0x7F || ch == '%' || ch == '#' || ch == '?' || ch == '\\') {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

ExportResult WriteText(const std::string& path, const std::string& text) {
    return WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

// Appends `extension` unless the name's own extension already contains it. That extension runs
// from the last dot, but only when the dot lies in the file name and not in a folder. With ".png":
// "out/pic" and "my.dir/pic" gain it, and "pic.png" is kept. The test is case-sensitive, so
// "pic.PNG" becomes "pic.PNG.png".
std::string WithExportExtension(const std::string& name, const std::string& extension) {
    const size_t start = FileNameStart(name);
    const size_t dot = name.find_last_of('.');
    const std::string own = dot == std::string::npos || dot < start ? std::string() : name.substr(dot);
    return own.find(extension) == std::string::npos ? name + extension : name;
}

std::string HtmlPagePath(const std::string& pngPath) {
    // Only the extension that ends the name is replaced: "x.png.png" gives
    // "x.png.html", so the page always sits beside its picture.
    const size_t start = FileNameStart(pngPath);
    for (const std::string ending : {".png", ".webp"}) {
        // An ending longer than the file name itself is skipped, so a folder's dot is never taken
        // for the extension. The path's bytes are lowercased before comparing, so "A.PNG" gives
        // "A.html".
        if (pngPath.size() < start + ending.size()) continue;
        const size_t ext = pngPath.size() - ending.size();
        bool same = true;
        for (size_t i = 0; i < ending.size(); ++i)
            same = same && std::tolower(static_cast<unsigned char>(pngPath[ext + i])) == ending[i];
        if (same) return pngPath.substr(0, ext) + ".html";
    }
    return pngPath + ".html";
}

std::string HtmlPageLine(const std::string& pngPath, int width, int height) {
    // Width and height attributes appear only when both are positive; otherwise the img tag
    // carries no size at all.
    const std::string size = width > 0 && height > 0
                                 ? " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\""
                                 : std::string();
    // The src is the bare file name, relative to the page, which HtmlPagePath places in the
    // picture's folder.
    return std::string("<html><body bgcolor=\"") + kHtmlBackground + "\"><img src=\"" +
           EscapeFileNameForSrc(pngPath.substr(FileNameStart(pngPath))) + "\"" + size + "></body></html>";
}

ExportResult WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes) {
    ExportResult result;
    std::string error;
    // On failure Ok stays false and the error is "Cannot write " plus the text WriteFileAtomically
    // filled in; on success PreviewPath is the path written.
    if (!WriteFileAtomically(path, bytes, error, Keeping::Output)) {
        result.Error = "Cannot write " + error;
        return result;
    }
    result.Ok = true;
    result.PreviewPath = path;
    return result;
}

std::vector<uint8_t> EncodePngForExport(const Picture& picture, int threads) {
    // One full pass over the pixels: any alpha below 255 makes the picture non-opaque, which the
    // encoder is told and which selects level -1 instead of kOpaquePngLevel.
    const bool opaque =
        std::all_of(picture.data(), picture.data() + picture.pixelCount(), [](const Rgba& p) { return p.a == 255; });
    // Every core by default: the export waits for its file.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    return EncodePngInPieces(picture, opaque, opaque ? kOpaquePngLevel : -1, threads);
}

ExportResult WriteCanvasPicture(const Picture& canvas, const std::string& path, CanvasFormat format) {
    ExportRequest request;
    request.Format = format;
    return WriteExportPicture(canvas, path, request);
}

ExportResult ExportCanvas(const Document& doc, const std::string& path, CanvasFormat format) {
    Picture canvas;
    ExportResult result = ComposeCanvasForExport(doc, canvas);
    if (!result) return result;
    return WriteCanvasPicture(canvas, path, format);
}

ExportResult ExportTransparentPng(const Document& doc, const std::string& pngPath) {
    Picture picture;
    ExportResult result = ComposeTransparent(doc, picture);
    if (!result) return result;
    result = WriteCanvasPicture(picture, pngPath, CanvasFormat::Png);
    if (!result) return result;
    // The page is written only after the PNG succeeded, so a failed picture leaves no page naming
    // it. If the page write fails, that failure is returned even though the PNG is already in
    // place.
    const std::string page = HtmlPagePath(pngPath);
    result = WriteText(page, HtmlPageLine(pngPath) + "\n");
    return result;
}

}  // namespace vesk
