#include "cli/Output.h"

#include <cstdio>

#include "render/Export.h"
#include "render/QtPictureCodec.h"

namespace vesk::cli {

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WriteToStandardOutput(const Document& doc, OutputFormat format, bool transparent) {
    Picture picture;
    const ExportResult composed = transparent ? ComposeTransparent(doc, picture) : ComposeCanvasForExport(doc, picture);
    if (!composed) return composed.Error;
    const std::vector<uint8_t> bytes = format == OutputFormat::Jpeg ? EncodeImage(picture, "jpeg", kJpegQuality)
                                                                    : EncodePngForExport(picture);
    if (bytes.empty()) return "the picture could not be encoded";
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        return "cannot write to standard output";
    return {};
}

}  // namespace

std::optional<OutputFormat> FormatOfName(const std::string& name) {
    const std::string lower = Lower(name);
    if (EndsWith(lower, ".png")) return OutputFormat::Png;
    if (EndsWith(lower, ".jpg") || EndsWith(lower, ".jpeg")) return OutputFormat::Jpeg;
    return std::nullopt;
}

std::optional<OutputFormat> FormatOfWord(const std::string& word) {
    const std::string lower = Lower(word);
    if (lower == "png") return OutputFormat::Png;
    if (lower == "jpg" || lower == "jpeg") return OutputFormat::Jpeg;
    return std::nullopt;
}

std::string WriteExport(const Document& doc, const std::string& out, OutputFormat format, bool transparent) {
    if (out == "-") return WriteToStandardOutput(doc, format, transparent);
    const ExportResult result =
        transparent ? ExportTransparentPng(doc, out)
                    : ExportCanvas(doc, out, format == OutputFormat::Jpeg ? CanvasFormat::Jpeg : CanvasFormat::Png);
    return result ? std::string() : result.Error;
}

}  // namespace vesk::cli
