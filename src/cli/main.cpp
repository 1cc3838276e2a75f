// vesk: the editor's engine without a window, for scripts and bulk rendering.
#include <fcntl.h>
#include <unistd.h>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "Version.h"
#include "cli/CommandThread.h"
#include "cli/Subcommands.h"

namespace {

using namespace vesk::cli;

const std::vector<const CommandSpec*> kCommands{&kRunSpec, &kDescribeSpec, &kExportSpec, &kBatchSpec, &kFontsSpec};

int ShortUsage(const std::string& message) {
    std::cerr << "vesk: " << message << "\nusage: vesk run|describe|export|batch|fonts [options] ARGUMENTS\n"
              << "try 'vesk --help'\n";
    return kBadUsage;
}

// vesk help [COMMAND]
int Help(const QStringList& args) {
    if (args.size() < 2) {
        std::cout << ToolHelp(kCommands);
        return kExact;
    }
    for (const CommandSpec* c : kCommands)
        if (args[1].toStdString() == c->Name && args.size() == 2) {
            std::cout << HelpText(*c);
            return kExact;
        }
    return ShortUsage("no help for " + args.mid(1).join(' ').toStdString());
}

// What needs no engine: help and the version, answered before Qt starts.
std::optional<int> AnswerAtOnce(const QStringList& args) {
    if (args.isEmpty()) return ShortUsage("no command");
    const QString command = args.first();
    if (command == "--help" || command == "-h" || command == "help") return Help(args);
    if (command == "--version" || command == "-v") {
        if (args.size() > 1) return ShortUsage("--version takes no arguments");
        std::cout << "vesk " << vesk::kVersion << '\n';
        return kExact;
    }
    return std::nullopt;
}

int RunCommand(const QStringList& args, const FontReading& fonts, const std::shared_ptr<vesk::MemoryBudget>& memory) {
    const QString command = args.first();
    Diagnostics out;
    if (command == "run") return RunScript(args, out, &fonts, memory);
    if (command == "describe") return DescribeProject(args, out, &fonts, memory);
    if (command == "export") return ExportProject(args, out, &fonts, memory);
    if (command == "batch") return RenderBatch(args, out, &fonts, memory);
    if (command == "fonts") return ListFonts(args, out, &fonts, memory);
    return ShortUsage("unknown command " + command.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    // A standard stream the caller closed would lend its number to the next
    // file opened (a font, a temporary copy), which reading standard input
    // or writing a picture to standard output would then reach: it is
    // opened on /dev/null first, so that it reads as empty and writes nowhere.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
            return kInexact;
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> answer = AnswerAtOnce(args)) return *answer;
    // The memory every document of the command shares, batch rows included.
    std::string wrong;
    const int64_t budget = vesk::MemoryBudgetFromSetting(std::getenv("VESK_MEMORY_BUDGET_MB"), wrong);
    if (!wrong.empty()) return ShortUsage(wrong);
    const auto memory = std::make_shared<vesk::MemoryBudget>(budget);
    // The tool never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own chatter (runtime folders and the like) is not the tool's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    // The command's thread first, so that it is there when Qt has started;
    // then the reading of the system's font configuration, which takes
    // milliseconds: it goes on while Qt starts here and while the command
    // draws what needs no fonts.
    vesk::cli::CommandThread thread;
    vesk::cli::FontReading fonts;
    // Let them start at once: a new thread may otherwise wait for this one's
    // core while another wakes up (3 % of an export, measured).
    std::this_thread::yield();
    QGuiApplication app(argc, argv);
    fonts.QtStarted();
    args = app.arguments();
    args.removeFirst();
    int code = kInexact;
    try {
        code = thread.Run([&args, &fonts, &memory] { return RunCommand(args, fonts, memory); });
    } catch (const std::system_error& e) {
        // What the system refused the command (a thread to start, where none
        // can): said, with status 1, instead of ending the process.
        std::cerr << "vesk: " << e.what() << '\n';
    }
    // Every file of the command is written and closed by now. The process
    // ends without taking Qt's fonts and plug-ins apart again, which the
    // system does anyway and which would cost a few milliseconds of every
    // run; only the standard streams still need their buffers written.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}
