/*
 * Gives the editor its desktop identity and decides which files count as projects and where the
 * user guide lives. IsProjectFile accepts a file by its suffix first and otherwise reads the start
 * of it, matching the package signature or the plain text prefix. UserGuideCandidates lists the
 * path beside the program's prefix before the system data folders, and FindUserGuide returns the
 * first of these that exists.
 */
#include "editor/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>

#include "document/Project.h"

namespace vesk {

namespace {

constexpr const char* kGuide = "doc/vesk-editor/user-guide.md";
// The first bytes of a package and of a plain text project.
constexpr const char kPackageSignature[] = "VESK project    ";
constexpr const char kPlainSignature[] = "canvas";

}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/vesk-editor-%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    QGuiApplication::setWindowIcon(ApplicationIcon());
}

bool IsProjectFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    if (info.suffix().compare(QStringLiteral("vesk"), Qt::CaseInsensitive) == 0) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Reads the signature's length without its closing NUL; a shorter file cannot match the
    // package but can still start with the plain text word.
    const QByteArray head = file.read(sizeof kPackageSignature - 1);
    return head == kPackageSignature || head.startsWith(kPlainSignature);
}

QString ProjectPathFor(const QString& argument) {
    const QString path = QString::fromStdString(ProjectPathFromArgument(argument.toStdString()));
    // The argument is used only when the derived path is not a file and the argument itself is
    // one; otherwise the derived path is returned even if it does not exist.
    return !QFileInfo(path).isFile() && QFileInfo(argument).isFile() ? argument : path;
}

QStringList UserGuideCandidates(const QString& appFolder) {
    QStringList candidates{QDir::cleanPath(appFolder + QStringLiteral("/../share/") + QLatin1String(kGuide))};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir::cleanPath(data + QLatin1Char('/') + QLatin1String(kGuide));
    // Keeps the first copy of any repeat, so the lookup order holds.
    candidates.removeDuplicates();
    return candidates;
}

QString FindUserGuide(const QString& appFolder) {
    for (const QString& candidate : UserGuideCandidates(appFolder))
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

}  // namespace vesk
