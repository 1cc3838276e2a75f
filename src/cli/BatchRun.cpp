// vesk batch: the rows, rendered in parallel. Each worker has its own
// document, codec and renderer; the data file is read one record at a time,
// so memory grows with the workers, not with the rows.
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "cli/Batch.h"
#include "cli/Csv.h"
#include "cli/Engine.h"
#include "cli/Usage.h"
#include "document/FileIO.h"

namespace vesk::cli {

namespace {

// Hands out the rows of the slice, one at a time, to the workers.
class RowSource {
public:
    explicit RowSource(const BatchJob& job) : job_(job), in_(job.DataPath, std::ios::binary), reader_(in_) {
        CsvReader::Record header;
        reader_.Next(header);
    }
    // The next row of the slice and its number; false when none is left.
    bool Next(CsvReader::Record& record, size_t& row) {
        std::lock_guard lock(mutex_);
        while (row_ < job_.Last && reader_.Next(record)) {
            row = ++row_;
            if (row >= job_.First) return true;
        }
        return false;
    }

private:
    const BatchJob& job_;
    std::mutex mutex_;
    std::ifstream in_;
    CsvReader reader_;
    size_t row_ = 0;
};

struct Tally {
    std::atomic<size_t> Rendered{0}, Failed{0};
    size_t Total = 0;
    std::string Text() const {
        return std::to_string(Rendered) + "/" + std::to_string(Total) + " rendered, " + std::to_string(Failed) +
               " failed";
    }
};

// What rendering a row came to: its messages, each line starting with the
// row's place, and whether it failed (warnings alone do not fail it).
struct RowOutcome {
    std::string Messages;
    bool Failed = false;
};

// Every message of the row carries the row's place in the data file.
std::string Located(const std::string& place, const std::string& messages) {
    std::string located;
    size_t at = 0;
    while (at < messages.size()) {
        const size_t end = messages.find('\n', at);
        located += place + messages.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return located;
}

// One row: fill the template, open it as `vesk export` opens a project,
// render as `request` says. A row refused memory while other rows held it
// may have fit alone: it is not written, and `again` says to render it once
// the others are done.
RowOutcome RenderRow(const BatchJob& job, const ExportRequest& request, const CsvReader::Record& record, size_t row,
                     const std::string& scratch, Diagnostics& out, bool& again) {
    const std::string place = RowPlace(job, record.Line, row);
    if (!record.Error.empty()) return {place + record.Error + "\n", true};
    if (record.Fields.size() != job.Header.Count())
        return {place + "the row has " + std::to_string(record.Fields.size()) + " fields, the header names " +
                    std::to_string(job.Header.Count()) + "\n",
                true};
    std::string error;
    const auto name = job.Pattern.Name(row, job.RowCount, record.Fields, error);
    if (!name) return {place + error + "\n", true};
    FillError fill;
    const auto project = job.Template.ForRow(job.Header, record.Fields, fill);
    if (!project) return {place + Location(job.TemplatePath, fill.Line) + fill.Message + "\n", true};
    // A scratch file, made anew for each row (never replacing one, so
    // never flushed to the disk).
    std::error_code gone;
    std::filesystem::remove(scratch, gone);
    if (!WriteFileAtomically(scratch, *project, error, Keeping::Output)) return {place + error + "\n", true};

    Engine engine(out, job.Fonts, job.Memory, true);
    engine.renderer.ShareFontFiles(job.FontFiles);
    engine.doc.KnownFontBlocks = job.TemplateFonts;
    std::string messages;
    engine.host.Collect = &messages;
    engine.host.WarningsFail = job.FailOnMissingGlyph;
    bool exact = OpenForTool(engine, scratch, job.TemplatePath);
    const auto crowded = [&engine, &again] { return again = engine.renderer.Memory().RefusedBesideOthers(); };
    if (crowded()) return {};
    const bool cut = ReportCutTexts(engine.doc, engine.layouts, engine.host, job.FailOnOverflow) > 0;
    exact = exact && !(cut && job.FailOnOverflow);
    if (exact || job.KeepGoing) {
        std::error_code ec;
        const auto folder = std::filesystem::path(*name).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        error = WriteExport(engine.doc, *name, request);
        if (crowded()) return {};
        if (!error.empty()) messages += error + "\n";
    } else {
        messages += *name + " not written (--keep-going writes it anyway)\n";
    }
    return {Located(place, messages), !exact || engine.host.Problems > 0 || !error.empty()};
}

}  // namespace

int RenderRows(const BatchJob& job, Diagnostics& out) {
    Tally tally;
    if (job.First <= job.RowCount) tally.Total = std::min(job.Last, job.RowCount) - job.First + 1;
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        out.Print("vesk: cannot make a temporary folder: " + scratch.errorString().toStdString());
        return kInexact;
    }
    RowSource rows(job);
    const int workers = int(std::min<size_t>(size_t(job.Jobs), std::max<size_t>(tally.Total, 1)));
    // Rows side by side keep the cores busy: each compresses its PNG alone.
    ExportRequest request = job.Request;
    if (workers > 1) request.PngThreads = 1;
    // Rows that did not get the memory they asked for while other rows held
    // it, rendered one at a time once every worker is done.
    std::mutex crowdedMutex;
    std::vector<std::pair<CsvReader::Record, size_t>> crowded;
    const auto render = [&](const CsvReader::Record& record, size_t row, const std::string& file, bool alone) {
        bool again = false;
        RowOutcome outcome = RenderRow(job, request, record, row, file, out, again);
        if (again && !alone) {
            std::lock_guard lock(crowdedMutex);
            crowded.emplace_back(record, row);
            return;
        }
        if (!outcome.Messages.empty()) {
            outcome.Messages.pop_back();
            out.Print(outcome.Messages);
        }
        ++(outcome.Failed ? tally.Failed : tally.Rendered);
        out.Progress(tally.Text());
    };
    auto work = [&](int worker) {
        const std::string file = scratch.filePath(QString("row-%1.vesk").arg(worker)).toStdString();
        CsvReader::Record record;
        size_t row = 0;
        while (rows.Next(record, row)) render(record, row, file, false);
    };
    std::vector<std::thread> threads;
    try {
        for (int w = 1; w < workers; ++w) threads.emplace_back(work, w);
    } catch (const std::system_error&) {
        // Fewer threads to be had: the workers started take every row.
    }
    work(0);
    for (std::thread& t : threads) t.join();
    for (const auto& [record, row] : crowded) render(record, row, scratch.filePath("row-0.vesk").toStdString(), true);
    out.EndProgress();
    out.Print("vesk: " + tally.Text());
    return tally.Failed > 0 ? kInexact : kExact;
}

}  // namespace vesk::cli
