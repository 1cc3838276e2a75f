#pragma once
// vesk batch: one template rendered for every row of a CSV file.
#include <cstddef>
#include <memory>
#include <string>

#include "cli/Console.h"
#include "cli/FontReading.h"
#include "cli/Output.h"
#include "cli/Placeholders.h"
#include "cli/TemplateFile.h"
#include "render/FontRegistry.h"

namespace vesk::cli {

struct BatchJob {
    std::string TemplatePath, DataPath;
    bool Transparent = false;
    bool KeepGoing = false;
    bool FailOnOverflow = false;  // a cut box text fails its row
    bool FailOnMissingGlyph = false;
    OutputFormat Format = OutputFormat::Png;
    ExportRequest Request;              // format, transparency, scale and quality of every output
    size_t First = 1, Last = SIZE_MAX;  // the slice of rows, from 1, inclusive
    int Jobs = 1;
    Columns Header{{}};
    OutputPattern Pattern;
    TemplateFile Template;
    size_t RowCount = 0;                   // rows in the whole data file
    const FontReading* Fonts = nullptr;    // waited for where a row first needs fonts
    std::shared_ptr<MemoryBudget> Memory;  // shared by the rows side by side
    // The font files the rows' "font" lines add: each distinct file is read
    // into the font database once for the whole run.
    std::shared_ptr<FontRegistry> FontFiles = std::make_shared<FontRegistry>();
    // The template's font blocks, which every row's package repeats: read once.
    std::vector<FontBytes> TemplateFonts;
};

// Renders the rows of the slice over job.Jobs workers, each row's output
// written whole or not at all. Returns the exit status.
int RenderRows(const BatchJob& job, Diagnostics& out);

// "DATA.csv:LINE: row N: " in front of every message about a row.
std::string RowPlace(const BatchJob& job, size_t line, size_t row);

}  // namespace vesk::cli
