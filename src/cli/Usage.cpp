/*
 * Parses each subcommand's command line and builds the help texts, all from the CommandSpec
 * tables. ParseCommand registers -h/--help and every OptionSpec with a QCommandLineParser, then
 * reports a usage error, prints help, or checks the number of positional arguments; Parsed keeps
 * the parser so the subcommand can read its options afterwards. HelpText lays options out with the
 * help starting at column 24 and wrapped at 79; ToolHelp lists each command's synopsis and adds
 * the shared exit status and environment notes.
 */
#include "cli/Usage.h"

#include <iostream>

namespace vesk::cli {

namespace {

const char* const kStatusHelp =
    "exit status:\n"
    "  0  the result is exactly what the input describes\n"
    "  1  it is not: a line abandoned, lines dropped while opening, a picture\n"
    "     that could not be read, a failed write, a box text cut with\n"
    "     --fail-on-overflow (nothing is written then, unless --keep-going)\n"
    "  2  bad usage: unknown option, missing or malformed argument\n";

// One dash for a one-letter name, two otherwise, then the value name: Names {"o", "output"} with
// ValueName FILE give "-o, --output FILE".
std::string OptionColumn(const OptionSpec& o) {
    std::string text;
    for (const QString& name : o.Names) {
        if (!text.empty()) text += ", ";
        text += name.size() == 1 ? "-" : "--";
        text += name.toStdString();
    }
    if (!o.ValueName.isEmpty()) {
        text += ' ';
        text += o.ValueName.toStdString();
    }
    return text;
}

// Greedy wrapping on single spaces: a word moves to a new line when indent, line, a space and the
// word together pass `width`. Only continuation lines get the indent; the caller places the first.
// A word longer than the width stays whole on its own line. The loop runs while start <= size so
// the last word, or an empty text, is taken once; after it start becomes size + 1.
std::string Wrapped(const std::string& text, size_t indent, size_t width = 79) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

}  // namespace

OptionSpec MissingGlyphOption() {
    // No value name, so the option is a switch.
    return {{QString::fromLatin1(kFailOnMissingGlyph)},
            {},
            "a character no font here has (drawn as an empty box) makes the status 1, as a "
            "problem does; without it the warning leaves the status 0"};
}

Parsed ParseCommand(const CommandSpec& command, const QStringList& args) {
    Parsed p;
    // The parser lives on the heap inside Parsed, so IsSet and Value still work after this
    // returns.
    p.Parser = std::make_unique<QCommandLineParser>();
    QCommandLineParser& parser = *p.Parser;
    // A single-dash word such as -help is read as one long option, not as the letters h, e, l, p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({"h", "help"}, "print this help"));
    for (const OptionSpec& o : command.Options) parser.addOption(QCommandLineOption(o.Names, o.Help, o.ValueName));
    // QCommandLineParser::parse takes the first element as the program's name, so the subcommand's
    // name is skipped; it fails on an unknown option or a missing value.
    if (!parser.parse(args)) {
        p.Status = UsageError(command, parser.errorText().toStdString());
        return p;
    }
    // Help is answered before the argument count is checked: "vesk export --help" with no
    // arguments prints help and gives 0.
    if (parser.isSet("help")) {
        std::cout << HelpText(command);
        p.Status = kExact;
        return p;
    }
    p.Arguments = parser.positionalArguments();
    const int n = int(p.Arguments.size());
    // Status stays empty only when the count lies within MinArguments..MaxArguments.
    if (n < command.MinArguments)
        p.Status = UsageError(command, "missing arguments");
    else if (n > command.MaxArguments)
        p.Status = UsageError(command, "too many arguments");
    return p;
}

int UsageError(const CommandSpec& command, const std::string& message) {
    std::cerr << "vesk " << command.Name << ": " << message << "\n"
              << "usage: vesk " << command.Name << " " << command.Synopsis << "\n"
              << "try 'vesk " << command.Name << " --help'\n";
    return kBadUsage;
}

std::string HelpText(const CommandSpec& command) {
    std::string text = "usage: vesk " + command.Name + " " + command.Synopsis + "\n\n";
    text += Wrapped(command.Summary, 0) + "\n\noptions:\n";
    std::vector<std::pair<std::string, std::string>> rows{{"-h, --help", "print this help"}};
    for (const OptionSpec& o : command.Options) rows.emplace_back(OptionColumn(o), o.Help.toStdString());
    for (const auto& [column, help] : rows) {
        const std::string left = "  " + column;
        // A left column shorter than 24 is padded to 24 ("  -o, --output FILE", 19 characters,
        // gets 5 spaces); a longer one puts the help on the next line, indented 24.
        text += left.size() < 24 ? left + std::string(24 - left.size(), ' ') : left + "\n" + std::string(24, ' ');
        text += Wrapped(help, 24) + "\n";
    }
    return text + "\n" + kStatusHelp;
}

std::string ToolHelp(const std::vector<const CommandSpec*>& commands) {
    std::string text =
        "usage: vesk COMMAND [options] ARGUMENTS\n\n"
        "vesk is Vesk Editor's engine without a window: it runs command scripts,\n"
        "renders projects to JPEG, PNG or WebP and renders one template for every row\n"
        "of a CSV file.\n\ncommands:\n";
    // The list follows the order of `commands`.
    for (const CommandSpec* c : commands) text += "  vesk " + c->Name + " " + c->Synopsis + "\n";
    text +=
        "  vesk help [COMMAND]\n\n"
        "options:\n"
        "  -h, --help            print this help (COMMAND --help: the command's)\n"
        "  -v, --version         print the version\n\n";
    text += kStatusHelp;
    text +=
        "\nenvironment:\n"
        "  VESK_MEMORY_BUDGET_MB  the memory in MiB the pictures of every document of\n"
        "                         the command may take together, batch rows included\n"
        "                         (default: the smaller of 4096 and half the memory)\n";
    return text + "\nThe command language and every option: docs/COMMANDS.md, man vesk.\n";
}

}  // namespace vesk::cli
