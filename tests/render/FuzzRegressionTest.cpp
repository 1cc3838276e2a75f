// Inputs the fuzzers were started from or once found a fault with, replayed
// through the same entries: none may crash, hang or leave the engine broken,
// and the entries' checks of the document must hold after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using Entry = std::string (*)(const uint8_t*, size_t);

void ReplayFolder(const fs::path& folder, Entry entry) {
    if (!fs::is_directory(folder)) return;
    for (const auto& file : fs::directory_iterator(folder)) {
        const std::vector<uint8_t> data = Bytes(file.path());
        SCOPED_TRACE(file.path().string());
        EXPECT_EQ(entry(data.data(), data.size()), "");
    }
}

TEST(FuzzRegression, KeptInputsRunThrough) {
    const fs::path root(VESK_SOURCE_DIR);
    const struct {
        const char* name;
        Entry entry;
    } targets[] = {{"command", vesk::fuzz::RunCommandLines},
                   {"package", vesk::fuzz::OpenProjectBytes},
                   {"plaintext", vesk::fuzz::OpenPlainTextBytes},
                   {"picture", vesk::fuzz::ReadPictureBytes},
                   {"svg", vesk::fuzz::ReadSvgBytes},
                   {"gestures", vesk::fuzz::RunGestureEvents}};
    for (const auto& t : targets) {
        ReplayFolder(root / "fuzz" / "seeds" / t.name, t.entry);
        ReplayFolder(root / "tests" / "data" / "fuzz" / t.name, t.entry);
    }
}

}  // namespace
