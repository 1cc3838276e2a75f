#pragma once
// The engine as the tool runs it: a document with the real picture codec and
// renderer, reporting to standard error; opening projects and reading scripts.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "cli/CutTexts.h"
#include "cli/FontReading.h"
#include "document/Document.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace vesk::cli {

struct Engine {
    // With `fonts`, texts wait for its reading where they first need fonts.
    // The pictures count against `memory` (none: a budget of their own); an
    // engine on a thread of its own `waitsForRoom` while others draw.
    explicit Engine(Diagnostics& out, const FontReading* fonts = nullptr,
                    std::shared_ptr<MemoryBudget> memory = nullptr, bool waitsForRoom = false);
    QtPictureCodec codec;
    QtElementRenderer renderer;
    ConsoleHost host;
    LayoutLines layouts{renderer, host};  // the renderer the document draws with
    Document doc{Services{codec, layouts, host}};
};

// Opens a project (package or plain text) as the editor does and reports,
// located by line, every line the opening dropped, every picture it could
// not read and the line it stopped at. `shownAs` names the file in messages;
// a plain text project finds relative picture paths in its folder.
// True when the document is exactly what the file describes.
bool OpenForTool(Engine& engine, const std::string& path, const std::string& shownAs);

// True when `path` is a plain text project (starts with "canvas").
bool IsPlainTextProject(const std::vector<uint8_t>& bytes);

// The folder relative picture paths of a script at `path` are found in.
std::string ScriptFolder(const std::string& path);

// A script's text from a file or, for "-", standard input; nothing (with the
// reason printed) when it cannot be read or is too large.
std::optional<std::string> ReadScript(const std::string& path, Diagnostics& out);

// The lines of a script; empty lines at its very end are line breaks.
// Nothing (with the reason printed) when there are too many.
std::optional<std::vector<std::string>> ScriptLines(const std::string& text, const std::string& shownAs,
                                                    Diagnostics& out);

// True when a "load" line added no element although the table had room.
bool PictureNotLoaded(const Document& doc, const std::string& line, int countBefore);

}  // namespace vesk::cli
