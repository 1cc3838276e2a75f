// The manual cannot drift from the program: every example in
// docs/COMMANDS.md and in the README's command-line section runs here, the
// pixels it shows are checked, every picture its examples make must be the
// one recorded in tests/data/docs/, and every option `vesk` offers is
// documented in the manual and the man page.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <regex>

#include "Vesk.h"

namespace {

using namespace vesk::test;
namespace fs = std::filesystem;

const fs::path kSource = fs::path(VESK_TEST_DATA).parent_path().parent_path();

// A fenced block: ```LANG [FILE] [status=N | fails]
struct Block {
    std::string lang, file, text;
    int status = 0;
    size_t line = 0;
};

std::vector<Block> FencedBlocks(const std::string& markdown) {
    std::vector<Block> blocks;
    std::istringstream in(markdown);
    std::string line;
    Block* open = nullptr;
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (line.rfind("```", 0) == 0) {
            if (open) {
                open = nullptr;
                continue;
            }
            Block b;
            b.line = number;
            std::istringstream info(line.substr(3));
            info >> b.lang;
            for (std::string word; info >> word;) {
                if (word == "fails")
                    b.status = 1;
                else if (word.rfind("status=", 0) == 0)
                    b.status = std::stoi(word.substr(7));
                else
                    b.file = word;
            }
            blocks.push_back(b);
            open = &blocks.back();
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return blocks;
}

std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// FNV-1a over bytes, as 16 hex digits.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

// What a picture file shows: its size and straight RGBA pixels, hashed, so
// that the file's encoding aside every changed pixel changes it.
std::string PixelChecksum(const fs::path& file) {
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return "unreadable";
    Fnv fnv;
    const int size[2] = {image.width(), image.height()};
    fnv.Add(size, sizeof size);
    for (int y = 0; y < image.height(); ++y) fnv.Add(image.constScanLine(y), size_t(image.width()) * 4);
    return fnv.Hex();
}

bool IsPicture(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp";
}

// A ```pixels FILE block: lines "X,Y #RRGGBB[AA] words" and "size WxH words"
// (the words are for the reader), each checked against FILE as it is when
// the block is reached.
void CheckPixels(const Block& b, const fs::path& dir, const std::string& where) {
    const QImage image =
        QImage(QString::fromStdString((dir / b.file).string())).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(image.isNull()) << where << ": no picture " << b.file;
    std::istringstream lines(b.text);
    size_t checks = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(^size (\d+)x(\d+))"))) {
            EXPECT_EQ(image.width(), std::stoi(m[1])) << where << ": " << line;
            EXPECT_EQ(image.height(), std::stoi(m[2])) << where << ": " << line;
        } else if (std::regex_search(line, m, std::regex(R"(^(\d+),(\d+) +#([0-9A-F]{6})([0-9A-F]{2})?)"))) {
            const int x = std::stoi(m[1]), y = std::stoi(m[2]);
            ASSERT_TRUE(image.valid(x, y)) << where << ": " << line;
            const uchar* p = image.constScanLine(y) + 4 * x;
            char shown[10];
            std::snprintf(shown, sizeof shown, "%02X%02X%02X%02X", p[0], p[1], p[2], p[3]);
            const std::string want = m[3].str() + (m[4].matched ? m[4].str() : "FF");
            EXPECT_EQ(want, shown) << where << ": " << line;
        } else {
            ADD_FAILURE() << where << ": not a pixel check: " << line;
        }
        ++checks;
    }
    EXPECT_GT(checks, 0u) << where;
}

// Runs the blocks of a document in a copy of examples/: named files first
// (a file the copy already holds must read as the block shows it), then
// every shell block, every unnamed script and every pixel check in order.
// Each picture the examples leave behind, and each unnamed script's export,
// goes into `pictures` with the checksum of its pixels.
void RunExamples(const std::string& name, const std::string& markdown, size_t& ran,
                 std::map<std::string, std::string>& pictures) {
    Scratch s("docs-" + name);
    fs::copy(kSource / "examples", s.dir / "examples", fs::copy_options::recursive);
    const std::vector<Block> blocks = FencedBlocks(markdown);
    for (const Block& b : blocks) {
        if (b.file.empty() || b.lang == "pixels") continue;
        if (fs::exists(s.dir / b.file))
            EXPECT_EQ(b.text, WithoutCarriageReturns(ReadFile(s.dir / b.file))) << name << ":" << b.line;
        else
            WriteFile(s.dir / b.file, b.text);
    }
    for (const Block& b : blocks) {
        const std::string where = name + ":" + std::to_string(b.line);
        Result r;
        if (b.lang == "pixels") {
            CheckPixels(b, s.dir, where);
            continue;
        } else if (b.lang == "sh") {
            r = Shell("set -e\n" + b.text, "", s.dir.string());
        } else if (b.lang == "vsk" && b.file.empty()) {
            r = Vesk("run --describe -", b.text, s.dir.string());
            if (b.status == 0) {
                Fnv id;
                id.Add(b.text.data(), b.text.size());
                const fs::path out = s.dir / "script.png";
                EXPECT_EQ(Vesk("export - script.png", b.text, s.dir.string()).status, 0) << where;
                pictures["script-" + id.Hex().substr(0, 8)] = PixelChecksum(out);
                fs::remove(out);
            }
        } else {
            continue;
        }
        ++ran;
        EXPECT_EQ(r.status, b.status) << where << ":\n" << b.text << r.err;
    }
    for (const auto& entry : fs::recursive_directory_iterator(s.dir)) {
        if (!entry.is_regular_file() || !IsPicture(entry.path())) continue;
        const fs::path relative = fs::relative(entry.path(), s.dir);
        const fs::path source = kSource / relative;
        if (fs::exists(source) && ReadFile(source) == ReadFile(entry.path())) continue;  // an input, untouched
        pictures[relative.generic_string()] = PixelChecksum(entry.path());
    }
}

// The pictures the examples of document `name` made against those recorded
// in tests/data/docs/NAME-pictures.txt. For a change that is meant to
// change them the list of the pictures made now is written beside the test,
// to be copied over the record.
void ComparePictures(const std::string& name, const std::string& document,
                     const std::map<std::string, std::string>& made) {
    const std::string file = name + "-pictures.txt";
    const fs::path record = fs::path(VESK_TEST_DATA) / "docs" / file;
    std::map<std::string, std::string> recorded;
    std::istringstream in(ReadFile(record));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t last = line.rfind(' ');
        recorded[line.substr(0, last)] = line.substr(last + 1);
    }
    std::string now = "# The pictures the examples of " + document +
                      " make, and the checksum of each one's pixels\n"
                      "# (script-ID: an example script, exported). tests/cli/DocsTest.cpp\n"
                      "# makes them again; a changed picture fails it.\n";
    for (const auto& [picture, sum] : made) now += picture + " " + sum + "\n";
    for (const auto& [picture, sum] : made) {
        const auto it = recorded.find(picture);
        if (it == recorded.end())
            ADD_FAILURE() << picture << " is made but not recorded (its pixels: " << sum << ")";
        else
            EXPECT_EQ(it->second, sum) << picture << ": its pixels changed";
    }
    for (const auto& [picture, sum] : recorded)
        if (!made.count(picture)) ADD_FAILURE() << picture << " is recorded but no longer made";
    if (recorded != made) {
        WriteFile(fs::current_path() / file, now);
        ADD_FAILURE() << "the pictures made now are listed in " << (fs::current_path() / file)
                      << "; where the change is meant, copy it over " << record;
    }
}

TEST(VeskDocs, EveryExampleInTheManualRuns) {
    size_t ran = 0;
    std::map<std::string, std::string> pictures;
    RunExamples("commands", ReadFile(kSource / "docs/COMMANDS.md"), ran, pictures);
    EXPECT_GE(ran, 20u);
    ComparePictures("commands", "docs/COMMANDS.md", pictures);
}

TEST(VeskDocs, EveryExampleInTheReadmeCommandLineSectionRuns) {
    const std::string readme = ReadFile(kSource / "README.md");
    const size_t start = readme.find("\n## The command-line tool");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("\n## ", start + 1);
    size_t ran = 0;
    std::map<std::string, std::string> pictures;
    RunExamples("readme", readme.substr(start, end - start), ran, pictures);
    EXPECT_GE(ran, 1u);
    ComparePictures("readme", "the README's command-line section", pictures);
}

TEST(VeskDocs, EveryOptionIsInTheManualAndTheManPage) {
    const std::string manual = ReadFile(kSource / "docs/COMMANDS.md");
    const std::string page = std::regex_replace(ReadFile(kSource / "docs/man/vesk.1"), std::regex(R"(\\-)"), "-");
    ASSERT_FALSE(page.empty());
    for (const char* command : {"run", "describe", "export", "batch", "fonts"}) {
        EXPECT_NE(page.find(std::string("vesk ") + command), std::string::npos) << command;
        const std::string help = Vesk(std::string(command) + " --help").out;
        const std::regex option(R"(--[a-z][a-z-]+)");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
            EXPECT_NE(manual.find(it->str()), std::string::npos) << command << " " << it->str();
            EXPECT_NE(page.find(it->str()), std::string::npos) << command << " " << it->str();
        }
    }
}

}  // namespace
