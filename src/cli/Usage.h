#pragma once
// Each subcommand's options and help from one table, and the parsing every
// subcommand shares: --help, unknown options, missing arguments.
#include <QCommandLineParser>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vesk::cli {

// Exit statuses of every subcommand.
inline constexpr int kExact = 0;     // the result is exactly what the input describes
inline constexpr int kInexact = 1;   // it is not: a line abandoned or dropped, a picture or a write missing
inline constexpr int kBadUsage = 2;  // unknown option, missing or malformed argument

struct OptionSpec {
    QStringList Names;
    QString ValueName;  // empty for a switch
    QString Help;
};

struct CommandSpec {
    std::string Name;      // "export"
    std::string Synopsis;  // the arguments after the name
    std::string Summary;   // one paragraph
    std::vector<OptionSpec> Options;
    int MinArguments = 0;
    int MaxArguments = 0;
};

// The parsed command line of a subcommand; `Status` is set when the
// subcommand must end at once (help printed: 0; bad usage reported: 2).
struct Parsed {
    std::unique_ptr<QCommandLineParser> Parser;
    QStringList Arguments;
    std::optional<int> Status;
    bool IsSet(const char* name) const { return Parser->isSet(QString::fromLatin1(name)); }
    std::string Value(const char* name) const { return Parser->value(QString::fromLatin1(name)).toStdString(); }
};

// --fail-on-missing-glyph: run, export and batch report a character no font
// here has as a warning, which leaves the status 0; with it, the warning is
// a problem like any other.
inline constexpr const char* kFailOnMissingGlyph = "fail-on-missing-glyph";
OptionSpec MissingGlyphOption();

// `args` starts with the subcommand's name.
Parsed ParseCommand(const CommandSpec& command, const QStringList& args);

// "usage: vesk NAME SYNOPSIS" and "try 'vesk NAME --help'" on standard error
// after the message; returns 2.
int UsageError(const CommandSpec& command, const std::string& message);

std::string HelpText(const CommandSpec& command);
// The whole tool's help (vesk --help, vesk help).
std::string ToolHelp(const std::vector<const CommandSpec*>& commands);

}  // namespace vesk::cli
