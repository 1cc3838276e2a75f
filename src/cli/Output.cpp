/*
 * Maps output names and --format words to a picture format, reads --scale and --quality into an
 * ExportRequest, and writes the export. A caller first fills the request with ReadExportOptions,
 * which also sets its format and transparency, then passes it to WriteExport. The name "-" sends
 * the picture to standard output, where this file composes, encodes and writes the bytes itself;
 * any other name goes through ExportToFile.
 */
#include "cli/Output.h"

#include <cstdio>

#include "render/Export.h"
#include "render/QtPictureCodec.h"

namespace vesk::cli {

namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain char
    // would pass as negative values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size check comes first, so compare never starts before the text: "a.png" ends with
    // ".png", while "png" does not.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WriteToStandardOutput(const Document& doc, const ExportRequest& request) {
    // An unavailable WebP is refused before any composing, with kNoWebpText as the error.
    if (request.Format == CanvasFormat::WebP && !WebpAvailable()) return kNoWebpText;
    Picture picture;
    // Passed to ComposeForExport and kept until the function returns, which is after the bytes are
    // written.
    MemoryHold held;  // the picture's memory, until it is written
    const ExportResult composed = ComposeForExport(doc, request, picture, nullptr, nullptr, &held);
    if (!composed) return composed.Error;
    const std::vector<uint8_t> bytes = EncodeForExport(picture, request);
    if (bytes.empty()) return "the picture could not be encoded";
    // A short write or a failed flush both count as failure; flushing here makes a write error
    // show now rather than when the process exits.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return "cannot write to standard output";
    return {};
}

}  // namespace

std::optional<OutputFormat> FormatOfName(const std::string& name) {
    const std::string lower = Lower(name);
    // Only the extension counts: "Card.JPEG" gives Jpeg, while "card.gif" or a bare "png" gives
    // nothing.
    if (EndsWith(lower, ".png")) return OutputFormat::Png;
    if (EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg")) return OutputFormat::Jpeg;
    if (EndsWith(lower, ".webp")) return OutputFormat::WebP;
    return std::nullopt;
}

std::optional<OutputFormat> FormatOfWord(const std::string& word) {
    const std::string lower = Lower(word);
    if (lower == "png") return OutputFormat::Png;
    if (lower == "jpg" || lower == "jpeg") return OutputFormat::Jpeg;
    if (lower == "webp") return OutputFormat::WebP;
    return std::nullopt;
}

CanvasFormat ExportFormat(OutputFormat format) {
    switch (format) {
    case OutputFormat::Jpeg: return CanvasFormat::Jpeg;
    case OutputFormat::WebP: return CanvasFormat::WebP;
    default: return CanvasFormat::Png;
    }
}

OptionSpec ScaleOption() {
    return {{"scale"},
            "S",
            "render at S times the size (0.25 to 4, for example 2 or 1.5): every length is scaled, "
            "texts and shapes are drawn at that size and pictures resampled from their files"};
}

OptionSpec QualityOption() {
    return {{"quality"},
            "Q",
            "the quality of a JPEG or an opaque WebP, 1 to 100 (default 90); a transparent "
            "WebP is lossless"};
}

std::string ReadExportOptions(const Parsed& p, OutputFormat format, bool transparent, ExportRequest& request) {
    request.Format = ExportFormat(format);
    request.Transparent = transparent;
    // Format and transparency are stored before this check, so the request holds them even when
    // the check fails.
    if (transparent && format == OutputFormat::Jpeg) return "the transparent export is a PNG or a WebP";
    if (p.IsSet("scale")) {
        QString word = QString::fromStdString(p.Value("scale"));
        // A trailing "x" is dropped, so "1.5x" reads as 1.5; the error still quotes the value as
        // it was given.
        if (word.endsWith('x')) word.chop(1);
        bool ok = false;
        request.Scale = word.toDouble(&ok);
        if (!ok || !ExportScaleAllowed(request.Scale))
            return "--scale takes a number from 0.25 to 4, not " + p.Value("scale");
    }
    if (p.IsSet("quality")) {
        // This is checked before the number is read, so --quality with a PNG is refused whatever
        // its value.
        if (format == OutputFormat::Png || (transparent && format == OutputFormat::WebP))
            return "--quality applies to JPEG and opaque WebP only";
        bool ok = false;
        request.Quality = QString::fromStdString(p.Value("quality")).toInt(&ok);
        if (!ok || request.Quality < 1 || request.Quality > 100)
            return "--quality takes a number from 1 to 100, not " + p.Value("quality");
    }
    return {};
}

std::string WriteExport(const Document& doc, const std::string& out, ExportRequest request,
                        const std::function<void()>& composed) {
    if (out == "-") return WriteToStandardOutput(doc, request);
    const ExportResult result = ExportToFile(doc, out, request, composed);
    return result ? std::string() : result.Error;
}

}  // namespace vesk::cli
