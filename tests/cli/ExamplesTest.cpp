// The example projects export to exactly the files recorded in
// tests/data/examples-exports.txt: the PNG bytes of each at 1x, 2x and
// 3x, opaque and transparent. A change meant to change them writes the list
// made now beside the test, to be copied over the record.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <map>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

// The example projects are read from the examples folder two directory levels above
// VESK_TEST_DATA, and they are only ever copied from there.
const fs::path kSource = fs::path(VESK_TEST_DATA).parent_path().parent_path();

// Hashes the PNG bytes with SHA-256 and keeps the first 16 hex digits (8 of the 32 digest bytes).
// QByteArray::fromRawData does not copy, so `bytes` must outlive the hash call, which it does
// here.
std::string BytesChecksum(const std::string& bytes) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())),
                                                       QCryptographicHash::Sha256);
    return digest.toHex().left(16).toStdString();
}

TEST(VeskExamples, ExportTheFilesTheyAlwaysDid) {
    Scratch s("examples");
    // The exports run in a scratch copy, so every out.png is written there and never beside the
    // real examples.
    fs::copy(kSource / "examples", s.dir, fs::copy_options::recursive);
    std::map<std::string, std::string> made, recorded;
    // 4 projects, 3 scales and 2 modes give 24 entries. A key reads like "batch/leaf.vsk
    // --transparent --scale 2", or "banner.vsk --scale 1" when opaque, because the transparent
    // string is then empty.
    for (const char* project : {"reference-banner.vsk", "banner.vsk", "batch/leaf.vsk", "batch/sun.vsk"}) {
        const fs::path path(project);
        for (const char* scale : {"1", "2", "3"})
            for (const char* transparent : {"", "--transparent "}) {
                const std::string name = path.generic_string() + " " + transparent + "--scale " + scale;
                // Runs inside the project's own directory with only its file name, so out.png
                // lands beside the project and each export overwrites the last.
                const Result r = Vesk(std::string("export ") + transparent + "--scale " + scale + " " +
                                          path.filename().string() + " out.png",
                                      "", (s.dir / path.parent_path()).string());
                ASSERT_EQ(r.status, 0) << name << ": " << r.err;
                made[name] = BytesChecksum(ReadFile(s.dir / path.parent_path() / "out.png"));
            }
    }
    const fs::path record = fs::path(VESK_TEST_DATA) / "examples-exports.txt";
    std::istringstream in(ReadFile(record));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The checksum is the part after the last space. Names contain spaces, so for "banner.vsk
        // --scale 3 ab12" the key is "banner.vsk --scale 3" and the sum is "ab12".
        const size_t last = line.rfind(' ');
        recorded[line.substr(0, last)] = line.substr(last + 1);
    }
    // Both maps are ordered by name, so the comparison ignores the order of the lines in the
    // record.
    EXPECT_EQ(made, recorded);
    if (made != recorded) {
        std::string now =
            "# The files the example projects export (PNG bytes, SHA-256, first 16 hex digits).\n"
            "# tests/cli/ExamplesTest.cpp exports them again; a changed file fails it.\n";
        for (const auto& [name, sum] : made) now += name + " " + sum + "\n";
        // The fresh list goes to the working directory, not over the record, so a failing run
        // never changes what it is compared against.
        WriteFile(fs::current_path() / "examples-exports.txt", now);
        ADD_FAILURE() << "the files made now are listed in " << (fs::current_path() / "examples-exports.txt")
                      << "; where the change is meant, copy it over " << record;
    }
}

}  // namespace
