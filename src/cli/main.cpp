// vesk: the editor's engine without a window, for scripts and batch work.
//
//   vesk run [--interactive] [--history] [--describe] SCRIPT|-
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Tokens.h"
#include "render/ElementPictures.h"
#include "render/QtPictureCodec.h"

namespace {

using namespace vesk;

class ConsoleHost : public DocumentHost {
public:
    void ShowMessage(const std::string& text) override { std::cerr << "vesk: " << text << '\n'; }
};

// The engine with the real picture codec and renderer.
struct Engine {
    QtPictureCodec codec;
    QtElementRenderer renderer;
    ConsoleHost host;
    Document doc{Services{codec, renderer, host}};

    Engine() {
        InitializeDocument(doc);
        doc.CanvasRect = TRect{0, 0, 750, 175};
    }
};

bool ReadText(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

void PrintLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::cout << line << '\n';
}

int Usage(const QString& message) {
    std::cerr << "vesk: " << message.toStdString() << "\n"
              << "usage: vesk run [--interactive] [--history] [--describe] SCRIPT|-\n";
    return 2;
}

int Run(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption interactive("interactive", "Run every line as the editor does (history, repeat rule).");
    const QCommandLineOption history("history", "Print the command history.");
    const QCommandLineOption describe("describe", "Print the document description.");
    parser.addOptions({interactive, history, describe});
    parser.addPositionalArgument("script", "Command lines, or - for standard input.");
    if (!parser.parse(args)) return Usage(parser.errorText());
    if (parser.positionalArguments().size() != 1) return Usage("run needs exactly one SCRIPT");

    const std::string script = parser.positionalArguments().first().toStdString();
    std::string text;
    if (!ReadText(script, text)) {
        std::cerr << "vesk: cannot read " << script << '\n';
        return 1;
    }
    Engine engine;
    int status = 0;
    for (const std::string& line : SplitLines(text)) {
        if (parser.isSet(interactive)) {
            RunCommand(engine.doc, line, true);
        } else if (ExecuteCommand(engine.doc, line, false) == CommandResult::Abandoned) {
            status = 1;
            break;
        }
    }
    if (parser.isSet(history)) PrintLines(engine.doc.History);
    if (parser.isSet(describe)) {
        std::vector<std::string> lines;
        DescribeDocument(engine.doc, lines);
        PrintLines(lines);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 2) return Usage("no subcommand");
    const QString command = args.takeAt(1);
    if (command == "run") return Run(args);
    return Usage("unknown subcommand " + command);
}
