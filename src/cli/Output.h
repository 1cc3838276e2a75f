#pragma once
// Where a rendered picture goes: the format from the name's extension (or
// --format for standard output), and the export itself.
#include <functional>
#include <optional>
#include <string>

#include "cli/Usage.h"
#include "document/Document.h"
#include "render/ExportScale.h"

namespace vesk::cli {

enum class OutputFormat { Png, Jpeg, WebP };

// ".png", ".jpg", ".jpeg" or ".webp" at the end of the name, any letter case.
std::optional<OutputFormat> FormatOfName(const std::string& name);
// "png", "jpg", "jpeg" or "webp", any letter case.
std::optional<OutputFormat> FormatOfWord(const std::string& word);

// Renders the document to `out` ("-": standard output) as the editor's
// export does: the canvas, or with `transparent` the elements alone, cropped,
// on transparency (a file gets its HTML page beside it), at the request's
// scale and quality. Files are replaced only when complete. Returns the
// error, empty on success.
// `composed` (optional) is called once the picture is composed, before it is
// encoded (see ExportToFile).
std::string WriteExport(const Document& doc, const std::string& out, ExportRequest request,
                        const std::function<void()>& composed = {});
CanvasFormat ExportFormat(OutputFormat format);

// The options --scale S (0.25 to 4; "2" or "2x") and --quality Q (1 to 100,
// JPEG and opaque WebP only) with the format and --transparent into
// `request`. Returns the usage error, empty when they are valid.
std::string ReadExportOptions(const Parsed& p, OutputFormat format, bool transparent, ExportRequest& request);
// Their rows for a subcommand's option table.
OptionSpec ScaleOption();
OptionSpec QualityOption();

}  // namespace vesk::cli
