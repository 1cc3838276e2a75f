#pragma once
// The subcommands of `vesk`; each takes its arguments from its own name on
// and returns the exit status.
#include <QStringList>

#include "cli/Console.h"
#include "cli/Usage.h"

namespace vesk::cli {

extern const CommandSpec kRunSpec;
extern const CommandSpec kDescribeSpec;
extern const CommandSpec kExportSpec;
extern const CommandSpec kBatchSpec;

int RunScript(const QStringList& args, Diagnostics& out);
int DescribeProject(const QStringList& args, Diagnostics& out);
int ExportProject(const QStringList& args, Diagnostics& out);
int RenderBatch(const QStringList& args, Diagnostics& out);

}  // namespace vesk::cli
