#pragma once
// Standard error for the tool: whole messages, "FILE:LINE: " in front of
// every message about a line, and a progress line on a terminal.
#include <mutex>
#include <string>

#include "document/Services.h"

namespace vesk::cli {

// Standard error, one whole message at a time (batch workers share it).
class Diagnostics {
public:
    Diagnostics();
    void Print(const std::string& message);
    // Replaces the progress line; shown only when standard error is a terminal.
    void Progress(const std::string& text);
    // Ends a progress line so that the next output starts on a line of its own.
    void EndProgress();
    bool Terminal() const { return terminal_; }

private:
    std::mutex mutex_;
    bool terminal_ = false;
    bool progressShown_ = false;
};

// Where a message comes from: "FILE:LINE: ", "FILE: " or nothing.
std::string Location(const std::string& file, size_t line);

// The document's host in the tool: every message is a problem, printed with
// the place the tool is at (or handed to `collect` when a batch row gathers them).
class ConsoleHost : public DocumentHost {
public:
    explicit ConsoleHost(Diagnostics& out) : out_(out) {}
    void ShowMessage(const std::string& text) override;
    // Printed as a message is; a problem only when WarningsFail.
    void ShowWarning(const std::string& text) override;

    std::string File;                   // the input being read, as the user named it
    std::string ReadFrom;               // when set, the file really read, named File in messages
    size_t Line = 0;                    // its line being executed, 0 when none
    const size_t* Following = nullptr;  // when set, the line is read here (a replay's current line)
    std::string* Collect = nullptr;     // gathers the messages instead of printing them
    bool WarningsFail = false;          // --fail-on-missing-glyph
    int Problems = 0;

    // A problem the tool itself found, located like the engine's messages.
    void Report(size_t line, const std::string& text);
    // A message located as Report's that is no problem: the result stays exact.
    void Warn(size_t line, const std::string& text);
    // The line being executed, 0 when none.
    size_t CurrentLine() const { return Following ? *Following : Line; }

private:
    // `text` with the file really read named as the user named it.
    std::string Shown(const std::string& text) const;
    Diagnostics& out_;
};

}  // namespace vesk::cli
