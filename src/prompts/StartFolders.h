#pragma once
// Where the file dialogs start: the current project's folder, else the last
// folder used for that kind of file (remembered across runs), else the
// user's Pictures or Documents folder, else the home folder. Never the
// program's own folder: installed, it is not writable.
#include <QString>
#include <QStringList>
#include <string>

namespace vesk {

// Projects (Existing Project, Save as...) and pictures (From Computer, Export).
enum class FileKind { Project, Picture };

// The first of: the folder of `projectFile` (when given), `lastUsed`, each
// of `fallbacks`, that exists as a folder; else the home folder.
QString ChooseStartFolder(const QString& projectFile, const QString& lastUsed, const QStringList& fallbacks);

// The start folder of a dialog for `kind`, with the last folder from the settings.
QString StartFolder(FileKind kind, const std::string& projectFile);
// Remembers the folder of a file the user chose in a dialog for `kind`.
void RememberFolder(FileKind kind, const QString& chosenFile);

}  // namespace vesk
