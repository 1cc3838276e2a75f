#pragma once
// The picture library on disk and the arithmetic of its thumbnail grid:
// which entries are categories and pictures, the size a picture is shown
// at, its caption, and where each thumbnail frame goes.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace vesk {

// The name of the editor's folder in the data folders.
inline constexpr const char* kDataFolderName = "vesk-editor";

// The picture library folders in lookup order, each ending with "/": the
// user's data folder (~/.local/share/vesk-editor/Library), the system data
// folders, the data folder of the prefix the program is installed in
// (`appFolder`/../share/vesk-editor/Library), then `appFolder`/Library (the
// build tree). Folders that do not exist are listed too; they add nothing.
QStringList LibraryFolders(const QString& appFolder);

// An entry of the merged library: its name and the full path of the first
// library folder that has it.
struct LibraryEntry {
    QString Name;
    QString Path;
};
// The entries of `sub` (empty: the library folders themselves) across
// `folders`, as ListFolder lists them: entries of the same name merge and the
// earlier folder wins, so a user's category adds to the system one and the
// user's picture replaces a system picture of the same name. Name order,
// letter case ignored.
std::vector<LibraryEntry> ListLibrary(const QStringList& folders, const QString& sub, bool allEntries);

// Appends the names of the entries of `folder` (hidden and system entries
// included, never "." and ".."): all of them when `allEntries`, else only
// those whose lower-case name contains ".jp", ".png", ".gif" or ".svg". Names come
// in name order, letter case ignored. A missing folder or a plain file
// adds nothing.
void ListFolder(const QString& folder, QStringList& list, bool allEntries);

// Whether a listed picture name is one that gets a thumbnail (".jpg",
// ".jpeg", ".png", ".webp" or ".svg" in its lower-case name); GIFs and the like are listed
// but skipped.
bool GetsThumbnail(const QString& name);

// How a picture of pw x ph is shown on a canvas `canvasHeight` high: at its
// own size when shorter than the canvas, else stretched to the canvas
// height with the width in proportion (rounded to nearest, halves to even,
// at least 1). A canvas without height scales nothing.
struct ThumbnailSize {
    int Width = 0;
    int Height = 0;
    bool Stretched = false;
};
ThumbnailSize ShownSize(int pw, int ph, int canvasHeight);

// "name [pw x ph]", or "name [pw x ph] => [w x h]" when stretched; name is
// the file name without its last extension.
QString ThumbnailCaption(const QString& fileName, int pw, int ph, const ThumbnailSize& shown);
// The caption of a slot whose picture cannot be read.
QString UnreadableCaption(const QString& fileName);

// Places the thumbnail frames row by row, left to right, starting a new row
// when a frame would come within 20 pixels of the window's right edge.
class GridCursor {
public:
    // The frame for content `contentWidth` wide (the frame is 20 wider) and
    // `frameHeight` high, in a window `clientWidth` wide.
    QRect Place(int contentWidth, int frameHeight, int clientWidth);

private:
    int x_ = 10;
    int y_ = 5;
    int rowHeight_ = 0;
};

}  // namespace vesk
