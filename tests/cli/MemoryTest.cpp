// The memory budget of a vesk process: every document and batch row shares
// it (VESK_MEMORY_BUDGET_MB), rows wait for room, and a row too large for it
// fails alone, located.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <regex>

#include "Vesk.h"

namespace {

using namespace vesk::test;

// `count` combining marks: a text of them is wide, and turned it takes a
// square of about 1.7 times its width.
std::string Marks(int count) {
    std::string marks;
    for (int i = 0; i < count; ++i) {
        const int c = 0x300 + i % 0x70;  // U+0300..U+036F, two bytes each
        marks += char(0xC0 | (c >> 6));
        marks += char(0x80 | (c & 0x3F));
    }
    return marks;
}

// Texts of `text` (500 marks when empty), each turned and shadowed: 20 pixels
// high, every one of them holds some 14 MiB of pictures.
std::string TurnedTexts(int texts, const std::string& text = "") {
    std::string project = "canvas 0 0 750 175\n";
    for (int i = 0; i < texts; ++i)
        project +=
            "text " + (text.empty() ? Marks(500) : text) + "\nstyle 20 0 0 0 0 DejaVu_Sans\nrot 30\nshadow 5 5 8 0\n";
    return project;
}

// The messages of a row without the "DATA:LINE: row N: " in front.
std::string WithoutRowPlace(const std::string& messages) {
    return std::regex_replace(messages, std::regex("^rows\\.csv:[0-9]+: row [0-9]+: ", std::regex::multiline), "");
}

// `command` as Shell runs it, with the peak memory (KiB) of the processes it
// starts, measured in a child of its own so that no earlier process counts.
Result ShellWithPeak(const std::string& command, const std::string& cwd, long& peakKiB) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Result r = Shell(command, "", cwd);
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const std::string reply = std::to_string(r.status) + " " + std::to_string(usage.ru_maxrss) + "\n" + r.err;
        for (size_t done = 0; done < reply.size();) {
            const ssize_t n = write(pipeEnds[1], reply.data() + done, reply.size() - done);
            if (n <= 0) break;
            done += size_t(n);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string reply;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, size_t(n));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    Result r;
    std::istringstream head(reply.substr(0, reply.find('\n')));
    head >> r.status >> peakKiB;
    r.err = reply.substr(reply.find('\n') + 1);
    return r;
}

std::string Budget(int mib) { return "VESK_MEMORY_BUDGET_MB=" + std::to_string(mib) + " "; }

// 24 such texts take far more than the budget: the export is refused where
// the room ends, and each batch row, side by side, fails alone with exactly
// the export's messages, as if it had been alone.
TEST(MemoryBudget, ATemplateTooLargeForTheBudgetFailsEveryRowAlone) {
    Scratch s("too-large");
    WriteFile(s.dir / "hostile.vsk", TurnedTexts(24));
    WriteFile(s.dir / "rows.csv", "name\na\nb\nc\nd\n");
    const Result alone = Shell(Budget(48) + "vesk export hostile.vsk out.png", "", s.dir.string());
    EXPECT_EQ(alone.status, 1);
    const std::regex refusal(
        "hostile\\.vsk:[0-9]+: Element [0-9]+: Not enough memory for the element's pictures: the document's "
        "pictures would take [0-9]+ MiB \\(the limit is 48 MiB\\)\n");
    EXPECT_TRUE(std::regex_search(alone.err, refusal)) << alone.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "out.png"));

    const Result batch =
        Shell(Budget(48) + "vesk batch --jobs 4 hostile.vsk rows.csv 'out/{name}.png'", "", s.dir.string());
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.err.find("vesk: 0/4 rendered, 4 failed"), std::string::npos) << batch.err;
    const std::string expected = alone.err.substr(0, alone.err.find("vesk: out.png not written"));
    for (const char* row : {"row 1: ", "row 2: ", "row 3: ", "row 4: "}) {
        std::string mine;
        std::istringstream lines(batch.err);
        for (std::string line; std::getline(lines, line);)
            if (line.find(row) != std::string::npos && line.find("not written") == std::string::npos)
                mine += line + "\n";
        EXPECT_EQ(WithoutRowPlace(mine), expected) << row;
    }
    EXPECT_EQ(batch.err.find("other documents"), std::string::npos) << batch.err;
}

// Rows that fit the budget one at a time but not all at once wait for each
// other and are all rendered, each as its own export, and the process stays
// near the budget (12 rows side by side, each on its own, would take some
// 400 MiB); a row too large even alone fails with its place and the others
// are not touched by it.
TEST(MemoryBudget, RowsShareTheBudgetWaitAndOnlyTheOneTooLargeFails) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: peaks say nothing here";
#endif
    Scratch s("rows-wait");
    WriteFile(s.dir / "t.vsk", TurnedTexts(2, "{{text}}"));
    std::string csv = "text\n";
    for (int i = 0; i < 11; ++i) csv += Marks(500) + "\n";
    csv += Marks(2000) + "\n";
    WriteFile(s.dir / "rows.csv", csv);
    WriteFile(s.dir / "one.vsk", TurnedTexts(2));
    ASSERT_EQ(Shell(Budget(48) + "vesk export one.vsk one.png", "", s.dir.string()).status, 0);

    long peakKiB = 0;
    const Result batch =
        ShellWithPeak(Budget(48) + "vesk batch --jobs 12 t.vsk rows.csv 'out/{row}.png'", s.dir.string(), peakKiB);
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(batch.err.find("vesk: 11/12 rendered, 1 failed"), std::string::npos) << batch.err;
    EXPECT_LT(peakKiB, 250 * 1024);
    const std::regex refusal(
        "rows\\.csv:13: row 12: t\\.vsk:[0-9]+: Element 0: Not enough memory for the element's pictures: the "
        "document's pictures would take [0-9]+ MiB \\(the limit is 48 MiB\\)\n");
    EXPECT_TRUE(std::regex_search(batch.err, refusal)) << batch.err;
    const std::string one = ReadFile(s.dir / "one.png");
    for (const char* row : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"})
        EXPECT_TRUE(ReadFile(s.dir / "out" / (std::string(row) + ".png")) == one) << "row " << row;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "out" / "12.png"));
}

// The exported picture itself is held in the budget while it is written.
TEST(MemoryBudget, TheExportedPictureNeedsRoomToo) {
    Scratch s("exported");
    WriteFile(s.dir / "wide.vsk", "canvas 0 0 4000 4000\ncreate 4 0 0 100 100 0 255 0 0\n");  // 61 MiB
    const Result refused = Shell(Budget(40) + "vesk export wide.vsk out.png", "", s.dir.string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("vesk: Not enough memory for the exported picture: with the document's pictures it "
                               "would take 62 MiB (the limit is 40 MiB)."),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(s.dir / "out.png"));
    EXPECT_EQ(Shell(Budget(80) + "vesk export wide.vsk out.png", "", s.dir.string()).status, 0);
}

TEST(MemoryBudget, AMalformedBudgetIsBadUsage) {
    for (const char* wrong : {"lots", "0", "-1", "4096MB"}) {
        const Result r = Shell(std::string("VESK_MEMORY_BUDGET_MB=") + wrong + " vesk export none.vsk out.png");
        EXPECT_EQ(r.status, 2) << wrong;
        EXPECT_NE(r.err.find(std::string("vesk: VESK_MEMORY_BUDGET_MB must be a whole number of MiB from 1 to "
                                         "1099511627776, not \"") +
                             wrong + "\""),
                  std::string::npos)
            << r.err;
    }
    EXPECT_NE(Vesk("--help").out.find("VESK_MEMORY_BUDGET_MB"), std::string::npos);
}

}  // namespace
