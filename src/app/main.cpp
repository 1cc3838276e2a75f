// vesk-editor: the editor window. One optional argument: a project to open.
#include <QApplication>

#include "editor/MainUnit.h"
#include "editor/Prompts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vesk Editor"));
    vesk::QtPrompts prompts;
    const QStringList args = QApplication::arguments();
    vesk::TMainForm window(prompts, QApplication::applicationFilePath(), args.size() > 1 ? args[1] : QString());
    window.show();
    return QApplication::exec();
}
