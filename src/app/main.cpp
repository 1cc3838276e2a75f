// vesk-editor: the editor window.
//
//   vesk-editor [PROJECT]        opens PROJECT (also "-- -name.vesk")
//   vesk-editor --help | --version
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Version.h"
#include "editor/Desktop.h"
#include "editor/MainUnit.h"
#include "prompts/Prompts.h"

namespace {

void Describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Vesk Editor: composes one picture from pictures, text and shapes."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("The project to open (.vesk, or a plain text project). "
                                                "Give a name that starts with \"-\" after \"--\"."),
                                 QStringLiteral("[project]"));
}

void Print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

// Answers --help and --version, which need no display, before the window
// system starts. Returns the exit status when the run ends here.
std::optional<int> AnswerWithoutWindows(int argc, char** argv) {
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    Describe(parser);
    // Options of the window system (-platform, -style, ...) fail here and
    // are taken care of once QApplication has removed them.
    if (!parser.parse(QCoreApplication::arguments())) return std::nullopt;
    if (parser.isSet(QStringLiteral("help"))) {
        Print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        Print(stdout, QStringLiteral("vesk-editor %1\n").arg(QString::fromLatin1(vesk::kVersion)));
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QString::fromLatin1(vesk::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(vesk::kVersion));
    if (const auto status = AnswerWithoutWindows(argc, argv)) return *status;

    QApplication app(argc, argv);
    vesk::SetApplicationIdentity();
    QCommandLineParser parser;
    Describe(parser);
    if (!parser.parse(QApplication::arguments())) {
        Print(stderr, QStringLiteral("vesk-editor: %1\nTry 'vesk-editor --help'.\n").arg(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help-all"))) parser.process(app);  // prints with the Qt options and exits
    const QStringList projects = parser.positionalArguments();
    if (projects.size() > 1) {
        Print(stderr, QStringLiteral("vesk-editor: one project at most, not %1.\n").arg(projects.size()));
        return 2;
    }
    // The memory the pictures of the window's documents (and its exports) share.
    std::string wrong;
    const int64_t budget = vesk::MemoryBudgetFromSetting(std::getenv("VESK_MEMORY_BUDGET_MB"), wrong);
    if (!wrong.empty()) {
        Print(stderr, QStringLiteral("vesk-editor: %1\n").arg(QString::fromStdString(wrong)));
        return 2;
    }
    vesk::QtPrompts prompts;
    vesk::TMainForm window(prompts, QApplication::applicationFilePath(), projects.value(0),
                           std::make_shared<vesk::MemoryBudget>(budget));
    window.show();
    return QApplication::exec();
}
