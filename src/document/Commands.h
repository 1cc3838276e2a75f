#pragma once
// The command language: one line, a verb and its arguments, executed against
// the document; and the recording entry every editing action goes through.
#include <string>

#include "document/Document.h"

namespace vesk {

enum class CommandResult {
    Done,       // executed, or silently ignored (unknown verb, invalid target)
    Abandoned,  // a required argument was missing (or the line was malformed):
                // nothing changed and the error message was shown
};

// Executes one line. Records nothing, takes no undo snapshot, does not repaint.
CommandResult ExecuteCommand(Document& doc, const std::string& line, bool interactive);

// The editing entry: repeat filter, ExecuteCommand, recording (with the
// opacity rule) and a repaint request. Returns what ExecuteCommand returned,
// or Done when the repeat filter dropped the line.
CommandResult RunCommand(Document& doc, const std::string& line, bool interactive = true);

// Writes History to `path` (default "log.txt" in the working directory), CRLF
// after every line. On failure shows the error and returns false.
bool SaveHistoryLog(Document& doc, const std::string& path = "log.txt");

}  // namespace vesk
