// vesk export and vesk describe: one project, rendered or described.
#include <malloc.h>

#include <iostream>

#include "cli/Engine.h"
#include "cli/Output.h"
#include "cli/Subcommands.h"
#include "document/Describe.h"

namespace vesk::cli {

const CommandSpec kDescribeSpec{
    "describe",
    "[--keep-going] PROJECT|-",
    "Prints the project (a .vesk package or a plain text project; - reads it from standard input) as the "
    "command lines that rebuild it.",
    {{{"keep-going"}, {}, "print the description even when opening the project failed (the status stays 1)"}},
    1,
    1,
};

const CommandSpec kExportSpec{
    "export",
    "[--transparent] [--format png|jpg|webp] [--scale S] [--quality Q] [--fail-on-overflow] "
    "[--fail-on-missing-glyph] [--keep-going] PROJECT|- OUT.png|OUT.jpg|OUT.webp|-",
    "Renders a project (PROJECT - reads it from standard input) as the editor's export does. The extension "
    "of OUT chooses the format (.png, .jpg, .jpeg, .webp, any letter case); OUT - writes to standard output in the "
    "--format given. A failed export "
    "leaves an existing OUT untouched and creates none.",
    {
        {{"transparent"},
         {},
         "the elements alone, cropped to what they cover, on transparency (PNG or "
         "lossless WebP); an HTML page that shows it at its 1x size is written beside a file"},
        {{"format"}, "png|jpg|webp", "the format for OUT - (with a file name it must agree with the extension)"},
        ScaleOption(),
        QualityOption(),
        FailOnOverflowOption("the export"),
        MissingGlyphOption(),
        {{"keep-going"},
         {},
         "write OUT even when opening the project dropped or abandoned lines (the "
         "status stays 1)"},
    },
    2,
    2,
};

// Opens the project and prints one rebuilding command per line to standard output. With
// keep-going, an inexact document is still printed, but the status reports it as inexact.
int DescribeProject(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                    const std::shared_ptr<MemoryBudget>& memory) {
    const Parsed p = ParseCommand(kDescribeSpec, args);
    if (p.Status) return *p.Status;
    const std::string project = p.Arguments[0].toStdString();
    Engine engine(out, fonts, memory);
    const bool exact = OpenNamedProject(engine, project);
    if (exact || p.IsSet("keep-going")) {
        std::vector<std::string> lines;
        DescribeDocument(engine.doc, lines);
        for (const std::string& line : lines) std::cout << line << '\n';
    }
    return exact ? kExact : kInexact;
}

int ExportProject(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                  const std::shared_ptr<MemoryBudget>& memory) {
    // A set Status ends the command with that status before anything is opened.
    const Parsed p = ParseCommand(kExportSpec, args);
    if (p.Status) return *p.Status;
    const std::string project = p.Arguments[0].toStdString(), target = p.Arguments[1].toStdString();
    const bool transparent = p.IsSet("transparent");
    std::optional<OutputFormat> format;
    // --format alone decides the format for "-", and the extension decides it for a file name.
    // When both are given they must agree, so out.png with --format jpg is a usage error.
    if (p.IsSet("format")) {
        format = FormatOfWord(p.Value("format"));
        if (!format) return UsageError(kExportSpec, "--format takes png, jpg or webp, not " + p.Value("format"));
    }
    if (target == "-") {
        if (!format) return UsageError(kExportSpec, "OUT - needs --format png, jpg or webp");
    } else {
        const auto named = FormatOfName(target);
        if (!named) return UsageError(kExportSpec, "OUT must end in .png, .jpg, .jpeg or .webp: " + target);
        if (format && *format != *named) return UsageError(kExportSpec, "--format disagrees with " + target);
        format = named;
    }
    ExportRequest request;
    // format is set on every path that reaches this point: "-" requires --format, and a file
    // name's extension sets it.
    const std::string wrong = ReadExportOptions(p, *format, transparent, request);
    if (!wrong.empty()) return UsageError(kExportSpec, wrong);

    Engine engine(out, fonts, memory);
    // Set before opening, so glyph warnings raised while lines replay already count as problems.
    engine.host.WarningsFail = p.IsSet(kFailOnMissingGlyph);
    const bool opened = OpenNamedProject(engine, project);
    const bool overflow = p.IsSet(kFailOnOverflow);
    // Cut texts are reported either way, as warnings without the option; only with the option do
    // they make the export inexact.
    const bool cut = ReportCutTexts(engine.doc, engine.layouts, engine.host, overflow) > 0 && overflow;
    const bool exact = opened && !cut;
    // Without keep-going nothing is written, so an existing OUT is left as it was.
    if (!exact && !p.IsSet("keep-going")) {
        // Standard input has no name to show, so the message describes it in words.
        const std::string named = project == "-" ? std::string("the project on standard input") : project;
        out.Print("vesk: " + target + " not written: " +
                  (opened ? "a text of " + named + " is cut and --fail-on-overflow is given"
                          : named + " is not exactly what it describes") +
                  " (--keep-going writes it anyway)");
        return kInexact;
    }
    // Cleared so that Location gives "vesk: " for any message raised while writing.
    engine.host.File.clear();
    // Once the picture is composed the project's own pictures (elements and
    // undo steps) are let go, and the memory they held handed back, so that
    // encoding it needs no memory beyond what opening took.
    const std::string error = WriteExport(engine.doc, target, request, [&engine] {
        engine.doc.Elements = ArrElements{};
        engine.doc.Undo = UndoStore{};
        SettlePictureMemory(engine.doc);
        malloc_trim(0);
    });
    // A write error makes the status inexact even when the document itself was exact.
    if (!error.empty()) {
        out.Print("vesk: " + error);
        return kInexact;
    }
    // Problems raised while drawing or writing are counted too, so they also turn the status to
    // inexact.
    return exact && engine.host.Problems == 0 ? kExact : kInexact;
}

}  // namespace vesk::cli
