// vesk batch: the arguments, and the checks made before anything is rendered.
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "cli/Batch.h"
#include "cli/Csv.h"
#include "cli/CutTexts.h"
#include "cli/ProjectInput.h"
#include "cli/Subcommands.h"
#include "document/Project.h"
#include "render/Export.h"

namespace vesk::cli {

const CommandSpec kBatchSpec{
    "batch",
    "[--jobs N] [--transparent] [--scale S] [--quality Q] [--rows FIRST-LAST] [--fail-on-overflow] "
    "[--fail-on-missing-glyph] [--keep-going] TEMPLATE DATA.csv OUTPATTERN",
    "Renders TEMPLATE (a project whose command lines hold placeholders {{column}}) once for every row "
    "of DATA.csv (CSV with a header row naming the columns), each row's values written into the "
    "placeholders (a value's line breaks are taken only in the text of a box text, as its line breaks). "
    "OUTPATTERN names each output with {column} fields and {row} (the row's number from "
    "1, zero-padded), for example out/{row}-{name}.png; its extension (.png, .jpg, .jpeg, .webp) "
    "chooses the format and missing "
    "folders are created. A row that fails is reported as DATA.csv:LINE: and the other rows are still "
    "rendered.",
    {
        {{"j", "jobs"}, "N", "render N rows at a time (default: one for each processor core)"},
        {{"transparent"},
         {},
         "the elements alone, cropped, on transparency, each with its HTML page (PNG or "
         "lossless WebP)"},
        ScaleOption(),
        QualityOption(),
        {{"rows"},
         "FIRST-LAST",
         "render only rows FIRST to LAST (FIRST- : to the end), to split a large "
         "job over machines; {row} keeps its number"},
        FailOnOverflowOption("its row"),
        MissingGlyphOption(),
        {{"keep-going"},
         {},
         "write a row's output even when its project dropped or abandoned lines (the "
         "status stays 1)"},
    },
    3,
    3,
};

namespace {

// Turns a path into an absolute, normalised one so that two spellings of the same file compare
// equal. `weakly_canonical` resolves the part that exists and keeps the rest, so outputs not yet
// written still get a comparable path. Errors land in `ec` and are not checked.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return full.lexically_normal().string();
}

// "A-B", "A-" or "A".
bool ParseRows(const std::string& text, size_t& first, size_t& last) {
    // Examples: "3-7" gives 3 and 7, "5-" gives 5 and SIZE_MAX, "4" gives 4 and 4. "0", "-5",
    // "7-3" and "3-x" are refused. The 18-digit cap keeps `stoull` below 10^18, and the digit-only
    // check keeps signs and spaces out.
    const size_t dash = text.find('-');
    auto number = [](const std::string& s, size_t& v) {
        if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        v = std::stoull(s);
        return v > 0;
    };
    // The comma expression sets `last` only after `first` has parsed.
    if (dash == std::string::npos) return number(text, first) && (last = first, true);
    if (!number(text.substr(0, dash), first)) return false;
    if (dash + 1 == text.size()) return (last = SIZE_MAX, true);
    return number(text.substr(dash + 1), last) && last >= first;
}

// The header, then the number of rows; false (reported) when the file has no header.
bool ReadHeader(BatchJob& job, Diagnostics& out) {
    // Opened in binary so the CSV reader sees the file's own line endings.
    std::ifstream in(job.DataPath, std::ios::binary);
    if (!in) {
        out.Print(job.DataPath + ": cannot read the data file");
        return false;
    }
    CsvReader reader(in);
    CsvReader::Record record;
    // Fails only when the file holds no record at all.
    if (!reader.Next(record)) {
        out.Print(job.DataPath + ": the data file has no header row");
        return false;
    }
    if (!record.Error.empty()) {
        out.Print(Location(job.DataPath, record.Line) + record.Error);
        return false;
    }
    job.Header = Columns(record.Fields);
    if (const auto twice = job.Header.Repeated()) {
        out.Print(Location(job.DataPath, record.Line) + "the column \"" + *twice + "\" is named twice");
        return false;
    }
    while (reader.Next(record)) ++job.RowCount;
    return true;
}

// Calls `visit(row, line, name)` for every row of the slice whose output name can be made.
template <typename Visit>
void ForEachNamedRow(const BatchJob& job, Visit visit) {
    // The file is opened anew on each call; OutputsAreDistinct calls this twice.
    std::ifstream in(job.DataPath, std::ios::binary);
    CsvReader reader(in);
    CsvReader::Record record;
    reader.Next(record);  // the header
    // Rows before First are read but not named, and the loop stops after row Last. With First 3
    // and Last 5, rows 1 and 2 are skipped and rows 3 to 5 are visited.
    for (size_t row = 1; row <= job.Last && reader.Next(record); ++row) {
        std::string error;
        const auto name = row >= job.First ? job.Pattern.Name(row, job.RowCount, record.Fields, error) : std::nullopt;
        // A row whose name fails is skipped here; RenderRow reports it when the row comes up.
        if (name) visit(row, record.Line, *name);  // a name that cannot be made fails its row later
    }
}

// Two rows writing one file, or a row writing over the template or the
// data, stop the job before anything is rendered. Each file is first kept
// as a hash with its row (16 bytes a row, however many rows there are);
// only files whose hashes meet are compared by name, in a second reading.
bool OutputsAreDistinct(const BatchJob& job, Diagnostics& out) {
    const std::string inputs[] = {Canonical(job.TemplatePath), Canonical(job.DataPath)};
    auto filesOf = [&](const std::string& name) {
        std::vector<std::string> files{Canonical(name)};
        // With --transparent each output also writes an HTML page, which must be distinct too.
        if (job.Transparent) files.push_back(Canonical(HtmlPagePath(name)));
        return files;
    };
    const std::hash<std::string> hash;
    bool distinct = true;
    std::vector<std::pair<size_t, size_t>> hashes;  // (hash of a file, row)
    ForEachNamedRow(job, [&](size_t row, size_t line, const std::string& name) {
        for (const std::string& file : filesOf(name)) {
            if (file == inputs[0] || file == inputs[1]) {
                out.Print(RowPlace(job, line, row) + "would write over its input " + name);
                distinct = false;
            }
            // Every file's hash is kept, including files already reported as clashing with an
            // input.
            hashes.emplace_back(hash(file), row);
        }
    });
    // Sorting puts equal hashes side by side. If rows 2 and 9 both name out/a.png, their two pairs
    // meet and that hash goes into `met`.
    std::sort(hashes.begin(), hashes.end());
    std::unordered_set<size_t> met;
    for (size_t i = 1; i < hashes.size(); ++i)
        if (hashes[i].first == hashes[i - 1].first) met.insert(hashes[i].first);
    // Frees the pairs before the second reading, so the job never holds both them and the name
    // map.
    hashes = {};
    if (!met.empty()) {
        // Only files whose hash is in `met` are stored by name, so this map stays small when names
        // seldom clash.
        std::unordered_map<std::string, size_t> written;
        ForEachNamedRow(job, [&](size_t row, size_t line, const std::string& name) {
            for (const std::string& file : filesOf(name)) {
                if (!met.count(hash(file))) continue;
                // The first row to claim a file keeps it, and every later row naming it is
                // reported against that row. Two different names that share a hash are both fresh
                // and pass.
                const auto [it, fresh] = written.emplace(file, row);
                if (fresh) continue;
                out.Print(RowPlace(job, line, row) + "would write " + file + ", as row " + std::to_string(it->second) +
                          " does");
                distinct = false;
            }
        });
    }
    // Printed once, after every clash has been reported.
    if (!distinct) out.Print("vesk: nothing rendered: every row needs a file of its own");
    return distinct;
}

}  // namespace

std::string RowPlace(const BatchJob& job, size_t line, size_t row) {
    return Location(job.DataPath, line) + "row " + std::to_string(row) + ": ";
}

int RenderBatch(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                const std::shared_ptr<MemoryBudget>& memory) {
    // A set Status means parsing ended the command early; it is returned as the exit status.
    const Parsed p = ParseCommand(kBatchSpec, args);
    if (p.Status) return *p.Status;
    BatchJob job;
    job.TemplatePath = p.Arguments[0].toStdString();
    job.DataPath = p.Arguments[1].toStdString();
    const std::string pattern = p.Arguments[2].toStdString();
    job.Transparent = p.IsSet("transparent");
    job.KeepGoing = p.IsSet("keep-going");
    job.FailOnOverflow = p.IsSet(kFailOnOverflow);
    job.FailOnMissingGlyph = p.IsSet(kFailOnMissingGlyph);
    job.Fonts = fonts;
    job.Memory = memory;
    // Defaults to one worker per core as Qt reports it; the max keeps at least one.
    job.Jobs = std::max(1, QThread::idealThreadCount());
    if (p.IsSet("jobs")) {
        bool ok = false;
        // Anything that is not a whole number from 1 to 256 is a usage error.
        job.Jobs = QString::fromStdString(p.Value("jobs")).toInt(&ok);
        if (!ok || job.Jobs < 1 || job.Jobs > 256)
            return UsageError(kBatchSpec, "--jobs takes a number from 1 to 256, not " + p.Value("jobs"));
    }
    // Without --rows the slice keeps BatchJob's defaults, First 1 and Last SIZE_MAX.
    if (p.IsSet("rows") && !ParseRows(p.Value("rows"), job.First, job.Last))
        return UsageError(kBatchSpec,
                          "--rows takes FIRST-LAST, FIRST- or ROW (rows count from 1), not " + p.Value("rows"));
    const auto format = FormatOfName(pattern);
    // "-" is refused because every row needs a file of its own.
    if (pattern == "-" || !format) return UsageError(kBatchSpec, "OUTPATTERN must end in .png, .jpg, .jpeg or .webp");
    job.Format = *format;
    const std::string wrong = ReadExportOptions(p, job.Format, job.Transparent, job.Request);
    if (!wrong.empty()) return UsageError(kBatchSpec, wrong);
    // The data is read by ReadHeader, twice by OutputsAreDistinct and again by the workers, so
    // standard input cannot serve.
    if (job.DataPath == "-") return UsageError(kBatchSpec, "DATA.csv must be a file (it is read more than once)");

    std::string error;
    // Problems with the input files return kInexact; only argument problems are usage errors.
    if (const std::string problem = NotAFile(job.TemplatePath, "template"); !problem.empty()) {
        out.Print(job.TemplatePath + ": " + problem);
        return kInexact;
    }
    if (!job.Template.Read(job.TemplatePath, error)) {
        out.Print("vesk: " + error);
        return kInexact;
    }
    // Read once here; each row's engine reuses them through job.TemplateFonts.
    job.TemplateFonts = PackageFontBlocks(job.TemplatePath);
    if (const std::string problem = NotAFile(job.DataPath, "data file"); !problem.empty()) {
        out.Print(job.DataPath + ": " + problem);
        return kInexact;
    }
    if (!ReadHeader(job, out)) return kInexact;
    // The pattern can only be checked once the header has named the columns its fields may use.
    if (!job.Pattern.Parse(pattern, job.Header, error)) return UsageError(kBatchSpec, error);
    // Every check above finishes before any row is rendered, so a clash leaves no files written.
    if (!OutputsAreDistinct(job, out)) return kInexact;
    return RenderRows(job, out);
}

}  // namespace vesk::cli
