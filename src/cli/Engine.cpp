/*
 * Sets up the tool's engine and gathers the steps that bring input into it. While lines replay
 * during an opening, the host reads the report's current line, and a temporary file's path is
 * shown under the name the user gave; afterwards, every dropped line becomes a counted problem.
 * Scripts are read whole, from a file or from standard input, and split into lines within fixed
 * size and line limits. PictureNotLoaded lets a caller tell a failed "load" apart from a full
 * element table.
 */
#include "cli/Engine.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "cli/ProjectInput.h"
#include "document/FileIO.h"
#include "document/Project.h"
#include "document/Tokens.h"

namespace vesk::cli {

namespace {

// Scripts are text: beyond these the input is refused before it is split.
constexpr uint64_t kMaxScriptBytes = uint64_t(256) << 20;
constexpr size_t kMaxScriptLines = 1'000'000;

}  // namespace

Engine::Engine(Diagnostics& out, const FontReading* fonts, std::shared_ptr<MemoryBudget> memory, bool waitsForRoom)
    : renderer(std::move(memory), waitsForRoom), host(out) {
    if (fonts) {
        // The codec and the renderer share one waiting function, so whichever first needs fonts
        // blocks until the reading settles. The captured pointer must outlive the engine.
        const auto wait = [fonts] { fonts->Wait(); };
        codec.WaitForFontsWith(wait);
        renderer.WaitForFontsWith(wait);
    }
    // The tool never draws with the text tool, so its face is not looked up.
    InitializeDocument(doc, TemplateFace::Unnamed);
    doc.CanvasRect = TRect{0, 0, 750, 175};
}

bool IsPlainTextProject(const std::vector<uint8_t>& bytes) {
    // Compares only the first six bytes, so any input starting with "canvas" counts, and anything
    // shorter than six bytes never does.
    return bytes.size() >= 6 && std::memcmp(bytes.data(), "canvas", 6) == 0;
}

std::string ScriptFolder(const std::string& path) {
    // Standard input has no folder. An empty result, as for a bare file name, means the current
    // folder.
    if (path == "-") return {};
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.string();  // empty: the current folder
}

bool OpenForTool(Engine& engine, const std::string& path, const std::string& shownAs) {
    ConsoleHost& host = engine.host;
    host.File = shownAs;
    host.Line = 0;
    if (const std::string problem = NotAFile(path, "project"); !problem.empty()) {
        host.Report(0, problem);
        return false;
    }
    // Problems are counted from here, so only problems added by this opening decide the result.
    const int before = host.Problems;
    OpenReport report;
    host.Following = &report.CurrentLine;  // messages arrive while a line replays
    // ReadFrom stays empty when the two names agree, so Shown replaces nothing.
    host.ReadFrom = path == shownAs ? std::string() : path;
    const OpenOutcome outcome = OpenProjectFile(engine.doc, path, &report, shownAs);
    // Both are reset as soon as the opening returns, because Following points into the local
    // report, which dies with this function.
    host.Following = nullptr;
    host.ReadFrom.clear();
    for (const OpenReport::Line& line : report.Dropped) host.Report(line.Number, LeftOutText(line));
    // A failed opening that stopped on a known line reports that line. A failure before any line
    // adds no extra message.
    if (outcome == OpenOutcome::Failed && report.CurrentLine > 0)
        host.Report(report.CurrentLine, "the opening stops at this line; the lines after it are left out");
    return outcome != OpenOutcome::Failed && host.Problems == before;
}

bool OpenNamedProject(Engine& engine, const std::string& project) {
    if (project != "-") return OpenForTool(engine, project, project);
    std::string error;
    // Standard input is first copied to a file so that opening gets a path, while messages still
    // name it "-" through shownAs.
    const auto input = StandardInputFile::Read(error);
    if (!input) {
        engine.host.File = project;
        engine.host.Report(0, error);
        return false;
    }
    return OpenForTool(engine, input->Path(), project);
}

std::optional<std::string> ReadScript(const std::string& path, Diagnostics& out) {
    if (path == "-") {
        std::string text;
        char buffer[65536];
        // Reads in 64 KiB blocks. The final short read fails the stream but still leaves gcount
        // bytes, which the second test keeps.
        while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
            text.append(buffer, size_t(std::cin.gcount()));
            // Checked after each block, so at most one block beyond the limit is held before
            // giving up.
            if (text.size() > kMaxScriptBytes) {
                out.Print("-: the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
                return std::nullopt;
            }
        }
        return text;
    }
    if (!IsRegularFile(path)) {
        out.Print(path + ": no such script file");
        return std::nullopt;
    }
    std::string error;
    const auto bytes = ReadWholeFile(path, kMaxScriptBytes, error);
    if (!bytes) {
        out.Print("vesk: " + error);
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<std::string>> ScriptLines(const std::string& text, const std::string& shownAs,
                                                    Diagnostics& out) {
    // Lines are counted before splitting, so an overlong script is refused without building its
    // vector of lines.
    if (CountLines(text) > kMaxScriptLines) {
        out.Print(shownAs + ": the script holds more than " + std::to_string(kMaxScriptLines) + " lines");
        return std::nullopt;
    }
    std::vector<std::string> lines = SplitLines(text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool PictureNotLoaded(const Document& doc, const std::string& line, int countBefore) {
    // An unchanged count means nothing was added. When the table was already full, that is
    // expected rather than a failed load.
    if (doc.ElementCount != countBefore || countBefore >= kMaxElements) return false;
    const auto tokens = Tokenize(line);
    return !tokens.empty() && tokens[0] == "load";
}

}  // namespace vesk::cli
