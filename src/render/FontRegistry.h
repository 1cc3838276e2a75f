#pragma once
// The font files added to Qt's font database for documents' "font" lines.
// Qt makes an added font available to the whole process, so one registry
// serves every renderer of a process that shares it (a batch's rows): each
// distinct file (by its bytes: the same shared bytes at once, else the same
// size and contents) is handed to Qt once and its families are remembered;
// documents that add the same bytes again get them without Qt.
// Two different files holding the same family both stay in Qt's database,
// beside any installed face of that family: a text naming it is drawn in
// whichever face Qt matches best to its style, so fonts a run mixes should
// have families of their own. Safe to use from several threads.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "document/Services.h"

namespace vesk {

class FontRegistry : public FontFiles {
public:
    // Distinct files and bytes a registry hands to Qt at most: a run
    // whose rows each bring other fonts stops adding them there.
    static constexpr size_t kMaxFiles = 256;
    static constexpr uint64_t kMaxBytes = uint64_t(512) << 20;

    // Checks the file (FontFileCheck.h) and adds it, once per distinct bytes.
    std::vector<std::string> Add(const FontBytes& bytes, std::string& error) override;
    // The families of Qt's font database (installed and added), sorted, without private ones.
    std::vector<std::string> Families() override;

private:
    struct Added {
        FontBytes Bytes;
        std::vector<std::string> Families;
    };
    std::mutex mutex_;
    std::vector<Added> added_;
    uint64_t bytes_ = 0;
};

}  // namespace vesk
