// The tool where threads cannot be started, as where the system's limit on
// processes is reached: it says so, or does the work on the threads it has,
// and never waits for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Vesk.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk::test;

// `vesk <args>` in `cwd`, its threads failing to start after the first `left`.
Result VeskWithThreads(int left, const std::string& args, const fs::path& cwd) {
    return Shell(
        std::string("LD_PRELOAD='") + VESK_NO_THREADS + "' VESK_THREADS_LEFT=" + std::to_string(left) + " vesk " + args,
        "", cwd.string());
}

const char* const kCard =
    "canvas 0 0 400 120\ncreate 4 0 0 400 120 0 3355443 0 12\ntext Hello {{name}}\n"
    "style 36 16777215 1 0 0 DejaVu_Sans\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // its runtime must come first: nothing is preloaded before it
#else
constexpr bool kSanitized = false;
#endif

TEST(VeskWithoutThreads, NoThreadAtAllIsReportedAndNothingWritten) {
    if (kSanitized) GTEST_SKIP() << "nothing is preloaded under the address sanitizer";
    Scratch s("no-threads");
    WriteFile(s.dir / "card.vsk", kCard);
    const Result r = VeskWithThreads(0, "export card.vsk card.png", s.dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vesk: cannot start a thread"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(s.dir / "card.png"));
}

// With only the threads vesk starts first (the command's and the font
// reading's), or one or two more, a batch renders every row and a
// package's pictures are read.
TEST(VeskWithoutThreads, TheThreadsAtHandDoAllTheWork) {
    if (kSanitized) GTEST_SKIP() << "nothing is preloaded under the address sanitizer";
    Scratch s("few-threads");
    WriteFile(s.dir / "card.vsk", kCard);
    WriteFile(s.dir / "names.csv", "name\nAda\nBo\nCy\nDi\n");
    const char* const pictures[] = {"p0.png", "p1.png", "p2.png", "p3.png"};
    for (const char* picture : pictures) ASSERT_TRUE(MakePicture(s.dir, picture));
    WriteFile(s.dir / "pictures.vsk", "canvas 0 0 200 100\nload p0.png\nload p1.png\nload p2.png\nload p3.png\n");
    ASSERT_EQ(Vesk("run --save package.vesk pictures.vsk", "", s.dir.string()).status, 0);
    for (const char* picture : pictures) fs::remove(s.dir / picture);  // read from the package
    const std::string description = Vesk("describe package.vesk", "", s.dir.string()).out;

    for (const int left : {2, 3, 4}) {
        SCOPED_TRACE(::testing::Message() << left << " threads");
        const char* const outputs[] = {"out-Ada.png", "out-Bo.png", "out-Cy.png", "out-Di.png"};
        for (const char* output : outputs) fs::remove(s.dir / output);
        const Result batch = VeskWithThreads(left, "batch --jobs 4 card.vsk names.csv 'out-{name}.png'", s.dir);
        EXPECT_EQ(batch.status, 0) << batch.err;
        for (const char* output : outputs) EXPECT_TRUE(fs::exists(s.dir / output)) << output;
        const Result described = VeskWithThreads(left, "describe package.vesk", s.dir);
        EXPECT_EQ(described.status, 0) << described.err;
        EXPECT_EQ(described.out, description);
    }
}

}  // namespace
