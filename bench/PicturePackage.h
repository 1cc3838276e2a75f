#pragma once
// The package the opening benchmarks open: 51 elements, some of them
// pictures (half PNG, half JPEG) of a given size embedded in the package.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "document/Commands.h"
#include "document/FileIO.h"
#include "document/Project.h"
#include "render/QtEngine.h"

namespace vesk::bench {

namespace fs = std::filesystem;

inline fs::path Scratch() {
    const fs::path folder = fs::temp_directory_path() / ("vesk-bench-open-save-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// 51 elements, `pictures` of them pictures (half PNG, half JPEG) of the given
// size, saved as a package; the picture files are then removed, so that
// opening takes every picture from the package.
struct PicturePackage {
    std::string path;
    std::vector<std::vector<uint8_t>> files;  // each picture file's bytes
    PicturePackage(int pictures, int width, int height, const std::string& name) {
        QtEngine e;
        ExecuteCommand(e.doc, "canvas 0 0 750 175", false);
        for (int i = 0; i < 51; ++i) {
            const int x = (i * 37) % 650, y = (i * 23) % 120;
            if (i < pictures) {
                const fs::path file = Scratch() / (name + std::to_string(i) + (i % 2 ? ".png" : ".jpg"));
                BenchPicture(i, width, height).save(QString::fromStdString(file.string()));
                std::string error;
                files.push_back(*ReadWholeFile(file.string(), uint64_t(1) << 30, error));
                ExecuteCommand(e.doc, "load " + file.string(), false);
                ExecuteCommand(e.doc, "size 120 70", false);
                fs::remove(file);
            } else {
                ExecuteCommand(e.doc,
                               "create " + std::to_string(2 + i % 5) + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " " + std::to_string(x + 80) + " " + std::to_string(y + 40) +
                                   " 0 255 2 4",
                               false);
            }
            ExecuteCommand(e.doc, "move " + std::to_string(x) + " " + std::to_string(y), false);
            if (i % 3 == 0) ExecuteCommand(e.doc, "shadow 5 5 5 0", false);
            if (i % 4 == 0) ExecuteCommand(e.doc, "rot 15", false);
        }
        path = (Scratch() / (name + ".vesk")).string();
        SaveProject(e.doc, path);
    }
};

}  // namespace vesk::bench
