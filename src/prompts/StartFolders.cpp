/*
 * Picks and remembers the folders that file dialogs open in, keeping one last folder per file kind
 * in the editor's settings. StartFolder reads the stored folder and passes it, with the platform's
 * standard folders, to ChooseStartFolder. RememberFolder writes the folder of a chosen file back.
 */
#include "prompts/StartFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "prompts/Settings.h"

namespace vesk {

namespace {

QString SettingsKey(FileKind kind) {
    // Every kind other than Project shares the pictures key.
    return kind == FileKind::Project ? QStringLiteral("Folders/Projects") : QStringLiteral("Folders/Pictures");
}

}  // namespace

QString ChooseStartFolder(const QString& projectFile, const QString& lastUsed, const QStringList& fallbacks) {
    QStringList candidates;
    if (!projectFile.isEmpty()) candidates << QFileInfo(projectFile).absolutePath();
    candidates << lastUsed << fallbacks;
    for (const QString& folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::homePath();
}

QString StartFolder(FileKind kind, const std::string& projectFile) {
    const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QStringList fallbacks =
        kind == FileKind::Project ? QStringList{documents, pictures} : QStringList{pictures, documents};
    return ChooseStartFolder(QString::fromStdString(projectFile), settings.value(SettingsKey(kind)).toString(),
                             fallbacks);
}

void RememberFolder(FileKind kind, const QString& chosenFile) {
    // Nothing is stored for an empty name.
    if (chosenFile.isEmpty()) return;
    QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
    settings.setValue(SettingsKey(kind), QFileInfo(chosenFile).absolutePath());
}

}  // namespace vesk
