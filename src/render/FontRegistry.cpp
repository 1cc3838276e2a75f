/*
 * Hands font files to Qt's process-wide database under one mutex, once per distinct content. Add
 * returns a remembered file's families before any check. Otherwise the file is checked, counted
 * against the file and byte limits, and added to Qt; it is removed again if Qt reports no family,
 * and is recorded with its families minus duplicate names.
 */
#include "render/FontRegistry.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

#include "render/FontFileCheck.h"

namespace vesk {

std::vector<std::string> FontRegistry::Add(const FontBytes& shared, std::string& error) {
    if (!shared) {
        error = "no font file";
        return {};
    }
    const std::vector<uint8_t>& bytes = *shared;
    const std::lock_guard lock(mutex_);
    for (const Added& added : added_)
        if (added.Bytes == shared || *added.Bytes == bytes) return added.Families;
    if (error = FontFileProblem(bytes); !error.empty()) return {};
    if (added_.size() >= kMaxFiles || bytes_ + bytes.size() > kMaxBytes) {
        error = "this run has added as many fonts as it may (" + std::to_string(kMaxFiles) + " files, " +
                std::to_string(kMaxBytes >> 20) + " MiB)";
        return {};
    }
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (names.isEmpty()) {
        // A font that Qt accepted but gave no families is removed, so it does not stay in the
        // database.
        if (id >= 0) QFontDatabase::removeApplicationFont(id);
        error = "the font engine cannot read the font file";
        return {};
    }
    Added added{shared, {}};
    for (const QString& name : names)
        if (std::find(added.Families.begin(), added.Families.end(), name.toStdString()) == added.Families.end())
            added.Families.push_back(name.toStdString());
    bytes_ += bytes.size();
    added_.push_back(std::move(added));
    return added_.back().Families;
}

// Reads Qt's database directly and does not take the lock.
std::vector<std::string> FontRegistry::Families() {
    std::vector<std::string> out;
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family)) out.push_back(family.toStdString());
    return out;
}

}  // namespace vesk
