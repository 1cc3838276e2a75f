#pragma once
// Exports at a scale (2x and 3x pictures for high-density screens) and the
// choice of format (JPEG, PNG, WebP) shared by the export dialog and `vesk`.
//
// A scaled export draws a scratch copy of the document in which every
// length is multiplied by the scale and rounded by one rule (ScaleCoordinate
// for positions and edges, ScaleLength for widths, radii, font heights,
// shadow offsets and blurs); texts and shapes are drawn again at that size
// and pictures are resampled from their source into the scaled box. The
// document itself is never touched. At scale 1 nothing is copied: the
// export is exactly the unscaled one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "raster/MemoryBudget.h"
#include "render/Export.h"

namespace vesk {

inline constexpr double kMinExportScale = 0.25;
inline constexpr double kMaxExportScale = 4;
inline constexpr const char* kNoWebpText =
    "WebP is not available: the Qt image format plugins (qt6-image-formats-plugins) are not installed.";

struct ExportRequest {
    CanvasFormat Format = CanvasFormat::Png;
    bool Transparent = false;  // the elements alone, cropped, on transparency
    double Scale = 1;
    int Quality = -1;    // JPEG and opaque WebP, 1..100; -1: the default 90
    int PngThreads = 0;  // threads that compress a PNG side by side (0: one a core); same bytes
};

bool ExportScaleAllowed(double scale);

// A position or edge times `scale`, rounded to the nearest integer, halves
// away from zero. Sizes come from the difference of two scaled edges, so
// elements that touch at 1x still touch at any scale.
int32_t ScaleCoordinate(int32_t value, double scale);
// A length (line width, radius, font height, shadow offset or blur) times
// `scale`, rounded as ScaleCoordinate; a length that is not zero never
// becomes zero.
int32_t ScaleLength(int32_t value, double scale);
TRect ScaleRect(const TRect& rect, double scale);

// The scratch copy of `doc` drawn at `scale`; its pictures are made by
// `doc`'s renderer. Error is set (and the copy must not be exported) when
// an element could not be drawn at that size.
class ScaledDocument {
public:
    ScaledDocument(const Document& doc, double scale);
    const Document& Get() const { return *scaled_; }
    const std::string& Error() const { return error_; }

private:
    RecordingHost host_;
    std::unique_ptr<Document> scaled_;
    std::string error_;
};

// The picture an export writes, at the request's scale: the canvas, or the
// elements alone in the transparent crop area (the 1x area scaled). The
// page size is the 1x size of that picture. The picture is held in the
// document's memory budget (in `room` when given, until the caller lets it
// go); without room for it the export fails and says so.
ExportResult ComposeForExport(const Document& doc, const ExportRequest& request, Picture& out, int* pageWidth = nullptr,
                              int* pageHeight = nullptr, MemoryHold* room = nullptr);

// True when this build can write (and read) WebP pictures.
bool WebpAvailable();

// The file's bytes: JPEG or WebP at the request's quality (a transparent
// WebP lossless), PNG; empty when the picture could not be encoded.
std::vector<uint8_t> EncodeForExport(const Picture& picture, const ExportRequest& request);

// EncodeForExport written to `path` whole, or the old file left as it was.
ExportResult WriteExportPicture(const Picture& picture, const std::string& path, const ExportRequest& request);

// ComposeForExport, EncodeForExport, written to `path` whole or not at all;
// a transparent export gets its HTML page beside it, showing the picture at
// its 1x size. At scale 1 the files are those of ExportCanvas and
// ExportTransparentPng.
// `composed` (optional) is called once the picture is composed, before it is
// encoded: a caller done with the document can let go of its pictures there.
ExportResult ExportToFile(const Document& doc, const std::string& path, const ExportRequest& request,
                          const std::function<void()>& composed = {});

}  // namespace vesk
