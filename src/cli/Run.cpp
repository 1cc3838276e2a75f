// vesk run: a script of command lines against a new document.
#include <iostream>
#include <optional>

#include "cli/Engine.h"
#include "cli/Subcommands.h"
#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/Tokens.h"

namespace vesk::cli {

// Takes exactly one argument, the script or "-".
const CommandSpec kRunSpec{
    "run",
    "[--interactive] [--history] [--describe] [--save OUT.vesk] [--fail-on-overflow] [--fail-on-missing-glyph] "
    "[--keep-going] SCRIPT|-",
    "Executes the command lines of SCRIPT (or standard input) against a new document, as opening a "
    "project replays them: an abandoned line ends the run. Relative picture paths are found in the "
    "script's folder (standard input: the current folder).",
    {
        {{"interactive"},
         {},
         "execute every line as an edit in the editor: the repeat and opacity rules "
         "apply, and an abandoned line does not end the run"},
        {{"history"},
         {},
         "print the command history: the lines the run recorded (without "
         "--interactive: the lines executed, as a replay records them)"},
        {{"describe"}, {}, "print the document as the command lines that rebuild it"},
        {{"save"}, "OUT.vesk", "save the document as a project package (.vesk is added when missing)"},
        FailOnOverflowOption("the run"),
        MissingGlyphOption(),
        {{"keep-going"}, {}, "save even when the run failed (the status stays 1)"},
    },
    1,
    1,
};

namespace {

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << '\n';
}

}  // namespace

int RunScript(const QStringList& args, Diagnostics& out, const FontReading* fonts,
              const std::shared_ptr<MemoryBudget>& memory) {
    const Parsed p = ParseCommand(kRunSpec, args);
    if (p.Status) return *p.Status;
    const std::string script = p.Arguments[0].toStdString();
    const auto text = ReadScript(script, out);
    // If the script cannot be read or split into lines, the command ends with kInexact before any
    // engine is made.
    if (!text) return kInexact;
    const auto lines = ScriptLines(*text, script, out);
    if (!lines) return kInexact;

    Engine engine(out, fonts, memory);
    // Relative picture paths in the lines are resolved from the script's folder.
    engine.doc.PictureFolder = ScriptFolder(script);
    ConsoleHost& host = engine.host;
    host.File = script;
    host.WarningsFail = p.IsSet(kFailOnMissingGlyph);
    const bool interactive = p.IsSet("interactive");
    // Without --interactive the lines run as a replay: each text drawn once
    // for a run of its look lines.
    std::optional<HeldTextDraws> held;
    // Made only for a replay; Finish after the loop completes whatever it still holds.
    if (!interactive) held.emplace(engine.doc);
    for (size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        SettleHeldDraw(engine.doc, line);  // at the line that asked for the drawing
        host.Line = i + 1;
        // The element count and history length before the line, used afterwards to tell whether a
        // picture was added and whether the line was executed.
        const int count = engine.doc.ElementCount;
        const size_t recorded = engine.doc.History.size();
        const CommandResult result =
            interactive ? RunCommand(engine.doc, line, true) : ExecuteCommand(engine.doc, line, false);
        if (result == CommandResult::Abandoned) {
            // In interactive mode an abandoned line is skipped and the run goes on; in a replay it
            // ends the run, with a report only when lines follow it.
            if (interactive) continue;
            if (i + 1 < lines->size())
                host.Report(i + 1, "the run stops at this line; the lines after it are left out");
            break;
        }
        if (!interactive) engine.doc.History.push_back(line);
        // The editor's repeat rule may drop a line unexecuted; that is no failure.
        const bool executed = engine.doc.History.size() > recorded;
        // An executed line that did not raise ElementCount is checked as a picture load, and the
        // report names the file as PictureFileOnDisk resolves it.
        if (executed && PictureNotLoaded(engine.doc, line, count))
            host.Report(i + 1, "no picture added: \"" + line + "\": the file " +
                                   PictureFileOnDisk(engine.doc, std::string(TrimBlanks(RestOfLine(line, 4)))) +
                                   " is missing or not a readable picture");
    }
    if (held) held->Finish();
    // Cleared so that the checks after the loop are not tied to the last script line.
    host.Line = 0;
    ReportCutTexts(engine.doc, engine.layouts, host, p.IsSet(kFailOnOverflow));
    // Any problem the host counted, during the loop or from ReportCutTexts, fails the run; this
    // one flag sets both the status and whether --save goes ahead.
    const bool failed = host.Problems > 0;
    if (p.IsSet("history")) PrintLines(engine.doc.History);
    if (p.IsSet("describe")) {
        std::vector<std::string> description;
        DescribeDocument(engine.doc, description);
        PrintLines(description);
    }
    if (p.IsSet("save")) {
        // The host no longer names the script while the project is saved.
        host.File.clear();
        // A failed run is saved only with --keep-going, and its status stays kInexact either way;
        // a save that fails returns kInexact at once.
        if (failed && !p.IsSet("keep-going"))
            out.Print("vesk: " + p.Value("save") + " not saved: the run failed (--keep-going saves it anyway)");
        else if (!SaveProject(engine.doc, p.Value("save")))
            return kInexact;
    }
    return failed ? kInexact : kExact;
}

}  // namespace vesk::cli
