#pragma once
// Font files a project brings along. "font PATH" makes the TrueType or
// OpenType file at PATH (relative: in the picture folder, as "load") available
// to the texts of the lines that follow, under the family names it holds. A
// package embeds each font file's bytes in a font block after the picture
// blocks; opening takes them, in the order of the "font" lines, when the
// file is gone. Undo and redo leave the project's fonts as they are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Services.h"

namespace vesk {

class Document;

// Font files larger than this are refused before they are read.
inline constexpr uint64_t kMaxFontFileBytes = uint64_t(32) << 20;
// A project holds at most this many fonts, of at most this many bytes together.
inline constexpr size_t kMaxProjectFonts = 16;
inline constexpr uint64_t kMaxProjectFontBytes = uint64_t(64) << 20;

struct ProjectFont {
    std::string Path;  // as its "font" line records it
    FontBytes Bytes;   // the file's own bytes, which a package embeds
    std::vector<std::string> Families;
};

// Executes "font PATH" against the document; a refusal is shown, or left in
// FontRefusal while a replay collects them.
void AddProjectFont(Document& doc, const std::string& path);

// The families of the project's own fonts, in the order of their lines,
// each once.
std::vector<std::string> ProjectFamilies(const Document& doc);

}  // namespace vesk
