#pragma once
// The subcommands of `vesk`; each takes its arguments from its own name on
// and returns the exit status. With `fonts`, what they draw waits for that
// reading of the font configuration only where it first needs fonts.
#include <QStringList>

#include "cli/Console.h"
#include "cli/FontReading.h"
#include "cli/Usage.h"

namespace vesk::cli {

extern const CommandSpec kRunSpec;
extern const CommandSpec kDescribeSpec;
extern const CommandSpec kExportSpec;
extern const CommandSpec kBatchSpec;

int RunScript(const QStringList& args, Diagnostics& out, const FontReading* fonts);
int DescribeProject(const QStringList& args, Diagnostics& out, const FontReading* fonts);
int ExportProject(const QStringList& args, Diagnostics& out, const FontReading* fonts);
int RenderBatch(const QStringList& args, Diagnostics& out, const FontReading* fonts);

}  // namespace vesk::cli
