// The "font" verb and the font blocks of packages, on the fake font format.
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "document/Describe.h"
#include "document/Project.h"

namespace vesk::test {

namespace {

struct Block {
    std::string Name;
    int64_t Kind;
    std::string Payload;
};

// The blocks of a package, read as any reader before fonts did: headers one
// after the other, each payload taken by its size alone.
std::vector<Block> Blocks(const std::string& bytes) {
    std::vector<Block> out;
    for (size_t at = 0; at + 128 <= bytes.size() && out.size() < 52;) {
        const auto size = size_t(Le(bytes, at + 24, 8));
        out.push_back({bytes.substr(at, 16), Le(bytes, at + 20, 4), bytes.substr(at + 128, size)});
        at += 128 + size;
    }
    return out;
}

std::string Header(const std::string& name, int kind, size_t size) {
    std::string h(128, '\0');
    h.replace(0, 16, name);
    h[20] = char(kind);
    for (int i = 0; i < 8; ++i) h[24 + size_t(i)] = char(uint64_t(size) >> (8 * i));
    return h;
}

}  // namespace

class ProjectFonts : public DocTest {
protected:
    std::string MakeFont(const std::string& name, const std::string& family) {
        const auto path = Folder() / name;
        std::ofstream(path, std::ios::binary) << "FONT " << family;
        return path.string();
    }
    std::vector<std::string> Dropped(const std::string& path) {
        OpenReport report;
        OpenProjectFile(doc, path, &report);
        std::vector<std::string> out;
        for (const auto& line : report.Dropped) out.push_back(std::to_string(line.Number) + " " + line.Reason);
        return out;
    }
};

TEST_F(ProjectFonts, APackageCarriesItsFontsAfterThePicturesAndUsesThemWhenTheFilesAreGone) {
    const std::string pic = MakePicture("a.pic", 4, 4), one = MakeFont("one.ttf", "One Sans"),
                      two = MakeFont("two.ttf", "Two Serif");
    Exec({("font " + one).c_str(), ("load " + pic).c_str(), ("font " + two).c_str(), "text T",
          "style 20 0 0 0 0 Two_Serif", ("font " + one).c_str()});
    EXPECT_EQ(ProjectFamilies(doc), (std::vector<std::string>{"One Sans", "Two Serif"}));  // the repeat adds nothing
    std::vector<std::string> lines;
    DescribeDocument(doc, lines);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 1, lines.begin() + 4)),
              (std::vector<std::string>{"font " + one, "font " + two, "load " + pic}));

    const std::string path = (Folder() / "fonts.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    const auto blocks = Blocks(ReadAll(path));
    ASSERT_EQ(blocks.size(), 4u);
    // A reader that knows no fonts gives the one "load" the picture block:
    // the font blocks come after it, named and kinded as no picture block is.
    EXPECT_EQ(blocks[1].Kind, 1);
    EXPECT_EQ(blocks[1].Payload, "PIC 4 4");
    for (int i : {2, 3}) {
        EXPECT_EQ(blocks[size_t(i)].Name, "VESK font       ");
        EXPECT_EQ(blocks[size_t(i)].Kind, 2);
    }
    EXPECT_EQ(blocks[2].Payload, "FONT One Sans");
    EXPECT_EQ(blocks[3].Payload, "FONT Two Serif");

    std::filesystem::remove(one);
    std::filesystem::remove(two);
    std::filesystem::remove(pic);
    renderer.fonts.added.clear();
    EXPECT_TRUE(Dropped(path).empty());
    EXPECT_EQ(renderer.fonts.added, (std::vector<std::string>{"One Sans", "Two Serif"}));
    ASSERT_EQ(doc.ElementCount, 2);
    EXPECT_EQ(E(0).Width, 4);  // the picture still takes its own block
    EXPECT_EQ(E(1).Font.Name, "Two Serif");
    EXPECT_TRUE(host.Messages.empty());
    // Saved again, the fonts travel on, still under their old paths.
    ASSERT_TRUE(SaveProject(doc, path));
    ASSERT_EQ(Blocks(ReadAll(path)).size(), 4u);
    EXPECT_EQ(Blocks(ReadAll(path))[3].Payload, "FONT Two Serif");
    ASSERT_TRUE(OpenProject(doc, path));
    EXPECT_EQ(doc.History[1], "font " + one);
    EXPECT_EQ(ProjectFamilies(doc), (std::vector<std::string>{"One Sans", "Two Serif"}));
}

TEST_F(ProjectFonts, TheFileOnDiskWinsOverItsBlockAndEachBlockStaysWithItsLine) {
    const std::string one = MakeFont("one.ttf", "One"), two = MakeFont("two.ttf", "Two");
    Exec({("font " + one).c_str(), ("font " + two).c_str()});
    const std::string path = (Folder() / "p.vesk").string();
    ASSERT_TRUE(SaveProject(doc, path));
    std::ofstream(one, std::ios::binary) << "FONT One Changed";
    std::filesystem::remove(two);
    EXPECT_TRUE(Dropped(path).empty());
    EXPECT_EQ(ProjectFamilies(doc), (std::vector<std::string>{"One Changed", "Two"}));
}

TEST_F(ProjectFonts, AFontLineThatAddsNoFontIsLeftOutWithItsReason) {
    const std::string bad = (Folder() / "bad.ttf").string(), big = (Folder() / "big.ttf").string();
    std::ofstream(bad, std::ios::binary) << "GIF89a";
    std::ofstream(big, std::ios::binary) << "FONT Big";
    std::filesystem::resize_file(big, kMaxFontFileBytes + 1);
    const std::string path = (Folder() / "plain.txt").string();
    std::ofstream(path, std::ios::binary) << "canvas 0 0 10 10\nfont gone.ttf\nfont bad.ttf\nfont big.ttf\ntext T\n";
    EXPECT_EQ(Dropped(path), (std::vector<std::string>{"2 there is no font file \"" + Folder().string() + "/gone.ttf\"",
                                                       "3 not a font", "4 the font file is larger than 32 MiB"}));
    EXPECT_EQ(doc.ElementCount, 1);  // the lines after them are kept
    EXPECT_TRUE(doc.Fonts.empty());
    EXPECT_TRUE(host.Messages.empty());
    // Run as an edit, the same line says why at once.
    EXPECT_EQ(RunCommand(doc, "font " + bad), CommandResult::Done);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_EQ(host.Messages[0], "Cannot use the font " + bad + ": not a font");
    EXPECT_EQ(ExecuteCommand(doc, "font", false), CommandResult::Abandoned);
}

TEST_F(ProjectFonts, AFontBesideAPlainTextProjectIsSavedAsTheFileRead) {
    const std::string font = MakeFont("brand.otf", "Brand");
    const std::string path = (Folder() / "plain.txt").string();
    std::ofstream(path, std::ios::binary) << "canvas 0 0 10 10\nfont brand.otf\n";
    ASSERT_TRUE(OpenProject(doc, path));
    ASSERT_EQ(doc.Fonts.size(), 1u);
    EXPECT_EQ(doc.Fonts[0].Path, std::filesystem::canonical(font).string());
    // Replaying and starting anew forget the fonts of before.
    doc.History = {"canvas 0 0 10 10"};
    ReplayHistory(doc);
    EXPECT_TRUE(doc.Fonts.empty());
    Exec({("font " + font).c_str()});
    NewDocument(doc);
    EXPECT_TRUE(doc.Fonts.empty());
}

TEST_F(ProjectFonts, ReadingFontBlocksNeverBreaksAnOldPackage) {
    // A full package of an old writer (the text and 51 picture blocks) with
    // bytes after it that are no block opens as it always did; a font block
    // there is still found.
    std::string text = "canvas 0 0 10 10\r\nfont /gone/full.ttf\r\n";
    for (int i = 0; i < 51; ++i) text += "load /gone/" + std::to_string(i) + ".pic\r\n";
    std::string bytes = Header("VESK project    ", 0, text.size()) + text;
    for (int i = 0; i < 51; ++i) bytes += Header(std::string(16, ' '), 1, 7) + "PIC 3 3";
    const std::string path = (Folder() / "old.vesk").string();
    std::ofstream(path, std::ios::binary)
        << bytes << Header("VESK font       ", 2, 9) << "FONT Full" << std::string(200, char(0xff));
    EXPECT_TRUE(Dropped(path).empty());
    EXPECT_EQ(doc.ElementCount, 51);
    EXPECT_EQ(ProjectFamilies(doc), (std::vector<std::string>{"Full"}));
    // A font block only counts as one with its name and kind both.
    const std::string font = "FONT X";
    const std::string lines = "canvas 0 0 10 10\r\nload /gone/a.pic\r\nfont /gone/x.ttf\r\n";
    std::ofstream(path, std::ios::binary)
        << Header("VESK project    ", 0, lines.size()) << lines << Header("VESK font       ", 1, 7) << "PIC 5 5"
        << Header(std::string(16, ' '), 2, font.size()) << font;
    EXPECT_EQ(Dropped(path), (std::vector<std::string>{"3 there is no font file \"/gone/x.ttf\""}));
    EXPECT_EQ(E(0).Width, 5);
}

TEST_F(ProjectFonts, AProjectHoldsABoundedNumberOfFonts) {
    for (size_t i = 0; i < kMaxProjectFonts; ++i)
        Exec({("font " + MakeFont("f" + std::to_string(i), "F" + std::to_string(i))).c_str()});
    EXPECT_EQ(doc.Fonts.size(), kMaxProjectFonts);
    Exec({("font " + MakeFont("last", "Last")).c_str()});
    EXPECT_EQ(doc.Fonts.size(), kMaxProjectFonts);
    ASSERT_EQ(host.Messages.size(), 1u);
    EXPECT_NE(host.Messages[0].find("at most 16 fonts"), std::string::npos);
}

}  // namespace vesk::test
