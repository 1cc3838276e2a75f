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

// A replay draws a text once for each run of its look lines ("style",
// "textbox", "textfit", "textspacing", "outline" on the same text): while a
// HeldTextDraws lives, the drawing such a line asks for a text is held, and
// carried out before the next line that is not one of them for that text
// (SettleHeldDraw) and by Finish. Every other line sees the text drawn, and
// its pictures are exactly those drawing it at each line makes (a drawing
// a later line of the run replaces is not made, nor what it would report).
class HeldTextDraws {
public:
    explicit HeldTextDraws(Document& doc);
    ~HeldTextDraws() { Finish(); }
    HeldTextDraws(const HeldTextDraws&) = delete;
    HeldTextDraws& operator=(const HeldTextDraws&) = delete;
    // Carries out the drawing held and holds no more.
    void Finish();

private:
    Document& doc_;
    bool wasHolding_;
};

// Carries out the drawing held unless `next` is a look line for the same
// text. ExecuteCommand does it first; a caller that tells of the line being
// run calls it before it moves on to `next`, so what the drawing reports
// is told of at the line that asked for it.
void SettleHeldDraw(Document& doc, const std::string& next);

// Writes History to `path` (default "log.txt" in the working directory), CRLF
// after every line. On failure shows the error and returns false.
bool SaveHistoryLog(Document& doc, const std::string& path = "log.txt");

}  // namespace vesk
