/*
 * Finds the picture library on disk and does the arithmetic of its thumbnail grid. LibraryFolders
 * builds the lookup order. ListLibrary runs ListFolder over each folder and merges entries by
 * name, with the earliest folder winning. ShownSize and the caption helpers size and label each
 * picture. GridCursor carries its position between Place calls, so one cursor serves one layout
 * pass, called in slot order.
 */
#include "io/LibraryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

bool ContainsAny(const QString& name, std::initializer_list<const char*> parts) {
    // This is a substring match on the lower-cased name, not a suffix test: "a.png.txt" matches
    // too.
    const QString lower = name.toLower();
    return std::any_of(parts.begin(), parts.end(),
                       [&](const char* part) { return lower.contains(QLatin1String(part)); });
}

}  // namespace

void ListFolder(const QString& folder, QStringList& list, bool allEntries) {
    const QDir dir(folder);
    if (!dir.exists()) return;
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        if (allEntries || ContainsAny(name, {".jp", ".png", ".gif", ".svg"})) list << name;
}

QStringList LibraryFolders(const QString& appFolder) {
    const QString library = QLatin1String(kDataFolderName) + QStringLiteral("/Library");
    QStringList folders;
    const auto add = [&folders](const QString& folder) {
        // cleanPath removes "..", "." and any trailing slash before one "/" is appended, so the
        // same folder reached by two spellings is added once.
        const QString clean = QDir::cleanPath(folder) + QLatin1Char('/');
        if (!folders.contains(clean)) folders << clean;
    };
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        add(data + QLatin1Char('/') + library);
    add(appFolder + QStringLiteral("/../share/") + library);
    add(appFolder + QStringLiteral("/Library"));
    return folders;
}

std::vector<LibraryEntry> ListLibrary(const QStringList& folders, const QString& sub, bool allEntries) {
    std::vector<LibraryEntry> entries;
    // The check is case-sensitive, so names differing only in letter case are both kept.
    QSet<QString> seen;
    for (const QString& root : folders) {
        // An empty `sub` lists the library roots themselves, i.e. the categories.
        const QString folder = sub.isEmpty() ? root : root + sub + QLatin1Char('/');
        QStringList names;
        ListFolder(folder, names, allEntries);
        for (const QString& name : names)
            if (!seen.contains(name)) {
                seen.insert(name);
                entries.push_back({name, folder + name});
            }
    }
    // A stable sort keeps folder order among names that compare equal ignoring case.
    std::stable_sort(entries.begin(), entries.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

bool GetsThumbnail(const QString& name) { return ContainsAny(name, {".jpg", ".jpeg", ".png", ".webp", ".svg"}); }

ThumbnailSize ShownSize(int pw, int ph, int canvasHeight) {
    // Nothing is scaled when the canvas has no height, the picture is shorter than the canvas, or
    // the picture has no height. A picture exactly as tall as the canvas still counts as
    // stretched.
    if (canvasHeight < 1 || ph < canvasHeight || ph < 1) return {pw, ph, false};
    // Example: 300 x 600 on a 400-high canvas gives 300 * 400 / 600 = 200, so 200 x 400.
    const double width = std::nearbyint(double(pw) * canvasHeight / ph);
    // A very narrow picture can round to 0 (1 x 1000 on 100 gives 0.1), hence the floor of 1.
    return {std::max(1, int(width)), canvasHeight, true};
}

QString ThumbnailCaption(const QString& fileName, int pw, int ph, const ThumbnailSize& shown) {
    const QString name = QFileInfo(fileName).completeBaseName();
    QString caption = QStringLiteral("%1 [%2 x %3]").arg(name).arg(pw).arg(ph);
    if (shown.Stretched) caption += QStringLiteral(" => [%1 x %2]").arg(shown.Width).arg(shown.Height);
    return caption;
}

QString UnreadableCaption(const QString& fileName) {
    return QStringLiteral("%1 [cannot be read]").arg(QFileInfo(fileName).completeBaseName());
}

QRect GridCursor::Place(int contentWidth, int frameHeight, int clientWidth) {
    // The frame is content + 20 wide, so +40 leaves a 20-pixel gap at the right. Example: x 600,
    // content 100, client 732 gives 740 > 732, so the frame wraps. The first frame of a row is
    // placed even if it is still too wide.
    if (contentWidth + x_ + 40 > clientWidth) {
        x_ = 10;
        y_ += rowHeight_ + 10;
        rowHeight_ = 0;
    }
    const QRect frame(x_, y_, contentWidth + 20, frameHeight);
    // The next row starts below the tallest frame of this row.
    rowHeight_ = std::max(rowHeight_, frameHeight);
    x_ += frame.width() + 10;
    return frame;
}

}  // namespace vesk
