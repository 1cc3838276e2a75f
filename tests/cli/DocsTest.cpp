// The manual cannot drift from the program: every example in
// docs/COMMANDS.md and in the README's command-line section runs here, and
// every option `vesk` offers is documented in the manual and the man page.
#include <gtest/gtest.h>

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

// Runs the blocks of a document in a copy of examples/: named files first
// (a file the copy already holds must read as the block shows it), then
// every shell block and every unnamed script in order.
void RunExamples(const std::string& name, const std::string& markdown, size_t& ran) {
    Scratch s("docs-" + name);
    fs::copy(kSource / "examples", s.dir / "examples", fs::copy_options::recursive);
    const std::vector<Block> blocks = FencedBlocks(markdown);
    for (const Block& b : blocks) {
        if (b.file.empty()) continue;
        if (fs::exists(s.dir / b.file))
            EXPECT_EQ(b.text, WithoutCarriageReturns(ReadFile(s.dir / b.file))) << name << ":" << b.line;
        else
            WriteFile(s.dir / b.file, b.text);
    }
    for (const Block& b : blocks) {
        Result r;
        if (b.lang == "sh")
            r = Shell("set -e\n" + b.text, "", s.dir.string());
        else if (b.lang == "vsk" && b.file.empty())
            r = Vesk("run --describe -", b.text, s.dir.string());
        else
            continue;
        ++ran;
        EXPECT_EQ(r.status, b.status) << name << ":" << b.line << ":\n" << b.text << r.err;
    }
}

TEST(VeskDocs, EveryExampleInTheManualRuns) {
    size_t ran = 0;
    RunExamples("commands", ReadFile(kSource / "docs/COMMANDS.md"), ran);
    EXPECT_GE(ran, 20u);
}

TEST(VeskDocs, EveryExampleInTheReadmeCommandLineSectionRuns) {
    const std::string readme = ReadFile(kSource / "README.md");
    const size_t start = readme.find("\n## The command-line tool");
    ASSERT_NE(start, std::string::npos);
    const size_t end = readme.find("\n## ", start + 1);
    size_t ran = 0;
    RunExamples("readme", readme.substr(start, end - start), ran);
    EXPECT_GE(ran, 1u);
}

TEST(VeskDocs, EveryOptionIsInTheManualAndTheManPage) {
    const std::string manual = ReadFile(kSource / "docs/COMMANDS.md");
    const std::string page = std::regex_replace(ReadFile(kSource / "docs/man/vesk.1"), std::regex(R"(\\-)"), "-");
    ASSERT_FALSE(page.empty());
    for (const char* command : {"run", "describe", "export", "batch"}) {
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
