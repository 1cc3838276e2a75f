#pragma once
// Project files: ".vesk" packages (command text plus embedded pictures) and
// plain text projects of command lines.
#include <cstdint>
#include <string>
#include <vector>

#include "document/Document.h"

namespace vesk {

inline constexpr int kPackageHeaderSize = 128;
inline constexpr int kMaxPackageBlocks = 52;

// Writes the package; ".vesk" is appended when the path does not contain it.
// The previous file survives a failed save. Shows the error and returns false on failure.
bool SaveProject(Document& doc, const std::string& path);
enum class OpenOutcome {
    Opened,  // read and replayed completely
    Empty,   // no file, or a file that holds no command line
    Failed,  // unreadable or damaged, or a line was abandoned (the message was shown)
};
OpenOutcome OpenProjectFile(Document& doc, const std::string& path);
// Reads a package or a plain text project and replays it. True when the
// project produced at least one command line.
bool OpenProject(Document& doc, const std::string& path);
// Rebuilds the document from History; false when a line was abandoned
// (the elements built up to it stay).
bool ReplayHistory(Document& doc);
// Empties the document; the canvas and the table contents stay.
void NewDocument(Document& doc);

// Project "name" for a project path.
std::string ProjectCaption(const std::string& path);
// The folder of the executable, cut before "veskEditor.app", ending with a separator.
std::string AppFolderFor(const std::string& executablePath);
std::string PictsFolderFor(const std::string& executablePath);
// The command-line argument as a project path (".vesk" appended unless it holds "vesk").
std::string ProjectPathFromArgument(const std::string& argument);

}  // namespace vesk
