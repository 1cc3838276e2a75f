#pragma once
// The subcommands of `vesk`; each takes its arguments from its own name on
// and returns the exit status. With `fonts`, what they draw waits for that
// reading of the font configuration only where it first needs fonts; all
// their documents share the process's `memory`.
#include <QStringList>
#include <memory>

#include "cli/Console.h"
#include "cli/FontReading.h"
#include "cli/Usage.h"
#include "raster/MemoryBudget.h"

namespace vesk::cli {

extern const CommandSpec kRunSpec;
extern const CommandSpec kDescribeSpec;
extern const CommandSpec kExportSpec;
extern const CommandSpec kBatchSpec;
extern const CommandSpec kFontsSpec;

int RunScript(const QStringList& args, Diagnostics& out, const FontReading* fonts,
              const std::shared_ptr<MemoryBudget>& memory);
int DescribeProject(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                    const std::shared_ptr<MemoryBudget>& memory);
int ExportProject(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                  const std::shared_ptr<MemoryBudget>& memory);
int ListFonts(const QStringList& args, Diagnostics& out, const FontReading* fonts,
              const std::shared_ptr<MemoryBudget>& memory);
int RenderBatch(const QStringList& args, Diagnostics& out, const FontReading* fonts,
                const std::shared_ptr<MemoryBudget>& memory);

}  // namespace vesk::cli
