#pragma once
// How the editor presents itself to the desktop: its names, its icon, the
// project files it opens when dropped, and the user guide Help opens.
#include <QString>
#include <QStringList>

class QIcon;

namespace vesk {

// The application name (X window class, settings and data folder) and the
// desktop entry's id (share/applications/<id>.desktop).
inline constexpr const char* kApplicationName = "vesk-editor";
inline constexpr const char* kDesktopId = "org.example.vesk.Editor";

// The application icon at every size it is drawn in.
QIcon ApplicationIcon();
// Sets the application name, the desktop entry and the icon every window shows.
void SetApplicationIdentity();

// Whether `path` is a project the editor opens: a ".vesk" file (letter case
// ignored), a package (whatever its name) or a plain text project.
bool IsProjectFile(const QString& path);

// The project a command-line argument names: as the editor has always
// read it (".vesk" added unless the name holds "vesk"), or, when that is no
// file but the argument itself is one, the argument: a renamed project
// opened from a file manager.
QString ProjectPathFor(const QString& argument);

// Where the user guide may be, in lookup order: installed beside the
// program's prefix (`appFolder`/../share/doc/vesk-editor, the build tree
// too), then in the system data folders.
QStringList UserGuideCandidates(const QString& appFolder);
// The first candidate that exists; empty when there is none.
QString FindUserGuide(const QString& appFolder);

}  // namespace vesk
