/*
 * Writes the tool's messages to standard error one whole message at a time, under one mutex, so
 * messages from several workers never interleave. A progress line on the terminal is cleared
 * before any message is printed. ConsoleHost turns the engine's messages and the tool's own
 * reports into "FILE:LINE: text", counts problems, and then either prints through Diagnostics or
 * appends to Collect.
 */
#include "cli/Console.h"

#include <unistd.h>

#include <cstdio>

namespace vesk::cli {

Diagnostics::Diagnostics() : terminal_(::isatty(STDERR_FILENO) == 1) {}

void Diagnostics::Print(const std::string& message) {
    std::lock_guard lock(mutex_);
    // "\r\033[K" moves the cursor to the start of the line and erases to its end, so the message
    // overwrites the progress text instead of following it.
    if (progressShown_) std::fputs("\r\033[K", stderr);
    progressShown_ = false;
    std::fputs(message.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void Diagnostics::Progress(const std::string& text) {
    // Checked before locking because terminal_ is set only in the constructor and never changes
    // afterwards.
    if (!terminal_) return;
    std::lock_guard lock(mutex_);
    std::fprintf(stderr, "\r\033[K%s", text.c_str());
    std::fflush(stderr);
    progressShown_ = true;
}

void Diagnostics::EndProgress() {
    std::lock_guard lock(mutex_);
    if (progressShown_) std::fputs("\r\033[K", stderr);
    progressShown_ = false;
}

std::string Location(const std::string& file, size_t line) {
    if (file.empty()) return "vesk: ";
    return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
}

std::string ConsoleHost::Shown(const std::string& text) const {
    std::string shown = text;
    // The search resumes just past the inserted File, so a File that contains ReadFrom is not
    // replaced again. An empty ReadFrom would match at every position, hence the guard.
    if (!ReadFrom.empty())
        for (size_t at = shown.find(ReadFrom); at != std::string::npos; at = shown.find(ReadFrom, at + File.size()))
            shown.replace(at, ReadFrom.size(), File);
    return shown;
}

void ConsoleHost::ShowMessage(const std::string& text) { Report(CurrentLine(), Shown(text)); }

void ConsoleHost::ShowWarning(const std::string& text) {
    if (WarningsFail) ++Problems;
    Warn(CurrentLine(), Shown(text));
}

// Report is Warn plus a count, and callers judge success by comparing Problems before and after a
// step.
void ConsoleHost::Report(size_t line, const std::string& text) {
    ++Problems;
    Warn(line, text);
}

void ConsoleHost::Warn(size_t line, const std::string& text) {
    const std::string message = Location(File, line) + text;
    if (Collect)
        *Collect += message + '\n';
    else
        out_.Print(message);
}

}  // namespace vesk::cli
