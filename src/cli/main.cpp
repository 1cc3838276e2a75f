// vesk: the editor's engine without a window, for scripts and batch work.
//
//   vesk run [--interactive] [--history] [--describe] [--save OUT.vesk] SCRIPT|-
//   vesk describe PROJECT
//   vesk export [--transparent] PROJECT OUT.jpg|OUT.png
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "document/Commands.h"
#include "document/Describe.h"
#include "document/Project.h"
#include "document/FileIO.h"
#include "document/Tokens.h"
#include "render/ElementPictures.h"
#include "render/Export.h"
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
    // A folder opens as a stream on some systems and simply reads as empty.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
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

void PrintDescription(const Document& doc) {
    std::vector<std::string> lines;
    DescribeDocument(doc, lines);
    PrintLines(lines);
}

int Usage(const QString& message) {
    std::cerr << "vesk: " << message.toStdString() << "\n"
              << "usage: vesk run [--interactive] [--history] [--describe] [--save OUT.vesk] SCRIPT|-\n"
              << "       vesk describe PROJECT\n"
              << "       vesk export [--transparent] PROJECT OUT.jpg|OUT.png\n";
    return 2;
}

int Run(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption interactive("interactive", "Run every line as the editor does (history, repeat rule).");
    const QCommandLineOption history("history", "Print the command history.");
    const QCommandLineOption describe("describe", "Print the document description.");
    const QCommandLineOption save("save", "Save the project package after the script.", "OUT.vesk");
    parser.addOptions({interactive, history, describe, save});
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
    if (parser.isSet(describe)) PrintDescription(engine.doc);
    if (parser.isSet(save) && !SaveProject(engine.doc, parser.value(save).toStdString())) status = 1;
    return status;
}

// Opens a project as the editor does; false (with the reason on stderr) when
// it cannot be read or replayed completely.
bool OpenForTool(Engine& engine, const std::string& path) {
    if (!IsRegularFile(path)) {
        std::cerr << "vesk: no such project: " << path << '\n';
        return false;
    }
    return OpenProjectFile(engine.doc, path) != OpenOutcome::Failed;
}

int Describe(const QStringList& args) {
    if (args.size() != 2) return Usage("describe needs exactly one PROJECT");
    Engine engine;
    if (!OpenForTool(engine, args[1].toStdString())) return 1;
    PrintDescription(engine.doc);
    return 0;
}

bool EndsWith(const QString& text, const char* suffix) { return text.endsWith(QLatin1String(suffix)); }

int Export(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption transparent("transparent", "The elements alone, cropped, on transparency, with an HTML page.");
    parser.addOption(transparent);
    parser.addPositionalArgument("project", "The project to export.");
    parser.addPositionalArgument("out", "OUT.jpg or OUT.png");
    if (!parser.parse(args)) return Usage(parser.errorText());
    const QStringList names = parser.positionalArguments();
    if (names.size() != 2) return Usage("export needs a PROJECT and an OUT file");
    const QString out = names[1];
    const bool jpeg = EndsWith(out, ".jpg"), png = EndsWith(out, ".png");
    if (!(png || (jpeg && !parser.isSet(transparent))))
        return Usage(parser.isSet(transparent) ? "the transparent export writes OUT.png" : "OUT must end in .jpg or .png");

    Engine engine;
    if (!OpenForTool(engine, names[0].toStdString())) return 1;
    const std::string path = out.toStdString();
    const ExportResult result = parser.isSet(transparent)
                                    ? ExportTransparentPng(engine.doc, path)
                                    : ExportCanvas(engine.doc, path, jpeg ? CanvasFormat::Jpeg : CanvasFormat::Png);
    if (!result) {
        std::cerr << "vesk: " << result.Error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own chatter (runtime folders and the like) is not the tool's output.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() < 2) return Usage("no subcommand");
    const QString command = args.takeAt(1);
    if (command == "run") return Run(args);
    if (command == "describe") return Describe(args);
    if (command == "export") return Export(args);
    return Usage("unknown subcommand " + command);
}
